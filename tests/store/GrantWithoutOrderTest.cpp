/*
 * Pushes two grants of one product, one of them without an order id, and checks that this one
 * alone is logged as an error while both are paid.
 */
#include <gtest/gtest.h>

#include "profile/HProfileManager.h"
#include "store/QKStoreRewardController.h"
#include "store/StoreTestSupport.h"
#include "support/CapturedLog.h"

namespace tolvaro {
namespace {

using GrantWithoutOrderTest = testing::StoreTest;

TEST_F(GrantWithoutOrderTest, IsReportedAsBadInputAndStillCredited) {
    const int64_t before = HProfileManager::Instance().Coins();
    // Capturing starts before the pushes so that their errors are counted.
    testing::CapturedLog log;
    PushGrant(testing::GrantPush("", "coins1"));
    PushGrant(testing::GrantPush("o-3", "coins1"));
    EXPECT_EQ(log.ErrorsWith("without an order id"), 1u) << "only the grant without one";
    EXPECT_EQ(log.ErrorsWith("com.quillory.velmorastin.coins1 without an order id"), 1u);
    // Both are credited (each as its popup is collected).
    EXPECT_EQ(Store().queuedRewards(), 1u);
    // One popup is open and one grant queued; collecting the first lets the second open.
    for (int i = 0; i < 2; ++i) {
        auto* popup = UIManager::Instance().FindUI<QKStoreRewardController>();
        ASSERT_NE(popup, nullptr);
        popup->onCollect();
        Advance(6);
    }
    EXPECT_EQ(HProfileManager::Instance().Coins(), before + 10000);
}

}  // namespace
}  // namespace tolvaro
