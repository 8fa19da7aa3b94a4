#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/ClientScenes.h"
#include "app/GameManager.h"
#include "app/SceneManager.h"
#include "app/checks/CheckManager.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Input.h"
#include "profile/HProfileManager.h"
#include "rewards/DailyWheelManager.h"
#include "rewards/QKDailyBonusController.h"
#include "rewards/QKDailyWheelController.h"
#include "rewards/QKQKDailyBonusGiftBoxPopController.h"
#include "support/LiveClientTest.h"
#include "support/LoginOffers.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kHud = "UIRoot/PanelRoot/TopUIController000/";
constexpr const char* kMenu = "UIRoot/PopupRoot/QKMenuController000/";
constexpr const char* kBonus = "UIRoot/PopupRoot/QKDailyBonusController000/";
constexpr const char* kWheel = "UIRoot/SceneRoot/QKDailyWheelController000/";

// The guest's daily rewards through the HUD against the local server: the daily bonus from
// the side menu, then one free spin of the daily wheel in its scene.
class IntegrationDailyRewardsTest : public testing::LiveClientTest {
  protected:
    static bool Shown(const std::string& path) {
        Node* n = SceneLoader::FindNode(path);
        return n && n->activeInHierarchy();
    }
    // Taps once the node shows and takes the tap.
    bool TapWhenShown(const std::string& path) {
        return WaitFor([&] { return Shown(path) && Input::Tap(path); });
    }
    static bool InScene(SceneType type) {
        if (!SceneManager::HasInstance() || SceneManager::Instance().loadingInfo().NextScene)
            return false;
        IScene* current = SceneManager::Instance().GetCurrScene();
        return current && current->Type() == type;
    }
    static int64_t Coins() { return HProfileManager::Instance().Coins(); }
};

