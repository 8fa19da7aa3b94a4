#pragma once

#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "model/Item.h"

namespace tolvaro {

class Image;
class VoyageRewardItemController;
class VoyageTreasureActivity;
class VoyageUIController;

// One of the four cups of a stage. Its animations run one at a time (a call while one runs is
// ignored) and each calls back at its end; a tap counts only while the cup accepts one. The cup
// template: "Dice" (the part that lifts) with "Dice/Cup" and "Dice/CupBack", "Tray",
// "TrayBack", "RewardNode" (the cell's place) and "Clown"; its root is the button.
class VoyageDiceItemController : public Component {
  public:
    static constexpr float kDiceTrayOriginY = 0;
    static constexpr float kDiceCupOriginY = 13;
    static constexpr float kDiceCupHeight = 230;
    static constexpr float kOpenDiceCupHeight = 300;
    static constexpr float kOpenDiceCupRotation = 45;
    static constexpr double kStepSeconds = 0.4;
    static constexpr double kLiftPause = 0.2;
    static constexpr double kShowSeconds = 1.6;
    static constexpr double kOpenSeconds = 0.7;
    static constexpr double kAfterOpenPause = 0.5;
    static constexpr double kFlySeconds = 0.5;
    // These codes end the visit when a cup is tapped.
    static bool EndsVisit(int32_t code) { return code == 401 || code == 408 || code == 409; }

    void init(VoyageTreasureActivity* activity, VoyageUIController* controller, int index);
    void setClickFlag(bool flag);
    bool clickFlag() const { return _clickFlag; }
    bool animFlag() const { return _animFlag; }
    bool openStatus() const { return _openStatus; }
    int index() const { return _index; }
    // The cup's tap.
    void onClick();

    // ---- animations (each ignored while another runs) ----
    void close(std::function<void()> callback);
    void lift(std::function<void()> callback);
    void show(std::function<void()> callback);
    void down(std::function<void()> callback);
    void up(std::function<void()> callback);
    // Hides the cup, its cell and its back image while the cups are shuffled.
    void hideForShuffle();
    // Shows the clown under this cup at once, the cup standing lifted.
    void recoverLastStage();
    void setGolden();

    VoyageRewardItemController* rewardItemController() const;
    Node* diceNode() const;
    bool cupVisible() const;
    bool clownVisible() const;

  protected:
    void OnDestroy() override;

  private:
    void openDiceCup();
    // The tray and the dice `drop` below where they rest (0: back at rest).
    void lowerBy(float drop);
    // Runs `step` with the animation flag set; `callback` after `seconds`.
    bool runAnim(double seconds, std::function<void()> atEnd, std::function<void()> callback);
    void setRewardItem(const Item& item, bool clownAnim, bool showOrigin);
    void setActive(const char* path, bool active);
    Image* image(const char* path) const;
    Vector3 openPosition() const;
    float openRotation() const;

    int _index = 0;
    int _originIndex = 0;
    VoyageTreasureActivity* _activity = nullptr;
    Handle<VoyageUIController> _controller;
    bool _animFlag = false;
    bool _clickFlag = false;
    bool _openStatus = false;
    Handle<VoyageRewardItemController> _rewardItem;
    ScopedConnection _reviveListener;
    TimerHandles _timers;
};

}  // namespace tolvaro
