/*
 * Drives the introduce popups of tiered packs through taps, server replies and simulated time.
 * Each test writes its products and bundle first, opens a pack, and then taps cells. A zero-price
 * tier is claimed on kClaimRoute and the reply itself carries the goods, while a paid tier goes
 * through PurchaseService and the grant route, its goods arriving in a separately pushed grant.
 * The tests watch claimFlag and animFlag return to false, the overlay return to 0 and the coins
 * change by one grant at most.
 */
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "engine/ui/Pointer.h"
#include "net/StateRequest.h"
#include "net/messages/StoreMessages.h"
#include "sdk/PurchaseService.h"
#include "store/MultiBlocksPackIntroduceController.h"
#include "store/MultiTiersPackCellController.h"
#include "store/MultiTiersPackIntroduceController.h"
#include "store/OnePlusOnePackIntroduceController.h"
#include "store/PackTestSupport.h"
#include "store/PickOnePackIntroduceController.h"
#include "store/QKStoreRewardController.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

using Purchase = sdk::PurchaseService;
using testing::AddTierProducts;
using testing::kClaimRoute;
using testing::OpenPack;
using testing::TierGrant;

class PackPopupsTest : public testing::PackTest {
  protected:
    // The popup type is chosen by the pack, not by this call: FindUI yields null if the pack
    // opened another kind, so callers assert on the result before using it.
    template <class Popup>
    Popup* Open(MultiTiersPackActivity& pack) {
        pack.showIntroducePopup([this] { ++continued; });
        return UIManager::Instance().FindUI<Popup>();
    }
    static Text* Label(PackCellBase& cell) { return cell.buttonLabel.Get(); }
    // A missing node counts as not shown, so a false result does not prove that the node exists.
    static bool Shown(const Handle<Node>& n) { return n && n->activeSelf(); }
    static int64_t Coins() { return HProfileManager::Instance().Coins(); }
    // A paid tier through the platform's store stand-in, recorded by the server.
    void Buy(PackCellBase& cell, const std::string& orderId) {
        // The listing and the purchase outcome are set up before the tap, so both are in place
        // when the cell starts the purchase.
        Purchase::Instance().SetListedProduct({cell.product()->id, "US$4.99", "Tier", 4.99});
        Purchase::Instance().QueuePurchase(Purchase::Purchased(orderId));
        cell.onClickBuy();
        Step(0);
        // This answers only the purchase request; the goods need a PushGrant afterwards. A failed
        // ASSERT here leaves Buy alone, and the calling test carries on.
        ASSERT_TRUE(
            Reply(testing::kGrantRoute,
                  R"({"type":"S2CGrantProduct","errorCode":0,"orderId":")" + orderId + "\"}"));
    }

    // Counts runs of the callback given to showIntroducePopup, so a test can tell that closing a
    // popup continues the flow exactly once.
    int continued = 0;
};

