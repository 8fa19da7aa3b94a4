/*
 * Tests the life of a game session: background and return, local notifications, the login reply,
 * the forced update, island loading and the release of all services before a restart. Nearly all
 * state sits in singletons, so the fixture releases them around each test and pins the clock,
 * which tests then move to simulate time away. Results are read from raised events, held analytics
 * and recorded platform calls. Release steps can be replaced by name, which lets a test record
 * their order without running them. A second fixture adds the scenes and follows a restart through
 * to the login scene.
 */
#include "app/GameManager.h"
#include "data/IslandPreDownloadManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/ClientScenes.h"
#include "app/LoginSceneController.h"
#include "app/SceneManager.h"
#include "core/EventManager.h"
#include "core/EventParams.h"
#include "core/LocalStorage.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "data/ResManager.h"
#include "data/TableManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/Time.h"
#include "events/ActivityManager.h"
#include "island/PlayerIslandLoader.h"
#include "merge/MergeManager.h"
#include "net/LoginManager.h"
#include "net/NetManager.h"
#include "net/messages/LoginMessages.h"
#include "net/messages/MessageTestSupport.h"
#include "profile/HProfileManager.h"
#include "sdk/AlertDialog.h"
#include "sdk/LocalNotifications.h"
#include "sdk/PlatformApps.h"
#include "social/FacebookManager.h"
#include "social/RewardClaims.h"
#include "support/EngineTest.h"
#include "support/HeldAnalytics.h"
#include "ui/AudioManager.h"
#include "ui/EffectManager.h"
#include "ui/GuideUtil.h"
#include "ui/NoticeController.h"
#include "ui/ScreenAdapters.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

using Trace = std::vector<std::string>;
// Noon puts the next midnight exactly 12 hours away, which keeps the expected notification delays
// easy to work out.
constexpr int64_t kNoon = 1'798'632'000'000;  // 2026-12-30 12:00 UTC

class GameManagerTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ReleaseServices();
        LocalStorage::DeleteAll();
        sdk::LocalNotifications::Instance().Reset();
        // Tests move this clock and do not put it back; setting it here gives the next one the
        // same start.
        Engine::Instance().SetUtcNowMs(kNoon);
    }
    void TearDown() override {
        // Replaced steps are set through static calls and do not go away with the manager, so
        // without this the next test would run them.
        GameManager::ClearReleaseStepOverrides();
        GameManager::DestroySelf();
        ReleaseServices();
        EngineTest::TearDown();
    }
    static void ReleaseServices() {
        SceneManager::Release();
        UIManager::DestroySelf();
        ResManager::Release();
        LocaleManager::Release();
        TableManager::Release();
        HProfileManager::Release();
        FacebookManager::Release();
        LogManager::Release();
        AudioManager::Release();
        // The bus goes last, so it is still there while the other services are released.
        EventManager::Release();
    }
    GameManager& gm() { return GameManager::Instance(); }
    // The name is copied into the lambda, as the view's text need not live as long as the
    // listener. Each raise appends it, so `raised` shows the order across names.
    void Listen(std::string_view name) {
        testing::TestConnections() += EventManager::Instance().AddListener(
            name, [this, n = std::string(name)](IEventParam*) { raised.push_back(n); });
    }
    // The login time defaults to the pinned present, so a test that gives only the spins has a
    // player who logged in just now.
    void SetProfile(int spins, int64_t lastLoginTime = kNoon) {
        HProfile profile;
        profile._id = "p1";
        profile.spins = spins;
        profile.lastLoginTime = lastLoginTime;
        HProfileManager::Instance().SetProfile(profile, 0);
    }
    Trace raised;
};

