/*
 * Opens the pet store and the pet unlock popup for a loaded test player and checks what they show
 * and when they go away. A case builds its products by hand, pops the screen up through
 * createAndPopup, reads the widgets directly and then lets time run on so that a closing popup can
 * leave the UI manager. Purchases are simulated by raising the purchase event, with no shop behind
 * it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/EventParams.h"
#include "core/LocaleManager.h"
#include "engine/ui/Widgets.h"
#include "pets/QKPetUnlockController.h"
#include "pets/QKStorePetController.h"
#include "profile/ProfileTestSupport.h"
#include "store/QKStorePetCellController.h"
#include "ui/GuideUtil.h"

namespace tolvaro {
namespace {

class PetStorePopupsTest : public testing::PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartPlayer(4);
        // The {0} marks take an amount that is already formatted: a discount of 20 goes in as
        // "20%" and comes out as "20% more".
        LocaleManager::Instance().ResetTexts({
            {1, "store_food", "{0} food"},
            {2, "store_xp", "{0} XP"},
            {3, "common_count_more2", "{0} more"},
            {4, "pet_xp_boom_title", "Pet XP"},
        });
    }
    static std::shared_ptr<Product> Pack(const std::string& key, ItemType type, int64_t count,
                                         Product::SubStoreType kind, int label = 0,
                                         int discount = 0) {
        // The store keys its cells by the id made here, prefix included, so lookups and purchase
        // events must spell out "com.game." in full. A discount of 0 hides the discount node.
        auto p = std::make_shared<Product>();
        p->id = "com.game." + key;
        p->productKey = key;
        p->priceText = "$1.99";
        p->items = {Item{type, count}};
        p->productType = kind;
        p->label = label;
        p->discountPercent = discount;
        return p;
    }
    static void Purchased(const std::string& productId) {
        // The parameter lives on this stack frame, so a listener must not keep the pointer after
        // this helper returns.
        PurchaseEventParam param;
        param.productId = productId;
        EventManager::Instance().TriggerEvent(EventManager::Keys::OnPurchaseSuccess, &param);
        Step(0);
    }
    // Looked up afresh on each call and null once the popup is gone, which is how the cases see
    // that it closed.
    static QKStorePetController* Store() {
        return UIManager::Instance().FindUI<QKStorePetController>();
    }
};

TEST_F(PetStorePopupsTest, AnExperienceStoreLaysOutItsPacksAndClosesOnlyForItsOwnPurchase) {
    using Kind = Product::SubStoreType;
    QKStorePetController::createAndPopup(ItemType::PetExp,
                                         {Pack("xp1", ItemType::PetExp, 1000, Kind::Boom, 1, 20),
                                          Pack("xp2", ItemType::PetExp, 5000, Kind::Boom, 2),
                                          Pack("xp3", ItemType::PetExp, 9000, Kind::Boom)});
    QKStorePetController* store = Store();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->titleText->text, "Pet XP");
    ASSERT_EQ(store->cells().size(), 3u);
    // The content is centred on zero: its top edge is at 590 / 2 = 295 and the first row's centre
    // at 295 - 271 / 2 = 159.5. The next row is 271 + 18 = 289 lower, at -129.5. Columns 235 + 24
    // = 259 apart give x of -129.5 and 129.5. The third cell keeps the left column instead of
    // being centred in its row.
    std::vector<Vector3> places;
    for (const char* id : {"com.game.xp1", "com.game.xp2", "com.game.xp3"})
        places.push_back(store->cells().at(id)->node().transform().position);
    // Two cells of 235 x 271 to a row of the 526 x 590 content, 24 x 18 apart.
    EXPECT_EQ(places, (std::vector<Vector3>{
                          {-129.5f, 159.5f, 0}, {129.5f, 159.5f, 0}, {-129.5f, -129.5f, 0}}));
    QKStorePetCellController* first = store->cells().at("com.game.xp1");
    EXPECT_EQ(first->expText->text, "+1,000");
    EXPECT_TRUE(first->tagImage->node().activeSelf());
    EXPECT_EQ(first->tagImage->sprite, "store_bestoffer");
    EXPECT_TRUE(first->discountNode->activeSelf());
    EXPECT_EQ(first->discountText->text, "20% more");
    EXPECT_EQ(store->cells().at("com.game.xp2")->tagImage->sprite, "store_popular");
    EXPECT_FALSE(store->cells().at("com.game.xp3")->discountNode->activeSelf());

    // A purchase of a product this store does not list must leave it open; one that it lists
    // closes it.
    Purchased("com.game.coins1");
    EXPECT_NE(Store(), nullptr);
    Purchased("com.game.xp2");
    Advance(1);
    EXPECT_EQ(Store(), nullptr);
}

TEST_F(PetStorePopupsTest, FoodPacksShowTheirAmountAndAnEmptyListOpensEmpty) {
    using Kind = Product::SubStoreType;
    QKStorePetController::createAndPopup(ItemType::PetFoodComm,
                                         {Pack("food1", ItemType::PetFoodComm, 30, Kind::Pet),
                                          Pack("food2", ItemType::PetFoodComm, 2500, Kind::Boom)});
    QKStorePetController* store = Store();
    ASSERT_NE(store, nullptr);
    // The product type picks the wording: the Pet pack fills the store_food text, the Boom pack
    // shows a plus sign and a thousands separator.
    QKStorePetCellController* plain = store->cells().at("com.game.food1");
    EXPECT_EQ(plain->foodText->text, "30 food");
    EXPECT_EQ(plain->productImage->sprite, "store_icon_pet_food");  // no shop entry: as made
    EXPECT_EQ(store->cells().at("com.game.food2")->foodText->text, "+2,500");
    EXPECT_EQ(plain->node().transform().position.x, -182.0f);  // three to a row
    // The first store must be gone before the next one opens, or Store() could find the old one
    // with its two cells.
    store->Close();
    Advance(1);

    QKStorePetController::createAndPopup(ItemType::PetFoodComm, {});
    ASSERT_NE(Store(), nullptr);
    EXPECT_TRUE(Store()->cells().empty());
    EXPECT_EQ(Store()->content->childCount(), 0u);
}

TEST_F(PetStorePopupsTest, TheUnlockPopupIsFinishedOnOpeningAndCallsBackOnceWhenClosed) {
    ASSERT_FALSE(GuideUtil::IsGuideFinished(GuideStep::PetUnlockPop));
    // The callback holds this counter by reference, so the counter has to outlive the popup.
    int closed = 0;
    QKPetUnlockController* popup = QKPetUnlockController::createAndPopup([&] { ++closed; });
    ASSERT_NE(popup, nullptr);
    // The guide step is recorded at opening, while the callback waits for the close.
    EXPECT_TRUE(GuideUtil::IsGuideFinished(GuideStep::PetUnlockPop));
    EXPECT_EQ(closed, 0);
    popup->onClose();
    Advance(1);
    EXPECT_EQ(UIManager::Instance().FindUI<QKPetUnlockController>(), nullptr);
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace tolvaro
