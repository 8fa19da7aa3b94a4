#include "island/PlayerIslandLoader.h"

#include <gtest/gtest.h>

#include "engine/Node.h"
#include "support/EngineTest.h"

namespace tolvaro {
namespace {

class PlayerIslandLoaderTest : public testing::EngineTest {};

TEST_F(PlayerIslandLoaderTest, ReportsFailureForAnIslandNameThatCannotNameFiles) {
    struct Case {
        std::optional<Island> island;
        bool ok;
    };
    const Case cases[] = {{Island{1, "island_1", 0, std::nullopt}, true},
                          {std::nullopt, true},
                          {Island{1, "../../etc", 0, std::nullopt}, false},
                          {Island{1, "Island 1", 0, std::nullopt}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.island ? c.island->name : "none");
        PlayerIslandLoader& loader = PlayerIslandLoader::Create();
        std::optional<bool> result;
        loader.LoadPlayerIsland(c.island, [&result](bool ok) { result = ok; });
        EXPECT_FALSE(result);  // always on a later frame
        Step(0.02);
        Step(0.02);
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, c.ok);
        EXPECT_EQ(loader.IslandLoaded(), c.ok);
        EXPECT_EQ(loader.IslandName(), c.ok && c.island ? c.island->name : "");
        loader.Release();
        Step(0);
    }
}

}  // namespace
}  // namespace tolvaro
