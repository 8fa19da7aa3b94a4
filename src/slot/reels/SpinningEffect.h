#pragma once

#include <memory>
#include <vector>

#include "slot/reels/SpinningStage.h"

namespace tolvaro {

// The motion plan of one reel: stages run one after the other.
class SpinningEffect {
  public:
    explicit SpinningEffect(int col) : col(col) {}

    void AddStage(std::shared_ptr<ISpinningStage> stage) { stageList.push_back(std::move(stage)); }
    // Replaces the stage at `index`; an index past the end is ignored.
    void SetStage(size_t index, std::shared_ptr<ISpinningStage> stage);
    void StartOver();
    bool IsCompleted() const { return currentIndex >= stageList.size(); }
    int RowCount() const;
    float CalculateDeltaDistance(float dt);

    // Fits the plan so that it ends on the reel's target once the result is known (see the
    // reel view): reel 0 extends to the smallest count that lands on the target; later reels run
    // `incRowCountPerReel` rows longer than the previous reel and move their start instead.
    // Returns the rows travelled modulo the strip length.
    int AdjustRowCount(int indexGap, int reelLen, int incRowCountPerReel, int rowCountOfLastRow);

    int col;
    std::vector<std::shared_ptr<ISpinningStage>> stageList;
    size_t currentIndex = 0;
};

}  // namespace tolvaro