TEST_F(PackPopupsTest, AFreeTierIsClaimedByItsOwnRequestAndTheNextTierOpens) {
    // Prices are in cents: 499 appears on the button as "$4.99", while 0 gives the free label and
    // the claim route.
    AddTierProducts({0, 499, 999});
    testing::WritePackBundle();
    auto* popup = Open<MultiTiersPackIntroduceController>(OpenPack({1, 3, 1}, 0, {}));
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->cellCount(), 3u);
    PackCellBase& free = *popup->cellAt(0);
    PackCellBase& next = *popup->cellAt(1);
    EXPECT_EQ(Label(free)->text, LocaleManager::L("common_free"));
    EXPECT_EQ(Label(next)->text, "$4.99");
    EXPECT_EQ(next.buyCountLabel->text, "3/3");
    EXPECT_FALSE(Shown(free.lockImage));
    EXPECT_TRUE(Shown(next.lockImage));
    // Tier 0 is still the current one, so a tap on tier 1 may start neither kind of request; the
    // sum of both counts covers the two routes at once.
    next.onClickBuy();
    EXPECT_EQ(Sent(kClaimRoute) + Sent(testing::kGrantRoute), 0u) << "a later tier waits";

    free.onClickBuy();
    ASSERT_EQ(Sent(kClaimRoute), 1u);
    EXPECT_EQ(Sent(testing::kGrantRoute), 0u) << "no purchase request with empty fields";
    const auto* claim = connector->Last(kClaimRoute);
    EXPECT_EQ(claim->body.at("activityId"), testing::kPackId);
    EXPECT_EQ(claim->body.at("tierIndex"), 0);
    EXPECT_EQ(claim->body.at("productId"), json::value(testing::TierProductId(0)));
    // While the claim is unanswered, a second tap sends nothing and onClose leaves the popup in
    // UIManager, so the reply still finds it.
    free.onClickBuy();
    popup->onClose();
    Advance(0.5);
    EXPECT_EQ(Sent(kClaimRoute), 1u) << "one claim at a time";
    ASSERT_EQ(UIManager::Instance().FindUI<MultiTiersPackIntroduceController>(), popup);

    // A claim has no store order, hence the empty order id in the grant.
    ASSERT_TRUE(Reply(kClaimRoute, TierGrant("", 0, 1, {1})));
    EXPECT_TRUE(popup->animFlag);
    EXPECT_FALSE(popup->node().activeSelf()) << "the popup steps aside for the goods";
    // Closing is also refused while the goods are presented: the popup's node is inactive but the
    // popup stays registered, and it must come back once the presentation ends.
    popup->onClose();
    Advance(6);
    ASSERT_EQ(UIManager::Instance().FindUI<MultiTiersPackIntroduceController>(), popup);
    EXPECT_TRUE(popup->node().activeSelf());
    EXPECT_FALSE(popup->animFlag);
    // The balance starts at 1000 and this tier adds 1000; a second credit would show 3000.
    EXPECT_EQ(Coins(), 2000) << "credited once";
    EXPECT_TRUE(Shown(free.doneImage));
    EXPECT_FALSE(Shown(next.lockImage)) << "the next tier unlocked";
    EXPECT_EQ(ui->Overlay(), 0);
    EXPECT_EQ(UIManager::Instance().FindUI<QKStoreRewardController>(), nullptr);
    // With no claim or presentation running, onClose takes effect. The two refused calls before it
    // must not have run the callback, so the count is 1.
    popup->onClose();
    Advance(1);
    EXPECT_EQ(continued, 1);
}

TEST_F(PackPopupsTest, APaidTiersGrantReachesThePopupOnceThroughTheStore) {
    AddTierProducts({0, 499, 999});
    testing::WritePackBundle();
    // Tier 0 is already taken and tier 1, with a limit of 3, is current.
    auto* popup = Open<MultiTiersPackIntroduceController>(OpenPack({1, 3, 1}, 1, {1}));
    ASSERT_NE(popup, nullptr);
    PackCellBase& tier = *popup->cellAt(1);
    Buy(tier, "o-1");
    EXPECT_EQ(Sent(kClaimRoute), 0u);
    PushGrant(TierGrant("o-1", 1, 1, {1, 1}));
    // The repeat carries the same order id. Tier 1 adds 2000 to the starting 1000, so a second
    // credit would give 5000 instead of 3000.
    PushGrant(TierGrant("o-1", 1, 1, {1, 1}));  // pushed again
    Advance(6);
    EXPECT_EQ(Coins(), 3000) << "presented and credited once";
    EXPECT_EQ(UIManager::Instance().FindUI<QKStoreRewardController>(), nullptr);
    // The label shows what is left over the limit: 3 - 1 = 2. The done mark has to wait until
    // nothing is left.
    EXPECT_EQ(tier.buyCountLabel->text, "2/3") << "the tier can be taken again";
    EXPECT_FALSE(Shown(tier.doneImage));
    EXPECT_FALSE(popup->animFlag);
    EXPECT_EQ(ui->Overlay(), 0);

    // A grant of another section is not the popup's.
    auto other = std::make_shared<QKS2CPurchaseGrant>();
    // The grant holds an item, so it is not an empty one, but its product id is none of the pack's
    // tiers; the popup must not begin a presentation for it.
    other->productId = "com.quillory.velmorastin.coins1";
    other->items = {Item{}};
    s2cProtoParam param;
    param.QKS2CProto = other;
    EventManager::Instance().TriggerEvent(EventManager::Keys::S2CProtoEvent, &param);
    EXPECT_FALSE(popup->animFlag);
}

