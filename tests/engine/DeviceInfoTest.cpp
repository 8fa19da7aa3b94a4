#include "engine/DeviceInfo.h"

#include <gtest/gtest.h>

namespace tolvaro {
namespace {

TEST(DeviceInfoTest, SystemValuesAreSaneAndTestsCanReplaceThem) {
    DeviceInfo::Reset();
    const DeviceFacts& real = DeviceInfo::Get();
    EXPECT_GT(real.systemMemorySizeMB, 0);
    EXPECT_EQ(real.platform, RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(real.deviceModel.empty());
    EXPECT_EQ(real.safeArea.width, static_cast<float>(real.screenWidth));
    // The secure id is a stable hash, never the raw machine id.
    EXPECT_EQ(DeviceInfo::ReadSystem().secureId, real.secureId);
    if (!real.secureId.empty()) {
        EXPECT_EQ(real.secureId.size(), 16u);
        EXPECT_EQ(real.secureId.find_first_not_of("0123456789abcdef"), std::string::npos);
    }

    DeviceFacts phone;
    phone.platform = RuntimePlatform::Android;
    phone.screenWidth = 1080;
    phone.screenHeight = 2340;
    phone.secureId = "0123456789abcdef";
    DeviceInfo::Set(phone);
    EXPECT_EQ(DeviceInfo::Get().screenHeight, 2340);
    EXPECT_EQ(DeviceInfo::Get().platform, RuntimePlatform::Android);
    DeviceInfo::Reset();
    EXPECT_EQ(DeviceInfo::Get().platform, RuntimePlatform::LinuxPlayer);
}

}  // namespace
}  // namespace tolvaro
