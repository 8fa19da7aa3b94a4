/*
 * Turns three reels frame by frame until all of them rest. PrepareReels() gives each reel a
 * two-stage plan, a blurred run and a curved stop, and PlanStops() later fits these plans to the
 * known targets. Update() asks each plan for a distance and hands it to MoveReel(), which recycles
 * five cells per reel as rows scroll past. StopReel() puts a finished reel back on its strip, and
 * the last reel to stop moves the state from spinning to settle and calls ShowSpinResult(). Moving
 * and drawing share the row counts and distances, so the two must change together.
 */
#include "slot/ReelSpinLayer.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/ClickBinding.h"
#include "slot/reels/SpinningStage.h"
#include "slot/ui/ReelSpinButton.h"
#include "ui/AudioManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "ReelSpinLayer";
// The rows of the random rest drawn before the first spin.
constexpr int kRestRows = 3;

int RandomStopType() {
    // Seeded once for the whole process. Both bounds are inclusive, so a teasing spin can still
    // draw 0, the plain stop.
    static std::mt19937 rng{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, 3)(rng);
}

}  // namespace

// ---- the spin switch ----

void ReelSpinLayer::Spin() {
    if (_autoSpin)
        StopAutoSpin();
    else
        StartSpin();
}

void ReelSpinLayer::AutoSpin() {
    if (_autoSpin)
        return;
    // Set before StartSpin(), so the spin it starts already sees auto spin on. When a spin is
    // still under way, only the flag changes here.
    _autoSpin = true;
    if (slotState == HSlotState::ready)
        StartSpin();
}

void ReelSpinLayer::StopAutoSpin() {
    if (!_autoSpin)
        return;
    // Ends the pause before the next automatic spin, which would otherwise still fire. A spin
    // already turning is left to finish.
    _settleTimer.Cancel();
    _autoSpin = false;
    if (auto* button = _spinButton.Get())
        button->stopAutoSpin();
}

void ReelSpinLayer::BindSpinButton(ReelSpinButton* button) {
    _spinButton = button;
    // A null button only clears the handle.
    if (!button)
        return;
    button->handler = this;
    button->OnClickEvent = OwnerClick(this, &ReelSpinLayer::Spin);
}

// ---- set-up ----

void ReelSpinLayer::PrepareReels() {
    // Spreads the spare width over the two gaps: with the defaults (6.6 - 3 * 2.0) / 2 = 0.3, so
    // neighbouring reels stand 2.3 apart.
    reelGap = (areaWidth - kReelCount * reelWidth) / 2;
    for (const HSlotSymbol& symbol : symbolList)
        idSymbolPairs[symbol.symbolId] = symbol;
    if (!easingCurve)
        easingCurve = SlotCurves::Settle;
    if (!drumNoEasingCurve)
        drumNoEasingCurve = SlotCurves::DrumNoEasing;
    if (!drumEasingCurve)
        drumEasingCurve = SlotCurves::DrumEasing;
    if (!drumModeCurve)
        drumModeCurve = SlotCurves::DrumMode;
    // Comes last because the plans copy easingCurve, which may have been filled in just above.
    BuildPlans();
}

void ReelSpinLayer::BuildPlans() {
    for (int c = 0; c < kReelCount; ++c) {
        SpinningEffect& effect = _spinningEffects[c];
        effect.stageList.clear();
        effect.currentIndex = 0;
        // Later reels run longer, so they stop from left to right: 0.75, 1.25 and 1.75 seconds,
        // which at 32 rows a second is 24, 40 and 56 rows.
        const float duration = spinningDurationBase + spinningDurationIncPerReel * c;
        const int rows = static_cast<int>(std::lround(duration * spinningRowCountPerSecond));
        auto blur = std::make_shared<SpinningUniformBlurStage>(c, rows, rowHeight, duration);
        // The stage callbacks hold a handle, not a bare pointer, and do nothing once the layer is
        // gone.
        Handle<ReelSpinLayer> self(this);
        blur->AddOnStageStarted([self](int col) {
            if (auto* layer = self.Get())
                layer->SetBlur(col, true);
        });
        blur->AddOnStageCompleted([self](int col) {
            if (auto* layer = self.Get())
                layer->SetBlur(col, false);
        });
        effect.AddStage(blur);
        effect.AddStage(std::make_shared<SpinningCurveEaseStayStage>(0.25f * rowHeight, easingCurve,
                                                                     easeStayDuration));
    }
}

void ReelSpinLayer::BuildView() {
    if (_reels->ReelCount() < kReelCount)
        return;
    _reels->GenerateRandomResult(kRestRows);  // only sets the targets
    for (int c = 0; c < kReelCount; ++c)
        RedrawReel(c);
}

