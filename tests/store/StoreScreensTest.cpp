/*
 * Opens the store's screens against a loaded catalogue and checks what they build, show and send.
 * The popup store and the shop panel both lay out their cells in sections by item type, and both
 * are driven here through their own handlers, with one purchase made by a simulated tap. Chest
 * purchases and feedback go out as requests, and the screens change their state only when the
 * scripted reply or a timeout comes. Price updates, catalogue reloads and purchase events reach
 * screens that are already open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/EventParams.h"
#include "core/LogicSceneStack.h"
#include "data/ConfigManager.h"
#include "engine/Node.h"
#include "engine/ui/Input.h"
#include "engine/ui/Widgets.h"
#include "events/ActivityType.h"
#include "events/CouponActivity.h"
#include "events/EventTestSupport.h"
#include "net/messages/StoreMessages.h"
#include "sdk/PurchaseService.h"
#include "store/QKContactNoticeController.h"
#include "store/QKFeedbackController.h"
#include "store/QKReplenishController.h"
#include "store/QKStoreCellController.h"
#include "store/QKStoreChestInfoController.h"
#include "store/QKStorePetCellController.h"
#include "store/ShopPanelController.h"
#include "store/StoreController.h"
#include "store/StoreTestSupport.h"
#include "ui/NoticeController.h"
#include "ui/QKSmallTipController.h"

namespace tolvaro {
namespace {

constexpr const char* kFeedback = "logic.logicHandler.giveFeedback";
constexpr const char* kBuyChest = "logic.logicHandler.buyChest";

class StoreScreensTest : public testing::StoreTest {
  protected:
    // The opened flag is a local captured by reference, which works because the callback runs
    // within the Step below. The close callback comes later, after this function has returned, so
    // it counts in a member instead.
    StoreController* OpenStore(int32_t openType = 1) {
        bool opened = false;
        StoreController::createAndPopup(
            openType, [&] { opened = true; }, [this] { ++closed; });
        Step(0);
        EXPECT_TRUE(opened);
        return UIManager::Instance().FindUI<StoreController>();
    }
    // A catalogue of `coins` coin products and three chests.
    void Catalogue(int coins) {
        std::string list;
        // The comma goes before each entry but the first, so a count of 0 still gives a valid
        // empty array.
        for (int i = 0; i < coins; ++i)
            list += std::string(i ? "," : "") + R"({"id":"x.coins)" + std::to_string(i) +
                    R"(","priceText":"p","items":[{"itemType":0,"itemCount":1000}]})";
        auto reply = QKS2CGetStore::Create();
        reply->Parse(json::value(Obj(R"({"type":"S2CGetStore","coinsStore":{"subStoreType":1,
            "coins":[)" + list + R"(]},"chestStore":{"chests":[{"id":"x.chest1",
            "item":{"itemType":100},"price":{"itemCount":500}}]}})")));
        // Handing the reply straight to the store needs no pending request, so a test can also use
        // this to reload the catalogue while a screen exists.
        Store().onGetStoreResponse(*reply);
    }
    // Gives the x positions of a row's cells in child order. A missing row gives an empty list,
    // which then fails the comparison instead of crashing.
    static std::vector<float> RowCells(Node& block, const std::string& row) {
        std::vector<float> xs;
        if (Node* r = block.Find(row))
            for (size_t i = 0; i < r->childCount(); ++i)
                xs.push_back(r->GetChild(i)->transform().position.x);
        return xs;
    }

    int closed = 0;
};

// Rows hold three cells, 204 apart around 0, and 8 products split into 3 + 3 + 2. The short last
// row keeps the left and middle places rather than being centred again.
TEST_F(StoreScreensTest, EightProductsMakeRowsOfThreeThreeAndTwo) {
    Catalogue(8);
    StoreController* store = OpenStore();
    ASSERT_NE(store, nullptr);
    Node* coins = store->sections().Block(ItemType::Coin);
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(RowCells(*coins, "store_coins_0"), (std::vector<float>{-204, 0, 204}));
    EXPECT_EQ(RowCells(*coins, "store_coins_1"), (std::vector<float>{-204, 0, 204}));
    EXPECT_EQ(RowCells(*coins, "store_coins_2"), (std::vector<float>{-204, 0}));
    EXPECT_EQ(coins->Find("store_coins_3"), nullptr);
    EXPECT_EQ(store->sections().Block(ItemType::Spins), nullptr);  // no spin products
    EXPECT_EQ(LogicSceneStack::Instance().getLogicScene(), "shop");
    store->onClose();
    // Closing takes time. The scene, the close callback and the store's handle to its screen are
    // checked after it has ended.
    Step(1);
    EXPECT_EQ(LogicSceneStack::Instance().getLogicScene(), "spin");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Store().storeUI.Get(), nullptr);
}

TEST_F(StoreScreensTest, SectionsFollowTheIslandAndSwitches) {
    struct Case {
        int32_t island;
        bool cardChests;
    };
    // The card chests show from the island on which the album opens.
    const int32_t album = ConfigManager::Instance().cardOpenIsland();
    // The first two rows sit on both sides of the configured album island. The other two work out
    // their expectation from the same setting, so the test holds if the configuration moves that
    // island.
    for (Case c :
         {Case{album - 1, false}, Case{album, true}, Case{3, album <= 3}, Case{4, album <= 4}}) {
        SCOPED_TRACE(c.island);
        HProfileManager::Instance().SetIslandId(c.island);
        // The island is changed in the profile and the catalogue is loaded again for it, so the
        // sections are built from matching data.
        Store().initSoreData(c.island);
        ASSERT_TRUE(Reply(testing::kGetStore, testing::StoreReply()));
        StoreController* store = OpenStore();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->sections().CellCount(ItemType::Card), c.cardChests ? 3u : 0u);
        EXPECT_EQ(store->petExpRoot->activeSelf(), c.island > 3);
        EXPECT_EQ(store->sections().Block(ItemType::Gem), nullptr);  // "equip" is closed
        EXPECT_EQ(store->sections().Block(ItemType::Equip), nullptr);
        // The spins come first, then the chests, then the coins.
        Node* spins = store->sections().Block(ItemType::Spins);
        Node* coins = store->sections().Block(ItemType::Coin);
        ASSERT_TRUE(spins && coins);
        EXPECT_LT(spins->GetSiblingIndex(), coins->GetSiblingIndex());
        store->onClose();
        // The closed screen needs time to go away, otherwise the next pass could find this one
        // instead of the one it has just opened.
        Step(1);
    }
}

TEST_F(StoreScreensTest, ThePetFoodSectionFollowsTheIslandAndOpenTypeFourScrollsToIt) {
    const std::string catalogue = testing::StoreReply();
    // Cuts off the closing brace of the standard reply, appends the pet section and closes the
    // object again. This needs the reply to end exactly with that brace.
    const std::string withPets = catalogue.substr(0, catalogue.size() - 1) +
                                 R"(,"petStore":{"subStoreType":11,"products":[
        {"id":"com.quillory.velmorastin.petexp1","priceText":"$1.99",
         "items":[{"itemType":14,"itemCount":500}]},
        {"id":"com.quillory.velmorastin.petfood1","priceText":"$2.99",
         "items":[{"itemType":15,"itemCount":20}]}]}})";
    for (int32_t island : {3, 4}) {
        SCOPED_TRACE(island);
        HProfileManager::Instance().SetIslandId(island);
        Store().initSoreData(island);
        ASSERT_TRUE(Reply(testing::kGetStore, withPets));
        StoreController* store = OpenStore(4);
        ASSERT_NE(store, nullptr);
        Node* content = store->contentNode.Get();
        ASSERT_NE(content, nullptr);
        // Read before the delayed scroll starts, so it is the resting position that the island
        // without pet food must still have afterwards.
        const float top = content->transform().position.y;
        Advance(1);  // the list scrolls once it is laid out
        Node* pets = store->sections().Block(ItemType::PetExp);
        // Open type 4 asks for a section that this island does not have. The request is then
        // ignored and the screen opens as usual.
        if (island <= StoreSections::kPetFoodAfterIsland) {
            EXPECT_EQ(pets, nullptr);
            EXPECT_EQ(content->transform().position.y, top) << "the list stays at its top";
        } else {
            ASSERT_NE(pets, nullptr);
            EXPECT_EQ(pets->name(), "PetExp_view");
            EXPECT_NE(pets->Find("store_pet_food"), nullptr);
            EXPECT_EQ(pets->GetSiblingIndex(),
                      store->sections().Block(ItemType::Coin)->GetSiblingIndex() + 1)
                << "the last block, below the coins";
            // The content moves by the block's offset, less 30. A block at y = -1000, for example,
            // puts the content at -30 + 1000 = 970, so the block stops 30 short of the top edge.
            EXPECT_EQ(content->transform().position.y, -30 - pets->transform().position.y);
            ASSERT_EQ(store->sections().CellCount(ItemType::PetExp), 2u);
            // Cells are kept by product id, and at() throws if the product got no cell. The cast
            // then checks that pet products get their own kind of cell.
            auto* food = dynamic_cast<QKStorePetCellController*>(
                store->sections().storeDic().at("com.quillory.velmorastin.petfood1").Get());
            ASSERT_NE(food, nullptr);
            EXPECT_EQ(food->node().name(), "StorePetFoodCell");
            EXPECT_EQ(food->node().parent()->name(), "pet_food_0");
            Store().recordLocalizedPrices(
                {{"com.quillory.velmorastin.petfood1", "2,79 €", "Food", 2.79}});
            EXPECT_EQ(food->priceText->text, "2,79 €");
            // The player buys the pack from its cell.
            sdk::PurchaseService::Instance().SetListedProduct(
                {"com.quillory.velmorastin.petfood1", "2,79 €", "Food", 2.79});
            // The tap goes through the input system instead of calling the cell's handler, so the
            // button has to be reachable where the scroll has left it.
            ASSERT_TRUE(Input::Tap(*food->node().Find("BuyButton"))) << Input::LastMiss();
            EXPECT_TRUE(Store().purchaseInProgress());
        }
        store->onClose();
        Advance(1);
    }

    // The shop panel's view type 4 scrolls to the same block.
    ShopPanelController* shop = ShopPanelController::Create(Node::Create("Shop"));
    ASSERT_NE(shop, nullptr);
    Node* block = shop->sections().Block(ItemType::PetExp);
    ASSERT_NE(block, nullptr);
    shop->scrollToView(4);
    // The panel scrolls after a delay, so the position is read just past it.
    Advance(ShopPanelController::kScrollDelay + 0.05);
    EXPECT_EQ(shop->contentNode->transform().position.y,
              -ShopPanelController::kScrollMargin - block->transform().position.y);
}

// The amount is count * (100 + percent) / 100 with the remainder dropped. 16,777,217 with 50% is
// 25,165,825.5 and shows as 25,165,825; that count is 2^24 + 1, which a float cannot hold exactly.
// The row with 9,000,000,000,000 needs 64 bits throughout.
TEST_F(StoreScreensTest, ACouponAddsItsPercentInIntegerMaths) {
    struct Case {
        int64_t count;
        int32_t percent;
        int64_t shown;
    };
    for (Case c : {Case{1'000'000, 20, 1'200'000}, Case{16'777'217, 50, 25'165'825},
                   Case{9'000'000'000'000, 15, 10'350'000'000'000}, Case{999, 0, 999}})
        EXPECT_EQ(CouponCount(c.count, c.percent), c.shown) << c.count;

    // An applied coupon of 20% on the first coin product.
    json::object config{
        {"couponPercent", 20},
        {"couponCountLimit", 3},
        {"couponProducts",
         {{{"subStoreType", 1}, {"products", {"com.quillory.velmorastin.coins1"}}}}}};
    // Casting to a reference throws if the opened event is of another kind. The coupon is applied
    // before the store opens, so the cells are built with it in force.
    dynamic_cast<CouponActivity&>(testing::OpenEvent(17, ActivityType::COUPON, "coupon", config))
        .applyCoupon();
    StoreController* store = OpenStore();
    ASSERT_NE(store, nullptr);
    auto* cell = dynamic_cast<QKStoreCellController*>(
        store->sections().storeDic().at("com.quillory.velmorastin.coins1").Get());
    ASSERT_NE(cell, nullptr);
    // The label named for the discount shows the plain amount, and the title shows the raised one:
    // 1,000,000 * 120 / 100 = 1,200,000.
    EXPECT_EQ(cell->discountLabel->text, "1,000,000");
    EXPECT_EQ(cell->titleLabel->text, "1,200,000");
    EXPECT_TRUE(cell->couponNode->activeSelf());
    auto* plain = dynamic_cast<QKStoreCellController*>(
        store->sections().storeDic().at("com.quillory.velmorastin.coins2").Get());
    // The coupon lists coins1 only, so its neighbour in the same section stays without a mark.
    EXPECT_FALSE(plain->couponNode->activeSelf());

    // The platform's price replaces the server's text, also while the popup is open.
    Store().recordLocalizedPrices({{"com.quillory.velmorastin.coins1", "1,09 €", "Coins", 1.09}});
    EXPECT_EQ(cell->priceLabel->text, "1,09 €");
    // The platform sent no price for this product, so it keeps the text from the server.
    EXPECT_EQ(plain->priceLabel->text, "$499");
}

TEST_F(StoreScreensTest, AChestIsBoughtThroughTheScreenThatShowsItOnceAtATime) {
    ShopPanelController* shop = ShopPanelController::Create(Node::Create("Shop"));
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->isInit);
    HProfileManager::Instance().SetCoins(1000);
    ChestProduct chest = Store().getChestProducts()[0];  // 500 coins
    // The info popup is given the screen that opened it and buys through that screen, so both
    // share one in-flight flag.
    QKStoreChestInfoController::createAndPopup(chest, shop);
    Step(0);
    UIManager::Instance().FindUI<QKStoreChestInfoController>()->onBuy();
    // The flag is already set by the first tap, so this call sends nothing and the count below
    // stays at 1.
    shop->buyCardChest(chest.id);  // a second tap while the first waits
    Step(1);
    EXPECT_EQ(Sent(kBuyChest), 1u);
    EXPECT_TRUE(shop->purchases().buyCardChestNetFlag());
    ASSERT_TRUE(Reply(kBuyChest, R"({"type":"S2CBuyChest","costCoins":500,"coins":500,
        "chest":{"itemType":100,"itemCount":1}})"));
    EXPECT_EQ(HProfileManager::Instance().Coins(), 500);
    // The reply clears the flag. If it stayed set, no further chest could be bought from this
    // screen.
    EXPECT_FALSE(shop->purchases().buyCardChestNetFlag());

    // Too few coins: the error notice, no request.
    ChestProduct dear = Store().getChestProducts()[2];  // 9,000 coins
    // The player has 500 coins left and this chest costs 9,000, so the purchase stops on the
    // client. The info popup closes all the same and the notice takes its place.
    QKStoreChestInfoController::createAndPopup(dear, shop);
    Step(0);
    UIManager::Instance().FindUI<QKStoreChestInfoController>()->onBuy();
    Step(1);
    EXPECT_EQ(Sent(kBuyChest), 1u);
    EXPECT_EQ(UIManager::Instance().FindUI<QKStoreChestInfoController>(), nullptr);
    EXPECT_NE(UIManager::Instance().FindUI<NoticeController>(), nullptr);

    // A refusal takes the server's coin count.
    shop->buyCardChest(chest.id);
    ASSERT_TRUE(Reply(kBuyChest, R"({"type":"S2CBuyChest","errorCode":30,"coins":420})"));
    EXPECT_EQ(HProfileManager::Instance().Coins(), 420);
}

TEST_F(StoreScreensTest, ThePanelBuildsWhenTheCatalogueComesAndKeepsItsCells) {
    // The fixture's store comes with a catalogue. Releasing it gives the panel a new store that
    // has none.
    StoreManager::Release();
    ShopPanelController* shop = ShopPanelController::Create(Node::Create("Shop"));
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->isInit);  // no catalogue yet: only the top bar
    Store().initSoreData(3);
    ASSERT_TRUE(Reply(testing::kGetStore, testing::StoreReply()));
    // The panel was created before the reply and is not touched in between: it builds its sections
    // when the store reports the catalogue as loaded.
    EXPECT_TRUE(shop->isInit);
    EXPECT_EQ(shop->sections().CellCount(ItemType::Coin), 4u);
    Catalogue(2);  // a reload with fewer coin products keeps the cells
    EXPECT_EQ(shop->sections().CellCount(ItemType::Coin), 4u);
    // Entering and leaving the panel must stay paired: the first pushes the shop scene and the
    // second takes it off again.
    shop->onEnter();
    EXPECT_EQ(LogicSceneStack::Instance().getLogicScene(), "shop");
    shop->onLeave(PanelEnum::Slot);
    EXPECT_EQ(LogicSceneStack::Instance().getLogicScene(), "spin");
}

TEST_F(StoreScreensTest, FeedbackIsConfirmedOnlyAfterTheServerTookIt) {
    QKContactNoticeController::CreateAndPopup("purchase_failed", "x.coins1");
    Step(0);
    UIManager::Instance().FindUI<QKContactNoticeController>()->onFeedback();
    Step(1);
    auto* form = UIManager::Instance().FindUI<QKFeedbackController>();
    ASSERT_NE(form, nullptr);
    // The reason given to the notice is handed on to the form, and the product id follows the same
    // way into the request body below.
    EXPECT_EQ(form->reason, "purchase_failed");

    // Blanks alone count as empty: the form shows its warning and sends nothing.
    form->contentInput->Type("   ");
    form->onSubmit();
    EXPECT_TRUE(form->warningNode->activeSelf());
    EXPECT_EQ(Sent(kFeedback), 0u);

    form->contentInput->Type("  The coins never came  ");
    form->onSubmit();
    EXPECT_FALSE(form->warningNode->activeSelf());
    ASSERT_EQ(Sent(kFeedback), 1u);
    const auto& body = connector->Last(kFeedback)->body;
    // The text is trimmed for the request only; the input field keeps what was typed. The email
    // was left blank and goes out as an empty string, so it is not required.
    EXPECT_EQ(body.at("content"), "The coins never came");
    EXPECT_EQ(body.at("email"), "");
    EXPECT_EQ(body.at("productId"), "x.coins1");

    // Refused: the text stays and the error shows.
    ASSERT_TRUE(Reply(kFeedback, R"({"type":"S2CGiveFeedback","errorCode":3})"));
    Step(0);
    EXPECT_NE(UIManager::Instance().FindUI<QKFeedbackController>(), nullptr);
    EXPECT_EQ(form->contentInput->text(), "  The coins never came  ");
    EXPECT_NE(UIManager::Instance().FindUI<NoticeController>(), nullptr);
    EXPECT_EQ(UIManager::Instance().FindUI<QKSmallTipController>(), nullptr);

    // No answer at all: the same.
    form->onSubmit();
    // Half a second past the timeout. That the form could be submitted again here also shows that
    // the refusal did not leave it locked.
    Advance(QKFeedbackController::kRequestTimeout + 0.5);
    EXPECT_NE(UIManager::Instance().FindUI<QKFeedbackController>(), nullptr);

    // The third try follows a timeout, so that too must free the form. Only this answer, with
    // error code 0, closes it and brings up the tip.
    form->onSubmit();
    ASSERT_TRUE(Reply(kFeedback, R"({"type":"S2CGiveFeedback","errorCode":0})"));
    Step(1);
    EXPECT_EQ(UIManager::Instance().FindUI<QKFeedbackController>(), nullptr);
    EXPECT_NE(UIManager::Instance().FindUI<QKSmallTipController>(), nullptr);
}

// The picture follows the type of the offered item, and the tip shows only when the product has a
// discount percent. The last two products carry none, so their tip stays hidden.
TEST_F(StoreScreensTest, ReplenishShowsItsOfferAndClosesOnceBought) {
    struct Case {
        const char* product;
        const char* sprite;
        bool tip;
    };
    const Case cases[] = {
        {R"({"id":"r.spins","priceText":"$2","discountPercent":20,
             "items":[{"itemType":2,"itemCount":1500}]})",
         "store_icon_spins4", true},
        {R"({"id":"r.coins","priceText":"$2","items":[{"itemType":0,"itemCount":5}]})",
         "store_icon_coins4", false},
        {R"({"id":"r.pet","priceText":"$2","items":[{"itemType":15,"itemCount":5}]})",
         "store_icon_pet4", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        int next = 0;
        std::shared_ptr<Product> product(Product::Parse(json::value(Obj(c.product))));
        auto* popup = QKReplenishController::createAndPopup(product, [&] { ++next; });
        ASSERT_NE(popup, nullptr);
        Step(0);
        EXPECT_EQ(popup->moneyImage->sprite, c.sprite);
        EXPECT_EQ(popup->tipBack->activeSelf(), c.tip);
        if (c.tip) {
            EXPECT_NE(popup->tipLabel->text.find("20%"), std::string::npos);
        }
        // Purchase success is announced to all listeners, whatever was bought. The popup has to
        // compare the product id, or a purchase made elsewhere would close it.
        PurchaseEventParam other;
        other.productId = "another";
        EventManager::Instance().TriggerEvent(EventManager::Keys::OnPurchaseSuccess, &other);
        Step(1);
        EXPECT_EQ(next, 0);
        PurchaseEventParam bought;
        bought.productId = product->id;
        EventManager::Instance().TriggerEvent(EventManager::Keys::OnPurchaseSuccess, &bought);
        // The popup goes on to its follow-up once its own product is bought. The count of exactly
        // 1 shows that closing does not run the callback a second time.
        Step(1);
        EXPECT_EQ(next, 1);
        EXPECT_EQ(UIManager::Instance().FindUI<QKReplenishController>(), nullptr);
    }
    int none = 0;
    // With no product there is nothing to show, so no popup is made. The callback still runs at
    // once, so whatever was to follow the popup is not held up.
    EXPECT_EQ(QKReplenishController::createAndPopup(nullptr, [&] { ++none; }), nullptr);
    EXPECT_EQ(none, 1);
}

}  // namespace
}  // namespace tolvaro