TEST_F(IntegrationDailyRewardsTest, GuestClaimsTheDailyBonusAndSpinsTheWheelOnce) {
    SceneLoader::LoadScene(ClientScenes::kLoginScene);
    ASSERT_TRUE(WaitFor([] { return Login() && Login()->LoginNodeShown(); }));
    ASSERT_TRUE(Input::Tap("LoginUI/LoginNode/BtnGuest")) << Input::LastMiss();
    ASSERT_TRUE(WaitFor([] { return InScene(SceneType::Player); }, 20)) << "no player scene";
    // The wheel's configuration came with the login; nothing the login opened is left (the
    // player closes its offers and the coupon's introduction).
    ASSERT_TRUE(WaitFor([] {
        testing::CloseLoginOffer();
        return CheckManager::HasInstance() &&
               !CheckManager::Instance().Running(CheckManager::Queue::Login) &&
               DailyWheelManager::HasInstance() && DailyWheelManager::Instance().isInit &&
               UIManager::Instance().popUpCount() == 0 &&
               Shown(std::string(kHud) + "Top/MenuButton");
    })) << "the wheel was never configured, or a popup stayed open";
    EXPECT_TRUE(Shown(std::string(kHud) + "LeftGroup/DailyWheelButton"));
    // The after-login checks ask for the daily bonus themselves (the server's default: claimed
    // today); the open one queued below is for the side menu's request, not theirs.
    WaitFor([this] { return !Server().Requests("logic.logicHandler.getDailyBonus").empty(); }, 8);
    WaitFor(
        [] {
            return !testing::CloseLoginOffer() && CheckManager::HasInstance() &&
                   !CheckManager::Instance().Running(CheckManager::Queue::Login);
        },
        8);
    Pump(0.5);
    ASSERT_EQ(UIManager::Instance().popUpCount(), 0);

    // Today's bonus is open on the server for this test.
    json::value open = json::Parse(R"({"type":"S2CGetDailyBonus","todayClaimed":0,"dayCount":3,
        "expireTime":36000000,"dailyBonusList":[[],[],[{"itemType":0,"itemCount":20000}],[],[],[],[]],
        "accumulativeDayCount":2,"accumulativeClaimed":0,"accumulativeBonusList":[
        {"dayCount":3,"rewards":[{"itemType":0,"itemCount":50000}]},
        {"dayCount":7,"rewards":[{"itemType":2,"itemCount":30}]}]})",
                                   "IntegrationDailyRewardsTest")
                           .value_or(json::value());
    ASSERT_TRUE(Server().QueueReply("logic.logicHandler.getDailyBonus", open.as_object()));
    const int64_t before = Coins();
    ASSERT_TRUE(TapWhenShown(std::string(kHud) + "Top/MenuButton")) << Input::LastMiss();
    ASSERT_TRUE(TapWhenShown(std::string(kMenu) + "Entries/DailyBonusButton")) << Input::LastMiss();
    ASSERT_TRUE(WaitFor([] {
        auto* bonus = UIManager::Instance().FindUI<QKDailyBonusController>();
        return bonus && bonus->clickFlag;
    })) << "the daily bonus did not open";
    EXPECT_EQ(UIManager::Instance().FindUI<QKDailyBonusController>()->dayCount, 3);
    ASSERT_TRUE(TapWhenShown(std::string(kBonus) + "CollectButton")) << Input::LastMiss();
    // The day reaches the first milestone: its box opens on a tap and closes on another.
    using Box = QKQKDailyBonusGiftBoxPopController;
    for (int status : {Box::WaitOpen, Box::WaitClose}) {
        ASSERT_TRUE(WaitFor([&] {
            auto* box = UIManager::Instance().FindUI<Box>();
            return box && box->clickStatus == status &&
                   Input::Tap("UIRoot/PopupRoot/" + box->node().name() + "/CollectButton");
        })) << "the milestone box never waited in status "
            << status;
    }
    ASSERT_TRUE(WaitFor([] { return !UIManager::Instance().ExistsUI<QKDailyBonusController>(); }))
        << "the daily bonus never closed";
    EXPECT_EQ(Coins(), before + 20000 + 50000);
    ASSERT_EQ(Server().Requests("logic.logicHandler.claimAccumulativeBonus").size(), 1u);
    EXPECT_EQ(Server()
                  .Requests("logic.logicHandler.claimAccumulativeBonus")[0]
                  .body.at("bonusDay")
                  .as_int64(),
              3);

    // One free spin of the wheel: the server's grid 3 pays 3,000 coins.
    ASSERT_TRUE(TapWhenShown(std::string(kHud) + "LeftGroup/DailyWheelButton"))
        << Input::LastMiss();
    ASSERT_TRUE(WaitFor([] { return InScene(SceneType::DailyWheel); })) << "no wheel scene";
    ASSERT_TRUE(TapWhenShown(std::string(kWheel) + "FreeButton")) << Input::LastMiss();
    ASSERT_TRUE(WaitFor([] {
        auto* w = UIManager::Instance().FindUI<QKDailyWheelController>();
        return w && w->ResultShown();
    })) << "the wheel never stopped";
    auto* wheel = UIManager::Instance().FindUI<QKDailyWheelController>();
    EXPECT_EQ(wheel->RewardCoins(), 3000);
    EXPECT_FLOAT_EQ(std::fmod(wheel->TotalAngle(), 360.0f), 270.0f);
    const auto runs = Server().Requests("logic.logicHandler.runWheel");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].body.at("wheelType").as_int64(), 1);
    ASSERT_TRUE(TapWhenShown(std::string(kWheel) + "CollectButton")) << Input::LastMiss();
    ASSERT_TRUE(WaitFor([&] { return wheel->canLeave && !wheel->wheelAnimFlag; }));
    EXPECT_EQ(Coins(), before + 73000);
    EXPECT_TRUE(wheel->isGoldenTurntable) << "no golden spin bought today";
    ASSERT_TRUE(TapWhenShown(std::string(kWheel) + "BackButton")) << Input::LastMiss();
    EXPECT_TRUE(WaitFor([] { return InScene(SceneType::Player); })) << "not back on the island";
}

}  // namespace
}  // namespace tolvaro
