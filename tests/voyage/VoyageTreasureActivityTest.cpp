/*
 * Drives a voyage from opening to quitting against a fake connection. A test opens the activity at
 * a chosen stage, calls a request method, feeds a JSON reply to its route, then reads the getters,
 * the callback count and the notice. Replies change the activity in place, so the assertions after
 * each one depend on the replies before it.
 */
#include "voyage/VoyageTreasureActivity.h"

#include <gtest/gtest.h>

#include "core/LocalStorage.h"
#include "support/HeldAnalytics.h"
#include "voyage/VoyageTestSupport.h"

namespace tolvaro {
namespace {

using testing::kOpenRoute;
using testing::kQuitRoute;
using testing::kReviveRoute;
using testing::kVoyageId;

class VoyageTreasureActivityTest : public testing::VoyageTest {};

// Config and record must both reach the activity: the stage list and box path come from the
// config, the revive price of 300 from the record. Clearing also takes the event out of the
// ActivityManager, so the voyage reference is not used after that.
TEST_F(VoyageTreasureActivityTest, TheRegistryMakesTheVoyageForType18) {
    VoyageTreasureActivity& voyage = Voyage();
    EXPECT_EQ(VoyageTreasureActivity::getVoyageTreasureActivity(), &voyage);
    EXPECT_EQ(voyage.getUITemplatePath(), "Activity/voyage_treasure/VoyageUI");
    EXPECT_EQ(voyage.getSpecialStageList(), (std::vector<int32_t>{3, 7})) << "kept in order";
    EXPECT_TRUE(voyage.showRedDot());
    EXPECT_FALSE(voyage.isLoading());
    EXPECT_EQ(voyage.getBoxItemPaths(), (std::vector<std::string>{"Box/box_2.bdl"}));
    EXPECT_EQ(voyage.getReviveCoins(), 300);

    VoyageTreasureActivity::clearCurrentVoyageTreasure();
    EXPECT_EQ(VoyageTreasureActivity::getVoyageTreasureActivity(), nullptr);
    EXPECT_EQ(ActivityManager::Instance().getActivity(kVoyageId), nullptr);
}

// The safe-stage count is the distance from the shown stage to the nearest safe stage at or after
// it: from 4 the next is 7, which gives 3. Zero has two meanings, standing on a safe stage or
// having none ahead, and only the special item tells them apart.
TEST_F(VoyageTreasureActivityTest, QueriesFollowTheShownStage) {
    struct Case {
        int32_t stage, showStage;
        int32_t getStage;
        bool finish;
        int32_t safeLeft;
        std::optional<ItemType> special;
    } cases[] = {
        {0, 0, 0, false, 3, ItemType::Box},
        {3, 3, 3, false, 0, ItemType::Box},    // on the safe stage itself
        {4, 4, 4, false, 3, ItemType::Spins},  // the next one is 7
        {8, 8, 8, false, 0, std::nullopt},     // past the last safe stage
        {10, 9, 9, true, 0, std::nullopt},     // a finished run names its last stage
    };
    for (const Case& c : cases) {
        VoyageTreasureActivity& voyage = Voyage(c.stage);
        // The shown stage is set separately from the record's stage. The last row needs this: the
        // record stands at 10, the stage length, while the stage shown is 9.
        voyage.setShowStage(c.showStage);
        EXPECT_EQ(voyage.getStage(), c.getStage) << c.stage;
        EXPECT_EQ(voyage.isFinish(), c.finish) << c.stage;
        EXPECT_EQ(voyage.getSafeStageLeftCount(), c.safeLeft) << c.stage;
        const std::optional<Item> item = voyage.getSpecialStageItem();
        // Reducing the item to an optional type keeps "no item" distinct from an item of some
        // type.
        EXPECT_EQ(item ? std::optional<ItemType>(item->itemType) : std::nullopt, c.special)
            << c.stage;
    }
    VoyageTreasureActivity& voyage = Voyage(2);
    EXPECT_TRUE(voyage.isSpecialStage(7));
    EXPECT_FALSE(voyage.isSpecialStage(2));
    EXPECT_FALSE(voyage.isDead());
    EXPECT_TRUE(Voyage(2, 1).isDead()) << "the record says the clown ended the run";
}

// Three replies arrive in a row on one voyage: a reward, the clown, a refusal. The callback runs
// once for each, so the caller has to read isDead() and the error code to learn which it was.
TEST_F(VoyageTreasureActivityTest, OpenRepliesMoveTheRunOn) {
    VoyageTreasureActivity& voyage = Voyage(2);
    int calls = 0;
    voyage.openDiceCup([&] { ++calls; });
    ASSERT_NE(LastSent(kOpenRoute), nullptr);
    EXPECT_EQ(LastSent(kOpenRoute)->body.at("stage").as_int64(), 2);
    // The reward taken and the next table come in the same reply: "item" becomes the current
    // reward of 100, while "items" replaces the table, whose first count goes from 100 to 9.
    ASSERT_TRUE(Reply(kOpenRoute, R"({"type":"S2COpenDiceCup","errorCode":0,"stage":3,
        "item":{"itemType":0,"itemCount":100},"bestRewardIndex":1,
        "items":[{"itemType":2,"itemCount":9},{"itemType":-1,"itemCount":0},
                 {"itemType":0,"itemCount":7},{"itemType":8,"itemCount":1}]})"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(voyage.getNetErrorCode(), 0);
    EXPECT_EQ(voyage.getActivityData()->stage, 3);
    EXPECT_EQ(voyage.getCurrentStateItem().at(0).itemCount, 9) << "the next stage's table";
    EXPECT_EQ(voyage.getCurrentReward()->itemCount, 100);
    EXPECT_FALSE(voyage.isDead());

    // The clown: the price of a revive changes, the table stays.
    voyage.openDiceCup([&] { ++calls; });
    // An item of type -1 is the clown. This reply has no "items", so the first count must still be
    // the 9 from the reply before.
    ASSERT_TRUE(Reply(kOpenRoute, R"({"type":"S2COpenDiceCup","errorCode":0,"stage":3,
        "item":{"itemType":-1,"itemCount":0},"reviveCoins":900})"));
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(voyage.isDead());
    EXPECT_EQ(voyage.getReviveCoins(), 900);
    EXPECT_EQ(voyage.getCurrentStateItem().at(0).itemCount, 9);

    // A refusal is only recorded.
    voyage.openDiceCup([&] { ++calls; });
    ASSERT_TRUE(Reply(kOpenRoute, R"({"type":"S2COpenDiceCup","errorCode":408})"));
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(voyage.getNetErrorCode(), 408);
    EXPECT_EQ(Notice(), nullptr);
}

TEST_F(VoyageTreasureActivityTest, ATimedOutRequestIsSentAgainByTheNoticesButton) {
    VoyageTreasureActivity& voyage = Voyage(1);
    int calls = 0;
    voyage.openDiceCup([&] { ++calls; });
    // Half a second past the limit makes sure that the time-out has fired.
    Advance(VoyageTreasureActivity::kRequestTimeout + 0.5);
    ASSERT_NE(Notice(), nullptr);
    EXPECT_EQ(Sent(kOpenRoute), 1u);
    // While the first open may still be answered the button tells the time-out again.
    Notice()->onClickYes();
    // The notice comes back after a short step of time, not within the click itself.
    Advance(0.1);
    EXPECT_EQ(Sent(kOpenRoute), 1u);
    ASSERT_NE(Notice(), nullptr);
    // After this wait the first open no longer counts as pending, so the same button now sends a
    // second request.
    Advance(60);
    Notice()->onClickYes();
    EXPECT_EQ(Sent(kOpenRoute), 2u);
    ASSERT_TRUE(Reply(kOpenRoute, R"({"type":"S2COpenDiceCup","errorCode":0,"stage":2,
        "item":{"itemType":2,"itemCount":5},"items":[]})"));
    // Two requests and two time-out notices still end in one callback, which is carried over to
    // the request that gets answered.
    EXPECT_EQ(calls, 1);
}

TEST_F(VoyageTreasureActivityTest, ReviveRepliesPayAndFollowTheServersPurse) {
    struct Case {
        const char* reply;
        int64_t coins;  // the player's coins afterwards
        int32_t code;
        bool notice;  // a notice stands before the callback
        int64_t reviveCoins;
        // The record's own table starts with 100 and its price is 300, so those values in a row
        // mean that the reply left them alone.
        int64_t firstTableCount;
    } cases[] = {
        // Paid 300 of 1000, a reward, the server agrees with 700.
        {R"({"type":"S2CReviveVoyage","errorCode":0,"stage":5,"coins":700,
             "item":{"itemType":0,"itemCount":50},"items":[{"itemType":0,"itemCount":1}]})",
         700, 0, false, 300, 1},
        // The clown again: a new price, the table stays.
        {R"({"type":"S2CReviveVoyage","errorCode":0,"stage":4,"coins":700,
             "item":{"itemType":-1,"itemCount":0},"reviveCoins":600})",
         700, 0, false, 600, 100},
        // Paid, and the server counts other coins.
        {R"({"type":"S2CReviveVoyage","errorCode":0,"stage":5,"coins":650,
             "item":{"itemType":0,"itemCount":50},"items":[{"itemType":0,"itemCount":1}]})",
         650, 0, false, 300, 1},
        // Cannot pay: the server's purse, no notice.
        {R"({"type":"S2CReviveVoyage","errorCode":407,"coins":5000})", 5000, 407, false, 300, 100},
        // Another refusal: a notice whose button runs the callback.
        {R"({"type":"S2CReviveVoyage","errorCode":401})", 1000, 401, true, 300, 100},
    };
    for (const Case& c : cases) {
        // Every row starts from the same purse and a newly opened voyage, because the row before
        // changed both coins and price. The first row then goes 1000 - 300 = 700, and the third
        // ends on the server's 650 instead of that 700.
        HProfileManager::Instance().SetCoins(1000);
        VoyageTreasureActivity& voyage = Voyage(4);
        int calls = 0;
        voyage.revive([&] { ++calls; });
        EXPECT_EQ(LastSent(kReviveRoute)->body.at("stage").as_int64(), 4);
        ASSERT_TRUE(Reply(kReviveRoute, c.reply));
        if (c.notice) {
            EXPECT_EQ(calls, 0) << c.reply;
            ASSERT_NE(Notice(), nullptr) << c.reply;
            Notice()->onClickYes();
            // Time has to pass before the check below that the notice is gone.
            Advance(1);
        }
        EXPECT_EQ(calls, 1) << c.reply;
        EXPECT_EQ(Notice(), nullptr) << c.reply;
        EXPECT_EQ(HProfileManager::Instance().Coins(), c.coins) << c.reply;
        EXPECT_EQ(voyage.getNetErrorCode(), c.code) << c.reply;
        EXPECT_EQ(voyage.getReviveCoins(), c.reviveCoins) << c.reply;
        EXPECT_EQ(voyage.getCurrentStateItem().at(0).itemCount, c.firstTableCount) << c.reply;
    }
}

