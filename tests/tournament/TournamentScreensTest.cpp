/*
 * Drives the tournament's screens as a player would: the entrance icon, the standings board and
 * its rows, the section popup, the points description and the reward tip. The tests tap or call a
 * screen, answer the requests it sends, advance the clock, and then read the screen's state and
 * the number of requests. Two concerns recur: repeated taps or replies must not claim or pay
 * twice, and an animation must report back to its caller even when the server refuses. Screens
 * open in stages, so checks made before the clock is advanced test what is still blocked.
 */
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "engine/ui/Input.h"
#include "tournament/TournamentCommonDesController.h"
#include "tournament/TournamentCommonRewardTipController.h"
#include "tournament/TournamentEntranceController.h"
#include "tournament/TournamentIntroduceController.h"
#include "tournament/TournamentMainController.h"
#include "tournament/TournamentRewardController.h"
#include "tournament/TournamentTestSupport.h"
#include "ui/NoticeController.h"

namespace tolvaro {
namespace {

using TournamentScreens = testing::TournamentTest;

// Builds the icon under a new Hud node, so cases that share one test do not share an icon.
TournamentEntranceController& Icon(TournamentActivity& event) {
    Node* icon = event.createEntrance(Node::Create("Hud"));
    EXPECT_NE(icon, nullptr);
    return *icon->GetComponent<TournamentEntranceController>();
}

// Wraps the entries in a successful standings reply, in the order given. The comma goes before an
// entry only when the list already has one, so a single entry or none still makes valid JSON.
std::string Standings(std::initializer_list<std::string> entries) {
    std::string list;
    for (const std::string& e : entries)
        list += (list.empty() ? "" : ",") + e;
    return R"({"type":"S2CGetActivityRank","errorCode":0,"rankInfoList":[)" + list + "]}";
}

TEST_F(TournamentScreens, BelowTheMinimumATapIntroducesAtItTheStandingsAreAskedOnce) {
    struct Case {
        // The minimum is 5 points and inclusive: 4 opens the introduction without any request, 5
        // asks for the standings.
        int32_t points;
        bool intro;
    } cases[] = {{4, true}, {5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        TournamentActivity& event = Event(Record(0, c.points));
        TournamentEntranceController& icon = Icon(event);
        // Requests add up over the cases of this loop, so the check uses the difference from this
        // count.
        const size_t before = Sent(kRank);
        icon.onClick();
        icon.onClick();
        EXPECT_EQ(UI().FindUI<TournamentIntroduceController>() != nullptr, c.intro);
        EXPECT_EQ(Sent(kRank) - before, c.intro ? 0u : 1u) << "a second tap sends nothing";
        // Closes what the first case opened, so that the second case's search for the introduction
        // does not find it.
        UI().CloseUI<TournamentIntroduceController>();
        Advance(1);
    }
}

TEST_F(TournamentScreens, PointsFlyAsBurstsOfAtMostTwelveSymbolsLabelledWithTheGain) {
    // A small gain flies one symbol per point at a slow pace. A gain of 40 is capped at 12 symbols
    // that follow each other faster, while the label still names the full 40.
    struct Case {
        int32_t gained, symbols;
        double interval;
    } cases[] = {{3, 3, 0.12}, {40, 12, 0.04}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gained);
        TournamentActivity& event = Event(Record(0, 10));
        TournamentEntranceController& icon = Icon(event);
        event.updateActivityData(Record(0, 10 + c.gained));
        int done = 0;
        icon.showActivityAnim(event, [&] { ++done; });
        EXPECT_TRUE(icon.animFlag);
        EXPECT_EQ(icon.lastSymbolCount, c.symbols);
        EXPECT_NEAR(icon.lastSymbolInterval, c.interval, 1e-9);
        EXPECT_EQ(icon.lastSymbolLabel, "+" + std::to_string(c.gained));
        Advance(3);
        EXPECT_EQ(done, 1) << "an unranked player sees the symbols land and nothing more";
        // The animation has used up the gain, so playing it again would not show the same points
        // twice.
        EXPECT_EQ(event.getChangedValue(), 0);
        EXPECT_EQ(icon.rankLabel->text, "");
        EXPECT_FALSE(icon.rankLabel->node().activeSelf()) << "no place, no badge";
        event.updateActivityData(Record(0, 10 + c.gained, 4));
        icon.refreshRank();
        EXPECT_TRUE(icon.rankLabel->node().activeSelf());
        // Rank 4 is shown as 5, because ranks count from zero and the label from one.
        EXPECT_EQ(icon.rankLabel->text, "5");
    }
}

TEST_F(TournamentScreens, AnotherEventsPointsAreNotThisIconsToShow) {
    TournamentActivity& event = Event(Record(0, 10));
    TournamentEntranceController& icon = Icon(event);
    // The event manager broadcasts to its listeners, so the icon has to compare the activity in
    // the parameter with its own. Neither its flag nor the other event's callback may be touched.
    ActivityBase other;
    ActivityParam param;
    param.activity = &other;
    int ran = 0;
    param.onAnimFinish = [&] { ++ran; };
    EventManager::Instance().TriggerEvent(EventManager::Keys::ActivityValueChanged, &param);
    EXPECT_FALSE(icon.animFlag);
    EXPECT_EQ(ran, 0);
}

TEST_F(TournamentScreens, ARefusedFirstPlacingStandingsStillEndsThePointsAnimation) {
    TournamentActivity& event = Event(Record(0, 4, -1));
    TournamentEntranceController& icon = Icon(event);
    // The move from -1 to 6 is what marks a first placing, and the later standings request depends
    // on it. The mark has to be set before the points animation starts.
    event.updateActivityData(Record(0, 9, 6));
    ASSERT_TRUE(event.isFirstInRank());
    int done = 0;
    icon.showActivityAnim(event, [&] { ++done; });
    Advance(3);
    ASSERT_EQ(Sent(kRank), 1u) << "a first placing opens the standings";
    ASSERT_TRUE(Reply(kRank, R"({"type":"S2CGetActivityRank","errorCode":9})"));
    // The callback normally waits for the board. As a refusal opens none, the icon has to finish
    // the animation itself and clear its flag.
    Advance(1);
    EXPECT_EQ(done, 1) << "the slot's settle is not left waiting";
    EXPECT_FALSE(icon.animFlag);
}

TEST_F(TournamentScreens, TheFirstPlacingOpensTheBoardInFirstPlacingModeUntilTheBarEnds) {
    TournamentActivity& event = Event(Record(0, 4, -1));
    TournamentEntranceController& icon = Icon(event);
    event.updateActivityData(Record(0, 60, 1));
    int done = 0;
    icon.showActivityAnim(event, [&] { ++done; });
    Advance(3);
    ASSERT_TRUE(Reply(kRank, Standings({Entry(0, "p9", 80), Entry(1, "p1", 60)})));
    Step(0);
    auto* board = UI().FindUI<TournamentMainController>();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->animFlag);
    // A close during the bar's animation is ignored rather than remembered: the board is still
    // there when the flag clears, and it takes a second onClose to shut it.
    board->onClose();
    EXPECT_NE(UI().FindUI<TournamentMainController>(), nullptr) << "inert while the bar plays";
    Advance(5);
    EXPECT_FALSE(board->animFlag) << "60 points reach no section: the bar clears the flag";
    board->onClose();
    Advance(1);
    EXPECT_EQ(UI().FindUI<TournamentMainController>(), nullptr);
    EXPECT_EQ(done, 1);
}

TEST_F(TournamentScreens, TheEndQueryBacksOffAndStopsAfterItsTries) {
    boost::json::object config = Config();
    // With the end already past, the icon sends its first query on creation, before any time is
    // advanced.
    config["endTime"] = 1;  // long over
    TournamentActivity& event = Event(Record(0, 10, 2), config);
    TournamentEntranceController& icon = Icon(event);
    ASSERT_EQ(Sent(kQuery), 1u) << "asked as soon as the icon shows";
    ASSERT_TRUE(Reply(kQuery, R"({"type":"S2CQueryActivityInfo","errorCode":0})"));
    // The first entry stands for the query sent at creation, just before second 0. It makes the
    // size of the list equal to the total number of queries and gives the first pause a starting
    // point.
    std::vector<double> asked{-1};
    for (int second = 0; second < 200; ++second) {
        const size_t before = Sent(kQuery);
        Advance(1);
        if (Sent(kQuery) > before) {
            asked.push_back(second);
            // The reply succeeds but holds no activityInfo, so the icon learns nothing new and has
            // a reason to ask again. 200 seconds leave room to see that it stops.
            ASSERT_TRUE(Reply(kQuery, R"({"type":"S2CQueryActivityInfo","errorCode":0})"));
        }
    }
    ASSERT_EQ(asked.size(), static_cast<size_t>(TournamentEntranceController::kEndQueries));
    EXPECT_EQ(icon.EndQueriesSent(), TournamentEntranceController::kEndQueries);
    // Each pause is compared with the one before it, which takes three entries, so the loop starts
    // at 2. Equal pauses would fail as well.
    for (size_t i = 2; i < asked.size(); ++i)
        EXPECT_GT(asked[i] - asked[i - 1], asked[i - 1] - asked[i - 2]) << "the pause grows";
}

TEST_F(TournamentScreens, AnEndRecordWithTheRewardWaitingStartsTheFinalReward) {
    boost::json::object config = Config();
    config["endTime"] = 1;
    TournamentActivity& event = Event(Record(0, 10, 2), config);
    Icon(event);
    Advance(1);
    std::string ended = RecordJson(2, 600, 2);
    // Splices the status in just before the record's closing brace, which keeps the JSON valid.
    // Status 1 in this reply is what sets off the final reward, with no tap from the player.
    ended.insert(ended.size() - 1, R"(,"awardClaimStatus":1)");
    ASSERT_TRUE(Reply(
        kQuery, R"({"type":"S2CQueryActivityInfo","errorCode":0,"activityInfo":)" + ended + "}"));
    Step(0);
    EXPECT_EQ(Sent(kRank), 1u) << "the final standings are asked for";
    EXPECT_TRUE(event.finalRewardPending());
}

TEST_F(TournamentScreens, TheBoardPinsTheOwnRowWhileTheListsOwnRowIsOutOfView) {
    TournamentActivity& event = Event(Record(1, 300, 20));
    std::vector<ActivityRankInfo> list;
    for (int i = 0; i < 30; ++i) {
        ActivityRankInfo info;
        info.rank = i;
        info.player = HPlayer{};
        // The player's own id is p1. The others run from p100 upwards, so the row at index 20 is
        // the one that can match.
        info.player->_id = i == 20 ? "p1" : "p" + std::to_string(100 + i);
        info.collectCount = 1000 - i;
        list.push_back(info);
    }
    ASSERT_TRUE(event.openTournamentMain(list, false, nullptr));
    auto* board = UI().FindUI<TournamentMainController>();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->pinnedShown()) << "place 21 lies below the rows in view";
    EXPECT_EQ(board->selfCellController->idx, 20);
    // Rows are 100 high, so an offset of 2000 brings index 20 to the top. The pinned copy would
    // then show the same place twice, so it is hidden.
    board->scrollTo(20 * 100);
    EXPECT_FALSE(board->pinnedShown()) << "the list's own row is at the top now";
    board->scrollTo(0);
    EXPECT_TRUE(board->pinnedShown());
    board->Close();
    Advance(1);

