/*
 * Fills two popups that describe a chest before it is bought, one for card chests and one for
 * equipment chests, from two fixed tables keyed by item type. Each createAndPopup passes the chest
 * as argument 0 and the screen as argument 1, and Open reads them back by those positions. Open
 * then finds the table row for the chest and writes it into the parts that Init bound, skipping a
 * part whose handle is empty. Both buy buttons end in BuyChestThrough, where the last argument
 * tells the two kinds of chest apart.
 */
#include "store/QKStoreChestInfoController.h"

#include "core/LocaleManager.h"
#include "core/Util.h"
#include "engine/Node.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "events/BoostActivities.h"
#include "store/QKStoreChestCellController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

// How one card chest is presented. boomCards is written out rather than computed, and in each row
// it is one and a half times cards (2 and 3, 4 and 6, 8 and 12), so a change to one has to be
// carried over to the other by hand. stars1 and stars2 are counts for two separate rows of stars.
struct CardChestLook {
    ItemType type;
    const char* title;
    int cards, boomCards, stars1, stars2;
    const char* picture;
};
constexpr CardChestLook kCardChests[] = {
    {ItemType::WoodenChest, "card_small_pack", 2, 3, 2, 3, "card_wooden_chest_big"},
    {ItemType::GoldenChest, "card_medium_pack", 4, 6, 3, 4, "card_golden_chest_big"},
    {ItemType::MagicalChest, "card_large_pack", 8, 12, 4, 5, "card_magical_chest_big"},
};

// How one equipment chest is presented. Only title is a text key that goes through LocaleManager;
// levels and count are shown exactly as they stand here.
struct EquipChestLook {
    ItemType type;
    const char* title;
    const char* levels;
    const char* count;
    const char* picture;
};
constexpr EquipChestLook kEquipChests[] = {
    {ItemType::EquipWoodenChest, "equip_wooden_chest", "LV1", "x4", "equip_small_chest_open"},
    {ItemType::EquipGoldenChest, "equip_golden_chest", "LV1 - LV2", "x8",
     "equip_medium_chest _open"},
    {ItemType::EquipMagicalChest, "equip_magical_chest", "LV1 - LV3", "x12",
     "equip_large_chest_open"},
};

// Switches on the first `shown` children and switches off the rest, so the result does not depend
// on the row's earlier state. With shown = 3 and five children, indexes 0 to 2 are on and 3 and 4
// are off; 0 hides them all, and a number above the child count shows them all.
void ShowStars(Node* row, int shown) {
    if (!row)
        return;
    for (size_t i = 0; i < row->childCount(); ++i)
        row->GetChild(i)->SetActive(static_cast<int>(i) < shown);
}

// The popup type is a parameter because onBuy is declared separately in each popup class, with no
// common base to name it through.
template <class Popup>
void BindButtons(Popup& popup, NodeBinder& bind) {
    BindClick(bind.Get<Button>("BuyButton"), &popup, &Popup::onBuy);
    BindClick(bind.Get<Button>("CloseButton"), &popup, &Popup::Close);
}

}  // namespace

QKStoreChestInfoController* QKStoreChestInfoController::createAndPopup(const ChestProduct& chest,
                                                                       Component* screen) {
    return UIManager::Instance().OpenPopup<QKStoreChestInfoController>(
        {chest, Handle<Component>(screen)});
}

void QKStoreChestInfoController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    titleText = bind.Get<Text>("Title");
    titleChestImage = bind.Get<Image>("Image");
    stars1 = bind.Find("Stars1");
    stars2 = bind.Find("Stars2");
    cardCountText = bind.Get<Text>("CardCount");
    cardsBoomNode = bind.Find("CardsBoom");
    cardsBoomLabel = bind.Get<Text>("CardsBoom/Label");
    priceText = bind.Get<Text>("Price");
    BindButtons(*this, bind);
}

