#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/UIEvent.h"

namespace tolvaro {

class Node;
class SkeletonAnimation;

// Puts the dragon on the slot screen and keeps it idling, with an occasional extra animation.
class MorvokAnimController : public Component {
  public:
    static constexpr const char* kEffectPath = "Effect/Prefab/dragon_anim";
    static constexpr const char* kIdle = "dragon_slot_funny2";
    static constexpr const char* kFunny = "dragon_slot_funny1";
    static constexpr int kFunnyFrom = 70;  // of 0..99

    // Builds the dragon's effect object under `parent`; null when its template is missing.
    static std::function<Node*(const std::string& path, Node& parent)>& effectFactory();

    float animScale = 1;
    float PosY = 0;
    // Draws a whole number from 0 to 99; replaceable for tests.
    std::function<int()> roll;

    void init();
    void dragonIdle();
    void onAnimEnd(int track, const std::string& animation);
    Node* dragonObj() const { return _dragonObj.Get(); }
    SkeletonAnimation* dragonAnim() const { return _dragonAnim.Get(); }

  protected:
    void Start() override { init(); }
    void OnDestroy() override;

  private:
    Handle<Node> _dragonObj;
    Handle<SkeletonAnimation> _dragonAnim;
    ScopedConnection _listener;
};

// Makes a decoration appear for one second in every cycle of three to six seconds.
class FishAnimController : public Component {
  public:
    static constexpr double kShownSeconds = 1;
    static constexpr double kMinCycle = 3;
    static constexpr double kMaxCycle = 6;

    // Draws the next cycle's length in [kMinCycle, kMaxCycle]; replaceable for tests.
    std::function<double()> nextCycle;

    void Show();
    void Hide();

  protected:
    void Start() override { Show(); }
};

}  // namespace tolvaro