TEST_F(GameManagerTest, BackgroundUpTo899999MsResumesAndLongerRestarts) {
    struct Case {
        int64_t awayMs;
        bool restart;
    };
    // The cases lie one millisecond apart on either side of the limit: 899,999 ms away resumes,
    // 900,000 ms (15 minutes) restarts.
    for (Case c : {Case{899'999, false}, Case{900'000, true}}) {
        SCOPED_TRACE(c.awayMs);
        raised.clear();
        Listen(EventManager::Keys::LikeUsEnd);
        Listen(EventManager::Keys::RestartApp);
        // A short return raises this event and clears it. A restart does not raise it and leaves
        // it set, which the check on resumeEvent() confirms.
        gm().setResumeEvent("LikeUsEnd");
        gm().OnApplicationPause(true);
        // Counts on from the current time rather than from kNoon, because the clock is not reset
        // between the cases.
        Engine::Instance().SetUtcNowMs(Time::nowMs() + c.awayMs);
        gm().OnApplicationPause(false);
        EXPECT_EQ(raised, c.restart ? Trace{"RestartApp"} : Trace{"LikeUsEnd"});
        EXPECT_EQ(gm().resumeEvent().empty(), !c.restart);
        EXPECT_EQ(testing::LastHeldAnalytics().event_name, "enter_foreground");
        EXPECT_EQ(testing::LastHeldAnalytics().logEvent.Int("restart"), c.restart ? 1 : 0);
        // Drops this round's listeners; left in place, they would make the second round record its
        // event twice.
        EventManager::Release();
    }
}

TEST_F(GameManagerTest, ReturnBeforeAnyBackgroundNeverRestarts) {
    Listen(EventManager::Keys::RestartApp);
    // No hide time has been recorded, so it is reported as 0 and showTime as -1. Measuring the
    // absence from 0 would give a vast span and cause a restart.
    gm().OnApplicationPause(false);
    EXPECT_TRUE(raised.empty());
    const auto& shown = testing::LastHeldAnalytics();
    EXPECT_EQ(shown.event_name, "enter_foreground");
    EXPECT_EQ(shown.logEvent.Int("hideTime"), 0);
    EXPECT_EQ(shown.logEvent.Int("showTime"), -1);
    EXPECT_EQ(shown.logEvent.Int("restart"), 0);
}

TEST_F(GameManagerTest, LocalNotificationsForSpinsAndDailyBonus) {
    SetProfile(40);
    auto list = gm().PendingLocalNotifications();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].notifyId, "spins");
    // With 40 spins the refill takes two hours and a fixed hour is added: 7,200 + 3,600 = 10,800
    // seconds.
    EXPECT_EQ(list[0].notifySeconds, 2 * 3600 + 3600);
    EXPECT_EQ(list[1].notifyId, "dailybonus");
    EXPECT_EQ(list[1].notifySeconds, 86'400);  // a day after the login beats 12 h to midnight

    // 50 spins need no spins notice, so the daily bonus is the only entry. Its delay is the later
    // of a day after the login and the next midnight: here 0 against 43,200 seconds.
    SetProfile(50, kNoon - 86'400'000);  // logged in a day ago: midnight is later
    list = gm().PendingLocalNotifications();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].notifySeconds, 12 * 3600);

    // With nothing recovered per round no refill time can be worked out, so only the fixed hour
    // remains.
    HProfileManager::Instance().ForTests().recoverSpinsEachTime = 0;
    SetProfile(10);
    EXPECT_EQ(gm().PendingLocalNotifications()[0].notifySeconds, 3600);

    // A nonsense login time from the server cannot wrap the 32-bit seconds.
    SetProfile(50, std::numeric_limits<int64_t>::max() / 2);
    // Half of the 64-bit maximum is about 4.6e18 ms, or 4.6e15 seconds, far above what 32 bits
    // hold, so the delay is capped at 2,147,483,647.
    EXPECT_EQ(gm().PendingLocalNotifications()[0].notifySeconds,
              std::numeric_limits<int32_t>::max());
}

