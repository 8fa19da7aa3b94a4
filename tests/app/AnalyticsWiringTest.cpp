/*
 * Checks that the group the ad manager reports comes from the profile's abtestData and holds for a
 * whole run. The first login sets it, a second login in the same run changes nothing, and only
 * after ReleaseAll does the next login's data count.
 */
#include <gtest/gtest.h>

#include "app/AnalyticsWiring.h"
#include "app/GameManager.h"
#include "core/ABTestManager.h"
#include "model/HProfile.h"
#include "profile/HProfileManager.h"
#include "store/ads/AdManager.h"
#include "support/EngineTest.h"

namespace tolvaro {
namespace {

class AnalyticsWiringTest : public testing::EngineTest {
  protected:
    static void LogIn(std::map<int32_t, std::string> groups) {
        HProfile profile;
        profile._id = "p1";
        profile.abtestData = std::move(groups);
        HProfileManager::Instance().SetProfile(profile, 0);
        OnLoginAnalytics();
    }
};

TEST_F(AnalyticsWiringTest, TheVideoGroupReachesTheAdManagerAndARestartAppliesTheNextAccounts) {
    EXPECT_TRUE(AdManager::Instance().isGroup("a"));  // before any login
    // Of the two entries, the one under 1 is what isGroup answers from: "b" replaces the "a"
    // reported before the login.
    LogIn({{1, "b"}, {3, "shop_a"}});
    EXPECT_TRUE(AdManager::Instance().isGroup("b"));
    LogIn({{1, "c"}});  // a relogin in the same run keeps the groups applied
    EXPECT_TRUE(AdManager::Instance().isGroup("b"));

    GameManager::Instance().ReleaseAll();
    EXPECT_FALSE(ABTestManager::HasInstance());
    LogIn({{1, "c"}});
    EXPECT_TRUE(AdManager::Instance().isGroup("c"));
}

}  // namespace
}  // namespace tolvaro
