/*
 * Drives the client from start to restart. Awake and Init bring services up, OnLogin spreads a
 * login reply over the managers, and LoadIslandAndSlot prepares the island loader whose handle
 * OnSceneLoaded passes to the player scene. Pausing schedules local notifications; resuming
 * cancels them and restarts the application after a long absence. ReleaseAll takes the client down
 * through an ordered list of named steps, which can be overridden one by one.
 * RestartSceneController spreads that release over several frames and then loads the login scene.
 */
#include "app/GameManager.h"

#include <algorithm>
#include <limits>

#include "app/AnalyticsWiring.h"
#include "app/SceneManager.h"
#include "app/checks/CheckManager.h"
#include "cards/CardManager.h"
#include "core/ABTestManager.h"
#include "core/AdjustManager.h"
#include "core/DeviceHelper.h"
#include "core/EventManager.h"
#include "core/EventParams.h"
#include "core/FirebaseManager.h"
#include "core/LocalStorage.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "core/LogicSceneStack.h"
#include "core/RoutineProvider.h"
#include "core/ServerClock.h"
#include "core/ServiceOwner.h"
#include "core/TimeUtil.h"
#include "core/Util.h"
#include "data/AtlasLoader.h"
#include "data/ConfigManager.h"
#include "data/DownloadManager.h"
#include "data/IslandPreDownloadManager.h"
#include "data/ResManager.h"
#include "data/TableManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Timer.h"
#include "events/ActivityManager.h"
#include "island/IslandHelper.h"
#include "island/IslandMessageManager.h"
#include "island/PlayerIslandLoader.h"
#include "island/map/QKMapController.h"
#include "merge/MergeManager.h"
#include "net/LoginManager.h"
#include "net/NetManager.h"
#include "net/ProtocolSequencer.h"
#include "net/messages/LoginMessages.h"
#include "pets/PetManager.h"
#include "profile/BoxManager.h"
#include "profile/HProfileManager.h"
#include "profile/NotificationSettings.h"
#include "rewards/DailyBonusClaims.h"
#include "rewards/DailyWheelManager.h"
#include "sdk/PlatformApps.h"
#include "social/AvatarAndNameHelper.h"
#include "social/FacebookManager.h"
#include "social/GiftsManager.h"
#include "social/LeaderboardManager.h"
#include "social/RewardClaims.h"
#include "social/SocialRewardManager.h"
#include "store/StoreManager.h"
#include "store/ads/AdManager.h"
#include "ui/AudioManager.h"
#include "ui/EffectManager.h"
#include "ui/GuideUtil.h"
#include "ui/NoticeController.h"
#include "ui/ScreenAdapters.h"
#include "ui/UIManager.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "GameManager";
constexpr int64_t kDayMs = 86'400'000;
constexpr int32_t kDaySeconds = 86'400;
constexpr int kNotificationCopies = 5;

// Completion callbacks are optional here, and calling an empty std::function would throw.
template <class Fn, class... A>
void CallIfSet(const Fn& fn, A&&... a) {
    if (fn)
        fn(std::forward<A>(a)...);
}

std::string Localize(const std::string& key) {
    return LocaleManager::L(key);
}

// Notification delays are computed in 64 bits and narrowed here: -5 becomes 0, and 3,000,000,000
// becomes 2,147,483,647 instead of wrapping.
int32_t ClampSeconds(int64_t seconds) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(seconds, 0, std::numeric_limits<int32_t>::max()));
}

// The map is static, so overrides outlast the GameManager and still apply after a restart, until
// they are cleared. The transparent comparator lets a string_view be looked up without building a
// string.
std::map<std::string, std::function<void(GameManager&)>, std::less<>>& Overrides() {
    static std::map<std::string, std::function<void(GameManager&)>, std::less<>> overrides;
    return overrides;
}

}  // namespace