std::string ReelSpinLayer::SpriteOf(int symbolId, bool blurred) const {
    if (auto it = idSymbolPairs.find(symbolId); it != idSymbolPairs.end())
        return blurred ? it->second.symbolBlurPath : it->second.symbolPath;
    return "symbol_" + std::to_string(symbolId) + (blurred ? "_blur" : "");
}

// ---- a spin's reels ----

void ReelSpinLayer::ResetReelsForRound() {
    for (int c = 0; c < kReelCount; ++c) {
        spinningDistances[c] = 0;
        spinningRowCounts[c] = 0;
        spinningRowLimits[c] = 0;
        reelStopFlags[c] = false;
        // Rewinds the plan to its first stage; the stages themselves stay, including a stop that
        // PlanStops() swapped in for an earlier spin.
        _spinningEffects[c].StartOver();
        LayoutReel(c);
    }
    _stopOrder.clear();
}

int ReelSpinLayer::ChooseStopType(bool fromServer) const {
    if (!fromServer)
        return 0;
    if (curveTypeOfLastCol != -1)
        return curveTypeOfLastCol;
    const auto& ids = _reels->GetTargetSymbolIds();
    // Two equal first stops tease, except for symbols 3 and 101: stops 5, 5 tease, while 3, 3 do
    // not.
    const bool tease = ids.size() >= 2 && ids[0] == ids[1] && ids[0] != 3 && ids[0] != 101;
    return tease ? RandomStopType() : 0;
}

void ReelSpinLayer::PlanStops(int stopType) {
    const float rh = rowHeight;
    switch (stopType) {
        case 0:
            // The plain stop has to be put back explicitly, because the previous spin may have
            // left a longer one in this slot. Only reel 2 ever changes its stop here.
            _spinningEffects[2].SetStage(1, std::make_shared<SpinningCurveEaseStayStage>(
                                                0.25f * rh, easingCurve, easeStayDuration));
            break;
        case 1:
            _spinningEffects[2].SetStage(
                1, std::make_shared<SpinningCurveEaseStage>(2, 8, rh, 0.5f, drumNoEasingCurve));
            break;
        case 2:
            _spinningEffects[2].SetStage(
                1, std::make_shared<SpinningCurveEaseStage>(2, 4, rh, 0.5f, drumEasingCurve));
            break;
        case 3:
            _spinningEffects[2].SetStage(
                1, std::make_shared<SpinningCurveEaseStage>(2, 12, rh, 1.5f, drumModeCurve));
            break;
        default:
            break;
    }
    _lastReelCurveType = stopType;  // also picks the last reel's sound

    for (auto& effect : _spinningEffects)
        effect.stageList[0]->OnSpinResultReceived();

    const int inc = static_cast<int>(std::lround(0.5 * spinningRowCountPerSecond));
    int prev = 0;
    // Runs from left to right, since each reel's row count is fitted with the previous reel's
    // count as an input.
    for (int c = 0; c < kReelCount && c < _reels->ReelCount(); ++c) {
        const int gap = _spinningEffects[c].AdjustRowCount(_reels->GetIndexGap(c),
                                                           _reels->GetReelLen(c), inc, prev);
        if (c > 0)
            _reels->SetIndexGap(c, gap);
        prev = _spinningEffects[c].RowCount();
        spinningRowLimits[c] = prev;
        Log::Debug(kTag, "col=" + std::to_string(c) + ", rowLimit=" + std::to_string(prev));
    }
}

void ReelSpinLayer::Update() {
    if (slotState != HSlotState::spinning || _reels->ReelCount() < kReelCount)
        return;
    const float dt = static_cast<float>(Time::deltaTime());
    // The state is tested again for each reel, because stopping the last one leaves the spinning
    // state inside this loop.
    for (int c = 0; c < kReelCount && slotState == HSlotState::spinning; ++c) {
        if (reelStopFlags[c])
            continue;
        SpinningEffect& effect = _spinningEffects[c];
        if (effect.IsCompleted()) {
            const float rows = spinningDistances[c] / rowHeight;
            // Summed float steps can end a hair short of a full row. At 1.49 of 1.5 the ratio is
            // 0.993, so the missing 0.01 is added and the row counts.
            if (rows > 0.99f && rows < 1.0f)
                MoveReel(c, rowHeight - spinningDistances[c]);
            StopReel(c);
        } else {
            MoveReel(c, effect.CalculateDeltaDistance(dt));
        }
    }
}

