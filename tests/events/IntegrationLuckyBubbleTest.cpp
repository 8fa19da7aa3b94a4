#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <optional>
#include <vector>

#include "events/ActivityManager.h"
#include "events/EventTestSupport.h"
#include "events/LuckyBubbleActivity.h"
#include "events/LuckyBubbleController.h"
#include "net/NetManager.h"
#include "net/messages/ActivityMessages.h"
#include "profile/HProfileManager.h"
#include "support/LiveEventTest.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kClaim = "logic.activityHandler.claimBubbles";
constexpr int32_t kBubbleEvent = 9008;  // the login's lucky bubble

// A claim whose body is not the one gift the server gave, as a tampered client might send.
class BareClaim : public QKC2S {
  public:
    std::string Route() const override { return kClaim; }
    json::object ToJson() const override {
        return {{"bubbles", json::array{json::object{{"guid", 77}}}}};
    }
};

// The lucky bubble of a guest against the local server: a tapped bubble claims its gift as an
// item and the server's answer is credited; a body without one gift is refused.
class IntegrationLuckyBubbleTest : public testing::LiveEventTest {
  protected:
    static LuckyBubbleItem* FirstBubble() {
        LuckyBubbleController* layer = UIManager::Instance().FindUI<LuckyBubbleController>();
        if (!layer || !layer->bubbleLayer || layer->bubbleLayer->childCount() == 0)
            return nullptr;
        return layer->bubbleLayer->GetChild(0)->GetComponent<LuckyBubbleItem>();
    }
};

TEST_F(IntegrationLuckyBubbleTest, ATappedBubbleClaimsItsGiftAndABodyWithoutOneIsRefused) {
    ASSERT_TRUE(GuestLogin());
    auto* event =
        dynamic_cast<LuckyBubbleActivity*>(ActivityManager::Instance().getActivity(kBubbleEvent));
    ASSERT_NE(event, nullptr);
    ActivityData record = testing::EventRecord(kBubbleEvent, 16);
    record.bubbles = std::vector<Item>{Item(ItemType::Coin, 500)};
    event->updateActivityData(record);
    ASSERT_TRUE(WaitFor([] { return FirstBubble() != nullptr; }));
    Pump(2);  // risen on screen
    const int64_t coins = HProfileManager::Instance().Coins();
    FirstBubble()->onClick();
    // The server's fixture grants 20,000 coins for it.
    ASSERT_TRUE(WaitFor([coins] { return HProfileManager::Instance().Coins() == coins + 20000; }));
    const auto claims = Server().Requests(kClaim);
    ASSERT_FALSE(claims.empty());
    EXPECT_EQ(boost::json::serialize(claims.back().body),
              R"({"bubbles":[{"itemType":0,"itemCount":500,"itemId":0}]})");

    std::optional<int> code;
    NetManager::Instance().Request(
        BareClaim{}, "QKS2CClaimBubbles",
        [&code](const NetManager::S2CPtr& reply) { code = reply ? reply->errorCode : -1; });
    ASSERT_TRUE(WaitFor([&code] { return code.has_value(); }));
    EXPECT_EQ(*code, 7005);
    Pump(0.5);
    EXPECT_EQ(HProfileManager::Instance().Coins(), coins + 20000);
}

}  // namespace
}  // namespace tolvaro
