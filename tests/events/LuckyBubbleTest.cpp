/*
 * Follows a gift from an event update to the player's purse: the update's gifts become bubbles in
 * one shared layer, each rises over the screen, and a tap bursts it and claims its gift. Coins are
 * credited only from a successful reply, so a bubble that is missed, refused or timed out changes
 * nothing. The layer opens with the event and is used by later batches too. Delays and rise times
 * vary within limits, so the tests advance the clock by amounts that hold for the slowest or the
 * earliest bubble.
 */
#include "events/LuckyBubbleActivity.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "core/EventManager.h"
#include "engine/ui/Input.h"
#include "events/ActivityType.h"
#include "events/EventTestSupport.h"
#include "events/LuckyBubbleController.h"
#include "profile/ProfileTestSupport.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kClaim = "logic.activityHandler.claimBubbles";
constexpr int32_t kId = 16;

// The guid stays on the client's item. The claim bodies checked below hold only the type, count
// and item id.
Item Gift(ItemType type, int64_t count, int64_t guid) {
    Item item(type, count);
    item.guid = guid;
    return item;
}

class LuckyBubbleTest : public testing::PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartPlayer(3);
    }
    // The bundle is written before the event is opened, so that the event finds its sprites. The
    // cast throws if the manager built another class.
    LuckyBubbleActivity& Bubbles(const std::string& name = "lucky_bubble",
                                 const std::vector<std::string>& sprites = {"lucky_bubble_1"}) {
        testing::WriteEventBundle(name, sprites);
        return dynamic_cast<LuckyBubbleActivity&>(
            testing::OpenEvent(kId, ActivityType::LUCKY_BUBBLE, name, {{"maxSpins", 300}}));
    }
    // A record update carrying `gifts`, as a spin reply would bring it.
    static void Announce(LuckyBubbleActivity& event, std::vector<Item> gifts) {
        // Uses the id that Bubbles opened, so that the update belongs to that event.
        ActivityData record = testing::EventRecord(kId, ActivityType::LUCKY_BUBBLE);
        record.bubbles = std::move(gifts);
        event.updateActivityData(record);
    }
    static LuckyBubbleController* Layer() {
        return UIManager::Instance().FindUI<LuckyBubbleController>();
    }
    // Lists the bubbles in the layer's child order, which for one batch is the order of its gifts.
    // The list is empty if there is no layer. A pointer is good only while its bubble is still in
    // the layer, so ask again after advancing the clock.
    static std::vector<LuckyBubbleItem*> Shown() {
        std::vector<LuckyBubbleItem*> out;
        if (LuckyBubbleController* layer = Layer())
            for (size_t i = 0; i < layer->bubbleLayer->childCount(); ++i)
                if (auto* b = layer->bubbleLayer->GetChild(i)->GetComponent<LuckyBubbleItem>())
                    out.push_back(b);
        return out;
    }
};