TEST_F(PackPopupsTest, AnUnansweredClaimEndsInANoticeAndMayBeTriedAgain) {
    AddTierProducts({0, 499});
    testing::WritePackBundle();
    auto* popup = Open<MultiTiersPackIntroduceController>(OpenPack({1, 1}, 0, {}));
    ASSERT_NE(popup, nullptr);
    popup->cellAt(0)->onClickBuy();
    // One second past the timeout the popup has given up waiting: the flag and the overlay are
    // released and the player sees a notice.
    Advance(PackIntroducePopupBase::kClaimTimeout + 1);
    EXPECT_FALSE(popup->claimFlag);
    EXPECT_NE(UIManager::Instance().FindUI<NoticeController>(), nullptr);
    EXPECT_EQ(ui->Overlay(), 0);
    // While the claim that timed out may still be answered, the tier is not claimed again.
    popup->cellAt(0)->onClickBuy();
    Advance(0.1);
    EXPECT_EQ(Sent(kClaimRoute), 1u);
    EXPECT_FALSE(popup->claimFlag);
    // The first notice is closed here so that the one looked for after the refusal below can only
    // be a new one.
    UIManager::Instance().CloseUI<NoticeController>();
    // Once the window for a late answer has passed, the same tap is accepted and the count goes
    // from 1 to 2.
    Advance(RequestRules{}.lateWindowSec);
    popup->cellAt(0)->onClickBuy();
    EXPECT_EQ(Sent(kClaimRoute), 2u);
    Advance(1);

    // The server refuses the claim: a notice, and the tier stays as it was.
    ASSERT_TRUE(Reply(kClaimRoute, R"({"type":"S2CPurchaseGrant","errorCode":7002,"productId":")" +
                                       testing::TierProductId(0) + "\"}"));
    EXPECT_NE(UIManager::Instance().FindUI<NoticeController>(), nullptr);
    EXPECT_FALSE(popup->animFlag);
    EXPECT_FALSE(popup->claimFlag);
    // A refusal changes neither the pack nor the balance: tier 0 remains current and the coins
    // stay at their starting 1000.
    EXPECT_EQ(popup->getActivity()->getTierIndex(), 0);
    EXPECT_EQ(ui->Overlay(), 0);
    EXPECT_EQ(Coins(), 1000);
}

TEST_F(PackPopupsTest, TheListShowsFourCellsFromTheCurrentTier) {
    AddTierProducts({100, 200, 300, 400, 500, 600});
    testing::WritePackBundle();
    auto* popup =
        Open<MultiTiersPackIntroduceController>(OpenPack({1, 1, 1, 1, 1, 1}, 4, {1, 1, 1, 1}));
    ASSERT_NE(popup, nullptr);
    std::vector<bool> shown;
    for (size_t i = 0; i < popup->cellCount(); ++i)
        shown.push_back(popup->cellAt(static_cast<int32_t>(i))->node().activeSelf());
    EXPECT_EQ(shown, (std::vector<bool>{false, false, false, true, true, true}));
    // The content moves by one step of 210 for each hidden cell ahead of the view: 3 * 210 = 630.
    EXPECT_FLOAT_EQ(popup->scrollContent->transform().position.y, 3 * (200 + 10));
    EXPECT_TRUE(popup->isCurrentIndexShow());
}

