#include <gtest/gtest.h>

#include <vector>

#include "ui/HudServices.h"

namespace tolvaro {
namespace {

// Without the composition there is no slot and no island, so nothing holds the player.
TEST(HudServicesTest, UnsetHooksHoldNothingBack) {
    hudServices() = {};
    EXPECT_TRUE(hud::CanLeaveSlot(true));
    EXPECT_FALSE(hud::IsIslandBuilding());
}

TEST(HudServicesTest, TheHelpersPassTheQuestionOn) {
    std::vector<bool> asked;
    hudServices().canLeaveSlot = [&](bool stopAuto) {
        asked.push_back(stopAuto);
        return false;
    };
    hudServices().isIslandBuilding = [] { return true; };
    EXPECT_FALSE(hud::CanLeaveSlot(false));
    EXPECT_TRUE(hud::IsIslandBuilding());
    EXPECT_EQ(asked, std::vector<bool>{false});
}

}  // namespace
}  // namespace tolvaro
