/*
 * Checks how often the HUD icon of an ended offer asks the server about it when the answers keep
 * reporting it open. The fixture opens one offer and builds its entrance icon; the test then moves
 * time past the end and offers an answer each second, so the icon's own pacing decides how many
 * queries go out.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/ActivityManager.h"
#include "net/LoginManager.h"
#include "profile/HProfileManager.h"
#include "store/OfferTestSupport.h"
#include "store/QKPackEntranceController.h"
#include "store/SpecialOfferActivity.h"

namespace tolvaro {
namespace {

constexpr const char* kQuery = "logic.activityHandler.queryActivityInfo";

// A special offer "super_sale" ending 2 s from now, with its HUD icon.
class PackEntranceEndQueryTest : public testing::OfferTest {
  protected:
    void SetUp() override {
        OfferTest::SetUp();
        HProfileManager::Instance().ForTests().profile->spinCount = 100;
        WriteOfferBundle("super_sale");
        Store().updateActivityProducts(
            StoreManager::Products{testing::OfferProduct("o.a", 499, "$4.99")}, std::nullopt);
        now = LoginManager::Instance().getServerTime();
        ActivityData record =
            testing::EventRecord(9005, SpecialOfferActivity::kType, true, now + 2000);
        record.buyCounts = std::vector<int32_t>{0};
        const boost::json::array sold{boost::json::object{{"productId", "o.a"}, {"countLimit", 1}}};
        testing::OpenEvent(9005, SpecialOfferActivity::kType, "super_sale",
                           {{"superSaleProducts", sold}, {"endTime", now + 2000}}, record);
        Node& column = Node::Create("Column");
        icon = ActivityManager::Instance().getActivity(9005)->createEntrance(column);
        ASSERT_NE(icon, nullptr);
    }

    // Server time in milliseconds at set-up; the offer's end and the end in the replies are both
    // counted from it.
    int64_t now = 0;
    Node* icon = nullptr;
};

TEST_F(PackEntranceEndQueryTest, ARecordThatKeepsTheOfferOpenPastItsEndIsAskedForInBoundedRounds) {
    // The replied end, now + 1000, lies before the offer's own now + 2000, and both have passed
    // after three seconds, so each reply reports an open offer with an end in the past.
    const std::string stillOpen =
        R"({"type":"S2CQueryActivityInfo","errorCode":0,"activityInfo":{"activityId":9005,)"
        R"("activityType":5,"activityStatus":1,"endTime":)" +
        std::to_string(now + 1000) + "}}";
    Advance(3);
    ASSERT_EQ(Sent(kQuery), 1u);
    // If each answer led to another query, up to 50 more would follow the first; the total must
    // stop at kEndQueries. The result of Reply is not checked, so rounds with no query waiting do
    // not fail the test.
    for (int s = 0; s < 50; ++s) {
        Reply(kQuery, stillOpen);
        Advance(1, 1);
    }
    EXPECT_EQ(Sent(kQuery), static_cast<size_t>(QKPackEntranceController::kEndQueries))
        << "a round, then a pause";
    EXPECT_TRUE(icon->activeSelf()) << "the offer stays while the server keeps it open";
}

}  // namespace
}  // namespace tolvaro