    // The list still has a row of rank 20, and the event's record still says 20, but the id no
    // longer matches. Pinning therefore goes by id, not by rank.
    list[20].player->_id = "p120";
    ASSERT_TRUE(event.openTournamentMain(list, false, nullptr));
    board = UI().FindUI<TournamentMainController>();
    EXPECT_FALSE(board->pinnedShown()) << "without the player in the list nothing is pinned";
    board->scrollTo(2000);
    EXPECT_FALSE(board->pinnedShown());
}

TEST_F(TournamentScreens, RowRewardsStandRightAlignedAndPlacesPastTheRowsShowNone) {
    TournamentActivity& event = Event(Record(1, 300, 1));
    std::vector<ActivityRankInfo> list;
    // Zero-based ranks: they stand for places 2, 4 and 11, which cover a row with fewer items than
    // slots, one with more, and no row at all.
    for (int rank : {1, 3, 10}) {
        ActivityRankInfo info;
        info.rank = rank;
        info.player = HPlayer{};
        info.player->_id = "x" + std::to_string(rank);
        list.push_back(info);
    }
    Node& parent = Node::Create("Rows");
    auto* cell =
        TournamentMainCellController::createTournamentCell(event.getCellPrefabPath(), parent);
    ASSERT_NE(cell, nullptr);
    cell->setDataSource(&list, kId, nullptr);
    struct Case {
        int32_t index;
        bool group;
        std::vector<std::optional<int64_t>> slots;
    } cases[] = {
        {0, true, {std::nullopt, std::nullopt, 20}},  // place 2: one item, in the last slot
        {1, true, {41, 42, 43}},                      // place 4: four items, the last three
        {2, false, {std::nullopt, std::nullopt, std::nullopt}}};  // place 11 of ten rows
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // The index is a position in the list, not a rank: index 1 picks the entry with rank 3.
        cell->ScrollCellIndex(c.index);
        EXPECT_EQ(cell->rewardNode->activeSelf(), c.group);
        for (int32_t k = 0; k < 3; ++k) {
            // Slot k takes item count - 3 + k. With four items slot 0 gets item 1, the 41, and the
            // 40 is left out; with one item slots 0 and 1 fall below zero and stay empty, and slot
            // 2 gets item 0.
            const std::optional<Item> item = cell->slotItem(k);
            EXPECT_EQ(item ? std::optional<int64_t>(item->itemCount) : std::nullopt,
                      c.slots[static_cast<size_t>(k)])
                << "slot " << k;
            // The images are checked only while their group is shown; in a hidden group their own
            // state does not matter.
            if (c.group) {
                EXPECT_EQ(cell->rewardImages[static_cast<size_t>(k)]->node().activeSelf(),
                          item.has_value());
            }
        }
    }
}

