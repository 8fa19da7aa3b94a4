/*
 * Checks what happens when a player is granted equipment chests: the pieces are credited, then the
 * chests are shown in a queue of popups. The tests hand chests to the EquipChestManager singleton,
 * drive its popup with simulated taps and Advance, then read the profile bag, merge board, held
 * analytics or guide state. Crediting happens inside OnGetEquipChest, while callbacks and the next
 * popup follow the collecting tap or the popup's destruction. Time must be advanced between taps,
 * because the popup steps through numbered stages and ignores taps while the chest opens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FirebaseManager.h"
#include "data/TableManager.h"
#include "engine/ui/Input.h"
#include "merge/EquipChestManager.h"
#include "merge/MergeManager.h"
#include "merge/QKEquipChestController.h"
#include "merge/QKEquipGetItem.h"
#include "merge/QKEquipGetPopupController.h"
#include "profile/ProfileTestSupport.h"
#include "support/HeldAnalytics.h"
#include "ui/GuideDialogController.h"
#include "ui/GuideStep.h"
#include "ui/GuideUtil.h"
#include "ui/UIGuider.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

// Item takes its count before its id, the reverse of this helper's parameters.
Item Equip(int32_t id, int64_t count) {
    return Item(ItemType::Equip, count, id);
}

Item Chest(ItemType type, std::vector<Item> contents) {
    Item chest(type, 1, 1);
    chest.items = std::move(contents);
    return chest;
}

class EquipChestTest : public testing::PlayerTest {
  protected:
    // The base fixture is set up before the player starts. The tutorial test asserts that "equip"
    // is open for this player.
    void SetUp() override {
        PlayerTest::SetUp();
        StartPlayer(3);
    }
    // The player has seen the equipment tutorial's chest step.
    static void ChestStepSeen() { GuideUtil::SetGuideFinished(GuideStep::EquipEntry); }
    static EquipChestManager& Chests() { return EquipChestManager::Instance(); }
    static QKEquipGetPopupController* Popup() {
        return UIManager::Instance().FindUI<QKEquipGetPopupController>(true);
    }
    // Returns false if there is no popup, no background or the tap is not accepted, so tests use
    // it both to act and to prove that input is blocked.
    static bool TapPopup() {
        QKEquipGetPopupController* popup = Popup();
        Image* bg = popup ? popup->bg.Get() : nullptr;
        return bg && Input::Tap(bg->node());
    }
    // A missing mask counts as input being allowed.
    static bool InputForbidden() {
        InteractMaskController* mask = UIManager::Instance().interactMask.Get();
        return mask && mask->isForbidTouch();
    }
    // Taps the open popup through: open the chest, let the pieces come out, collect them.
    static void PlayThrough() {
        // Gives the popup time to reach stage 1, where a tap opens the chest.
        Advance(0.5);
        ASSERT_TRUE(TapPopup());
        Advance(3);
        // Stage 3 means the pieces are out and the next tap collects them. A failed ASSERT leaves
        // only this helper, and the calling test carries on.
        ASSERT_EQ(Popup()->_stage, 3);
        ASSERT_TRUE(TapPopup());
        Advance(1);
    }
    // A piece that is not in the bag reads as 0, as does a bag list that does not exist yet.
    static int32_t BagCount(int32_t equipId) {
        const auto* bag = HProfileManager::Instance().getEquipInfoList();
        if (!bag || !*bag)
            return 0;
        for (const EquipInfo& e : **bag)
            if (e.itemId == equipId)
                return e.itemCount;
        return 0;
    }
    static int BoardPieces() {
        const MergeBoard& board = MergeManager::Instance().getMapData();
        int pieces = 0;
        // Each occupied cell adds 1, since has_value() converts to 0 or 1.
        for (int32_t i = 0; i < board.cellCount(); ++i)
            pieces += board.At(WeaponTile::FromIndex(i)).has_value();
        return pieces;
    }
};

TEST_F(EquipChestTest, TwoChestsAreCreditedAtOnceAndShownOneAfterTheOtherInOrder) {
    ChestStepSeen();
    std::vector<std::string> order;
    // Declared after order and so destroyed before it, which matters because the lambda holds a
    // reference to order.
    ScopedConnection end =
        Chests().OnProcessGetEquipEndEvent.Connect([&] { order.push_back("end"); });
    Chests().OnGetEquipChest(Chest(ItemType::EquipGoldenChest, {Equip(1, 2), Equip(101, 1)}),
                             Vector3{}, "build", [&] { order.push_back("golden"); });
    Chests().OnGetEquipChest(Chest(ItemType::EquipWoodenChest, {Equip(2, 1)}), Vector3{},
                             "purchase", [&] { order.push_back("wooden"); });

    // Both chests are owned before any popup has played.
    EXPECT_EQ(BagCount(1), 2);
    EXPECT_EQ(BagCount(101), 1);
    EXPECT_EQ(BagCount(2), 1);
    // Each unit takes its own cell: 2 of id 1, 1 of id 101 and 1 of id 2 make 4. The same total
    // after both popups shows that playing them credits nothing again.
    EXPECT_EQ(BoardPieces(), 4);
    EXPECT_TRUE(MergeManager::Instance().obtainNewEquip());
    ASSERT_EQ(UIManager::Instance().InstanceCount<QKEquipGetPopupController>(), 1);
    EXPECT_EQ(Popup()->_chestData.itemType, ItemType::EquipGoldenChest);

    PlayThrough();
    // No "end" yet, because the wooden chest is still queued.
    EXPECT_EQ(order, std::vector<std::string>{"golden"});
    EXPECT_TRUE(Chests().IsProcessingGetEquip());
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Popup()->_chestData.itemType, ItemType::EquipWoodenChest);

    PlayThrough();
    // The end event fires before the last chest's own callback. The extra parentheses keep the
    // commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(order, (std::vector<std::string>{"golden", "end", "wooden"}));
    EXPECT_FALSE(Chests().IsProcessingGetEquip());
    EXPECT_EQ(UIManager::Instance().InstanceCount<QKEquipGetPopupController>(), 0);
    EXPECT_EQ(BoardPieces(), 4);
}

TEST_F(EquipChestTest, AChestShowsNoMorePiecesThanItsKindHasSlotsButCreditsThemAll) {
    std::vector<Item> six;
    for (int32_t id = 1; id <= 6; ++id)
        six.push_back(Equip(id, 1));
    Chests().OnGetEquipChest(Chest(ItemType::EquipWoodenChest, six), Vector3{}, "activity");
    for (int32_t id = 1; id <= 6; ++id)
        EXPECT_EQ(BagCount(id), 1) << id;
    Advance(0.5);
    ASSERT_TRUE(TapPopup());
    Advance(3);
    QKEquipGetPopupController* popup = Popup();
    // A wooden chest has 4 holders, so of the six pieces only ids 1 to 4 are shown, in content
    // order: index 0 holds id 1, index 3 holds id 4.
    ASSERT_EQ(popup->_itemHolders.size(), 4u);
    ASSERT_EQ(popup->_items.size(), 4u);
    for (size_t i = 0; i < popup->_items.size(); ++i) {
        QKEquipGetItem* item = popup->_items[i].Get();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->_data.itemId, static_cast<int32_t>(i + 1));
        EXPECT_EQ(item->node().parent(), popup->_itemHolders[i].Get());
        EXPECT_FLOAT_EQ(item->node().transform().scale.x, popup->item4TargetScale);
    }
}

TEST_F(EquipChestTest, TapsWhileTheChestOpensDoNothingAndInputIsHeldUntilThePiecesArrive) {
    int closed = 0;
    Chests().OnGetEquipChest(Chest(ItemType::EquipMagicalChest, {Equip(3, 1), Equip(4, 1)}),
                             Vector3{}, "activity", [&] { ++closed; });
    QKEquipGetPopupController* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_itemHolders.size(), 12u);
    Advance(0.5);
    ASSERT_EQ(popup->_stage, 1);
    ASSERT_TRUE(TapPopup());
    ASSERT_TRUE(popup->_chestCtrl);
    // The second tap lands 0.1 after the opening one and must leave the stage at 2. The lid is
    // open by 0.5 after the opening tap, and stage 3 is reached by 3.0.
    Advance(0.1);
    ASSERT_TRUE(TapPopup());
    EXPECT_EQ(popup->_stage, 2);
    Advance(0.4);
    EXPECT_TRUE(popup->_chestCtrl->Opened());
    Advance(2.5);
    ASSERT_EQ(popup->_stage, 3);

    ASSERT_TRUE(TapPopup());
    EXPECT_EQ(closed, 1);  // the queue moves on at the tap
    EXPECT_TRUE(InputForbidden());
    // The mask rejects this tap, so the pieces cannot be collected twice.
    EXPECT_FALSE(TapPopup());
    Advance(0.3);
    EXPECT_TRUE(InputForbidden());
    ASSERT_NE(Popup(), nullptr);  // closed, yet there until its pieces have flown
    // Input comes back between 0.3 and 0.6 after the collecting tap, and the popup is gone by 0.7.
    Advance(0.3);
    EXPECT_FALSE(InputForbidden());
    Advance(0.1);
    EXPECT_EQ(UIManager::Instance().InstanceCount<QKEquipGetPopupController>(), 0);
    // Destroying a popup can also run the callback, as the next test shows, so this checks that a
    // chest already collected does not report a second time.
    EXPECT_EQ(closed, 1);
}

TEST_F(EquipChestTest, AChestWhosePopupIsDestroyedEarlyStillHandsTheQueueOn) {
    std::vector<std::string> order;
    Chests().OnGetEquipChest(Chest(ItemType::EquipWoodenChest, {Equip(1, 1)}), Vector3{},
                             "activity", [&] { order.push_back("first"); });
    Chests().OnGetEquipChest(Chest(ItemType::EquipWoodenChest, {Equip(2, 1)}), Vector3{},
                             "activity", [&] { order.push_back("second"); });
    Popup()->DestroySelf();
    // Runs a step without advancing time, after which the destroyed popup's callback must have run
    // and the next chest's popup must exist.
    Step(0);
    EXPECT_EQ(order, std::vector<std::string>{"first"});
    ASSERT_NE(Popup(), nullptr);
    Popup()->DestroySelf();
    Step(0);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(Chests().IsProcessingGetEquip());
}

// Counts are summed per id, so 3 and 2 of id 1 give 5. Contents that are not equipment, such as
// the 500 coins, are left out, and an empty chest gives "{}".
TEST_F(EquipChestTest, TheReportCountsThePiecesOfEveryContentItem) {
    struct Case {
        std::vector<Item> contents;
        std::string summary;
    };
    const std::vector<Case> cases = {
        {{}, "{}"},
        {{Equip(1, 3)}, R"({"1":3})"},
        {{Equip(1, 3), Equip(1, 2), Equip(102, 1)}, R"({"1":5,"102":1})"},
        {{Equip(5, 1), Item(ItemType::Coin, 500)}, R"({"5":1})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(json::Serialize(EquipChestManager::EquipSummary(
                      Chest(ItemType::EquipGoldenChest, c.contents))),
                  c.summary);

    Chests().OnGetEquipChest(Chest(ItemType::EquipGoldenChest, {Equip(1, 3), Equip(1, 2)}),
                             Vector3{}, "purchase");
    // The event is already held when OnGetEquipChest returns, with no popup played.
    const auto& held = testing::LastHeldAnalytics();
    EXPECT_EQ(held.event_name, "equipment_chest_get");
    EXPECT_EQ(held.logEvent.Int("chest_id"), 201);
    EXPECT_EQ(held.logEvent.Text("get_scene"), "purchase");
    EXPECT_EQ(held.logEvent.Text("equips"), R"({"1":5})");
}

TEST_F(EquipChestTest, TheIslandFinishWaitsUntilEveryChestHasBeenShown) {
    ChestStepSeen();
    int ran = 0;
    Chests().AfterChestsShown([&] { ++ran; });
    // With no chest waiting, the action runs at once, inside the call.
    EXPECT_EQ(ran, 1);
    Chests().OnGetEquipChest(Chest(ItemType::EquipWoodenChest, {Equip(1, 1)}), Vector3{}, "build");
    Chests().AfterChestsShown([&] { ++ran; });
    // A chest is now on show, so the second action is kept back until it has been collected.
    EXPECT_EQ(ran, 1);
    PlayThrough();
    EXPECT_EQ(ran, 2);
}

TEST_F(EquipChestTest, TheFirstChestFinishesTheTutorialsChestStepAtItsCollectingTap) {
    ASSERT_TRUE(TableManager::isFunctionOpen("equip"));
    ASSERT_FALSE(GuideUtil::IsGuideFinished(GuideStep::EquipEntry));
    Chests().OnGetEquipChest(Chest(ItemType::EquipWoodenChest, {Equip(1, 1)}), Vector3{}, "build");
    // The steps of PlayThrough are spelled out here so that the guide state can be checked just
    // before and just after the collecting tap.
    Advance(0.5);
    ASSERT_TRUE(TapPopup());
    Advance(3);
    EXPECT_FALSE(GuideUtil::IsGuideFinished(GuideStep::EquipEntry));
    ASSERT_TRUE(TapPopup());
    EXPECT_TRUE(GuideUtil::IsGuideFinished(GuideStep::EquipEntry));
    GuideDialogController* dialog = UIGuider::Instance().GetOrCreateDialogGuide();
    EXPECT_FALSE(dialog && dialog->node().activeInHierarchy()) << "the dialog waits for the flight";
    Advance(1);
    // Fetched again because the earlier call was allowed to return null.
    dialog = UIGuider::Instance().GetOrCreateDialogGuide();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->node().activeInHierarchy());
}

}  // namespace
}  // namespace tolvaro
