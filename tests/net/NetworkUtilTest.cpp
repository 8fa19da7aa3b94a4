/*
 * Checks how NetworkUtil turns the reachability and connection state held by sdk::NetworkStatus
 * into a type string and a yes-or-no answer.
 */
#include "net/NetworkUtil.h"

#include <gtest/gtest.h>

#include "sdk/NetworkStatus.h"

namespace tolvaro {
namespace {

TEST(NetworkUtilTest, ReachabilityTypes) {
    using sdk::NetworkReachability;
    struct Case {
        NetworkReachability reachability;
        const char* type;
    };
    // The last row casts 9, which matches none of the other rows, to reach the fallback string.
    const Case cases[] = {{NetworkReachability::NotReachable, "noInternet"},
                          {NetworkReachability::ReachableViaCarrierDataNetwork, "cellular"},
                          {NetworkReachability::ReachableViaLocalAreaNetwork, "wifi"},
                          {static_cast<NetworkReachability>(9), "unknow"}};
    for (const Case& c : cases) {
        sdk::NetworkStatus::SetReachability(c.reachability);
        EXPECT_EQ(NetworkUtil::getNetWorkType(), c.type);
    }
    // The status is static, so the last row's value would otherwise carry over.
    sdk::NetworkStatus::Reset();
    EXPECT_TRUE(NetworkUtil::IsNetworkConnected());
    sdk::NetworkStatus::SetNetworkConnected(false);
    EXPECT_FALSE(NetworkUtil::IsNetworkConnected());
    sdk::NetworkStatus::Reset();
}

}  // namespace
}  // namespace tolvaro
