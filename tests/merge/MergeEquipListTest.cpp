/*
 * Checks that the board and the profile's equipment list stay in step. Changes on the board are
 * written back to the list, and the list in turn rebuilds the board or decides whether a saved
 * arrangement may be kept.
 */
#include <gtest/gtest.h>

#include "merge/MergeTestSupport.h"

namespace tolvaro {
namespace {

using testing::MergeTest;

class MergeEquipListTest : public MergeTest {
  protected:
    // Returns a copy, which later changes on the board do not touch. A null pointer or an empty
    // holder reads as no equipment.
    static std::vector<EquipInfo> ProfileList() {
        const auto* list = HProfileManager::Instance().getEquipInfoList();
        return list && *list ? **list : std::vector<EquipInfo>{};
    }
};

TEST_F(MergeEquipListTest, AMergeReachesTheProfilesListSoARebuildWithoutBagDataKeepsIt) {
    SetBag(R"([{"guid":1,"itemId":1,"itemCount":3,"upgradeTime":-1}])");
    Init();
    ASSERT_EQ(Picture()[0], "1 1 1 . . . .");
    ASSERT_FALSE(Merge().mergeWeapon(Merge().getAccessNeighbor({0, 2}, {0, 1})).empty());
    const std::vector<EquipInfo> list = ProfileList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].itemId, 2);
    EXPECT_EQ(list[0].itemCount, 1);

    // Refused without the server's list: the board is laid out from the profile's.
    Answer(kMerge, Obj(R"({"type":"S2CEquipMerge","errorCode":703,"seq":41})"));
    EXPECT_EQ(Picture()[0], "2* . . . . . .");
}

TEST_F(MergeEquipListTest, EquipmentStillToBePlacedStaysInTheProfilesList) {
    SetBag(R"([{"guid":1,"itemId":1,"itemCount":1,"upgradeTime":-1}])");
    Init();
    HProfileManager::Instance().AddEquip(4, 2);
    // Any change on the board writes the list back. The two new pieces of item 4 lie on no cell
    // yet, so a list made from the cells alone would lose them.
    Merge().swapMapData({0, 0}, {0, 1});
    const std::vector<EquipInfo> list = ProfileList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].guid, 4);
    EXPECT_EQ(list[1].itemCount, 2);
}

TEST_F(MergeEquipListTest, AServerEntryOfNoPiecesDoesNotFailTheSavedBoardCheck) {
    const char* bag = R"([{"guid":1,"itemId":1,"itemCount":2,"upgradeTime":-1},
                          {"guid":5,"itemId":5,"itemCount":0,"upgradeTime":-1}])";
    SetBag(bag);
    Init();
    ASSERT_EQ(Picture()[0], "1 1 . . . . .");
    // This arrangement differs from a fresh row-by-row layout, which would put both pieces back on
    // the first row. The picture after the second Init therefore tells which of the two was used.
    Merge().swapMapData({0, 0}, {1, 0});
    // The next login brings the same list.
    MergeManager::Release();
    SetBag(bag);
    Init();
    EXPECT_EQ(Picture()[0], ". 1 . . . . .");
    EXPECT_EQ(Picture()[1], "1 . . . . . .");
}

}  // namespace
}  // namespace tolvaro