TEST_F(LuckyBubbleTest, TheArtVariantsCountToTheHighestSpriteAndFallBackToTheFirst) {
    struct Case {
        const char* name;
        std::vector<int> variants;  // sprites "<name>_<i>" in the event's atlas
        // The highest number found, not the number of sprites: 1, 2 and 5 count as 5. The last row
        // has a gap from 2 to 9, so counting must not stop at the first number that is absent.
        int32_t count;
        // A variant without a sprite shows number 1: of 1, 2 and 5, variants 3 and 4 draw sprite
        // 1. If number 1 is absent as well there is no sprite at all, as for bubble_b's variant 1.
        std::vector<std::pair<int32_t, std::optional<int>>> drawn;  // variant -> sprite shown
    } cases[] = {
        {"bubble_a", {1, 2, 5}, 5, {{1, 1}, {2, 2}, {3, 1}, {4, 1}, {5, 5}}},
        {"bubble_b", {2, 3}, 3, {{1, std::nullopt}, {3, 3}}},
        {"bubble_c", {}, 0, {{1, std::nullopt}}},
        {"bubble_d", {1, 10}, 10, {{7, 1}, {10, 10}}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> sprites;
        for (int v : c.variants)
            sprites.push_back(std::string(c.name) + "_" + std::to_string(v));
        LuckyBubbleActivity& event = Bubbles(c.name, sprites);
        EXPECT_EQ(event.getBubbleTypeCount(), c.count) << c.name;
        for (const auto& [variant, shown] : c.drawn) {
            const std::optional<std::string> want =
                shown ? std::optional(std::string(c.name) + "_" + std::to_string(*shown))
                      : std::nullopt;
            EXPECT_EQ(event.getBubbleSprite(variant), want) << c.name << " variant " << variant;
        }
    }
}

TEST_F(LuckyBubbleTest, TheLayerOpensOnceAndABatchRisesOneAfterAnother) {
    EXPECT_EQ(Bubbles().getMaxSpins(), 300);
    LuckyBubbleActivity& event = Bubbles();  // configured again: the layer stays the one
    EXPECT_EQ(UIManager::Instance().InstanceCount<LuckyBubbleController>(), 1);
    Announce(event, {Gift(ItemType::Coin, 5000, 1), Gift(ItemType::Spins, 5, 2),
                     Gift(ItemType::Gem, 3, 3)});
    const std::vector<LuckyBubbleItem*> bubbles = Shown();
    ASSERT_EQ(bubbles.size(), 3u);
    // Positions are measured from the middle of the screen, so half the height plus 100 lies just
    // past the edge. Bubbles start at -h, out of sight below.
    const float h = UIManager::UIScreenSize().y * 0.5f + 100;
    struct Mark {
        bool coin, spin;
        const char* count;
    } marks[] = {{true, false, "+5,000"}, {false, true, "+5"}, {false, false, "+3"}};
    for (size_t i = 0; i < bubbles.size(); ++i) {
        const LuckyBubbleItem& b = *bubbles[i];
        // Each bubble has a window of its own: 0.4 to 1.2 s for the first, 1.2 to 2.0 s for the
        // second and 2.0 to 2.8 s for the third. The windows meet but do not overlap, which keeps
        // the order of the batch.
        EXPECT_NEAR(b.riseDelay(), 0.8 * static_cast<double>(i + 1), 0.4) << i;
        EXPECT_GE(b.riseDuration(), 12);
        EXPECT_LE(b.riseDuration(), 15);
        EXPECT_FLOAT_EQ(b.node().transform().position.y, -h);
        EXPECT_FALSE(b.rewardNode->activeSelf());
        EXPECT_EQ(b.coinNode->activeSelf(), marks[i].coin) << i;
        EXPECT_EQ(b.spinNode->activeSelf(), marks[i].spin) << i;
        EXPECT_EQ(b.countLabel->text, marks[i].count) << i;
    }
    EXPECT_EQ(bubbles[0]->bubbleIcon->sprite, "lucky_bubble_1");
    // The third bubble starts after 2.0 s at the earliest, so it must still be at its starting
    // height.
    Advance(0.4);
    EXPECT_FLOAT_EQ(bubbles[2]->node().transform().position.y, -h) << "the third waits its turn";
    // Untapped, every bubble leaves the screen and is gone with its gift.
    Advance(2.8 + 15.1);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Sent(kClaim), 0u);
    EXPECT_EQ(HProfileManager::Instance().Coins(), 1000);
}

TEST_F(LuckyBubbleTest, AnUpdateWithoutGiftsOrForAnUnknownEventMakesNoBubbles) {
    LuckyBubbleActivity& event = Bubbles();
    ActivityData record = testing::EventRecord(kId, ActivityType::LUCKY_BUBBLE);
    // The record's gift list stays unset while another field changes, so the test can tell
    // replacing the record from making bubbles.
    record.buyCount = 7;
    event.updateActivityData(record);
    EXPECT_TRUE(Shown().empty());
    ASSERT_TRUE(event.getActivityData());
    EXPECT_EQ(event.getActivityData()->buyCount, 7) << "the record is still replaced";
    luckyBubbleParam unknown;
    // No event has this id. The gift itself is valid, so only the id can be the reason that no
    // bubble appears.
    unknown.activityId = 99;
    unknown.bubbleItems = {Gift(ItemType::Coin, 1, 1)};
    EventManager::Instance().TriggerEvent(EventManager::Keys::ShowLuckyBubble, &unknown);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(LuckyBubbleTest, ADoubleTapBurstsOnceAndClaimsTheBubblesGift) {
    LuckyBubbleActivity& event = Bubbles();
    Announce(event, {Gift(ItemType::Coin, 2500, 77)});
    ASSERT_EQ(Shown().size(), 1u);
    LuckyBubbleItem* bubble = Shown()[0];
    // A first bubble starts within 1.2 s, so after 3 s it has been rising for at least 1.8 s.
    Advance(3);  // on screen
    ASSERT_TRUE(Input::Tap(*bubble->bubbleBtn));
    EXPECT_FALSE(Input::Tap(*bubble->bubbleBtn)) << "the tap area is gone after the first tap";
    // Calls the handler directly, past the tap area that is already gone, so the bubble itself
    // must also ignore a second tap.
    bubble->onClick();
    ASSERT_EQ(Sent(kClaim), 1u);
    EXPECT_EQ(boost::json::serialize(connector->Last(kClaim)->body),
              R"({"bubbles":[{"itemType":0,"itemCount":2500,"itemId":0}]})");
    EXPECT_TRUE(bubble->rewardNode->activeSelf());
    EXPECT_TRUE(bubble->bubbleAnimator->IsTriggerSet("boom"));
    ASSERT_TRUE(Reply(kClaim, R"({"type":"S2CClaimBubbles","errorCode":0,
        "bubbles":[{"itemType":0,"itemCount":2500}]})"));
    // 1,000 coins at the start plus the 2,500 from the reply.
    EXPECT_EQ(HProfileManager::Instance().Coins(), 3500);
    // 1.3 s is just short of the burst's 1.45 s, and the 0.2 s added below go just past it.
    Advance(1.3);
    ASSERT_EQ(Shown().size(), 1u) << "the burst shows the gift for 1.45 s";
    Advance(0.2);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(LuckyBubbleTest, AClaimThatFailsGrantsNothingAndIsNotRepeated) {
    struct Case {
        const char* what;
        int64_t guid;
        // The refused reply lists 900 coins all the same. The error code has to decide, not the
        // presence of gifts in the reply.
        std::optional<std::string> reply;  // none: the claim times out
        size_t sent;
    } cases[] = {
        {"timed out", 5, std::nullopt, 1},
        {"refused", 6, R"({"type":"S2CClaimBubbles","errorCode":3,
            "bubbles":[{"itemType":0,"itemCount":900}]})",
         1},
        {"without an id from the server", 0, std::nullopt, 1},
    };
    LuckyBubbleActivity& event = Bubbles();
    size_t sentBefore = 0;
    for (const Case& c : cases) {
        Announce(event, {Gift(ItemType::Coin, 900, c.guid)});
        Advance(3);
        Shown().back()->onClick();
        // The connector counts over the whole test, so each row looks only at what it has added
        // itself.
        EXPECT_EQ(Sent(kClaim) - sentBefore, c.sent) << c.what;
        sentBefore = Sent(kClaim);
        if (c.reply)
            ASSERT_TRUE(Reply(kClaim, *c.reply)) << c.what;
        else
            Advance(LuckyBubbleController::kClaimTimeout + 0.1);
        EXPECT_EQ(Layer()->claimsInFlight(), 0u) << c.what;
        EXPECT_EQ(Sent(kClaim), sentBefore) << c.what << ": not sent again";
        EXPECT_EQ(HProfileManager::Instance().Coins(), 1000) << c.what;
    }
}

