/*
 * Drives the side menu, the settings popup, the reminders scheduled on pause and the shield hint,
 * using taps on node paths and a fake connection. The fixture logs a guest in and keeps that
 * connection, so a test can count the requests sent and answer them by hand. Time moves only when
 * a test calls Step or Advance, which is how the tests look at the moments before and after an
 * animation. The screens share singletons, so teardown destroys or releases those used here before
 * the next test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameManager.h"
#include "core/ClientVersion.h"
#include "core/LocaleManager.h"
#include "data/ResManager.h"
#include "data/TableManager.h"
#include "engine/SceneLoader.h"
#include "engine/SettingsStore.h"
#include "engine/ui/Input.h"
#include "hud/QKMenuController.h"
#include "island/QKIslandMessageController.h"
#include "island/map/QKMapController.h"
#include "profile/NotificationSettings.h"
#include "rewards/QKDailyBonusController.h"
#include "rewards/QKMoreShieldTipController.h"
#include "rewards/QKSettingController.h"
#include "sdk/LocalNotifications.h"
#include "sdk/PlatformApps.h"
#include "social/GiftsManager.h"
#include "social/QKFriendController.h"
#include "social/QKGiftsController.h"
#include "social/QKInviteController.h"
#include "support/NetTestSupport.h"
#include "ui/AudioManager.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kMenu = "UIRoot/PopupRoot/QKMenuController000/";
constexpr const char* kSetting = "UIRoot/PopupRoot/QKSettingController000/";
constexpr const char* kShield = "UIRoot/PopupRoot/QKMoreShieldTipController000/";
// The route that the menu's daily bonus entry requests. Counting it shows whether the entry has
// acted yet.
constexpr const char* kState = "logic.logicHandler.getDailyBonus";

class MenuAndSettingsTest : public testing::NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        connector = &LoginGuest();
        LocaleManager::Instance().Init();
        TableManager::ResetLocaleTexts();
        Step(0);
    }
    // The popups go first, and one step runs while the managers are still there. The base teardown
    // comes last because it undoes what SetUp built on.
    void TearDown() override {
        UIManager::DestroySelf();
        Step(0);
        GameManager::DestroySelf();
        GiftsManager::Release();
        ResManager::Release();
        AudioManager::Release();
        LocaleManager::Release();
        NetTest::TearDown();
    }
    // Answers the newest request of the route.
    void Answer(const std::string& route, std::string_view reply) {
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with the
        // failure recorded.
        const auto* sent = connector->Last(route);
        ASSERT_NE(sent, nullptr) << route << " was not sent";
        connector->Answer(sent->id, Obj(reply));
        Step(0);
    }
    // A miss is recorded without stopping the test. The zero-length step lets the tap's effects
    // run without moving the clock, so animations don't advance.
    static bool Tap(const std::string& path) {
        const bool ok = Input::Tap(path);
        EXPECT_TRUE(ok) << Input::LastMiss();
        Step(0);
        return ok;
    }
    // A path that finds no node counts as inactive, the same as a hidden node.
    static bool Active(const std::string& path) {
        Node* n = SceneLoader::FindNode(path);
        return n && n->activeSelf();
    }
    // True only when the two nodes disagree the right way round; both visible or both hidden gives
    // false.
    static bool ShownOn(const QKSettingController::Switch& s) {
        return s.on->activeSelf() && !s.off->activeSelf();
    }
    // Adds 1 for each recorded request whose route matches, over the connection's whole list.
    size_t Sent(const std::string& route) const {
        size_t n = 0;
        for (const auto& r : connector->requests)
            n += r.route == route;
        return n;
    }

    // Not owned: SetUp takes the address of the connection that LoginGuest returns.
    testing::FakeNetConnection* connector = nullptr;
};

TEST_F(MenuAndSettingsTest, MenuEntriesActOnlyOnceTheMenuHasClosed) {
    // Three friends' gifts wait; no friend event is unseen.
    GiftsManager::Instance().getGiftsList([](const std::string&) {});
    // Has to come before the answers, since Answer looks up a request already recorded.
    Step(0);
    Answer("logic.socialHandler.getFriends", R"({"type":"S2CGetFriends","nativeFriendRequests":[],
        "friends":[{"_id":"a","islandId":2},{"_id":"b","islandId":4},{"_id":"c","islandId":6}]})");
    // The three senders are the three friends above. The label must read 3, the number of gifts,
    // and not 10002, the sum of their item counts.
    Answer("logic.socialHandler.getGifts", R"({"type":"S2CGetGifts","sendCD":5,
        "gifts":[{"id":1,"item":{"itemType":2,"itemCount":1},"sender":{"_id":"a"}},
                 {"id":2,"item":{"itemType":2,"itemCount":1},"sender":{"_id":"b"}},
                 {"id":3,"item":{"itemType":0,"itemCount":10000},"sender":{"_id":"c"}}]})");
    auto* menu = QKMenuController::createAndPopup();
    ASSERT_NE(menu, nullptr);
    Advance(0.4, 0.1);
    EXPECT_TRUE(Active(std::string(kMenu) + "Entries/GiftsButton/RedPoint"));
    EXPECT_EQ(menu->giftsCount->text, "3");
    EXPECT_FALSE(Active(std::string(kMenu) + "Entries/FriendsButton/RedPoint"));
    EXPECT_TRUE(Active(std::string(kMenu) + "Entries/DailyBonusButton"));
    EXPECT_FALSE(Active(std::string(kMenu) + "Entries/DailyWheelButton")) << "not configured";
    EXPECT_EQ(menu->nameLabel->text, HProfileManager::Instance().Profile().name);

    Tap(std::string(kMenu) + "Entries/DailyBonusButton");
    EXPECT_EQ(menu->chosenAction(), QKMenuController::DailyBonus);
    // The tap only stores the chosen action. The request goes out after the menu has closed, and
    // touches are blocked in between.
    EXPECT_EQ(Sent(kState), 0u) << "the closing animation is still playing";
    EXPECT_FALSE(UIManager::Instance().canTouchPanel());
    Advance(0.4, 0.1);
    EXPECT_EQ(Sent(kState), 1u);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKMenuController>());
    // The block must be lifted again, or the taps on the next menu would not get through.
    EXPECT_FALSE(UIManager::Instance().interactMask->isForbidTouch());

    // The same delay for an entry that opens a popup instead of sending a request.
    QKMenuController::createAndPopup();
    Advance(0.4, 0.1);
    Tap(std::string(kMenu) + "Entries/SettingButton");
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKSettingController>());
    Advance(0.4, 0.1);
    EXPECT_TRUE(UIManager::Instance().ExistsUI<QKSettingController>());
}

TEST_F(MenuAndSettingsTest, MenuEntriesOpenTheSocialScreensTheMapAndTheIslandNews) {
    std::vector<std::string> opened;
    // The screen an entry opened, closed again so the next entry starts from the HUD.
    auto socialScreen = [&]() -> std::string {
        UIManager& ui = UIManager::Instance();
        if (auto* map = ui.FindUI<QKMapController>()) {
            // Read before Close, so the value doesn't depend on the popup outliving it; the invite
            // branch copies its origin for the same reason.
            const bool fromMenu = map->isFromMenu;
            map->Close();
            return fromMenu ? "map:true" : "map:false";
        }
        if (auto* news = ui.FindUI<QKIslandMessageController>()) {
            news->Close();
            return "news";
        }
        if (auto* gifts = ui.FindUI<QKGiftsController>()) {
            gifts->Close();
            return "gifts";
        }
        if (auto* friends = ui.FindUI<QKFriendController>()) {
            friends->Close();
            return "friends";
        }
        if (auto* invite = ui.FindUI<QKInviteController>()) {
            const std::string origin = invite->_enterType;
            invite->Close();
            return "invite:" + origin;
        }
        return "";
    };
    for (const char* entry : {"MapButton", "GiftsButton", "FriendsButton", "InviteButton"}) {
        QKMenuController::createAndPopup();
        Advance(0.4, 0.1);
        Tap(std::string(kMenu) + "Entries/" + entry);
        Advance(0.4, 0.1);
        // An entry that opened nothing adds no item, so the list comes out short and the
        // comparison at the end fails.
        if (std::string screen = socialScreen(); !screen.empty())
            opened.push_back(screen);
        Advance(0.4, 0.1);
    }
    // Island news opens at once, before the menu has gone.
    QKMenuController::createAndPopup();
    Advance(0.4, 0.1);
    Tap(std::string(kMenu) + "Entries/IslandNewsButton");
    // No time passes between the tap and this check. Had the news waited for the menu to close, an
    // empty string would be added here.
    opened.push_back(socialScreen());
    EXPECT_EQ(opened.back(), "news");
    Advance(0.4, 0.1);
    EXPECT_EQ(opened,
              (std::vector<std::string>{"map:true", "gifts", "friends", "invite:menu", "news"}));
}

TEST_F(MenuAndSettingsTest, SettingsSwitchSoundAndMusicAndKeepTheNotificationSwitches) {
    auto* setting = QKSettingController::createAndPopup();
    ASSERT_NE(setting, nullptr);
    Step(0);
    EXPECT_TRUE(ShownOn(setting->sound));
    EXPECT_TRUE(ShownOn(setting->music));
    EXPECT_TRUE(ShownOn(setting->noti1));
    EXPECT_TRUE(ShownOn(setting->noti2));
    EXPECT_EQ(setting->idLabel->text, HProfileManager::Instance().Profile()._id);
    EXPECT_EQ(setting->versionLabel->text, std::string("v") + ClientVersionText() + "_50");
    EXPECT_EQ(setting->languageText->text, "English");

    Tap(std::string(kSetting) + "SoundToggle");
    EXPECT_FALSE(AudioManager::Instance().getSoundSwitch());
    EXPECT_FALSE(setting->sound.on->activeSelf());
    Tap(std::string(kSetting) + "MusicToggle");
    EXPECT_FALSE(AudioManager::Instance().getMusicSwitch());
    Tap(std::string(kSetting) + "Noti2Toggle");
    EXPECT_FALSE(setting->noti2On);
    Tap(std::string(kSetting) + "CloseButton");
    Step(0.1);

    // Reopened: the switches as the player left them.
    setting = QKSettingController::createAndPopup();
    Step(0);
    EXPECT_FALSE(ShownOn(setting->sound));
    EXPECT_FALSE(ShownOn(setting->music));
    EXPECT_TRUE(ShownOn(setting->noti1));
    EXPECT_FALSE(ShownOn(setting->noti2));
    // The fallback passed is 1, so reading 0 proves that the second switch was really stored under
    // the daily bonus key.
    EXPECT_EQ(SettingsStore::Instance().GetInt(NotificationSettings::kDailyBonusKey, 1), 0);

    Tap(std::string(kSetting) + "PrivacyButton");
    EXPECT_EQ(sdk::PlatformApps::Instance().Calls().CallsOf("PlatformApps", "OpenURL").size(), 1u);
}

TEST_F(MenuAndSettingsTest, NotificationSwitchesDecideWhatThePauseSchedules) {
    auto channels = [] {
        std::vector<std::string> contents;
        for (const auto& n : sdk::LocalNotifications::Instance().Pending())
            contents.push_back(n.content);
        return contents;
    };
    struct Case {
        bool general, daily;
        size_t scheduled;  // copies of the spins and daily-bonus reminders
    };
    HProfileManager::Instance().ForTests().profile->spins = 0;
    // Measures the baseline with both switches at their starting state, which must be on. The
    // count is taken before the resume.
    const size_t both = [&] {
        GameManager::Instance().OnApplicationPause(true);
        const size_t n = sdk::LocalNotifications::Instance().Pending().size();
        GameManager::Instance().OnApplicationPause(false);
        return n;
    }();
    // With a baseline of 0 all three cases would expect 0 and prove nothing.
    ASSERT_GT(both, 0u);
    // Each reminder has the same number of copies, so a baseline of 6 would leave 3 without the
    // daily bonus. The general switch overrides the daily one: off and on gives 0.
    const Case cases[] = {{true, true, both}, {true, false, both / 2}, {false, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.general) + std::to_string(c.daily));
        NotificationSettings::setGeneralOn(c.general);
        NotificationSettings::setDailyBonusOn(c.daily);
        GameManager::Instance().OnApplicationPause(true);
        EXPECT_EQ(sdk::LocalNotifications::Instance().Pending().size(), c.scheduled);
        for (const std::string& content : channels())
            EXPECT_TRUE(c.daily || content.find("Daily Bonus") == std::string::npos) << content;
        // Resumes so that the next case starts with a fresh pause.
        GameManager::Instance().OnApplicationPause(false);
    }
}

TEST_F(MenuAndSettingsTest, MoreShieldHintIgnoresCloseTapsInItsFirstSecond) {
    int closed = 0;
    ASSERT_NE(QKMoreShieldTipController::createAndPopup([&] { ++closed; }), nullptr);
    Step(0);
    auto* tip = UIManager::Instance().FindUI<QKMoreShieldTipController>();
    EXPECT_EQ(tip->desLabel->text, LocaleManager::LFormat("extra_shield_desc2", 4));
    Advance(0.5, 0.1);
    // About 0.5 seconds in: the tap lands on the button, but the popup ignores it.
    Tap(std::string(kShield) + "CloseButton");
    Step(0.1);
    EXPECT_TRUE(UIManager::Instance().ExistsUI<QKMoreShieldTipController>());
    Advance(0.6, 0.1);
    // By now 0.5 + 0.1 + 0.6 = 1.2 seconds have passed, so this tap closes the hint.
    Tap(std::string(kShield) + "CloseButton");
    Step(0.1);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKMoreShieldTipController>());
    // Exactly one call: the ignored tap must not run the callback either.
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace tolvaro
