/*
 * Shows one chest in the store and passes its purchase on to the store screen. setProductData
 * stores the chest, its kind, the screen and the table section, and refreshUI then draws the chest
 * from them. The `equip` flag decides between the two kinds throughout: it picks the payment
 * check, the buy call, the info popup and the list searched on level-up. BuyChestThrough takes the
 * screen as an argument, so it can be called without a cell.
 */
#include "store/QKStoreChestCellController.h"

#include "core/LocaleManager.h"
#include "core/Util.h"
#include "data/ResManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "events/BoostActivities.h"
#include "store/ChestPurchases.h"
#include "store/QKStoreChestInfoController.h"
#include "store/StoreManager.h"

namespace tolvaro {

// An unknown key gives an empty view, which refreshUI reads as a cue to use the table's own name.
// The views point at string literals, so they stay valid after the return.
std::string_view ChestTitleKey(std::string_view productKey) {
    static constexpr std::pair<std::string_view, std::string_view> kTitles[] = {
        {"chest1", "card_small_pack"},         {"chest2", "card_medium_pack"},
        {"chest3", "card_large_pack"},         {"equipchest1", "equip_wooden_chest"},
        {"equipchest2", "equip_golden_chest"}, {"equipchest3", "equip_magical_chest"},
    };
    for (const auto& [key, title] : kTitles)
        if (key == productKey)
            return title;
    return {};
}

void BuyChestThrough(Component* screen, const ChestProduct& chest, bool equip) {
    // The screen comes as a plain Component, and the cast finds its store interface; a null screen
    // ends in the same error as one without it.
    auto* store = dynamic_cast<StoreInterface*>(screen);
    if (!store) {
        Log::Error("QKStoreChestCellController", "no store screen to buy " + chest.id);
        return;
    }
    if (equip) {
        // When the payment check fails, no purchase is passed on and nothing is logged here.
        if (ChestPurchases::CanPayEquipChest(chest))
            store->BuyEquipChest(chest.id);
    } else if (ChestPurchases::CanPayCardChest(chest)) {
        store->buyCardChest(chest.id);
    }
}

QKStoreChestCellController* QKStoreChestCellController::Create(Node& parent) {
    TemplatePtr prefab = ResManager::Instance().LoadScenePrefab("Store", "StoreChestCell");
    if (!prefab) {
        Log::Error(ClassName, "Create(): no template StoreChestCell");
        return nullptr;
    }
    Node& node = ScreenTemplate::Instantiate(*prefab, &parent);
    auto& cell = node.AddComponent<QKStoreChestCellController>();
    cell.Bind();
    return &cell;
}

void QKStoreChestCellController::Bind() {
    NodeBinder bind(node(), "StoreChestCell");
    priceLabel = bind.Get<Text>("BuyButton/Price");
    image = bind.Get<Image>("Image");
    titleLabel = bind.Get<Text>("Title");
    cardsBoomNode = bind.Find("CardsBoom");
    BindClick(node(), "BuyButton", this, &QKStoreChestCellController::onBuy);
    BindClick(node(), "InfoButton", this, &QKStoreChestCellController::onInfo);
}

void QKStoreChestCellController::setProductData(const ChestProduct& chest, bool isEquip,
                                                Component* screen, const json::object* section) {
    product = chest;
    equip = isEquip;
    storeController = screen;
    obj = section ? std::optional<json::object>(*section) : std::nullopt;
}

void QKStoreChestCellController::refreshUI() {
    if (Text* price = priceLabel.Get())
        price->text = Util::toThreeParts(product.price);
    // Stays empty when the section has no row for this chest, and then clears the label.
    std::string title;
    if (obj)
        if (const json::value* entry = obj->if_contains(product.productKey))
            if (const json::object* row = entry->if_object()) {
                if (const json::value* name = row->if_contains("imageName");
                    name && name->is_string() && image)
                    image->sprite = std::string(name->get_string());
                // A built-in title wins over the row's showName, but it is looked up only once the
                // row is found.
                const std::string_view builtIn = ChestTitleKey(product.productKey);
                if (!builtIn.empty())
                    title = LocaleManager::L(builtIn);
                else if (const json::value* show = row->if_contains("showName");
                         show && show->is_string())
                    title = std::string(show->get_string());
            }
    if (Text* label = titleLabel.Get())
        label->text = title;
    // The mark is for card chests, so an equipment chest hides it whatever the activity's state.
    if (Node* boom = cardsBoomNode.Get())
        boom->SetActive(!equip && CardsBoomActivity::isCardBoomAvaliable());
}

void QKStoreChestCellController::onBuy() {
    BuyChestThrough(storeController.Get(), product, equip);
}

void QKStoreChestCellController::onInfo() {
    if (equip)
        QKStoreEquipChestInfoController::createAndPopup(product, storeController.Get());
    else
        QKStoreChestInfoController::createAndPopup(product, storeController.Get());
}

void QKStoreChestCellController::onLevelUp() {
    if (!StoreManager::HasInstance())
        return;
    StoreManager& store = StoreManager::Instance();
    for (const ChestProduct& fresh :
         equip ? store.getEquipChestProducts() : store.getChestProducts())
        if (fresh.id == product.id) {
            // The chest is copied, so the cell does not depend on the list, and the search ends at
            // the first match.
            product = fresh;
            refreshUI();
            return;
        }
}

}  // namespace tolvaro