// The stage sent on quitting is the one stored when a cup was tapped, not the record's: with the
// record at 2 and nothing stored, 0 goes out. The reason is the number of the QuitType, 1 for
// GiveUp and 3 for Death.
TEST_F(VoyageTreasureActivityTest, QuitSendsTheTappedStageOrTheStoredOne) {
    VoyageTreasureActivity& voyage = Voyage(2);
    voyage.quitActivity(VoyageTreasureActivity::QuitType::GiveUp, [] {});
    EXPECT_EQ(LastSent(kQuitRoute)->body.at("stage").as_int64(), 0) << "nothing stored";
    EXPECT_EQ(LastSent(kQuitRoute)->body.at("reason").as_int64(), 1);
    ASSERT_TRUE(Reply(kQuitRoute, R"({"type":"S2CQuitVoyage","errorCode":0,"items":[]})"));

    // A stage stored by an earlier visit (the client restarted since).
    LocalStorage::SetInt("VoyageOpenStage_9104", 6, LocalStorage::Scope::Player);
    VoyageTreasureActivity& later = Voyage(6);
    EXPECT_EQ(later.getCacheOpenStage(), 6);
    later.quitActivity(VoyageTreasureActivity::QuitType::Death, [] {});
    EXPECT_EQ(LastSent(kQuitRoute)->body.at("stage").as_int64(), 6);
    EXPECT_EQ(LastSent(kQuitRoute)->body.at("reason").as_int64(), 3);

    // A tapped cup names the shown stage.
    later.setShowStage(4);
    // setOpenStage() takes the index of the cup, and the stage it stores is the one shown at that
    // moment. setShowStage() therefore has to come first: index 2 is kept with stage 4.
    later.setOpenStage(2);
    EXPECT_EQ(later.getCacheViewIndex(), 2);
    EXPECT_EQ(later.getCacheOpenStage(), 4);
    // This answers the Death quit sent above. The second quit below gets no reply, so the 500 read
    // after it still comes from here.
    ASSERT_TRUE(Reply(kQuitRoute, R"({"type":"S2CQuitVoyage","errorCode":0,
        "items":[{"itemType":0,"itemCount":500}]})"));
    later.quitActivity(VoyageTreasureActivity::QuitType::GiveUp, [] {});
    EXPECT_EQ(LastSent(kQuitRoute)->body.at("stage").as_int64(), 4);
    EXPECT_EQ(later.getFinalRewards().at(0).itemCount, 500);
    EXPECT_EQ(testing::LastHeldAnalytics().event_name, "vot_end");

    // Joining again starts the new run without the stored cup.
    later.onJoinActivity();
    // A view index of 0 could also be a stored value, so the keys themselves are checked.
    EXPECT_FALSE(LocalStorage::HasKey("VoyageOpenStage_9104", LocalStorage::Scope::Player));
    EXPECT_FALSE(LocalStorage::HasKey("VoyageOpenViewIndex_9104", LocalStorage::Scope::Player));
    EXPECT_EQ(later.getCacheViewIndex(), 0);
}

