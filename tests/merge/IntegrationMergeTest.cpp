/*
 * Runs merges through the MergeManager singleton against a test server, after a guest login. A
 * drag collects its group with getAccessNeighbor and passes it to mergeWeapon, which changes the
 * board at once and queues a request; the tests then wait for cacheMergeRequestList to empty and
 * compare the server's log with the board. Each test has to log in and call init before its first
 * drag.
 */
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "merge/MergeManager.h"
#include "support/LiveNetTest.h"
#include "support/TestIsolation.h"

namespace tolvaro {
namespace {

constexpr const char* kMerge = "logic.logicHandler.equipMerge";
constexpr const char* kConfirm = "logic.logicHandler.equipMergeConfirm";

// The login fixture's equipment: three guns of level 1 and four shovels on the first row,
// three guns of level 2 on the second.
class IntegrationMergeTest : public testing::LiveNetTest {
  protected:
    // The manager is a singleton, so it is released before the base class tears down; otherwise
    // its board and queue would carry over into the next test.
    void TearDown() override {
        MergeManager::Release();
        LiveNetTest::TearDown();
    }
    static MergeManager& Merge() { return MergeManager::Instance(); }
    // mergeWeapon returns the cells of the new pieces, so an empty list means that nothing merged.
    bool Drag(WeaponTile from, WeaponTile to) {
        return !Merge().mergeWeapon(Merge().getAccessNeighbor(from, to)).empty();
    }
    bool QueueEmpty() {
        return WaitFor([] { return Merge().cacheMergeRequestList().empty(); });
    }
};

TEST_F(IntegrationMergeTest, MergesReachTheServerInOrderAndConfirmationsFinishThem) {
    ASSERT_TRUE(GuestLogin());
    Merge().init();
    const int32_t seq = Merge().MergeSeqId();
    ASSERT_TRUE(Drag({0, 2}, {0, 1}));
    ASSERT_TRUE(Drag({0, 6}, {0, 5}));
    ASSERT_TRUE(Drag({1, 2}, {1, 1}));
    ASSERT_TRUE(QueueEmpty());
    std::vector<int64_t> seqs;
    for (const auto& r : Server().Requests(kMerge))
        if (r.uid == udid)
            seqs.push_back(r.body.at("seq").as_int64());
    EXPECT_EQ(seqs, (std::vector<int64_t>{seq + 1, seq + 2, seq + 3}));

    // Cells 1 and 5 were the drop cells, so the new pieces lie there under guids made by the
    // client, which start above GUID_MIN. Both guids go out in a single confirm request.
    const int64_t gun2 = Merge().getMapEquipInfo(0, 1)->guid;
    const int64_t shovel2 = Merge().getMapEquipInfo(0, 5)->guid;
    EXPECT_GT(gun2, MergeManager::GUID_MIN);
    Merge().equipUpgrade({gun2, shovel2});
    ASSERT_TRUE(QueueEmpty());
    EXPECT_EQ(*Merge().getMapEquipInfo(0, 1), EquipInfo(2, 1));
    EXPECT_EQ(*Merge().getMapEquipInfo(0, 5), EquipInfo(102, 1));
    EXPECT_EQ(Server().Requests(kConfirm).size(), 1u);
}

TEST_F(IntegrationMergeTest, AMergeTheServerRefusesLaysOutItsListAndIsNotSentAgain) {
    ASSERT_TRUE(GuestLogin());
    Merge().init();
    int refused = 0;
    testing::TestConnections() += EventManager::Instance().AddListener(
        EventManager::Keys::MergeError,
        [&](IEventParam* p) { refused = dynamic_cast<mergeErrorParam*>(p)->errorCode; });
    // The login gives no piece of item 5, so finding two of them on cells 0 and 1 proves that the
    // board was laid out from this reply.
    ASSERT_TRUE(Server().QueueReply(
        kMerge,
        json::object{
            {"type", "S2CEquipMerge"},
            {"errorCode", 703},
            {"bagData", json::array{json::object{
                            {"guid", 5}, {"itemId", 5}, {"itemCount", 2}, {"upgradeTime", -1}}}}},
        Me()));
    ASSERT_TRUE(Drag({0, 2}, {0, 1}));
    ASSERT_TRUE(WaitFor([&] { return refused != 0; }));
    EXPECT_EQ(refused, 703);
    EXPECT_EQ(*Merge().getMapEquipInfo(0, 0), EquipInfo(5, 1));
    EXPECT_EQ(*Merge().getMapEquipInfo(0, 1), EquipInfo(5, 1));
    EXPECT_FALSE(Merge().getMapEquipInfo(0, 2));
    EXPECT_FALSE(Drag({0, 1}, {0, 0})) << "two pieces are no group";
    EXPECT_TRUE(Merge().cacheMergeRequestList().empty());
    // A further second of pumping gives a repeated request time to reach the server's log.
    Pump(1.0);
    size_t merges = 0;
    for (const auto& r : Server().Requests(kMerge))
        merges += r.uid == udid ? 1 : 0;
    EXPECT_EQ(merges, 1u) << "the refused merge does not go out again";
}

}  // namespace
}  // namespace tolvaro
