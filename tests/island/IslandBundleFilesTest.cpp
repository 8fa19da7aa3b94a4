/*
 * Checks which files an island asks for: its bundle first, then the picture of each building as it
 * stands and, on request, the one an attack would leave.
 */
#include "island/IslandBundleFiles.h"

#include <gtest/gtest.h>

#include "model/IslandData.h"

namespace tolvaro {
namespace {

TEST(IslandBundleFiles, BuildingPicturesAsTheyStandAndAsAnAttackLeavesThem) {
    IslandData data;
    data.House().Level = 3;
    data.Pet().Level = 2;
    data.Pet().Damaged = true;
    data.Vehicle().Level = 1;
    data.Vehicle().Damaged = true;
    const std::string t = "Island/I5/I5_texture/I5_";
    EXPECT_EQ(IslandBundleFiles("I5", data, false),
              (std::vector<std::string>{"Island/I5/i5_island.bdl", t + "house3.png",
                                        t + "pet2_damaged.png", t + "vehicle1_damaged.png"}));
    // A sound house gains its damaged picture at the same level, 3; the damaged pet falls from 2
    // to 1; the damaged vehicle at level 1 adds nothing.
    EXPECT_EQ(IslandBundleFiles("I5", data, true),
              (std::vector<std::string>{"Island/I5/i5_island.bdl", t + "house3.png",
                                        t + "house3_damaged.png", t + "pet2_damaged.png",
                                        t + "pet1_damaged.png", t + "vehicle1_damaged.png"}));
}

}  // namespace
}  // namespace tolvaro