void GameManager::Awake() {
    SingletonPersistent::Awake();
    // A duplicate stops here, before it can replace the ordered release or subscribe a second time
    // to scene loads and push tokens.
    if (IsDuplicate())
        return;
    Log::Info(kTag, "Awake(): multi-touch off, 60 frames per second");
    Engine::Instance().SetTargetFrameRate(60);
    _udid = DeviceHelper::Instance().GetUDID();
    // The restart's release list is also the order in which the client lets go of everything
    // when it exits.
    ServiceOwner::SetOrderedRelease([] {
        if (GameManager::HasInstance())
            GameManager::Instance().ReleaseAll();
    });
    // The callback captures this, so the connection has to be cut before the object goes; that is
    // the first release step.
    _sceneLoaded = SceneLoader::AddSceneLoaded(
        [this](Scene& scene, LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
    // The features raise their moments on the event bus from the first login on: the queues
    // listen from here, at the client's start and after every restart.
    CheckManager::Instance();
    // The push service hands a token over at any time after its start, which Init makes.
    _fcmTokenReceived = EventManager::Instance().AddListener(
        EventManager::Keys::FCMTokenReceived, [](IEventParam*) { UploadFCMToken(); });
}

void GameManager::StopListeningSceneLoaded() {
    _sceneLoaded.Disconnect();
}

// Notifications left from an earlier run are cancelled during this call. The callback is moved
// into ResManager's initialisation, which is started last, after Firebase and the social rewards.
void GameManager::Init(std::function<void()> onInitOk) {
    Log::Info(kTag, "Init()");
    FirebaseManager::Instance().Init();
    // Links the game was opened with arrive once the analytics services are up.
    SocialRewardManager::Instance().Init();
    initLocalNotification();
    ResManager::Instance().Init(std::move(onInitOk));
    Log::Info(kTag, "Init(): screen never sleeps");
}

void GameManager::initLocalNotification() {
    Util::unscheduleAllLocalNotification();
    Log::Info(kTag,
              "initLocalNotification(): channel AndroidChannel \"Default Android Channel\" "
              "(Generic notifications), importance high");
}

void GameManager::OnSceneLoaded(Scene& scene, LoadSceneMode) {
    // Other scenes, the login scene among them, also arrive here and need none of this.
    if (scene.name() != kGameScene)
        return;
    Log::Info(kTag, "OnSceneLoaded(): GameScene");
    AudioManager::Instance().init();
    // Passes the handle as it is now, so LoadIslandAndSlot has to have made the loader before
    // GameScene loads; otherwise the player scene receives an empty handle.
    SceneManager::Instance().SwitchTo(SceneType::Player, {_playerIslandLoader});
    QKMapController::DownloadIslandMapIconsNearBy();
}

// Handles a first login's reply. Tables and managers are filled before OnLoginSuccess is raised,
// so its listeners can read them. The profile itself is not stored here: HProfileManager must
// already hold it, since the island id is read from there.
void GameManager::OnLogin(const QKS2CLogin& response) {
    Log::Info(kTag, "GameManager: OnLogin()");
    // A reconnect leaves before the success check, so even a failed one raises no login event and
    // shows no notice from here.
    if (response.reconnect != 0)
        return;
    if (!response.Succeed()) {
        // The cached Facebook token is dropped on a failure of whatever kind, so it is not kept
        // for the next attempt.
        FacebookManager::Instance().cacheFbToken("");
        // The event gets a pointer to this local, so listeners must copy what they need and not
        // keep the pointer.
        loginFailParam param;
        param.content = response.showErrorMsg();
        param.errorCode = response.errorCode;
        EventManager::Instance().TriggerEvent(EventManager::Keys::OnLoginFailed, &param);
        // For a refused social token the general notice is left out; listeners still receive the
        // message and the code through the event.
        if (response.errorCode != kSocialTokenRefusedCode)
            NoticeController::Show("Notice", param.content);
        return;
    }
    TableManager::AddTableIsland(response.islandConfig);
    TableManager::setIslandList(response.islandList);
    HProfileManager::Instance().setRaidTarget(response.raidTarget);
    GuideUtil::InitFinishedGuides(response.finishedGuides);
    // Needs the player's island, so it depends on the profile being in place before this method
    // runs.
    BoxManager::Instance().init(HProfileManager::Instance().IslandId());
    StoreManager& store = StoreManager::Instance();
    store.updateActivityProducts(response.superSaleStore, response.multiTiersStore);
    if (response.triggerStore)
        store.updateTriggerStore(*response.triggerStore);
    if (response.petLevelConfigMap) {
        // loadServerPetData takes a pointer; this copy lives until the end of the block.
        const json::value map = *response.petLevelConfigMap;
        TableManager::loadServerPetData(&map);
    }
    OnLoginAnalytics();
    FacebookManager::Instance().ListenToServer();
    if (response.badgeList)
        AvatarAndNameHelper::Instance().setBadgeList(*response.badgeList);
    SocialRewardManager::Instance().handleCacheInvite();
    EventManager::Instance().TriggerEvent(EventManager::Keys::MasterChanged);
    MergeManager::Instance().init();
    // Set before OnLoginSuccess, so that a listener asking whether the user is new gets this
    // login's answer.
    HProfileManager::Instance().setIsNewUser(response.newUser == 1);
    // Asks for the privacy screen on a new user's login alone. A new user with country "US" and
    // region "CA" gets it; a returning user from the same place does not, and neither does a reply
    // without a profile.
    const bool showPrivacy = response.newUser == 1 && response.profile &&
                             isPrivacyValidRegion(response.profile->eu, response.profile->country,
                                                  response.profile->region);
    loginSuccessParam param;
    param.showPrivacy = showPrivacy;
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnLoginSuccess, &param);
    IslandPreDownloadManager::Instance().Init();
    if (response.newUser == 1)
        LogManager::logCreateUser();
    logUserState();
}

// The eu flag decides first, whatever the country. With eu 0, "US" and "CA" pass, while "US" and
// "TX" do not; the codes are compared exactly, so "us" would not match.
bool GameManager::isPrivacyValidRegion(int eu, const std::string& countryCode,
                                       const std::string& regionCode) {
    if (eu == 1) {
        Log::Info(kTag, "privacy: eu country -> GDPR");
        return true;
    }
    if (countryCode == "US" && regionCode == "CA") {
        Log::Info(kTag, "privacy: us ca -> CCPA");
        return true;
    }
    return false;
}

void GameManager::ShowUpdateVersion() {
    LogManager::logShowForceUpdate();
    // The dialog's one button shows it again, so the player cannot go on.
    Util::ShowSystemDialog(
        Localize("update_title"), Localize("update_desc"), Localize("update_button"), [] {
            LogManager::logGotoStore();
            sdk::PlatformApps::Instance().OpenURL("market://details?id=com.tolvaro.client");
        });
}

void GameManager::logUserState() {
    if (!HProfileManager::HasInstance())
        return;
    const HProfileManager& p = HProfileManager::Instance();
    // The headless engine decodes no compressed textures, ASTC included.
    LogManager::logUserState(p.Stars(), p.Shields(),
                             LocaleManager::Instance().CurrentLanguageName(), p.RaidWeapon(),
                             p.AttackWeapon(), p.Bet(), false);
}

// Prepares the loader for the player's island and reports through onFinished, which may be empty.
// A player past the last island gets the coming-soon content, either on the existing loader or
// after a fresh load. A login takes the full path even at the last island, so that a new loader is
// built.
void GameManager::LoadIslandAndSlot(std::function<void(bool)> onFinished, bool isFromLogin) {
    const bool reachedMax =
        HProfileManager::HasInstance() && HProfileManager::Instance().ReachedMaxIsland();
    // Reuses the live loader when the last island has just been completed: no further island
    // follows, so nothing needs to be released. This path reports true.
    if (!isFromLogin && reachedMax && _playerIslandLoader) {
        _playerIslandLoader->LoadComingSoon([onFinished] { CallIfSet(onFinished, true); });
        return;
    }
    // The old loader goes before the new one is made, so the two islands' objects do not exist
    // side by side.
    if (tolvaro::PlayerIslandLoader* old = _playerIslandLoader.Get())
        old->Release();
    tolvaro::PlayerIslandLoader& loader = tolvaro::PlayerIslandLoader::Create();
    _playerIslandLoader = Handle<tolvaro::PlayerIslandLoader>(&loader);
    // Stays empty without a profile; the loader is still asked and has to cope with no island.
    std::optional<Island> island;
    if (HProfileManager::HasInstance() && HProfileManager::Instance().HasProfile())
        island = HProfileManager::Instance().Profile().island;
    // The callback captures this handle by value and not the member or this: a later call may
    // replace _playerIslandLoader, and the manager may be gone by the time loading ends.
    Handle<tolvaro::PlayerIslandLoader> handle = _playerIslandLoader;
    loader.LoadPlayerIsland(island, [handle, onFinished](bool ok) {
        // Asked again at the end of the load, since the profile can change meanwhile. A failed
        // load skips the coming-soon step and passes its false on, even at the last island.
        const bool atLast =
            HProfileManager::HasInstance() && HProfileManager::Instance().ReachedMaxIsland();
        if (ok && atLast && handle) {
            handle->LoadComingSoon([onFinished] { CallIfSet(onFinished, true); });
            return;
        }
        CallIfSet(onFinished, ok);
    });
}

void GameManager::SwitchToAttack(const TargetInfo& targetInfo) {
    SceneManager::Instance().SwitchTo(SceneType::Attack, {targetInfo});
}

void GameManager::SwitchToRaid() {
    // Without a raid target the argument list stays empty, so the raid scene must tell the two
    // cases apart by its size.
    Args args;
    if (const auto& target = HProfileManager::Instance().raidTarget())
        args.emplace_back(*target);
    SceneManager::Instance().SwitchTo(SceneType::Raid, args);
}

void GameManager::SwitchToVisit(const TargetInfo& targetInfo, UIPopupBase* fromPopup) {
    // The popup travels as a handle, because it may be destroyed before the scene makes use of it.
    SceneManager::Instance().SwitchTo(SceneType::Visit,
                                      {targetInfo, Handle<UIPopupBase>(fromPopup)});
}

void GameManager::SwitchToPet() {
    SceneManager::Instance().SwitchTo(SceneType::Pet);
}
void GameManager::SwitchToVoyage() {
    SceneManager::Instance().SwitchTo(SceneType::Voyage);
}
void GameManager::SwitchToViking() {
    SceneManager::Instance().SwitchTo(SceneType::Viking);
}

bool GameManager::isQuickBuildAccess() const {
    return IslandHelper::isQuickBuildAccess();
}

// Works out what to announce and when, without scheduling anything. The delays count from the
// moment of the call, so the list has to be built again at each pause.
std::vector<LocalNotification> GameManager::PendingLocalNotifications() const {
    std::vector<LocalNotification> list;
    if (!HProfileManager::HasInstance() || !HProfileManager::Instance().HasProfile())
        return list;
    const HProfileManager& p = HProfileManager::Instance();
    if (p.Spins() < p.MaxSpinCount()) {
        // Counts whole recoveries, one an hour, and adds an hour to cover the remainder. With 20
        // of 50 spins and 8 per recovery, 30 / 8 gives 3, so the delay is 4 hours or 14,400
        // seconds. A recovery of 0 avoids the division and gives one hour.
        int64_t hours = p.RecoverSpinsEachTime() == 0
                            ? 0
                            : (p.MaxSpinCount() - p.Spins()) / p.RecoverSpinsEachTime();
        list.push_back({"spins", kDisplayName,
                        "Your spins has been fully restored! Come back to play!",
                        ClampSeconds(hours * 3600 + 3600)});
    }
    const int64_t now = TimeUtil::getTimeStamp();
    const int64_t untilMidnightMs = static_cast<int64_t>(TimeUtil::getSecondsLeftOfToday()) * 1000;
    // Despite its name, this is the time left until a full day after the last login, negative once
    // that has passed.
    const int64_t sinceLoginMs = p.Profile().lastLoginTime - now + kDayMs;
    // Waits for the later of midnight and the day after login. Two hours after a login with
    // midnight 5 hours off, it is 22 hours or 79,200 seconds; twenty hours after, midnight wins
    // with 18,000.
    list.push_back({"dailybonus", kDisplayName, "Daily Bonus awaits! Come and collect now!",
                    ClampSeconds(std::max(untilMidnightMs, sinceLoginMs) / 1000)});
    return list;
}

void GameManager::scheduleLocalNotification() {
    for (const LocalNotification& n : PendingLocalNotifications()) {
        // A kind of notification the player has switched off is skipped with its repeats.
        if (!NotificationSettings::allows(n.notifyId.c_str()))
            continue;
        Log::Info(kTag, "notify id : " + n.notifyId +
                            " , notify time : " + std::to_string(n.notifySeconds) +
                            "s , title : " + n.title + " , content : " + n.content);
        for (int i = 0; i < kNotificationCopies; ++i) {
            // Repeats the text a day apart, in case the player stays away: 14,400 becomes 14,400,
            // 100,800, 187,200, 273,600 and 360,000 seconds. The sum is made in 64 bits and then
            // clamped, so it cannot overflow.
            int32_t seconds =
                ClampSeconds(static_cast<int64_t>(n.notifySeconds) + int64_t{i} * kDaySeconds);
            Util::scheduleLocalNotification(i, seconds, n.title, n.content);
        }
    }
}

// Called for both directions. The ad manager is told first, and is not created just to hear of it.
void GameManager::OnApplicationPause(bool pause) {
    if (AdManager::HasInstance())
        AdManager::Instance().onApplicationPause(pause);
    if (pause) {
        scheduleLocalNotification();
        _hideTime = Time::nowMs();
        LogManager::logEnterBackGround(_hideTime);
        return;
    }
    // The player is back, so reminders scheduled at the pause must not appear during play.
    Util::unscheduleAllLocalNotification();
    // Remains -1 in the log entry when no hide time was recorded, so that such a resume differs
    // from a measured one.
    int64_t showTime = -1;
    bool restart = false;
    if (_hideTime > 0) {
        showTime = Time::nowMs();
        // An absence of exactly kMaxBackgroundMs still resumes; it takes more than that to
        // restart.
        if (showTime - _hideTime > kMaxBackgroundMs) {
            DeviceHelper::Instance().RestartApplication();
            restart = true;
        }
    }
    LogManager::logEnterForeGround(_hideTime, showTime, restart);
    if (!restart && !gameOnResumeEvent.empty()) {
        // Moved out and cleared before it is raised, so the event fires once and a listener may
        // set the next resume event without losing it. A restart raises nothing.
        std::string name = std::move(gameOnResumeEvent);
        gameOnResumeEvent.clear();
        EventManager::Instance().TriggerEvent(name);
    }
}

// The order is part of the behaviour: users of a service go before the service, which is why
// screens precede ResManager and why the network and the event bus come near the end. Names are
// the keys of SetReleaseStep, so renaming one breaks its overrides. GameManager must stay last,
// because ReleaseAll treats the last entry apart.
std::vector<GameManager::ReleaseStep> GameManager::DefaultReleaseSteps() {
    // Keeps a named place in the order for a step that does nothing by default but can still be
    // overridden.
    auto none = [](GameManager&) {};
    return {
        {"SceneLoadedListener", [](GameManager& gm) { gm.StopListeningSceneLoaded(); }},
        // The player's island objects live on the loader's node, which survives scene loads.
        {"PlayerIslandManager",
         [](GameManager& gm) {
             // The handle gives null when the loader is already gone, so this step also works if
             // no island was ever loaded.
             if (tolvaro::PlayerIslandLoader* loader = gm._playerIslandLoader.Get())
                 loader->Release();
             gm._playerIslandLoader.Reset();
         }},
        // A download stopped here ends with an error and closes its notice, which reaches the
        // screens, the bundles and the profile: they are still there.
        {"DownloadManager", [](GameManager&) { DownloadManager::release(); }},
        {"IslandPreDownloadManager", [](GameManager&) { IslandPreDownloadManager::Release(); }},
        {"IslandMessageManager", [](GameManager&) { IslandMessageManager::Release(); }},
        {"HProfileManager", [](GameManager&) { HProfileManager::Release(); }},
        {"AtlasLoader", [](GameManager&) { AtlasLoader::DestroySelf(); }},
        // A scene switch or a screen let go of here still loads from the bundles.
        {"SceneManager", [](GameManager&) { SceneManager::Release(); }},
        {"UIManager", [](GameManager&) { UIManager::DestroySelf(); }},
        {"RoutineProvider", [](GameManager&) { RoutineProvider::DestroySelf(); }},
        {"ResManager", [](GameManager&) { ResManager::Release(); }},
        {"CheckManager", [](GameManager&) { CheckManager::Release(); }},
        {"FacebookManager", [](GameManager&) { FacebookManager::Release(); }},
        {"GiftsManager", [](GameManager&) { GiftsManager::Release(); }},
        {"StoreManager", [](GameManager&) { StoreManager::Release(); }},
        {"LogicSceneStack", [](GameManager&) { LogicSceneStack::Release(); }},
        {"AudioManager", [](GameManager&) { AudioManager::Release(); }},
        {"MainThreadDispatcher", none},
        {"ConfigManager", [](GameManager&) { ConfigManager::Release(); }},
        {"LogManager", [](GameManager&) { LogManager::Release(); }},
        {"ProtocolSequencer", [](GameManager&) { ProtocolSequencer::Reset(); }},
        {"EffectManager", [](GameManager&) { EffectManager::DestroySelf(); }},
        {"ActivityManager", [](GameManager&) { ActivityManager::Release(); }},
        {"LeaderboardManager", [](GameManager&) { LeaderboardManager::Release(); }},
        {"AdManager", [](GameManager&) { AdManager::Release(); }},
        {"MergeManager", [](GameManager&) { MergeManager::Release(); }},
        {"TableManager", [](GameManager&) { TableManager::Release(); }},
        {"DailyWheelManager", [](GameManager&) { DailyWheelManager::Release(); }},
        {"SocialRewardManager", [](GameManager&) { SocialRewardManager::Release(); }},
        // Its claims and late waits belong to this login; a restart asks again.
        {"RewardClaims", [](GameManager&) { RewardClaims::Release(); }},
        // Likewise the daily bonus's claims.
        {"DailyBonusClaims", [](GameManager&) { DailyBonusClaims::Release(); }},
        {"FirebaseManager", [](GameManager&) { FirebaseManager::Release(); }},
        // Made anew after a restart: the next account's groups apply, and the attribution
        // service starts again with the next login scene.
        {"ABTestManager", [](GameManager&) { ABTestManager::Release(); }},
        {"AdjustManager", [](GameManager&) { AdjustManager::Release(); }},
        {"BoxManager", [](GameManager&) { BoxManager::Release(); }},
        {"AvatarAndNameHelper", [](GameManager&) { AvatarAndNameHelper::Release(); }},
        {"PetManager", [](GameManager&) { PetManager::Release(); }},
        {"CardManager", [](GameManager&) { CardManager::Release(); }},
        {"UIPanelManager", [](GameManager&) { UIPanelManager::DestroySelf(); }},
        {"Timers", [](GameManager&) { Timer::Clear(); }},
        {"LoginManager", [](GameManager&) { LoginManager::Release(); }},
        {"ServerClock", [](GameManager&) { ServerClock::Release(); }},
        {"NetManager", [](GameManager&) { NetManager::DestroySelf(); }},
        {"EventManager", [](GameManager&) { EventManager::Release(); }},
        {"UDID", [](GameManager& gm) { gm._udid.clear(); }},
        {"UnloadUnusedAssets", [](GameManager&) { Log::Info(kTag, "unload unused assets"); }},
        {"GameManager", [](GameManager&) { GameManager::DestroySelf(); }},
    };
}

// Replaces the release of a named step, or restores the default when given an empty function. The
// name is checked against the default list, so a misspelt one is logged and returns false instead
// of being stored and ignored.
bool GameManager::SetReleaseStep(std::string_view name, std::function<void(GameManager&)> release) {
    auto steps = DefaultReleaseSteps();
    bool known = std::any_of(steps.begin(), steps.end(),
                             [&](const ReleaseStep& step) { return step.name == name; });
    if (!known) {
        Log::Error(kTag, "SetReleaseStep(): no step " + std::string(name));
        return false;
    }
    // Removing an override that was never set is not an error; the method still returns true.
    if (release)
        Overrides()[std::string(name)] = std::move(release);
    else if (auto it = Overrides().find(name); it != Overrides().end())
        Overrides().erase(it);
    return true;
}

void GameManager::ClearReleaseStepOverrides() {
    Overrides().clear();
}

// Runs the steps in list order on the calling thread, with overrides in place of the defaults. The
// object is normally destroyed by the time it returns, so a caller must not use the instance
// afterwards.
void GameManager::ReleaseAll() {
    Log::Info(kTag, "ReleaseAll()");
    // From here to End, ServiceOwner notes services that come into being again because a later
    // step asked for their instance.
    ServiceOwner::Begin();
    auto steps = DefaultReleaseSteps();
    // The last step destroys this component; everything before it may still use it.
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        auto it = Overrides().find(steps[i].name);
        // A reference into the override map or the list, not a copy: an override must not replace
        // or remove itself while it runs.
        const auto& release = it != Overrides().end() ? it->second : steps[i].release;
        release(*this);
    }
    // End is called before the last step, while the rest of the release is complete and this
    // object still exists.
    for (const std::string& name : ServiceOwner::End())
        Log::Error(kTag, "ReleaseAll(): " + name + " came back during the release and was dropped");
    // The list is a local, so the step's function outlives the object it destroys. Nothing after
    // the call may touch a member.
    const ReleaseStep& last = steps.back();
    auto it = Overrides().find(last.name);
    (it != Overrides().end() ? it->second : last.release)(*this);
}