TEST_F(GameManagerTest, EachBackgroundSchedulesFiveCopiesAndReturnCancelsThem) {
    auto& notes = sdk::LocalNotifications::Instance();
    gm().OnApplicationPause(true);  // no profile yet: nothing is scheduled
    EXPECT_TRUE(notes.Pending().empty());
    gm().OnApplicationPause(false);

    SetProfile(40);
    gm().OnApplicationPause(true);
    // Two kinds of notice, five copies of each.
    ASSERT_EQ(notes.Pending().size(), 10u);
    // Copies of one kind stand together and lie a day apart, so index 4 is the fifth spins notice:
    // 10,800 seconds plus four days after noon.
    EXPECT_EQ(notes.Pending()[4].fireAtMs, kNoon + (10'800LL + 4 * 86'400) * 1000);
    gm().OnApplicationPause(false);
    EXPECT_TRUE(notes.Pending().empty());
}

// Builds a reply for the success path. The arguments steer the consent rule and the error code;
// the rest is fixed, and later checks look for it: island id 4, a list of two islands and the
// finished guide_Spin.
std::shared_ptr<QKS2CLogin> LoginReply(int code, int newUser, int eu, std::string country,
                                       std::string region) {
    auto reply = QKS2CLogin::Create();
    reply->errorCode = code;
    reply->newUser = newUser;
    TableIsland island;
    island.id = 4;
    island.name = "reef";
    reply->islandConfig = std::move(island);
    reply->islandList = std::vector<std::string>{"bay", "reef"};
    HProfile profile;
    profile.eu = eu;
    profile.country = std::move(country);
    profile.region = std::move(region);
    reply->profile = profile;
    reply->finishedGuides = {"guide_Spin"};
    return reply;
}

TEST_F(GameManagerTest, FailedLoginClearsTheSocialTokenAndShowsTheErrorExceptFor310) {
    // As the server sends them: a number, or a number written as text.
    struct Case {
        const char* wire;
        int code;
    };
    // Each text goes through the parser, so the quoted "310" has to be treated just like the
    // number 310.
    for (Case c : {Case{R"({"type":"S2CLogin","errorCode":310})", 310},
                   Case{R"({"type":"S2CLogin","errorCode":"310"})", 310},
                   Case{R"({"type":"S2CLogin","errorCode":"1001"})", 1001}}) {
        SCOPED_TRACE(c.wire);
        const int code = c.code;
        // The reply's error text: the code's own text where the table has one, else the
        // general text with the code.
        LocaleManager::Instance().ResetTexts(
            {{1, "error_popup_310", "Sign in again."}, {2, "error_popup_unknown", "Error {0}."}});
        // Stored anew in each round because the failed login deletes it; without it the check for
        // its absence would prove nothing.
        LocalStorage::SetString(LocalStorage::Key::fbToken, "token");
        int failedCode = 0;
        std::string failedText;
        testing::TestConnections() += EventManager::Instance().AddListener(
            EventManager::Keys::OnLoginFailed, [&](IEventParam* p) {
                auto* failed = dynamic_cast<loginFailParam*>(p);
                failedCode = failed->errorCode;
                failedText = failed->content;
            });
        gm().OnLogin(testing::ParseAs<QKS2CLogin>(c.wire));
        EXPECT_EQ(failedCode, code);
        // 310 has its own entry in the table. 1001 has none, so the general text takes the code in
        // place of {0} and becomes "Error 1001."
        EXPECT_EQ(failedText, code == 310 ? "Sign in again." : "Error 1001.");
        EXPECT_FALSE(LocalStorage::HasKey(LocalStorage::Key::fbToken));
        auto* notice = SceneLoader::FindComponent<NoticeController>();
        // 310 is announced by the event alone; 1001 also opens a notice with the same text.
        if (code == 310) {
            EXPECT_EQ(notice, nullptr);
        } else {
            ASSERT_NE(notice, nullptr);
            EXPECT_EQ(notice->contentStr, "Error 1001.");
        }
        // An open notice would be found again in the next round, and the old listener refers to
        // variables of a round that has ended.
        UIManager::DestroySelf();
        EventManager::Release();
    }
}

