/*
 * Fills a popup with one cell per product, laid out by the food kind, and keeps the cells in a map
 * keyed by product id. That map links the later events to the cells: a store update looks up the
 * cells whose price changes, and a successful purchase closes the popup if its id is in the map.
 * `Init` must run before `Open`, because it binds the widgets that `Open` fills.
 */
#include "pets/QKStorePetController.h"

#include <algorithm>
#include <cmath>

#include "core/EventManager.h"
#include "core/EventParams.h"
#include "core/LocaleManager.h"
#include "data/TableManager.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "store/QKStorePetCellController.h"
#include "store/StoreManager.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

// Null when the shop table is missing, the key is absent or its value is not an object. The
// pointer refers into the shop table and is not owned by the caller.
const boost::json::object* ShopSection(const char* key) {
    const TableShop* shop = TableManager::getShopCfg();
    if (!shop)
        return nullptr;
    const boost::json::value* section = shop->configObject.if_contains(key);
    return section ? section->if_object() : nullptr;
}

// Where the cell at `index` sits in a grid filled row by row from the top left of the
// content.
Vector3 GridPosition(const QKStorePetController::Layout& layout, size_t index) {
    const float pitchX = layout.cellSize.x + layout.spacing.x;
    const float pitchY = layout.cellSize.y + layout.spacing.y;
    // One spacing is added to the width because the last cell of a row has no gap after it. For
    // experience food, (526 + 24) / 259 floors to 2 columns. The minimum of 1 keeps the modulo and
    // division below from dividing by zero.
    const int columns = std::max(
        1, static_cast<int>(std::floor((layout.contentSize.x + layout.spacing.x) / pitchX)));
    const int column = static_cast<int>(index) % columns;
    const int row = static_cast<int>(index) / columns;
    const float rowWidth = columns * pitchX - layout.spacing.x;
    // Positions are cell centres measured from the centre of the content, with y going down by
    // row. In the experience layout the row is 494 wide, so index 0 lands at (-129.5, 159.5) and
    // index 3 at (129.5, -129.5).
    return {-rowWidth / 2 + layout.cellSize.x / 2 + column * pitchX,
            layout.contentSize.y / 2 - layout.cellSize.y / 2 - row * pitchY, 0};
}

}  // namespace

// The values follow the field order of `Layout`. Any type other than PetExp gets the common food
// layout.
const QKStorePetController::Layout& QKStorePetController::LayoutFor(ItemType itemType) {
    static const Layout exp{"pet_xp_boom_desc", "pet_xp_boom_title", {526, 590},       {235, 271},
                            {24, 18},           "pet_exp",           "StorePetExpCell"};
    static const Layout food{
        "pet_food_boom_desc", "pet_food_boom_title", {560, 600}, {173, 269}, {9, 22},
        "pet_food",           "StorePetFoodCell"};
    return itemType == ItemType::PetExp ? exp : food;
}

QKStorePetController* QKStorePetController::createAndPopup(
    ItemType itemType, std::vector<std::shared_ptr<Product>> products) {
    return UIManager::Instance().OpenPopup<QKStorePetController>({itemType, std::move(products)});
}

void QKStorePetController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    titleText = bind.Get<Text>("Title");
    tipText = bind.Get<Text>("Tip");
    content = bind.Find("Content");
    BindClick(node(), "CloseButton", this, &QKStorePetController::onClose);
}

void QKStorePetController::Open(const Args& args) {
    // Missing arguments fall back to common food and an empty pack list, which gives a popup
    // without cells.
    _itemType = ArgAt<ItemType>(args, 0).value_or(ItemType::PetFoodComm);
    _products = ArgAt<std::vector<std::shared_ptr<Product>>>(args, 1).value_or(
        std::vector<std::shared_ptr<Product>>{});
    UIPopupBase::Open(args);
    EventManager& events = EventManager::Instance();
    _connections += events.AddListener(EventManager::Keys::OnPurchaseSuccess, this,
                                       &QKStorePetController::OnPurchaseSuccess);
    _connections += events.AddListener(EventManager::Keys::OnStoreUpdate,
                                       [this](IEventParam*) { ApplyLocalizedPrices(); });

    const Layout& layout = LayoutFor(_itemType);
    if (Text* tip = tipText.Get())
        tip->text = LocaleManager::L(layout.tip);
    if (Text* title = titleText.Get())
        title->text = LocaleManager::L(layout.title);
    Node* grid = content.Get();
    if (grid)
        grid->transform().size = layout.contentSize;
    const boost::json::object* obj = ShopSection(layout.configKey);
    size_t index = 0;
    for (const auto& product : _products) {
        // A null product is skipped without using up an index, so it leaves no hole in the grid.
        if (!product || !grid)
            continue;
        QKStorePetCellController* cell =
            QKStorePetCellController::Create(*grid, layout.cellTemplate);
        if (!cell)
            break;
        cell->setProductData(product, obj);
        cell->refreshUI();
        cell->node().transform().size = layout.cellSize;
        cell->node().transform().scale = {1, 1, 1};
        cell->node().transform().position = GridPosition(layout, index++);
        storeDic[product->id] = cell;
    }
    // Prices that are already known are applied now that the cells exist; later ones arrive
    // through the store update listener.
    ApplyLocalizedPrices();
}

void QKStorePetController::ApplyLocalizedPrices() {
    if (!StoreManager::HasInstance())
        return;
    const auto& prices = StoreManager::Instance().getLocalizedPriceDic();
    if (!prices)
        return;
    for (const auto& [id, price] : *prices)
        if (auto it = storeDic.find(id); it != storeDic.end() && it->second)
            it->second->RefreshLocalizedPrice(price);
}

void QKStorePetController::OnPurchaseSuccess(IEventParam* param) {
    // The cast gives null for a null or different parameter, which is then ignored.
    const auto* purchase = dynamic_cast<const PurchaseEventParam*>(param);
    if (purchase && storeDic.contains(purchase->productId))
        Close();
}

}  // namespace tolvaro
