#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/IEventParam.h"
#include "core/IScene.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "ui/UITipsBase.h"

namespace tolvaro {

class PirateProgressBar;
class VoyageUIController;
class VoyageTreasureActivity;

// The holder of the voyage scene's objects: the scene's backdrop hangs under it, and it keeps
// the stage screen while the scene lasts.
class VoyageSceneController : public Component {
  public:
    void setVoyageUIController(VoyageUIController* screen);
    VoyageUIController* voyageUIController() const { return _voyageUIController.Get(); }
    // The stage screen lets the player leave only while its cups wait for a tap.
    bool canLeaveScene() const;
    // Closes the stage screen and destroys the holder.
    void Release();

  private:
    Handle<VoyageUIController> _voyageUIController;
};

// The voyage stage game's scene (type 128): entered through its loading screen, left without a
// curtain. A voyage that cannot be played (missing, closed, too new, out of island range, not
// joined) is left again as soon as it has been entered.
class VoyageScene : public SceneBase {
  public:
    VoyageScene() : SceneBase(SceneType::Voyage) {}
    ~VoyageScene() override;

    void OnPrepareEnter(const Args&) override;
    void OnEnter(IScene* prevScene) override;
    void OnEnterOver(SceneType prevSceneType) override;
    void OnPrepareLeave() override { LeaveReady(); }
    void OnLeave() override;
    void Release() override;

    bool needGoBack() const { return _needGoBack; }
    VoyageSceneController* controller() const { return _controller.Get(); }
    // Why the voyage cannot be played now; empty when it can.
    static std::string CannotEnterReason(const VoyageTreasureActivity* activity);

  private:
    void ReleaseController();

    Handle<VoyageSceneController> _controller;
    bool _needGoBack = false;
};

// The loading screen's popup: a progress bar. Template "UI/Loading/VoyageLoadingPopup" with
// the bar under "ProgressBar".
class QKVoyageLoadingPopController : public UITipsBase {
  public:
    static constexpr std::string_view ClassName = "QKVoyageLoadingPopController";
    static QKVoyageLoadingPopController* createAndPopup();

    void Init(const Args& args) override;
    PirateProgressBar* progressBar() const { return _progressBar.Get(); }

  private:
    Handle<PirateProgressBar> _progressBar;
};

// The loading that the scene switcher runs instead of its curtain on the way into the voyage:
// the HUD hides and input is forbidden while the content check runs and, when the voyage is
// not joined yet, while the registry joins it. A join that does not come within
// kJoinTimeoutSeconds ends the wait; the scene then finds the voyage unjoined and switches back.
class QKVoyageLoadingController {
  public:
    static constexpr float kProgressToSeconds = 15.0f;
    static constexpr int kWaitPercent = 90;
    static constexpr float kFinishPercentPerSecond = 50.0f;
    static constexpr double kJoinTimeoutSeconds = 20.0;

    // Starts a loading; `callback` runs once, when it is done.
    static void startLoading(std::function<void()> callback);
    // The loading under way, if any.
    static QKVoyageLoadingController* Current();

    bool waitingForJoin() const { return _waitingForJoin; }
    bool released() const { return _released; }

  private:
    explicit QKVoyageLoadingController(std::function<void()> callback);
    void start();
    void onUpdateChecked();
    void onJoinActivity(IEventParam* param);
    void finish();
    void release();

    std::function<void()> loadingCallback;
    Handle<QKVoyageLoadingPopController> uiController;
    Handle<Node> voyageLoadingScene;
    ScopedConnection _joinListener;
    TimerHandle _joinTimeout;
    TimerHandle _finishTimer;
    bool _waitingForJoin = false;
    bool _finishing = false;
    bool _released = false;
    bool _forbidden = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

    static std::unique_ptr<QKVoyageLoadingController>& Slot();
};

}  // namespace tolvaro