TEST_F(GameManagerTest, SuccessfulLoginRunsItsStepsInOrderAndAsksForConsentWhereDue) {
    Trace steps;

    struct Case {
        int newUser, eu;
        const char *country, *region;
        bool showPrivacy;
    };
    // Consent is asked of new players only, and only where eu is 1 or the country is US with
    // region CA. The last row has region CA but country CA, so it is not asked.
    for (Case c :
         {Case{1, 1, "DE", "", true}, Case{1, 0, "US", "CA", true}, Case{0, 1, "DE", "", false},
          Case{1, 0, "US", "NY", false}, Case{1, 0, "CA", "CA", false}}) {
        SCOPED_TRACE(std::string(c.country) + c.region + std::to_string(c.newUser));
        steps.clear();
        // Forgets the guides of the previous round, which would otherwise satisfy the listener's
        // check without being read again.
        GuideUtil::Release();
        std::optional<bool> showPrivacy;
        testing::TestConnections() += EventManager::Instance().AddListener(
            EventManager::Keys::MasterChanged, [&](IEventParam*) { steps.push_back("master"); });
        // Looks at the guides and the merge board at the moment of the event, not after the login,
        // so each is recorded only if it was in place before OnLoginSuccess was raised.
        testing::TestConnections() += EventManager::Instance().AddListener(
            EventManager::Keys::OnLoginSuccess, [&](IEventParam* p) {
                // The merge board was laid out after the guides were read.
                if (GuideUtil::ExistInServerGuides("guide_Spin"))
                    steps.push_back("guides");
                if (MergeManager::HasInstance())
                    steps.push_back("merge");
                steps.push_back("success");
                showPrivacy = dynamic_cast<loginSuccessParam*>(p)->showPrivacy;
            });
        gm().OnLogin(*LoginReply(0, c.newUser, c.eu, c.country, c.region));
        EXPECT_EQ(steps, (Trace{"master", "guides", "merge", "success"}));
        ASSERT_NE(TableManager::GetIslandById(4), nullptr);  // the reply's island row
        EXPECT_EQ(TableManager::getIslandList()->size(), 2u);
        // The next island's pre-download listens for moves to a new island from now on.
        EXPECT_TRUE(IslandPreDownloadManager::HasInstance() &&
                    IslandPreDownloadManager::Instance().Inited());
        // Both are dropped so that the next login has to create them again; a leftover
        // MergeManager would add "merge" to the steps by itself.
        IslandPreDownloadManager::Release();
        MergeManager::Release();
        // showPrivacy starts out empty in each round, and an empty optional equals neither true
        // nor false, so an event that never came fails here too.
        EXPECT_EQ(showPrivacy, c.showPrivacy);
        EXPECT_EQ(HProfileManager::Instance().isNewUser(), c.newUser == 1);
        EventManager::Release();
    }

    steps.clear();
    auto reconnect = LoginReply(0, 1, 1, "DE", "");
    reconnect->reconnect = 1;
    gm().OnLogin(*reconnect);
    EXPECT_TRUE(steps.empty());
}