TEST_F(TournamentScreens, TheSectionPopupTakesTapsOnlyByItsStatus) {
    TournamentActivity& event = Event(Record(0, 150, 2));
    std::vector<bool> answers;
    event.showTournamentRewardPopup([&](bool e) { answers.push_back(e); }, {1, 1, 0});
    auto* popup = UI().FindUI<TournamentRewardController>();
    ASSERT_NE(popup, nullptr);
    // The status moves 0, 1, 2, 3: the box flies in, waits for a tap, opens, and then waits for
    // the rewards to be collected. Taps count only at 1, which claims, and at 3, which collects.
    EXPECT_EQ(popup->clickStatus, 0);
    popup->onClickCollect();
    EXPECT_EQ(Sent(kClaim), 0u) << "no claim while the box flies in";
    Advance(2);
    ASSERT_EQ(popup->clickStatus, 1);
    popup->onClickCollect();
    popup->onClickCollect();
    EXPECT_EQ(Sent(kClaim), 1u) << "one claim in flight";
    const std::string granted =
        R"({"type":"S2CClaimActivityReward","errorCode":0,"activityInfo":)" +
        RecordJson(1, 150, 2) +
        R"(,"items":[{"itemType":0,"itemCount":100},{"itemType":0,"itemCount":200},
                                   {"itemType":2,"itemCount":3}]})";
    // The id is read once and answered twice, to imitate a repeated reply. The second must not add
    // the coins again: 1000 + 100 + 200 is 1300, not 1600.
    const uint32_t id = connector->Last(kClaim)->id;
    ASSERT_TRUE(connector->Answer(id, Obj(granted)));
    connector->Answer(id, Obj(granted));
    Step(0);
    EXPECT_EQ(popup->clickStatus, 2);
    popup->onClickCollect();
    EXPECT_EQ(Sent(kClaim), 1u) << "nothing while the box opens";
    Advance(3);
    ASSERT_EQ(popup->clickStatus, 3);
    popup->onClickCollect();
    Advance(6);
    EXPECT_EQ(HProfileManager::Instance().Coins(), 1300) << "the section is credited once";
    // The caller gets a single answer, and only after the rewards have been collected.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(event.sectionIndex(), 1);
}

