/*
 * Runs a reel's stages in order. A frame's time goes to the current stage alone, and the index
 * moves on once that stage reports completion, so time left over in the frame is not passed on.
 * When the result is known, AdjustRowCount() resizes the first stage only.
 */
#include "slot/reels/SpinningEffect.h"

namespace tolvaro {

void SpinningEffect::SetStage(size_t index, std::shared_ptr<ISpinningStage> stage) {
    if (index < stageList.size())
        stageList[index] = std::move(stage);
}

void SpinningEffect::StartOver() {
    currentIndex = 0;
    for (auto& stage : stageList)
        stage->StartOver();
}

int SpinningEffect::RowCount() const {
    int rows = 0;
    for (const auto& stage : stageList)
        rows += stage->RowCount();
    return rows;
}

float SpinningEffect::CalculateDeltaDistance(float dt) {
    if (IsCompleted())
        return 0;
    ISpinningStage& stage = *stageList[currentIndex];
    const float d = stage.CalculateDeltaDistance(dt);
    if (stage.IsCompleted())
        ++currentIndex;
    return d;
}

int SpinningEffect::AdjustRowCount(int indexGap, int reelLen, int incRowCountPerReel,
                                   int rowCountOfLastRow) {
    if (stageList.empty() || reelLen <= 0)
        return 0;
    const int R = RowCount();
    const int R0 = stageList[0]->RowCount();
    int total;
    if (col == 0) {
        // Adds whole laps until the plan is no shorter than R: with R = 20, a gap of 5 and a strip
        // of 8, over is 15, laps 2 and total 21, which is 5 modulo 8.
        const int over = R - indexGap;
        const int laps = over > 0 ? (over + reelLen - 1) / reelLen : 0;
        total = indexGap + reelLen * laps;
    } else {
        total = rowCountOfLastRow + incRowCountPerReel + (R - R0);
    }
    const int later = R - R0;
    stageList[0]->AdjustRowCount(total - later);
    return ((total % reelLen) + reelLen) % reelLen;
}

}  // namespace tolvaro