TEST_F(GameManagerTest, ForcedUpdateDialogCannotBeLeft) {
    auto& dialog = sdk::AlertDialog::Instance();
    dialog.Reset();
    auto& apps = sdk::PlatformApps::Instance();
    apps.Reset();
    LocaleManager::Instance().ResetTexts(
        {{1, "update_title", "Update"}, {2, "update_desc", "A new version waits."}});
    GameManager::ShowUpdateVersion();
    ASSERT_TRUE(dialog.Showing());
    EXPECT_EQ(dialog.Showing()->title, "Update");
    EXPECT_EQ(dialog.Showing()->message, "A new version waits.");
    // Two presses show that the dialog comes back repeatedly and not just once.
    for (int press = 1; press <= 2; ++press) {
        ASSERT_TRUE(dialog.Press(sdk::AlertDialog::BUTTON_POSITIVE));
        Step(0.02);
        EXPECT_TRUE(dialog.Showing());  // shown again: the player cannot go on
        // Each press opens the store page through the platform.
        const auto opened = apps.Calls().CallsOf("PlatformApps", "OpenURL");
        // Recorded calls add up over the presses, so the second round expects two.
        ASSERT_EQ(opened.size(), static_cast<size_t>(press));
        EXPECT_EQ(json::Serialize(opened.back().args),
                  R"({"url":"market://details?id=com.tolvaro.client"})");
    }
    apps.Reset();
    // The show event appears once although the dialog returns after each press, while the store
    // event is logged per press.
    EXPECT_EQ(testing::HeldAnalyticsNames(),
              (std::vector<std::string>{"force_update_show", "force_update_go_store",
                                        "force_update_go_store"}));
    dialog.Reset();
}

TEST_F(GameManagerTest, IslandAndSlotLoadFromLoginAndComingSoonAfterTheLastIsland) {
    std::optional<bool> result;
    gm().LoadIslandAndSlot([&](bool ok) { result = ok; }, true);
    // The callback does not run inside the call: the result stays empty until a frame has passed.
    EXPECT_FALSE(result);
    Step(0.02);
    EXPECT_EQ(result, true);
    ASSERT_TRUE(gm().playerIslandLoader());
    EXPECT_TRUE(gm().playerIslandLoader()->IslandLoaded());
    EXPECT_FALSE(gm().playerIslandLoader()->ComingSoonLoaded());

    HProfile profile;
    profile.reachedMaxIsland = 1;
    HProfileManager::Instance().SetProfile(profile, 0);
    auto* loader = gm().playerIslandLoader();
    // Cleared so that the first load's true cannot pass for the second one's result.
    result.reset();
    gm().LoadIslandAndSlot([&](bool ok) { result = ok; }, false);
    // Nothing is published here: the missing bundle's repairs run out first.
    Advance(12, 0.1);
    // The missing bundle does not fail the load; the caller still gets true once the repairs are
    // used up.
    EXPECT_EQ(result, true);
    EXPECT_EQ(gm().playerIslandLoader(),
              loader);  // the same loader adds the coming-soon island
    EXPECT_TRUE(loader->ComingSoonLoaded());
}

TEST_F(GameManagerTest, ReleaseAllRunsEveryStepInItsOrder) {
    Trace order;
    Trace expected;
    for (const auto& step : GameManager::DefaultReleaseSteps()) {
        expected.push_back(step.name);
        // Each step is replaced by one that only records its name, so nothing is released here and
        // the recorded order is the one ReleaseAll follows.
        GameManager::SetReleaseStep(
            step.name, [&order, name = step.name](GameManager&) { order.push_back(name); });
    }
    // An unknown name is refused with false, so a misspelt step shows instead of being stored
    // unused.
    EXPECT_FALSE(GameManager::SetReleaseStep("NoSuchService", [](GameManager&) {}));
    gm().ReleaseAll();
    EXPECT_EQ(order, expected);
    // The size and the positions below pin the list: a step inserted early shifts the later
    // indexes and has to be placed on purpose.
    ASSERT_EQ(expected.size(), 47u);
    // The downloads stop while what their end reaches is there; the bundles go after the
    // scenes and screens that load from them.
    EXPECT_EQ(expected[2], "DownloadManager");
    EXPECT_EQ(expected[5], "HProfileManager");
    EXPECT_EQ(expected[7], "SceneManager");
    EXPECT_EQ(expected[10], "ResManager");
    EXPECT_EQ(expected[40], "LoginManager");
    EXPECT_EQ(expected[41], "ServerClock");
    // The bus goes near the end, after the services checked above, and the game manager that runs
    // the steps is the very last.
    EXPECT_EQ(expected[43], "EventManager");
    EXPECT_EQ(expected.back(), "GameManager");
}

TEST_F(GameManagerTest, ReleaseAllDropsTheServicesAndNoneComesBack) {
    SetProfile(10);
    SceneManager::Instance();
    AudioManager::Instance();
    LoginManager::Instance();
    NetManager::Instance();
    RewardClaims::Instance();
    LogManager::logAppStart("Normal", 0);
    gm().setUDID("device");
    // A service that reaches the profile after its release must not bring it back.
    GameManager::SetReleaseStep("UIManager", [](GameManager&) { HProfileManager::Instance(); });
    Log::ResetErrorCount();
    gm().ReleaseAll();
    // The late access to the profile is logged as an error. The check allows more than one, as
    // other steps may log their own.
    EXPECT_GE(Log::ErrorCount(), 1);
    EXPECT_FALSE(HProfileManager::HasInstance());
    EXPECT_FALSE(SceneManager::HasInstance());
    EXPECT_FALSE(AudioManager::HasInstance());
    EXPECT_FALSE(LoginManager::HasInstance());
    EXPECT_FALSE(NetManager::HasInstance());
    EXPECT_FALSE(RewardClaims::HasInstance()) << "a restart keeps no claim of the last login";
    EXPECT_FALSE(EventManager::HasInstance());
    EXPECT_FALSE(LogManager::HasInstance());
    EXPECT_FALSE(FirebaseManager::HasInstance());
    EXPECT_FALSE(GameManager::HasInstance());
    // The releasing state must end with ReleaseAll, so that the next run starts without it.
    EXPECT_FALSE(ServiceOwner::Releasing());
}

}  // namespace
}  // namespace tolvaro