void ReelSpinLayer::MoveReel(int col, float d) {
    spinningDistances[col] += d;
    if (spinningDistances[col] >= rowHeight) {
        spinningDistances[col] -= rowHeight;
        spinningRowCounts[col] += 1;
        // The bottom object wraps to the top and shows the next strip symbol.
        const int top = (viewRowCount - 1 + spinningRowCounts[col]) % viewRowCount;
        // After one row, top is (4 + 1) % 5 = 0: the cell that was lowest now sits highest, and it
        // takes the strip symbol at offset 1 + 5 - 1 - 2 = 3.
        DrawCell(col, top,
                 _reels->GetSymbolId(col, spinningRowCounts[col] + viewRowCount - 1 - centerRow),
                 _blurFlags[col]);
    }
    LayoutReel(col);
}

void ReelSpinLayer::StopReel(int col) {
    reelStopFlags[col] = true;
    _stopOrder.push_back(col);
    AudioManager::Instance().playSound("slot_stop_" + std::to_string(col));
    StopReelSound(col);
    if (col < kReelCount - 1)
        StartReelSound(col + 1);
    // The strip learns of the stop before the row count returns to zero, because RedrawReel() then
    // reads it at offsets -2 to 2.
    _reels->OnReelStopped(col);
    spinningRowCounts[col] = 0;
    spinningDistances[col] = 0;
    // Written directly rather than through SetBlur(), since the reel is redrawn just below in any
    // case.
    _blurFlags[col] = false;
    RedrawReel(col);
    if (std::all_of(reelStopFlags.begin(), reelStopFlags.end(), [](bool b) { return b; })) {
        // Changed before the call, so ShowSpinResult() already finds the settle state.
        slotState = HSlotState::settle;
        ShowSpinResult();
    }
}

// ---- drawing ----

void ReelSpinLayer::LayoutReel(int col) {
    for (int v = 0; v < viewRowCount; ++v) {
        // View row v is held by model row (v + rows passed) % 5, so scrolling a row moves no cell
        // data.
        const int m = (v + spinningRowCounts[col]) % viewRowCount;
        if (Node* n = spinSymbols[col][m].node) {
            n->transform().position.x = (reelWidth + reelGap) * (col - centerCol);
            n->transform().position.y = rowHeight * (v - centerRow) - spinningDistances[col];
        }
    }
}

void ReelSpinLayer::RedrawReel(int col) {
    if (col >= _reels->ReelCount())
        return;
    for (int v = 0; v < viewRowCount; ++v) {
        const int m = (v + spinningRowCounts[col]) % viewRowCount;
        DrawCell(col, m, _reels->GetSymbolId(col, spinningRowCounts[col] + v - centerRow),
                 _blurFlags[col]);
    }
    LayoutReel(col);
}

void ReelSpinLayer::SetBlur(int col, bool blurred) {
    // An unchanged flag returns early and spares redrawing five cells.
    if (col < 0 || col >= kReelCount || _blurFlags[col] == blurred)
        return;
    _blurFlags[col] = blurred;
    RedrawReel(col);
}

// ---- sounds ----

void ReelSpinLayer::OnDisable() {
    StopAllReelSounds();
}

void ReelSpinLayer::StartReelSound(int col) {
    StopReelSound(col);
    const std::string name =
        col == 2 && _lastReelCurveType == 0 ? "slot_spin_1" : "slot_spin_" + std::to_string(col);
    reelAudioIds[col] = AudioManager::Instance().playEffectSound(name, true);
}

void ReelSpinLayer::StopReelSound(int col) {
    // Zero and below name no sound.
    if (reelAudioIds[col] > 0 && AudioManager::HasInstance())
        AudioManager::Instance().stopAudio(reelAudioIds[col]);
    // Forgetting the id makes a second stop harmless.
    reelAudioIds[col] = -1;
}

void ReelSpinLayer::StopAllReelSounds() {
    for (int c = 0; c < kReelCount; ++c)
        StopReelSound(c);
}

// ---- what tests read ----

int ReelSpinLayer::ShownSymbolId(int col, int v) const {
    // Uses the same view-to-model mapping as LayoutReel(), so it stays right while the reel turns.
    return spinSymbols[col][(v + spinningRowCounts[col]) % viewRowCount].symbolId;
}

bool ReelSpinLayer::ShownBlurred(int col, int v) const {
    return spinSymbols[col][(v + spinningRowCounts[col]) % viewRowCount].blurred;
}

Node* ReelSpinLayer::ShownNode(int col, int v) const {
    return spinSymbols[col][(v + spinningRowCounts[col]) % viewRowCount].node;
}

}  // namespace tolvaro
