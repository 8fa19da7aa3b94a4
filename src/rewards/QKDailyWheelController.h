#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "engine/Tween.h"
#include "engine/ui/Widgets.h"
#include "ui/UIBase.h"
#include "ui/WheelRotor.h"

namespace tolvaro {

class IEventParam;

// The daily wheel's screen in its own scene: the common and the golden wheel with their coin
// labels, the free, golden and video buttons, the cooldown, and the spin itself. A spin turns
// the wheel with a fixed motion (wait, accelerate, steady, decelerate onto the server's grid,
// rest), shows the coins, and the collect step credits them. Input is forbidden and the HUD
// hidden from the spin until the coins are credited. Main thread only.
class QKDailyWheelController : public UISceneBase {
  public:
    static constexpr std::string_view ClassName = "QKDailyWheelController";

    static constexpr int gridCount = 8;
    static constexpr float originOffset = -22.5f;
    static constexpr float ROTATE_ACCELERATION = 820;
    static constexpr float ROTATE_STEADY_SPEED = 450;
    static constexpr float ROTATE_MIN_SPEED = 10;
    static constexpr float ROTATE_SLOW_DIS = 5;
    static constexpr float rotationTime = 2;
    static constexpr float resultWaitingTime = 0.4f;
    static constexpr float flyDistance = 1160;
    static constexpr float floatCoinPosY = -770;
    static constexpr float floatCoinAppearY = -770 - 460;
    static constexpr float kCollectFlySeconds = 2.6f;
    static constexpr float kChangeOverSeconds = 0.6f;
    static constexpr float kChangeOverX = 640;
    // Grid g (counted from the pointer, in the turning direction) shows reward index
    // resultArr[g].
    static constexpr std::array<int32_t, gridCount> resultArr{1, 7, 3, 5, 2, 8, 4, 6};

    enum class ROTARYSTATE {
        READY = 0,
        WAIT_TO_ROTATE = 1,
        ACCELERATE_ROTATE = 2,
        STEADY_ROTATE = 3,
        DECELERATE_ROTATE = 4,
        SHOW_RESULT = 5,
    };

    // One wheel node with its turntable and the eight coin labels.
    struct Wheel {
        Handle<Node> root, turntable;
        std::array<Handle<Text>, gridCount> coinLabels;
    };
    // A button with its image and label, drawn enabled or grey.
    struct WheelButton {
        Handle<Node> root;
        Handle<Button> button;
        Handle<Image> image;
        Handle<Text> label;
    };

    WheelButton freeButton, videoButton, goldenButton, collectButton;
    Handle<Button> backButton;
    Handle<Node> countdownNode, rewardNode, floatCoin;
    Handle<Text> countdownLabel, levelLabel, goldenBetLabel, rewardLabel, goldenPriceLabel;
    Wheel commonWheel, goldenWheel;

    int32_t wheelType = 0;
    bool isGoldenTurntable = false;
    bool wheelAnimFlag = false;
    bool canLeave = true;
    int32_t expireTime = -1;
    // Where the flying coins start, below the HUD's coin display.
    Vector3 flyCoinStart;

    // The grid of a reward index (-1 when the wheel has none).
    static int32_t GridOfRewardIndex(int32_t rewardIndex);
    // The angle the wheel stops at for grid g: 360 - 45 g.
    static float StopAngleOfGrid(int32_t grid);

    void Init(const Args& args) override;
    void Open(const Args& args) override;

    void onClickFree();
    void onClickGolden();
    void onClickVideo();
    void onClickCollect();
    void onClickBack();

    // The spin's answer: the wheel starts turning (ignored once the screen is closed).
    void onGetRewardIndex(int32_t rewardIndex, int64_t coins);
    // Orders the stop at the grid of `rewardIndex`, taken in the steady state.
    void StopAt(int32_t rewardIndex);
    void SetUpWheel();
    void RefreshCountdown();
    void RefreshVideoButton();

    ROTARYSTATE State() const;
    float TotalAngle() const { return _rotor.angle(); }
    float RotateSpeed() const { return _rotor.speed(); }
    float ResultRotation() const { return _rotor.stopAngle(); }
    bool StopClicked() const { return _rotor.stopOrdered(); }
    bool Turning() const { return _rotor.busy(); }
    bool ResultShown() const { return _resultShown; }
    int64_t RewardCoins() const { return _rewardCoins; }
    // Pointer ticks heard while turning (one per grid passed).
    int PointerTicks() const { return _pointerTicks; }
    bool IsOpen() const { return _isOpen; }

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    static WheelMotion Motion();
    void Rotate(float dt);
    void ShowResult();
    void CreditCoins();
    void AfterCollect();
    void ChangeOverWheels();
    void AbortSpin(int32_t rewardIndex);
    void SwitchToCommonWheel(bool showFreeButton);
    void SetHudShown(bool shown);
    void SetButtonEnabled(WheelButton& button, bool enabled);
    void RefreshGoldenPrice();
    void OnStoreUpdate(IEventParam*);
    void ForbidInteract(bool forbid);

    bool _isOpen = false;
    WheelRotor _rotor{Motion()};
    int lastIndex = 0;
    int64_t _rewardCoins = 0;
    int32_t _rewardIndex = 0;
    bool _resultShown = false;
    bool _collecting = false;
    int _pointerTicks = 0;
    bool _inputForbidden = false;
    TimerHandle _countdownTimer;
    TimerHandles _timers;
    ScopedConnections _connections;
};

}  // namespace tolvaro