TEST(TournamentRewardOffsets, RewardsSpreadByTheirCountAndNeverPastFive) {
    struct Case {
        size_t count;
        // Three or more rewards spread from -2 to 2, while two stand closer at 1.2 on either side.
        // For four, the inner offsets are exactly 0.66: the tolerance of 1e-5 would reject two
        // thirds.
        std::vector<float> offsets;
    } cases[] = {{1, {0}},
                 {2, {-1.2f, 1.2f}},
                 {3, {-2, 0, 2}},
                 {4, {-2, -0.66f, 0.66f, 2}},
                 {5, {-2, -1, 0, 1, 2}}};
    for (const Case& c : cases)
        for (size_t i = 0; i < c.count; ++i)
            EXPECT_NEAR(TournamentRewardController::RewardOffset(c.count, i).value(), c.offsets[i],
                        1e-5);
    // No offset exists for a sixth reward, for an empty set, or for an index equal to the count,
    // so a caller has to check the optional before placing a reward.
    EXPECT_FALSE(TournamentRewardController::RewardOffset(6, 5));
    EXPECT_FALSE(TournamentRewardController::RewardOffset(0, 0));
    EXPECT_FALSE(TournamentRewardController::RewardOffset(3, 3));
}

TEST_F(TournamentScreens, ThePointsDescriptionHasARowPerPositivePair) {
    struct Case {
        // Attack and raid rows need both of their values, while the hit row needs slot3Symbol
        // alone. The last case gives one half of each pair and so shows no row.
        boost::json::object payout;
        bool attack, raid, hit, line0, line1;
        float column;
    } cases[] = {
        {{{"attackBet", 3}, {"attackBlockBet", 1}}, true, false, false, false, false, 110},
        {{{"attackBet", 3},
          {"attackBlockBet", 1},
          {"raidBet", 2},
          {"raidPerfectBet", 4},
          {"slot3Symbol", 5}},
         true,
         true,
         true,
         true,
         true,
         330},
        {{{"attackBet", 3}, {"raidPerfectBet", 4}}, false, false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        boost::json::object config = Config();
        config["collectPayout"] = c.payout;
        TournamentActivity& event = Event(Record(0, 0), config);
        event.showDescription({});
        auto* des = UI().FindUI<TournamentCommonDesController>();
        ASSERT_NE(des, nullptr);
        EXPECT_EQ(des->attackNode->activeSelf(), c.attack);
        EXPECT_EQ(des->raidNode->activeSelf(), c.raid);
        EXPECT_EQ(des->hitNode->activeSelf(), c.hit);
        EXPECT_EQ(des->lines[0]->activeSelf(), c.line0);
        EXPECT_EQ(des->lines[1]->activeSelf(), c.line1);
        // Each row adds 110 to the column: one row gives 110, three give 330, none gives 0. The
        // background is 150 taller, so it still has that height when the column is empty.
        EXPECT_FLOAT_EQ(des->infoNode->transform().size.y, c.column);
        EXPECT_FLOAT_EQ(des->background->transform().size.y, c.column + 150);
        // These label positions are checked only for an attack row that stands alone.
        if (c.attack && !c.raid) {
            EXPECT_FLOAT_EQ(des->attackBlockLabelNode->transform().position.y, 25);
            EXPECT_FLOAT_EQ(des->attackLabelNode->transform().position.y, -19);
        }
        des->onTouch();
        EXPECT_FALSE(des->onceFlag) << "a touch in the first second does not close it";
        Advance(1.2);
        // The popup is looked up again instead of reusing the earlier pointer, which would dangle
        // if the popup had already gone.
        if (UI().FindUI<TournamentCommonDesController>())
            UI().FindUI<TournamentCommonDesController>()->onTouch();
        Advance(1);
        EXPECT_EQ(UI().FindUI<TournamentCommonDesController>(), nullptr);
    }
}

TEST_F(TournamentScreens, ASectionTipOpensOnceAndTurnsRightNearTheLeftEdge) {
    TournamentActivity& event = Event(Record(0, 0));
    const CollectItem& section = event.getCollectItems()[0];
    // The anchor is in world units, 100 pixels each, so x = -1 is -100. The tip is 360 wide and
    // would run off the left side, so it opens to the right.
    auto* tip = TournamentCommonRewardTipController::createAndPopup(
        "UI/ActivityCommon/TournamentCommonRewardTip", kId, section, {-1, 0, 0}, false, 5);
    ASSERT_NE(tip, nullptr);
    EXPECT_FLOAT_EQ(tip->pivotX, 0.1f) << "-100 - 360 leaves no room on the left";
    // The arrow follows the pivot: 0.1 lies 0.4 left of the middle, and 0.4 of 360 puts it at
    // -144.
    EXPECT_FLOAT_EQ(tip->arrow->transform().position.x, -0.4f * 360);
    EXPECT_EQ(tip->collectLabel->text, "100");
    // While the first tip is open a second request gives null, even at another position, so
    // callers must expect a null result.
    EXPECT_EQ(TournamentCommonRewardTipController::createAndPopup(
                  "UI/ActivityCommon/TournamentCommonRewardTip", kId, section, {2, 0, 0}, false, 5),
              nullptr);
    Advance(6);
    EXPECT_EQ(UI().FindUI<TournamentCommonRewardTipController>(), nullptr);
}

}  // namespace
}  // namespace tolvaro