TEST_F(PackPopupsTest, TheLastTierTakenLeavesTheListIdleAndAllDone) {
    AddTierProducts({0, 0});
    testing::WritePackBundle();
    auto* popup = Open<MultiTiersPackIntroduceController>(OpenPack({1, 1}, 1, {1}));
    ASSERT_NE(popup, nullptr);
    popup->cellAt(1)->onClickBuy();
    // There is no further tier to unlock after this grant, so the popup must finish its animation
    // without a next cell and the pack must stop being available.
    ASSERT_TRUE(Reply(kClaimRoute, TierGrant("", 1, 1, {1, 1})));
    Advance(6);
    EXPECT_FALSE(popup->animFlag);
    EXPECT_TRUE(Shown(popup->cellAt(1)->doneImage));
    EXPECT_FALSE(MultiTiersPackActivity::getAvaliableMultiTiersPacks().front()->isAvaliable());
}

TEST_F(PackPopupsTest, TheFlipListRevealsItsPictureOnceEveryTierIsTaken) {
    AddTierProducts({0, 0});
    testing::WritePackBundle({"tier_pack_full", "tier_pack_back1", "tier_pack_back2"});
    auto* popup = Open<MultiTiersPackIntroduceController>(OpenPack({1, 1}, 1, {1}, 401));
    ASSERT_NE(popup, nullptr);
    // finishImage belongs to the flip list's own cell type, so the base pointer from cellAt has to
    // be cast. The piece follows the tier's index: tier 0 shows tier_pack_back1.
    auto* taken = dynamic_cast<MultiTiersPackCellController*>(popup->cellAt(0));
    ASSERT_NE(taken, nullptr);
    ASSERT_TRUE(taken->finishImage);
    EXPECT_TRUE(taken->finishImage->node().activeSelf()) << "a taken tier shows its piece";
    EXPECT_EQ(taken->finishImage->sprite, "tier_pack_back1");
    popup->cellAt(1)->onClickBuy();
    ASSERT_TRUE(Reply(kClaimRoute, TierGrant("", 1, 1, {1, 1})));
    // The wait covers both the presentation of the goods and the gathering of the pieces, which
    // ends with the cells hidden and the full picture in their place.
    Advance(8);
    EXPECT_FALSE(popup->animFlag);
    ASSERT_TRUE(popup->fullImage);
    EXPECT_TRUE(popup->fullImage->node().activeSelf());
    EXPECT_EQ(popup->fullImage->sprite, "tier_pack_full");
    EXPECT_FALSE(popup->cellAt(0)->node().activeSelf()) << "the pieces gathered into it";
    popup->onClose();
    Advance(1);

    // Both counts have reached their limit of 1, so the reopened popup builds no cells and goes
    // straight to the picture, although the current index is still 1.
    auto* again = Open<MultiTiersPackIntroduceController>(OpenPack({1, 1}, 1, {1, 1}, 401));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->cellCount(), 0u) << "only the picture";
    ASSERT_TRUE(again->fullImage);
    EXPECT_TRUE(again->fullImage->node().activeSelf());
}