void QKStoreChestInfoController::Open(const Args& args) {
    product = ArgAt<ChestProduct>(args, 0).value_or(ChestProduct{});
    storeController = ArgAt<Handle<Component>>(args, 1).value_or(Handle<Component>{});
    UIPopupBase::Open(args);
    // A chest without an item counts as ItemType::None. That type has no row in the table, so look
    // stays null and the popup falls back to an empty title, no stars and "x0" instead of failing.
    const ItemType type = product.item ? product.item->itemType : ItemType::None;
    const CardChestLook* look = nullptr;
    for (const CardChestLook& l : kCardChests)
        if (l.type == type)
            look = &l;
    const bool boom = CardsBoomActivity::isCardBoomAvaliable();
    if (Text* title = titleText.Get())
        title->text = look ? LocaleManager::L(look->title) : std::string();
    if (Image* picture = titleChestImage.Get())
        picture->sprite = look ? look->picture : "";
    ShowStars(stars1.Get(), look ? look->stars1 : 0);
    ShowStars(stars2.Get(), look ? look->stars2 : 0);
    if (Text* count = cardCountText.Get()) {
        // Both counts are written whether or not the boom runs; only the visibility of their nodes
        // differs. A golden chest gets "x4" here and "x6" on the boom label, and the player sees
        // just one of the two.
        count->text = "x" + std::to_string(look ? look->cards : 0);
        count->node().SetActive(!boom);
    }
    if (Node* boomNode = cardsBoomNode.Get())
        boomNode->SetActive(boom);
    if (Text* boomLabel = cardsBoomLabel.Get())
        boomLabel->text = "x" + std::to_string(look ? look->boomCards : 0);
    if (Text* price = priceText.Get())
        price->text = Util::toThreeParts(product.price);
}

void QKStoreChestInfoController::onBuy() {
    // The chest and the screen are copied out before Close(), so the purchase below needs nothing
    // from a popup that has already been told to go. The locals have to stay as long as Close()
    // comes first.
    const ChestProduct chest = product;
    Handle<Component> screen = storeController;
    Close();
    BuyChestThrough(screen.Get(), chest, false);
}

QKStoreEquipChestInfoController* QKStoreEquipChestInfoController::createAndPopup(
    const ChestProduct& chest, Component* screen) {
    return UIManager::Instance().OpenPopup<QKStoreEquipChestInfoController>(
        {chest, Handle<Component>(screen)});
}

void QKStoreEquipChestInfoController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    titleLabel = bind.Get<Text>("Title");
    titleChestImage = bind.Get<Image>("Image");
    lvLabel = bind.Get<Text>("Level");
    countLabel = bind.Get<Text>("Count");
    priceLabel = bind.Get<Text>("Price");
    BindButtons(*this, bind);
}

void QKStoreEquipChestInfoController::Open(const Args& args) {
    product = ArgAt<ChestProduct>(args, 0).value_or(ChestProduct{});
    storeController = ArgAt<Handle<Component>>(args, 1).value_or(Handle<Component>{});
    UIPopupBase::Open(args);
    // The same fallback as for card chests: an unlisted type leaves look null, which gives empty
    // texts and "x0". The price below comes from the product itself and does not depend on the
    // table.
    const ItemType type = product.item ? product.item->itemType : ItemType::None;
    const EquipChestLook* look = nullptr;
    for (const EquipChestLook& l : kEquipChests)
        if (l.type == type)
            look = &l;
    if (Text* title = titleLabel.Get())
        title->text = look ? LocaleManager::L(look->title) : std::string();
    if (Image* picture = titleChestImage.Get())
        picture->sprite = look ? look->picture : "";
    if (Text* level = lvLabel.Get())
        level->text = look ? look->levels : "";
    if (Text* count = countLabel.Get())
        count->text = look ? look->count : "x0";
    if (Text* price = priceLabel.Get())
        price->text = Util::toThreeParts(product.price);
}

void QKStoreEquipChestInfoController::onBuy() {
    // Here the purchase comes before Close(), so the fields can be passed directly. Swapping the
    // two calls would call for local copies, as in the card chest popup.
    BuyChestThrough(storeController.Get(), product, true);
    Close();
}

}  // namespace tolvaro