void RestartSceneController::Start() {
    StartRoutine(Restart());
}

// Restarts the client over several frames. It runs as a routine of this component and not of
// GameManager, which is destroyed halfway through.
Routine RestartSceneController::Restart() {
    // Two frames pass before the release, which lets the code that asked for the restart finish
    // first.
    co_await WaitForFrames(1);
    co_await WaitForFrames(1);
    // Without a manager there is nothing to release, and the restart goes on to the login scene.
    if (GameManager::HasInstance())
        GameManager::Instance().ReleaseAll();
    // Gives the engine a frame after the release before the scenes themselves are touched.
    co_await WaitForFrames(1);
    if (SceneLoader::GetSceneByName(GameManager::kGameScene)) {
        auto unload = SceneLoader::UnloadSceneAsync(GameManager::kGameScene);
        // The operation may be null, in which case there is nothing to wait for; otherwise it is
        // polled once a frame until GameScene is gone.
        while (unload && !unload->isDone()) {
            Log::Info("RestartSceneController", "Unloading GameScene...");
            co_await WaitForFrames(1);
        }
    }
    // Reached whether or not GameScene was loaded, so a restart from the login scene also begins
    // with a fresh one.
    SceneLoader::LoadScene(GameManager::kLoginScene, LoadSceneMode::Single);
}

}  // namespace tolvaro