// A first tap selects a cell, shows the hand and locks the other one; a second tap on the same
// cell takes it. For taps {1, 0} the choice moves to cell 0 and nothing is requested, while {1, 1}
// starts one purchase and {0, 0} one claim.
TEST_F(PackPopupsTest, PickOneChoosesWithTwoTaps) {
    AddTierProducts({0, 499});
    // The bundle has three cell places but the pack has two products, so the spare place must be
    // hidden.
    testing::WritePackBundle({}, 3);
    struct Case {
        const char* name;
        std::vector<int> taps;  // -1: a release of the pointer elsewhere
        size_t claims, purchases;
        bool hand;
        int32_t selected;
    } cases[] = {
        {"one tap chooses", {1}, 0, 0, true, 1},
        {"a second tap on the chosen cell takes it", {1, 1}, 0, 1, false, 1},
        {"a tap on another cell takes nothing", {1, 0}, 0, 0, true, 1},
        {"a release elsewhere takes the choice back", {1, -1, 0}, 0, 0, true, 0},
        {"the free product is claimed", {0, 0}, 1, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* popup = Open<PickOnePackIntroduceController>(OpenPack({1, 1}, 0, {}, 430));
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->cellCount(), 2u);
        EXPECT_FALSE(popup->cellHelperList[2]->activeSelf()) << "no third product";
        EXPECT_EQ(Label(*popup->cellAt(0))->text, "$0.00") << "its own price text, not free";
        Purchase::Instance().SetListedProduct({testing::TierProductId(1), "US$4.99", "", 4.99});
        // The counters keep running across the cases, so each case compares the difference from
        // its own start.
        const size_t claimsBefore = Sent(kClaimRoute);
        const size_t buysBefore =
            Purchase::Instance().Calls().CallsOf("PurchaseService", "BuyProduct").size();
        for (int tap : c.taps) {
            if (tap < 0) {
                // Press and release fall in separate steps; the Step(0) after the branch follows
                // the release.
                Pointer::Press({1, 1});
                Step(0);
                Pointer::Release();
            } else {
                popup->cellAt(tap)->onClickBuy();
            }
            Step(0);
        }
        EXPECT_EQ(Sent(kClaimRoute) - claimsBefore, c.claims);
        EXPECT_EQ(Purchase::Instance().Calls().CallsOf("PurchaseService", "BuyProduct").size() -
                      buysBefore,
                  c.purchases);
        EXPECT_EQ(popup->_showHand, c.hand);
        EXPECT_EQ(popup->selectIndex, c.selected);
        // With two cells, 1 - selected is the other one. Its lock goes together with the hand: on
        // while a choice waits for its second tap, off once the product is taken.
        const bool otherLocked = Shown(popup->cellAt(1 - c.selected)->lockImage);
        EXPECT_EQ(otherLocked, c.hand);
        EXPECT_FALSE(Shown(popup->cellAt(c.selected)->lockImage));
        // An unanswered claim would keep the popup from closing, so time runs past the timeout
        // first and the resulting notice is closed. The claiming case stands last, so no later
        // case has to claim while a late answer may still come.
        Advance(PackIntroducePopupBase::kClaimTimeout + 1);
        UIManager::Instance().CloseUI<NoticeController>();
        popup->onClose();
        Advance(1);
    }
}

TEST_F(PackPopupsTest, PickOneClosesOnceTheGoodsArePresented) {
    AddTierProducts({0, 499});
    testing::WritePackBundle({}, 3);
    auto* popup = Open<PickOnePackIntroduceController>(OpenPack({1, 1}, 0, {}, 430));
    ASSERT_NE(popup, nullptr);
    popup->cellAt(0)->onClickBuy();
    popup->cellAt(0)->onClickBuy();
    ASSERT_TRUE(Reply(kClaimRoute, TierGrant("", 0, 1, {1})));
    // Nothing calls onClose here: unlike the tier list, this popup goes away by itself after the
    // presentation and runs the callback.
    Advance(6);
    EXPECT_EQ(UIManager::Instance().FindUI<PickOnePackIntroduceController>(), nullptr);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(Coins(), 2000);
}

TEST_F(PackPopupsTest, OnePlusOneFinishesTheTakenCellAndUnlocksTheNext) {
    AddTierProducts({0, 499});
    testing::WritePackBundle({"tier_pack_2"}, 2);
    auto* popup = Open<OnePlusOnePackIntroduceController>(OpenPack({1, 1}, 0, {}, 420));
    ASSERT_NE(popup, nullptr);
    PackCellBase& second = *popup->cellAt(1);
    EXPECT_TRUE(Shown(second.lockImage));
    // The locked cell takes its background from the sprite written to the bundle above.
    EXPECT_EQ(second.cellBackground->sprite, "tier_pack_2");
    second.onClickBuy();
    EXPECT_EQ(Sent(kClaimRoute), 0u);
    popup->cellAt(0)->onClickBuy();
    ASSERT_TRUE(Reply(kClaimRoute, TierGrant("", 0, 1, {1})));
    Advance(6);
    EXPECT_TRUE(Shown(popup->cellAt(0)->doneImage));
    // A taken cell swaps its button for the done mark, and the same grant removes the lock from
    // the second cell.
    EXPECT_FALSE(Shown(popup->cellAt(0)->buttonNode));
    EXPECT_FALSE(Shown(second.lockImage));
    EXPECT_FALSE(popup->animFlag);
    popup->onClose();
    Advance(1);

    // The current index 2 lies past the last cell, 1, so both cells open as done. The claim count
    // of 1 below is the one sent before reopening; the two taps add none.
    auto* done = Open<OnePlusOnePackIntroduceController>(OpenPack({1, 1}, 2, {1, 1}, 420));
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(Shown(done->cellAt(0)->doneImage));
    EXPECT_TRUE(Shown(done->cellAt(1)->doneImage));
    done->cellAt(0)->onClickBuy();
    done->cellAt(1)->onClickBuy();
    EXPECT_EQ(Sent(kClaimRoute), 1u) << "nothing left to take";
}