TEST_F(VoyageTreasureActivityTest, ARefusedQuitIsSentAgainThenTheEventIsFetchedAndKept) {
    VoyageTreasureActivity& voyage = Voyage(3);
    int calls = 0;
    voyage.quitActivity(VoyageTreasureActivity::QuitType::GiveUp, [&] { ++calls; });
    // The loop runs once more than kQuitRetries because the first request needs a refusal too.
    // Each refusal but the last triggers the next send, so a reply always finds a request waiting.
    for (int i = 0; i <= VoyageTreasureActivity::kQuitRetries; ++i)
        ASSERT_TRUE(Reply(kQuitRoute, R"({"type":"S2CQuitVoyage","errorCode":8})")) << i;
    EXPECT_EQ(Sent(kQuitRoute), 1u + VoyageTreasureActivity::kQuitRetries) << "bounded";
    // Once the retries are used up, the event's state is queried once, and the callback waits for
    // the notice's button.
    EXPECT_EQ(Sent("logic.activityHandler.queryActivityInfo"), 1u);
    EXPECT_EQ(calls, 0);
    ASSERT_NE(Notice(), nullptr);
    Notice()->onClickYes();
    EXPECT_EQ(calls, 1);
    // The run stays marked as unsettled after the callback, and no final rewards are shown since
    // no reply granted them.
    EXPECT_TRUE(voyage.isQuitUnsettled());
    EXPECT_TRUE(voyage.getFinalRewards().empty());
}

}  // namespace
}  // namespace tolvaro