namespace tolvaro {
namespace {

// Adds the client's scenes to the set-up, because a restart loads them by name.
class RestartTest : public GameManagerTest {
  protected:
    void SetUp() override {
        GameManagerTest::SetUp();
        ClientScenes::RegisterAll();
    }
};

TEST_F(RestartTest, LongBackgroundReleasesEverythingAndReturnsToTheLoginScene) {
    SceneLoader::LoadScene(ClientScenes::kGameScene);
    Step(0.02);
    // A handle turns false once its object is destroyed. That tells a new manager from the old
    // one, which HasInstance alone cannot do after a restart.
    Handle<GameManager> firstManager(&gm());
    SetProfile(10);
    SceneManager::Instance().SwitchTo(SceneType::Player);
    Handle<EffectManager> effects(&EffectManager::Instance());
    Handle<UIPanelManager> panels(&UIPanelManager::Instance());
    // Created only so that its release can be observed afterwards.
    ActivityManager::Instance();
    gm().OnApplicationPause(true);
    // Exactly the limit, the shortest absence that restarts.
    Engine::Instance().SetUtcNowMs(Time::nowMs() + 900'000);
    gm().OnApplicationPause(false);
    // The restart needs several frames. The loop ends as soon as the login scene exists, and the
    // cap of 30 frames keeps a failed restart from running forever.
    for (int frame = 0; frame < 30 && !SceneLoader::GetSceneByName(ClientScenes::kLoginScene);
         ++frame)
        Step(0.02);
    EXPECT_EQ(SceneLoader::GetSceneByName(ClientScenes::kGameScene), nullptr);
    EXPECT_EQ(SceneLoader::GetSceneByName(ClientScenes::kRestartScene), nullptr);
    ASSERT_NE(SceneLoader::GetSceneByName(ClientScenes::kLoginScene), nullptr);
    EXPECT_FALSE(HProfileManager::HasInstance());
    EXPECT_FALSE(SceneManager::HasInstance());
    // The reward presentation, the panel parent and the live events of the old run are gone.
    EXPECT_FALSE(effects);
    EXPECT_FALSE(panels);
    EXPECT_FALSE(EffectManager::HasInstance());
    EXPECT_FALSE(UIPanelManager::HasInstance());
    EXPECT_FALSE(ActivityManager::HasInstance());
    Step(0.02);  // the login scene's app loader makes a new game manager
    ASSERT_TRUE(GameManager::HasInstance());
    EXPECT_FALSE(firstManager) << "a new game manager";
    // The new manager knows nothing of the earlier background, so the old hide time cannot cause a
    // second restart.
    EXPECT_EQ(gm().hideTime(), 0);
    // The test itself sets no device id, so a filled one shows that the new run has set its own.
    EXPECT_FALSE(gm().UDID().empty());
}

}  // namespace
}  // namespace tolvaro
