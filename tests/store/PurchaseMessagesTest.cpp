/*
 * Feeds server replies as JSON text into the purchase messages and checks what they hold
 * afterwards, above all the difference between a part that is absent and one that is empty or
 * zero. It then compares what outgoing messages send with what they let into the log, and checks
 * how the player's feedback text is shortened.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Json.h"
#include "net/LogRedaction.h"
#include "net/messages/GeneralMessages.h"
#include "net/messages/StoreMessages.h"
#include "store/QKFeedbackController.h"

namespace tolvaro {
namespace {

// Text that does not parse becomes a null value, so a typing slip in a test's JSON shows up as
// missing fields, not as an error here.
json::value Doc(std::string_view text) {
    return json::Parse(text, "PurchaseMessagesTest").value_or(json::value());
}

TEST(PurchaseMessagesTest, AGrantCarriesItsOrderGoodsAndOptionalEventParts) {
    QKS2CPurchaseGrant grant;
    grant.Parse(Doc(R"({"type":"S2CPurchaseGrant","errorCode":0,"orderId":"o-7",
        "productId":"a.b.coins1","items":[{"itemType":0,"itemCount":5000000000}],
        "iapCount":2,"iapTotal":598,"price":299,"activityList":[],
        "superSaleStore":{"subStoreType":7,"products":[{"id":"s.1"}]}})"));
    EXPECT_TRUE(grant.Succeed());
    EXPECT_EQ(grant.orderId, "o-7");
    ASSERT_EQ(grant.items.size(), 1u);
    EXPECT_EQ(grant.items[0].itemCount, 5'000'000'000);  // counts stay 64-bit
    EXPECT_EQ(grant.iapTotal, 598);
    // The empty array counts as sent, while activityConfig, which the reply does not name, stays
    // without a value.
    EXPECT_TRUE(grant.activityList.has_value());
    EXPECT_FALSE(grant.activityConfig.has_value());
    ASSERT_TRUE(grant.superSaleStore.has_value());
    // The product itself gives only an id; its type comes from the subStoreType 7 of the store
    // around it.
    EXPECT_EQ(grant.superSaleStore->at(0)->productType, Product::SubStoreType::SuperSale);
    EXPECT_FALSE(grant.multiTiersStore.has_value());

    // A refused grant keeps its ids for the log, but no goods.
    grant.Parse(Doc(R"({"errorCode":12,"orderId":"o-8","items":[{"itemType":0,"itemCount":1}]})"));
    EXPECT_FALSE(grant.Succeed());
    EXPECT_EQ(grant.orderId, "o-8");
    // The same object was parsed before and held one item and an activity list, so Parse has to
    // clear what an earlier reply left, besides passing over the item that this refused reply
    // names.
    EXPECT_TRUE(grant.items.empty());
    EXPECT_FALSE(grant.activityList.has_value());
}

TEST(PurchaseMessagesTest, AChestReplyWithoutABalanceIsNoBalanceRatherThanZero) {
    QKS2CBuyChest reply;
    reply.Parse(Doc(R"({"costCoins":500,"chest":{"itemType":100,"itemCount":1}})"));
    EXPECT_FALSE(reply.coins);  // the coin check leaves the player's coins alone
    // A balance of 0 that was sent is a real value and must stay distinct from the missing one
    // above.
    reply.Parse(Doc(R"({"costCoins":500,"coins":0,"chest":{"itemType":100,"itemCount":1}})"));
    EXPECT_EQ(reply.coins, 0);
}

TEST(PurchaseMessagesTest, TheOrderRequestHidesItsTokenAndFeedbackHidesThePlayersWords) {
    QKC2SGrantProduct order;
    order.productId = "a.b.coins1";
    order.orderId = "o-1";
    order.purchaseToken = "secret-proof";
    EXPECT_EQ(order.ToJson().at("purchaseToken"), "secret-proof");
    // The body that is sent keeps the token, as the server needs it, and just the logged one hides
    // it.
    EXPECT_EQ(RedactedText(order.LoggedBody()).find("secret-proof"), std::string::npos);

    QKC2SGiveFeedback feedback;
    feedback.content = "my card number is 1234";
    feedback.email = "me@example.com";
    feedback.reason = "purchase_failed";
    const std::string logged = RedactedText(feedback.LoggedBody());
    EXPECT_EQ(logged.find("1234"), std::string::npos);
    EXPECT_EQ(logged.find("example"), std::string::npos);
    // The reason stays readable, so the log still tells what the feedback was about.
    EXPECT_NE(logged.find("purchase_failed"), std::string::npos);
    EXPECT_EQ(feedback.ToJson().at("content"), "my card number is 1234");
}

// The cap counts characters, not bytes. In the fourth case three two-byte characters with a cap of
// 2 leave four bytes, where a cap in bytes would leave a single character. Text of nothing but
// blanks becomes empty.
TEST(PurchaseMessagesTest, FeedbackTextIsTrimmedAndCappedByCodePoints) {
    struct Case {
        const char* text;
        size_t cap;
        const char* expected;
    };
    const Case cases[] = {
        {"  hello \n", 10, "hello"},
        {"   \t ", 10, ""},
        {"abcdef", 3, "abc"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9"},  // never cut inside a character
        {"abc", 3, "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrimAndCap(c.text, c.cap), c.expected) << c.text;
}

}  // namespace
}  // namespace tolvaro
