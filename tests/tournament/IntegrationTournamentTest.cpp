/*
 * Plays one guest session in the live client against the local server, from login through two
 * spins to a collected reward. The steps build on each other: the first spin brings 60 points and
 * a first placing, which opens the standings, and the second lifts the total to 130 and opens the
 * section reward. Each step waits for the client to reach a state before it reads or clicks
 * anything. Server requests are counted from a mark taken before the login.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>

#include "app/ClientScenes.h"
#include "app/SceneManager.h"
#include "app/checks/CheckManager.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Input.h"
#include "events/ActivityManager.h"
#include "hud/TopUIController.h"
#include "profile/HProfileManager.h"
#include "slot/HPirateSpinLayer.h"
#include "slot/SlotManager.h"
#include "support/LiveClientTest.h"
#include "support/LoginOffers.h"
#include "tournament/TournamentActivity.h"
#include "tournament/TournamentEntranceController.h"
#include "tournament/TournamentMainController.h"
#include "tournament/TournamentProgressController.h"
#include "tournament/TournamentRewardController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kSpin = "logic.slotsHandler.spin";
constexpr const char* kClaim = "logic.activityHandler.claimActivityReward";
constexpr const char* kRank = "logic.activityHandler.getActivityRank";
constexpr int32_t kEvent = 9102;

// The tournament of the local server's login (9102: sections from 100 points, ranked from 5)
// as a guest plays it: the spins of the scripted session's tournament part bring its points.
class IntegrationTournamentTest : public testing::LiveClientTest {
  protected:
    static json::array SessionSpins() { return SessionReplies("tournament"); }
    // Null both when the event is missing and when it was made as another class, so one null check
    // covers both.
    static TournamentActivity* Event() {
        return dynamic_cast<TournamentActivity*>(ActivityManager::Instance().getActivity(kEvent));
    }
    static TournamentEntranceController* Icon() {
        return UIManager::Instance().FindUI<TournamentEntranceController>();
    }
    static HPirateSpinLayer* Reels() {
        SlotManager* slot = SlotManager::Current();
        return slot ? slot->spinController() : nullptr;
    }
    // True when the reels rest, clicks are enabled and no popup is open. A layer from Reels()
    // means SlotManager::Current() is not null, so it is used without another check.
    static bool SlotReady() {
        HPirateSpinLayer* layer = Reels();
        return layer && layer->getSlotState() == HSlotState::ready &&
               SlotManager::Current()->clickEnabled() && UIManager::Instance().popUpCount() == 0;
    }
    std::vector<testing::DevServerRequest> Mine(const char* route) const {
        return Server().Requests(route, since);
    }

    // Sequence number of the last request logged before this test's login. Mine() passes it on so
    // that requests of earlier tests are not counted.
    int64_t since = 0;
};

TEST_F(IntegrationTournamentTest,
       SpinPointsMoveTheIconAndBarTheBoardPinsTheOwnRowAndASectionPaysOnce) {
    const auto earlier = Server().Requests();
    // An empty request log has no last entry, so counting starts from 0.
    since = earlier.empty() ? 0 : earlier.back().seq;
    SceneLoader::LoadScene(ClientScenes::kLoginScene);
    ASSERT_TRUE(WaitFor([] { return Login() && Login()->LoginNodeShown(); }));
    ASSERT_TRUE(Input::Tap("LoginUI/LoginNode/BtnGuest")) << Input::LastMiss();
    ASSERT_TRUE(WaitFor(InPlayerScene, 20)) << "no player scene";
    // The condition acts as well as checks: each poll closes at most one offer, which lets the
    // login checks move on to the next until the queue ends.
    ASSERT_TRUE(WaitFor(
        [] {
            testing::CloseLoginOffer();
            return !CheckManager::Instance().Running(CheckManager::Queue::Login);
        },
        30))
        << "the login checks never ended";
    ASSERT_NE(Event(), nullptr) << "the registry made the tournament's own object";
    ASSERT_TRUE(WaitFor([] { return Icon() != nullptr; }, 30)) << "no tournament icon on the HUD";
    TournamentEntranceController* icon = Icon();
    EXPECT_EQ(icon->rankLabel->text, "") << "not placed yet";

    // Queued before the first Spin(), so that spin already draws on the scripted session.
    for (const json::value& spin : SessionSpins())
        ASSERT_TRUE(Server().QueueReply(kSpin, spin.as_object()));
    ASSERT_TRUE(WaitFor(SlotReady, 20));
    Reels()->Spin();
    ASSERT_TRUE(WaitFor([&] { return icon->animFlag; }, 20)) << "the icon never took the points";
    EXPECT_EQ(icon->lastSymbolLabel, "+60");
    ASSERT_TRUE(
        WaitFor([] { return UIManager::Instance().FindUI<TournamentMainController>(); }, 20))
        << "the first placing opened no standings";
    auto* board = UIManager::Instance().FindUI<TournamentMainController>();
    ASSERT_TRUE(board->selfIndex.has_value());
    // The index counts from 0, so 9 is the place the icon later shows as 10.
    EXPECT_EQ(*board->selfIndex, 9);
    EXPECT_TRUE(board->pinnedShown()) << "place 10 lies below the rows in view";
    // The bar is still moving until this flag drops; read earlier, its fill could lie below the
    // final 60 / 500 = 0.12.
    ASSERT_TRUE(WaitFor([&] { return !board->animFlag; }, 20)) << "the large bar never ended";
    ASSERT_NE(board->progressController.Get(), nullptr);
    EXPECT_NEAR(board->progressController->progress->fillAmount, 60.0f / 500, 1e-4)
        << "60 of the first group's 500 points";
    board->onClose();
    ASSERT_TRUE(WaitFor([&] { return !icon->animFlag; }, 10));
    EXPECT_EQ(icon->rankLabel->text, "10");
    // The whole first placing, board included, cost one standings request.
    EXPECT_EQ(Mine(kRank).size(), 1u);

    ASSERT_TRUE(WaitFor(SlotReady, 20));
    // This spin takes the points from 60 to 130, past the first section at 100.
    Reels()->Spin();
    ASSERT_TRUE(
        WaitFor([] { return UIManager::Instance().FindUI<TournamentRewardController>(); }, 30))
        << "130 points reached no section";
    auto* popup = UIManager::Instance().FindUI<TournamentRewardController>();
    ASSERT_TRUE(WaitFor([&] { return popup->clickStatus == 1; }, 10));
    // Read just before the claim, so the later difference of 5000 holds the section's reward
    // without what the spins cost or won.
    const int64_t coins = HProfileManager::Instance().Coins();
    // Two clicks with no wait between them: the second must not send another claim, which the
    // request count and the coins confirm at the end.
    popup->onClickCollect();
    popup->onClickCollect();
    ASSERT_TRUE(WaitFor([&] { return popup->clickStatus == 3; }, 10));
    // At status 3 the same click closes the popup, where at status 1 it claimed.
    popup->onClickCollect();
    ASSERT_TRUE(
        WaitFor([] { return !UIManager::Instance().FindUI<TournamentRewardController>(); }, 10));
    ASSERT_TRUE(WaitFor([&] { return !icon->animFlag; }, 10));
    EXPECT_EQ(Mine(kClaim).size(), 1u) << "the section is claimed once";
    EXPECT_EQ(HProfileManager::Instance().Coins(), coins + 5000) << "and credited once";
    // One section has been paid, so the index has moved from the first section, 0, to 1.
    EXPECT_EQ(Event()->sectionIndex(), 1);
}

}  // namespace
}  // namespace tolvaro
