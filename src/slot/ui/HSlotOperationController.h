#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/IScene.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

// The slot's operation panel: the spin counter with its progress bar, the regeneration label,
// the bet label and button, the result label, the super-bet badge, the two small "+" tips and
// the holders of the coin-king and live-event widgets. The slot manager drives it; every
// operation does nothing for a part the panel lacks.
class HSlotOperationController : public Component, public IReleasable {
  public:
    // A full bar's worth of spins counts up in this many seconds.
    static constexpr double kFullCountSeconds = 2.0;

    // A panel with all its parts under `parent`.
    static HSlotOperationController& Create(Node& parent);

    Handle<Node> coinKingHolder;
    Handle<Text> m_spinsLabel;
    Handle<Text> m_extraSpinsLabel;
    Handle<Text> m_betLabel;
    Handle<Text> m_resultLabel;
    Handle<Button> m_betButton;
    Handle<Node> superBetNode;
    Handle<Text> superBetLabel;
    Handle<Image> spinProgress;
    Handle<Text> shieldToSpinLabel;
    Handle<Text> rewardSpinLabel;
    Handle<Node> commonHolder;
    Handle<Node> activityHolder;
    std::function<void()> AddBetAction;
    int32_t lastSpin = 0;

    void Release() override;
    void AddBet();
    // The bet button shows from the configuration's bet island on.
    void RefreshBetButton(int32_t islandId);
    void RefreshBet(int64_t bet);
    void SetSpinResult(const std::string& text);
    void RefreshSpinExtraLabel(const std::string& text);
    // Draws the counter; with `anim` it counts up from the last drawn count to the new one
    // (never past the maximum) and then shows `spinText`.
    void RefreshSpinLabel(const std::string& spinText, int32_t spins, int32_t maxSpin, bool anim);
    // "+n" pops up for 1.4 s over the counter, then `callback`.
    void shieldToSpinAnim(int32_t spins, std::function<void()> callback);
    void spinRewardAnim(int64_t spins);

  protected:
    void OnDestroy() override;

  private:
    void DrawCount(int32_t value, int32_t maxSpin);
    void SetFill(int32_t spins, int32_t maxSpin);

    TweenHandle _counter;
    TweenHandle _shieldTip;
};

}  // namespace tolvaro
