#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ServiceHooks.h"
#include "core/SingletonPersistent.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/SceneLoader.h"
#include "model/TargetInfo.h"

namespace tolvaro {

class PlayerIslandLoader;
class QKS2CLogin;
class UIPopupBase;

struct LocalNotification {
    std::string notifyId;
    std::string title;
    std::string content;
    int32_t notifySeconds = 0;
};

// The persistent hub of a running client: turns the first login reply into the client's
// state, loads the player's island and slot, offers the scene shortcuts, reacts to the
// application going to the background and back, and releases every service before a restart.
class GameManager : public SingletonPersistent<GameManager> {
  public:
    static constexpr const char* kGameScene = "GameScene";
    static constexpr const char* kLoginScene = "LoginScene";
    static constexpr int kSocialTokenRefusedCode = 310;
    // More than this long in the background restarts the client.
    static constexpr int64_t kMaxBackgroundMs = 899'999;
    static constexpr const char* kDisplayName = "Tolvaro";

    // One step of ReleaseAll. Services whose owners land later install theirs by name.
    struct ReleaseStep {
        std::string name;
        std::function<void(GameManager&)> release;
    };
    static std::vector<ReleaseStep> DefaultReleaseSteps();
    // Replaces the step of that name (false for an unknown name); empty clears the override.
    static bool SetReleaseStep(std::string_view name, std::function<void(GameManager&)> release);
    static void ClearReleaseStepOverrides();

    // When the application last went to the background (0 before the first time).
    int64_t hideTime() const { return _hideTime; }
    // The loader of the player's island and slot, or null before the first load.
    tolvaro::PlayerIslandLoader* playerIslandLoader() const { return _playerIslandLoader.Get(); }
    // This device's id, read when the game manager wakes; the login sends it.
    const std::string& UDID() const { return _udid; }
    void setUDID(std::string udid) { _udid = std::move(udid); }

    // The event raised once, when the application is back from the background.
    const std::string& resumeEvent() const { return gameOnResumeEvent; }
    void setResumeEvent(std::string eventName) { gameOnResumeEvent = std::move(eventName); }

    void Init(std::function<void()> onInitOk);
    void initLocalNotification();
    void OnSceneLoaded(Scene& scene, LoadSceneMode mode);

    void OnLogin(const QKS2CLogin& response);
    static bool isPrivacyValidRegion(int eu, const std::string& countryCode,
                                     const std::string& regionCode);
    static void ShowUpdateVersion();
    void logUserState();

    void LoadIslandAndSlot(std::function<void(bool)> onFinished, bool isFromLogin);

    void SwitchToAttack(const TargetInfo& targetInfo);
    void SwitchToRaid();
    // `fromPopup` (none from a leaderboard row) hides while the visit shows and comes back after.
    void SwitchToVisit(const TargetInfo& targetInfo, UIPopupBase* fromPopup = nullptr);
    void SwitchToPet();
    void SwitchToVoyage();
    void SwitchToViking();
    bool isQuickBuildAccess() const;

    // The notifications a move to the background schedules (before the five copies of each).
    std::vector<LocalNotification> PendingLocalNotifications() const;
    void scheduleLocalNotification();
    // The engine's background notice: true on the way to the background, false on return.
    void OnApplicationPause(bool pause);

    void ReleaseAll();

  protected:
    void Awake() override;

  private:
    void StopListeningSceneLoaded();

    ScopedConnection _sceneLoaded;
    ScopedConnection _fcmTokenReceived;
    int64_t _hideTime = 0;
    Handle<tolvaro::PlayerIslandLoader> _playerIslandLoader;
    std::string _udid;
    std::string gameOnResumeEvent;
};

// The restart scene's only component: releases every service and loads the login scene again.
class RestartSceneController : public Component {
  protected:
    void Start() override;

  private:
    Routine Restart();
};

}  // namespace tolvaro