TEST_F(PackPopupsTest, BlocksSlideAlongTheSnakeWhenTheFirstIsTaken) {
    // Ten tiers at price 0 make each tap a claim, and they are more than the view holds, so hidden
    // cells can move into it.
    std::vector<int> prices(10, 0);
    AddTierProducts(prices);
    testing::WritePackBundle({"tier_pack_2", "tier_pack_4"});
    auto* popup =
        Open<MultiBlocksPackIntroduceController>(OpenPack(std::vector<int>(10, 1), 0, {}, 410));
    ASSERT_NE(popup, nullptr);
    // Drops z so that a cell's position can be compared with the two-dimensional getBlockPos.
    auto at = [&](int32_t i) {
        const Vector3 p = popup->cellAt(i)->node().transform().position;
        return Vector2{p.x, p.y};
    };
    for (int32_t i = 0; i <= 6; ++i)
        EXPECT_EQ(at(i), popup->getBlockPos(i)) << i;
    EXPECT_FALSE(popup->cellAt(7)->node().activeSelf());
    auto arrow = [&](int32_t i) {
        return dynamic_cast<MultiBlocksPackCellController*>(popup->cellAt(i))->arrowImage.Get();
    };
    // Cell 6 is placed as well, but the arrows stop one earlier: cell 4 still points on and cell 5
    // does not.
    EXPECT_FALSE(arrow(5)->node().activeSelf()) << "the last of the view points nowhere";
    EXPECT_TRUE(arrow(4)->node().activeSelf());
    std::vector<std::string> locked;
    for (int32_t i = 1; i <= 4; ++i)
        locked.push_back(popup->cellAt(i)->cellBackground->sprite);
    // Locked backgrounds alternate by index: odd cells use tier_pack_2 and even ones tier_pack_4.
    EXPECT_EQ(locked, (std::vector<std::string>{"tier_pack_2", "tier_pack_4", "tier_pack_2",
                                                "tier_pack_4"}));

    popup->cellAt(0)->onClickBuy();
    ASSERT_TRUE(Reply(kClaimRoute, TierGrant("", 0, 1, {1})));
    Advance(8);
    EXPECT_FALSE(popup->animFlag);
    // Each remaining cell has moved up one place, so cell i stands at position i - 1: cell 1 at
    // position 0, cell 9 at position 8. Hidden cells are checked too, since they must be in place
    // before they appear.
    EXPECT_EQ(popup->getMainPosIndex(), 1);
    for (int32_t i = 1; i <= 9; ++i)
        EXPECT_EQ(at(i), popup->getBlockPos(i - 1)) << i;
    // The end of the arrows moves along with the view, from cell 5 to cell 6.
    EXPECT_FALSE(arrow(6)->node().activeSelf());
    EXPECT_TRUE(arrow(5)->node().activeSelf());
    std::vector<bool> shown;
    for (int32_t i = 0; i < 10; ++i)
        shown.push_back(popup->cellAt(i)->node().activeSelf());
    // The taken cell 0 is hidden and cell 7 has come into view, which keeps seven cells active, 1
    // to 7.
    EXPECT_EQ(shown,
              (std::vector<bool>{false, true, true, true, true, true, true, true, false, false}));
}

}  // namespace
}  // namespace tolvaro
