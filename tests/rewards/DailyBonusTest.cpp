/*
 * Drives the daily bonus popup over a fake server connection: the cells and light it draws, its
 * countdown, the claim of today's reward, the follow-up claim of a milestone box, and the tips it
 * opens. Plain tests cover the static sums for the bar, the boxes and the icon layout. The fixture
 * logs in a guest, opens the popup with chosen counters, answers its requests by hand and moves
 * time in small frames. A full claim keeps one order: tap Collect, answer the daily claim, let the
 * mark fly, answer the milestone claim, then wait for the coins and the close callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LocaleManager.h"
#include "data/ResManager.h"
#include "data/TableManager.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Input.h"
#include "events/ActivityBoxController.h"
#include "rewards/QKDailyBonusController.h"
#include "rewards/QKDailyBonusItemController.h"
#include "rewards/QKDailyBonusTipController.h"
#include "rewards/QKQKDailyBonusGiftBoxPopController.h"
#include "support/NetTestSupport.h"
#include "ui/AudioManager.h"
#include "ui/EffectManager.h"
#include "ui/NoticeController.h"
#include "ui/QKRewardTipController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kClaim = "logic.logicHandler.claimDailyBonus";
constexpr const char* kMilestone = "logic.logicHandler.claimAccumulativeBonus";
constexpr const char* kState = "logic.logicHandler.getDailyBonus";
// Node paths as Input and SceneLoader look them up. They end in a slash so that a test can append
// the child's name.
constexpr const char* kPopup = "UIRoot/PopupRoot/QKDailyBonusController000/";
constexpr const char* kNotice = "UIRoot/HighestPopupRoot/NoticeController000/";
constexpr const char* kGiftBox = "UIRoot/PopupRoot/QKQKDailyBonusGiftBoxPopController000/";

using Dic = QKDailyBonusController::BonusDic;

Item Coins(int64_t n) {
    Item i;
    i.itemType = ItemType::Coin;
    i.itemCount = n;
    return i;
}

// Day d holds a single coin item of 1000 * d and sits at index d - 1, so Days(3) is 1000, 2000,
// 3000.
std::vector<std::vector<Item>> Days(int n) {
    std::vector<std::vector<Item>> days;
    for (int d = 1; d <= n; ++d)
        days.push_back({Coins(1000 * d)});
    return days;
}

// The last key is the full length of the bar, which is why the fill values expected below are in
// 28ths.
const Dic kMilestones{
    {3, {Coins(50000)}}, {7, {Coins(70000)}}, {14, {Coins(140000)}}, {28, {Coins(280000)}}};

// A box sits at its day divided by the last day, and the fill between two boxes keeps one day
// clear of both. Two days are 2/3 of the way to day 3, so they fill 2/3 of 2/28. Five days are
// half way from 3 to 7, so they fill half way from 4/28 to 6/28, which is 5/28.
TEST(DailyBonusMilestones, PercentOfTheBarByDayCount) {
    struct Case {
        Dic dic;
        int32_t days;
        float percent;
    };
    // A float, because 3 / m with an int would be 0.
    const float m = 28;
    const Case cases[] = {
        {kMilestones, 0, 0},
        {kMilestones, 2, (2.0f / 3) * (2 / m)},            // towards the first box
        {kMilestones, 3, 3 / m},                           // exactly on a milestone
        {kMilestones, 5, 4 / m + 0.5f * (6 / m - 4 / m)},  // between boxes, clear of both
        {kMilestones, 14, 14 / m},
        {kMilestones, 28, 1},
        {kMilestones, 40, 1},  // past the last
        {Dic{{5, {}}}, 2, 0.4f * 0.8f},
        {Dic{}, 3, 0},  // no milestone at all
    };
    // The table size goes into the message because day counts 2 and 3 are each tried with two
    // different tables.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(QKDailyBonusController::MilestonePercent(c.dic, c.days), c.percent)
            << c.days << " of " << c.dic.size();
}

// BoxIndexOf gives the position of a day among the milestones in ascending order. NextMilestone
// takes the last claimed milestone and the days collected, and gives the lowest one above the
// first and not above the second.
TEST(DailyBonusMilestones, BoxOfAClaimedDayAndTheNextDue) {
    EXPECT_EQ(QKDailyBonusController::BoxIndexOf(kMilestones, 3), 0);
    EXPECT_EQ(QKDailyBonusController::BoxIndexOf(kMilestones, 14), 2);
    EXPECT_EQ(QKDailyBonusController::BoxIndexOf(kMilestones, 28), 3);
    // Day 9 is no milestone, yet the result equals that of day 28, so the index alone does not
    // tell a match from a miss. With a single box the miss gives 1.
    EXPECT_EQ(QKDailyBonusController::BoxIndexOf(kMilestones, 9), 3);  // none of them
    EXPECT_EQ(QKDailyBonusController::BoxIndexOf(Dic{{3, {}}}, 9), 1);
    EXPECT_EQ(QKDailyBonusController::NextMilestone(kMilestones, 0, 3), 3);
    EXPECT_EQ(QKDailyBonusController::NextMilestone(kMilestones, 3, 6), std::nullopt);
    // With 30 days collected 7, 14 and 28 are all due, and the lowest comes first.
    EXPECT_EQ(QKDailyBonusController::NextMilestone(kMilestones, 3, 30), 7);
    EXPECT_EQ(QKDailyBonusController::NextMilestone(Dic{}, 0, 30), std::nullopt);
}

// Opens the popup with counters of the test's choosing and plays the server's part through the
// connector. The popup's close callback holds this fixture, so the UI has to be gone before the
// fixture is.
class DailyBonusTest : public testing::NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        connector = &LoginGuest();
        // Starting from zero makes the coin totals in the tests the sum of the rewards alone.
        HProfileManager::Instance().ForTests().profile->coins = 0;
        LocaleManager::Instance().Init();
        TableManager::ResetLocaleTexts();
        Step(0);
    }
    void TearDown() override {
        // The UI goes first and gets a frame to finish, before the managers it works with are
        // released.
        UIManager::DestroySelf();
        EffectManager::DestroySelf();
        Step(0);
        ResManager::Release();
        AudioManager::Release();
        LocaleManager::Release();
        NetTest::TearDown();
    }
    QKDailyBonusController* Open(int32_t day, std::vector<std::vector<Item>> list, int32_t accDays,
                                 int32_t accClaimed, Dic dic, int32_t todayClaimed = 0,
                                 int64_t expire = 3600000) {
        // The close callback counts instead of setting a flag, so a popup that reported its end
        // twice would show up as 2.
        auto* popup = QKDailyBonusController::createAndPopup(
            day, std::move(list), expire, accDays, accClaimed, std::move(dic), [this] { ++closed; },
            todayClaimed);
        Step(0);
        return popup;
    }
    void Answer(const char* route, std::string_view reply) {
        // A fatal assertion leaves just this helper and the test goes on, hence the separate
        // checks of Sent in the tests.
        ASSERT_NE(connector->Last(route), nullptr) << route;
        connector->Answer(connector->Last(route)->id, Obj(reply));
        Step(0);
    }
    size_t Sent(const std::string& route) const {
        // Counts requests since login, answered or not, so a resend raises the number and a
        // refused tap leaves it as it was.
        size_t n = 0;
        for (const auto& r : connector->requests)
            n += r.route == route;
        return n;
    }
    static bool Tap(const std::string& path) {
        // The popup reacts to the tap in the frame run here, so callers can look at its state
        // straight away.
        const bool ok = Input::Tap(path);
        EXPECT_TRUE(ok) << Input::LastMiss();
        Step(0);
        return ok;
    }
    // Without arguments this asks whether the popup exists; the overload with arguments creates
    // it.
    static bool Open() { return UIManager::Instance().ExistsUI<QKDailyBonusController>(); }
    // Past the first second, Collect, today's reply, and the mark's flight to the bar.
    void ClaimToday(std::string_view reply) {
        // The wait of 1.1 s passes the first second, in which taps do nothing. The 2.6 s after the
        // reply outlast the mark's flight, so a milestone that is due has been requested when this
        // returns.
        Advance(1.1, 0.1);
        Tap(std::string(kPopup) + "CollectButton");
        Answer(kClaim, reply);
        Advance(2.6, 0.1);
    }

    testing::FakeNetConnection* connector = nullptr;
    int closed = 0;
};

TEST_F(DailyBonusTest, CellsShowTodayTheClaimedDaysAndTheLight) {
    struct Case {
        int32_t dayArg, claimed;
        int32_t today;
        std::vector<bool> shadows;
        float lightScale;
        bool lightShown;
        const char* text;
    };
    // Days before today count as claimed, and today joins them once todayClaimed is 1: day 4
    // shades three cells when unclaimed and four when claimed. Day 9 falls back to cell 7, the one
    // case here with the larger light.
    const Case cases[] = {
        {3, 0, 3, {1, 1, 0, 0, 0, 0, 0}, 1, true, "Tap to collect"},
        {4, 1, 4, {1, 1, 1, 1, 0, 0, 0}, 1, false, "Tap to close"},
        {9, 0, 7, {1, 1, 1, 1, 1, 1, 0}, 1.2f, true, "Tap to collect"},  // capped at day 7
        {1, 0, 1, {0, 0, 0, 0, 0, 0, 0}, 1, true, "Tap to collect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dayArg);
        auto* popup = Open(c.dayArg, Days(7), 0, 0, kMilestones, c.claimed);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->dayCount, c.today);
        for (int d = 1; d <= 7; ++d) {
            auto* cell = popup->dayCells[d - 1].Get();
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->IsToday(), d == c.today) << d;
            EXPECT_EQ(cell->Claimed(), c.shadows[d - 1]) << d;
            EXPECT_EQ(cell->outlineColor, d == c.today
                                              ? QKDailyBonusItemController::kTodayOutline
                                              : QKDailyBonusItemController::kOtherDayOutline);
            EXPECT_EQ(cell->RewardIconCount(), 1);
        }
        EXPECT_EQ(popup->currentBonusItemController.Get(), popup->dayCells[c.today - 1].Get());
        EXPECT_EQ(popup->lightImage->node().activeSelf(), c.lightShown);
        EXPECT_FLOAT_EQ(popup->lightImage->node().transform().scale.x, c.lightScale);
        EXPECT_EQ(popup->textLabel->text, c.text);
        EXPECT_EQ(popup->accumulativeDayList, (std::vector<int32_t>{3, 7, 14, 28}));
        popup->Close();
        Step(0);
    }
    // One close callback for each of the four cases above.
    EXPECT_EQ(closed, 4);
}

TEST_F(DailyBonusTest, FewerThanSevenDaysAndNoMilestoneStillClaimAndPresent) {
    // The list ends at day 3, so the cell of day 6 stays empty instead of reading past the list.
    auto* popup = Open(2, Days(3), 1, 0, Dic{});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->dayCells[5]->RewardIconCount(), 0);
    EXPECT_FLOAT_EQ(popup->progressImage->fillAmount, 0);
    EXPECT_FALSE(SceneLoader::FindNode(std::string(kPopup) + "Milestones/Box0")->activeSelf());
    Advance(1.1, 0.1);
    Tap(std::string(kPopup) + "CollectButton");
    Answer(kClaim, R"({"type":"S2CClaimDailyBonus","items":[{"itemType":0,"itemCount":2000}],
        "accumulativeDayCount":2,"accumulativeClaimed":0})");
    Advance(3, 0.1);
    // With no milestones in the table there is no second claim to wait for, and the popup goes on
    // to present today's coins.
    EXPECT_EQ(Sent(kMilestone), 0u);
    Advance(5, 0.1);
    EXPECT_EQ(HProfileManager::Instance().Coins(), 2000);
    EXPECT_FALSE(Open());
    EXPECT_EQ(closed, 1);
}

TEST_F(DailyBonusTest, CountdownStopsAtZero) {
    // 2500 ms less 1 s leaves 1500; another 5 s would reach -3500 and is held at 0.
    auto* popup = Open(2, Days(7), 0, 0, kMilestones, 0, 2500);
    Advance(1.0, 0.5);
    EXPECT_EQ(popup->expireTime, 1500);
    Advance(5.0, 0.5);
    EXPECT_EQ(popup->expireTime, 0);
    EXPECT_EQ(popup->ExpireSecondsLeft(), 0);
    EXPECT_TRUE(Open()) << "the countdown never closes the popup";
}

TEST_F(DailyBonusTest, ClaimReachesAMilestoneAndOpensItsBox) {
    auto* popup = Open(3, Days(7), 2, 0, kMilestones);
    Tap(std::string(kPopup) + "CollectButton");
    EXPECT_EQ(Sent(kClaim), 0u) << "taps in the first second are ignored";
    Advance(1.1, 0.1);
    Tap(std::string(kPopup) + "CollectButton");
    ASSERT_EQ(Sent(kClaim), 1u);
    // The flag goes out as 1 here, where the third collected day reaches the milestone at 3.
    EXPECT_EQ(connector->Last(kClaim)->body.at("accumulativeDayFlag").as_int64(), 1);
    Tap(std::string(kPopup) + "CollectButton");
    EXPECT_EQ(Sent(kClaim), 1u) << "one claim at a time";
    Answer(kClaim, R"({"type":"S2CClaimDailyBonus","items":[{"itemType":0,"itemCount":3000},
        {"itemType":2,"itemCount":5}],"accumulativeDayCount":3,"accumulativeClaimed":0})");
    // The reply does not end the claim: the status holds until the mark has landed, which keeps
    // further taps out.
    EXPECT_EQ(popup->claimStatus, QKDailyBonusController::DailyInFlight);
    // Brackets the flight: no milestone request at 2.3 s, exactly one by 2.5 s.
    Advance(2.3, 0.05);
    EXPECT_EQ(Sent(kMilestone), 0u);
    Advance(0.2, 0.05);
    ASSERT_EQ(Sent(kMilestone), 1u);
    EXPECT_EQ(connector->Last(kMilestone)->body.at("bonusDay").as_int64(), 3);
    EXPECT_FLOAT_EQ(popup->progressImage->fillAmount, 3.0f / 28);
    Answer(kMilestone, R"({"type":"S2CClaimAccumulativeBonus","items":[{"itemType":0,
        "itemCount":50000}],"accumulativeDayCount":3,"accumulativeClaimed":3})");
    Advance(1.0, 0.1);
    auto* box = UIManager::Instance().FindUI<QKQKDailyBonusGiftBoxPopController>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->boxIndex, 0);
    EXPECT_FALSE(SceneLoader::FindNode(std::string(kPopup) + "Milestones/Box0")->activeSelf());
    Advance(0.5, 0.1);
    Tap(std::string(kGiftBox) + "CollectButton");
    // The shared box animation opens (1.2 s), then the item flies out (0.7 s).
    Advance(1.0, 0.1);
    // One second in, the box is still opening. The icon is out after 1.2 + 0.7 = 1.9 s, so the
    // check at 2 s finds it.
    EXPECT_EQ(box->IconCount(), 0);
    Advance(1.0, 0.1);
    EXPECT_EQ(box->IconCount(), 1);
    EXPECT_EQ(box->clickStatus, QKQKDailyBonusGiftBoxPopController::WaitClose);
    Tap(std::string(kGiftBox) + "CollectButton");
    Advance(6, 0.1);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKQKDailyBonusGiftBoxPopController>());
    EXPECT_FALSE(UIManager::Instance().ExistsUI<ActivityBoxController>());
    // Today's coins and the box's, and today's spins.
    EXPECT_EQ(HProfileManager::Instance().Coins(), 53000);
    EXPECT_FALSE(Open());
    EXPECT_EQ(closed, 1);
}

TEST_F(DailyBonusTest, FailedMilestoneClaimStillPresentsTodaysItems) {
    Open(3, Days(7), 2, 0, kMilestones);
    ClaimToday(R"({"type":"S2CClaimDailyBonus","items":[{"itemType":0,"itemCount":3000}],
        "accumulativeDayCount":3,"accumulativeClaimed":0})");
    // An error on the milestone must not cost the player today's reward: the notice appears, the
    // 3000 coins are still credited and the popup closes once.
    Answer(kMilestone, R"({"type":"S2CClaimAccumulativeBonus","errorCode":17})");
    EXPECT_EQ(UIManager::Instance().InstanceCount<NoticeController>(), 1);
    Advance(5, 0.1);
    EXPECT_EQ(HProfileManager::Instance().Coins(), 3000);
    EXPECT_FALSE(Open());
    EXPECT_EQ(closed, 1);
}

TEST_F(DailyBonusTest, TimedOutClaimsAreRetriedAfterTheNotice) {
    auto* popup = Open(3, Days(7), 2, 0, kMilestones);
    Advance(1.1, 0.1);
    Tap(std::string(kPopup) + "CollectButton");
    Advance(10.5, 0.5);
    // A timeout alone does not free the popup. It returns to Idle when the player confirms the
    // notice.
    EXPECT_EQ(popup->claimStatus, QKDailyBonusController::DailyInFlight);
    Tap(std::string(kNotice) + "OkButton");
    EXPECT_EQ(popup->claimStatus, QKDailyBonusController::Idle);
    // While the first claim may still be answered it is not sent twice: the notice comes back.
    Tap(std::string(kPopup) + "CollectButton");
    Advance(0.5, 0.1);
    EXPECT_EQ(Sent(kClaim), 1u);
    // Long enough for the first request to count as lost, after which confirming the notice and
    // tapping Collect sends a second one.
    Advance(60, 0.5);
    ASSERT_NE(UIManager::Instance().FindUI<NoticeController>(), nullptr);
    UIManager::Instance().FindUI<NoticeController>()->onClickYes();
    Advance(0.5, 0.1);
    Tap(std::string(kPopup) + "CollectButton");
    ASSERT_EQ(Sent(kClaim), 2u);
    Answer(kClaim, R"({"type":"S2CClaimDailyBonus","items":[{"itemType":0,"itemCount":3000}],
        "accumulativeDayCount":3,"accumulativeClaimed":0})");
    Advance(2.6, 0.1);
    ASSERT_EQ(Sent(kMilestone), 1u);
    Advance(10.5, 0.5);
    Advance(0.5, 0.1);
    Tap(std::string(kNotice) + "OkButton");
    // The daily claim has succeeded by now, so this state makes Collect repeat the milestone
    // request alone, with the same bonusDay.
    EXPECT_EQ(popup->claimStatus, QKDailyBonusController::AccumulativeRetry);
    Advance(60, 0.5);
    Tap(std::string(kPopup) + "CollectButton");
    ASSERT_EQ(Sent(kMilestone), 2u);
    EXPECT_EQ(connector->Last(kMilestone)->body.at("bonusDay").as_int64(), 3);
}

TEST_F(DailyBonusTest, TheLastShownMilestoneIsPresentedWithoutTheBoxPopup) {
    // Day 28 is the last box of the table. Its 280000 coins are presented together with today's
    // 6000, which makes 286000.
    Open(6, Days(7), 27, 14, kMilestones);
    ClaimToday(R"({"type":"S2CClaimDailyBonus","items":[{"itemType":0,"itemCount":6000}],
        "accumulativeDayCount":28,"accumulativeClaimed":14})");
    ASSERT_EQ(Sent(kMilestone), 1u);
    EXPECT_EQ(connector->Last(kMilestone)->body.at("bonusDay").as_int64(), 28);
    Answer(kMilestone, R"({"type":"S2CClaimAccumulativeBonus","items":[{"itemType":0,
        "itemCount":280000}],"accumulativeClaimed":28})");
    Advance(1.0, 0.1);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKQKDailyBonusGiftBoxPopController>());
    Advance(6, 0.1);
    EXPECT_EQ(HProfileManager::Instance().Coins(), 286000);
    EXPECT_EQ(closed, 1);
}

TEST_F(DailyBonusTest, AlreadyClaimedTodayIsAViewThatCollectCloses) {
    Open(4, Days(7), 3, 3, kMilestones, 1);
    Advance(1.1, 0.1);
    Tap(std::string(kPopup) + "CollectButton");
    EXPECT_EQ(Sent(kClaim), 0u);
    EXPECT_FALSE(Open());
    EXPECT_EQ(closed, 1);
}

TEST_F(DailyBonusTest, MenuOpenerAsksForTheStateAndOpensOnlyOnSuccess) {
    // Without arguments the popup first asks the server for its state. An error or a timeout opens
    // nothing and raises no notice; the third try succeeds.
    QKDailyBonusController::createAndPopup();
    ASSERT_EQ(Sent(kState), 1u);
    EXPECT_EQ(connector->Last(kState)->body.at("islandId").as_int64(), 1);
    Answer(kState, R"({"type":"S2CGetDailyBonus","errorCode":5})");
    EXPECT_FALSE(Open());
    QKDailyBonusController::createAndPopup();
    Advance(10.5, 0.5);
    EXPECT_FALSE(Open());
    EXPECT_EQ(ui->notices.size(), 0u);
    QKDailyBonusController::createAndPopup();
    Answer(kState, R"({"type":"S2CGetDailyBonus","todayClaimed":1,"dayCount":2,
        "expireTime":5000,"dailyBonusList":[[],[],[],[],[],[],[]],"accumulativeDayCount":2,
        "accumulativeClaimed":0})");
    auto* popup = UIManager::Instance().FindUI<QKDailyBonusController>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->todayClaimed, 1);
    EXPECT_EQ(popup->dayCount, 2);
}

TEST_F(DailyBonusTest, BoxesAndTheTipButtonOpenTheirTipsOnlyWhileNoClaimIsOnItsWay) {
    // Five days collected and the milestone at 3 claimed: box 0 is done and has no tip, while box
    // 1 at day 7 is still ahead and shows one.
    auto* popup = Open(3, Days(7), 5, 3, kMilestones);
    Advance(1.1, 0.1);
    popup->onClickBox(0);  // day 3, claimed already
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKRewardTipController>());
    popup->onClickBox(1);
    EXPECT_TRUE(UIManager::Instance().ExistsUI<QKRewardTipController>());
    UIManager::Instance().CloseUI<QKRewardTipController>();
    Step(0.1);
    Tap(std::string(kPopup) + "TipButton");
    EXPECT_EQ(UIManager::Instance().InstanceCount<QKDailyBonusTipController>(), 1);
    EXPECT_EQ(QKDailyBonusTipController::createAndPopup({}), nullptr) << "one at a time";
    UIManager::Instance().CloseUI<QKDailyBonusTipController>();
    Step(0.1);

    Tap(std::string(kPopup) + "CollectButton");
    ASSERT_EQ(popup->claimStatus, QKDailyBonusController::DailyInFlight);
    // The handlers are called directly, so it is their own check of the claim status that is
    // tested here.
    popup->onClickBox(2);
    popup->onClickTip();
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKRewardTipController>());
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKDailyBonusTipController>());
}

// Three or more icons spread evenly from -200 to 200, while two stand closer together. Four icons
// are 400 / 3 = 133.3 apart, and the inner ones lose their fraction: -66.7 becomes -66.
TEST(DailyBonusGiftBox, IconOffsetsByItemCount) {
    using Box = QKQKDailyBonusGiftBoxPopController;
    EXPECT_EQ(Box::IconOffsets(1), (std::vector<float>{0}));
    EXPECT_EQ(Box::IconOffsets(2), (std::vector<float>{-120, 120}));
    EXPECT_EQ(Box::IconOffsets(4), (std::vector<float>{-200, -66, 66, 200}));
    EXPECT_EQ(Box::IconOffsets(5), (std::vector<float>{-200, -100, 0, 100, 200}));
    const auto seven = Box::IconOffsets(7);
    ASSERT_EQ(seven.size(), 7u);
    EXPECT_FLOAT_EQ(seven.front(), -200);
    EXPECT_FLOAT_EQ(seven.back(), 200);
}

}  // namespace
}  // namespace tolvaro
