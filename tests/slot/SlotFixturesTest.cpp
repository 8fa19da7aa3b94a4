#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "net/messages/SlotMessages.h"

// The local server's default slot replies must read cleanly, or every spin scenario built on
// them tests a reply the client would reject.
namespace tolvaro {
namespace {

const std::filesystem::path kFixtures =
    std::filesystem::path(TOLVARO_SOURCE_DIR) / "devserver" / "fixtures";

json::value ReadFixture(const char* name) {
    std::ifstream in(kFixtures / name);
    std::stringstream text;
    text << in.rdbuf();
    auto doc = json::Parse(text.str(), "SlotFixturesTest");
    return doc ? *doc : json::value();
}

TEST(SlotFixturesTest, DefaultSpinIsACoinWinWithThreeStops) {
    Log::ResetErrorCount();
    QKS2CSpin spin;
    spin.Parse(ReadFixture("logic.slotsHandler.spin.json"));
    EXPECT_EQ(Log::ErrorCount(), 0);
    ASSERT_TRUE(spin.Succeed());
    ASSERT_TRUE(spin.spinResult);
    EXPECT_EQ(spin.spinResult->item.itemType, ItemType::Coin);
    EXPECT_GT(spin.spinResult->item.itemCount, 0);
    EXPECT_EQ(spin.spinResult->targetIndices.size(), 3u);
    EXPECT_TRUE(spin.raidTarget);

    QKS2CRefreshSpins refresh;
    refresh.Parse(ReadFixture("logic.slotsHandler.refreshSpins.json"));
    EXPECT_EQ(Log::ErrorCount(), 0);
    EXPECT_TRUE(refresh.Succeed());
    EXPECT_GT(refresh.spins, 0);
}

}  // namespace
}  // namespace tolvaro