TEST_F(LuckyBubbleTest, BubblesStandStillOutOfThePlayerSceneAndGoOnAfterwards) {
    LuckyBubbleActivity& event = Bubbles();
    Announce(event, {Gift(ItemType::Coin, 100, 1), Gift(ItemType::Coin, 200, 2)});
    // The second bubble starts within 2.0 s, so both are under way after 4 s.
    Advance(4);
    std::vector<LuckyBubbleItem*> bubbles = Shown();
    ASSERT_EQ(bubbles.size(), 2u);
    bubbles[1]->onClick();  // bursting as the player leaves
    EventManager::Instance().TriggerEvent(EventManager::Keys::ExitPlayerScene);
    EXPECT_FALSE(Layer()->bubbleLayer->activeSelf());
    EXPECT_TRUE(bubbles[0]->pauseFlag);
    const float y = bubbles[0]->node().transform().position.y;
    // Twice the longest rise: a bubble that was merely hidden and not paused would have left the
    // screen by now.
    Advance(30);
    ASSERT_EQ(Shown().size(), 1u) << "the burst ran on; the rise stood still";
    EXPECT_EQ(Shown()[0], bubbles[0]);
    EXPECT_FLOAT_EQ(bubbles[0]->node().transform().position.y, y);
    EventManager::Instance().TriggerEvent(EventManager::Keys::ReturnToPlayerScene);
    EXPECT_TRUE(Layer()->bubbleLayer->activeSelf());
    EXPECT_FALSE(bubbles[0]->pauseFlag);
    Advance(1);
    EXPECT_GT(bubbles[0]->node().transform().position.y, y);
    // With the second before it this makes 17 s, more than the longest rise of 15 s, so the
    // resumed bubble must be gone.
    Advance(16);
    EXPECT_TRUE(Shown().empty());
}

#ifdef TOLVARO_DEBUG_TOOLS
TEST_F(LuckyBubbleTest, TheDebugBubblesAreNineCoinGiftsClaimedAsAnyOther) {
    EXPECT_FALSE(LuckyBubbleActivity::showDebugBubbles()) << "no open event";
    Bubbles();
    ASSERT_TRUE(LuckyBubbleActivity::showDebugBubbles());
    const std::vector<LuckyBubbleItem*> bubbles = Shown();
    ASSERT_EQ(bubbles.size(), 9u);
    // The last of the nine holds 900,000 coins; the first, claimed below, holds 100,000.
    EXPECT_EQ(bubbles[8]->item().itemCount, 900000);
    // A rise takes at least 12 s, so the first bubble is still there to be tapped after 10.
    Advance(10);
    bubbles[0]->onClick();
    // The server checks the gift against the bubbles it gave; a debug gift it did not give
    // is refused there.
    ASSERT_EQ(Sent(kClaim), 1u);
    EXPECT_EQ(boost::json::serialize(connector->Last(kClaim)->body),
              R"({"bubbles":[{"itemType":0,"itemCount":100000,"itemId":0}]})");
}
#endif

}  // namespace
}  // namespace tolvaro
