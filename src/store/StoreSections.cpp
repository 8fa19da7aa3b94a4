/*
 * Builds the store's product sections as blocks of nodes and stacks them in a fixed order.
 * BuildOrRefresh refreshes a section that exists or, if Wanted allows it, passes a new one to a
 * builder, which starts it with MakeBlock and adds each row to its height. Layout has to follow,
 * since it turns those heights into the blocks' sizes and positions. _storeDic finds the money and
 * pet cells by product id when localised prices arrive.
 */
#include "store/StoreSections.h"

#include <optional>
#include <string>
#include <utility>

#include "data/ConfigManager.h"
#include "data/TableManager.h"
#include "engine/Node.h"
#include "engine/ui/Widgets.h"
#include "events/CouponActivity.h"
#include "profile/HProfileManager.h"
#include "store/QKStoreCellController.h"
#include "store/QKStoreChestCellController.h"
#include "store/QKStorePetCellController.h"
#include "store/StoreManager.h"
#include "ui/GuideUtil.h"

namespace tolvaro {
namespace {

// Null when the table, the named entry or an object under that name is missing. The result points
// into the table itself and is not a copy.
const json::object* ShopSection(const char* name) {
    const TableShop* shop = TableManager::getShopCfg();
    if (!shop)
        return nullptr;
    const json::value* section = shop->configObject.if_contains(name);
    return section ? section->if_object() : nullptr;
}

// Gems are the default because BuildMoney, the only caller, is reached with spins, coins or gems
// alone.
const char* MoneyTitle(ItemType kind) {
    switch (kind) {
        case ItemType::Spins:
            return "store_spins";
        case ItemType::Coin:
            return "store_coins";
        default:
            return "store_gems";
    }
}

const char* MoneyConfig(ItemType kind) {
    switch (kind) {
        case ItemType::Spins:
            return "spins";
        case ItemType::Coin:
            return "coins";
        default:
            return "gems";
    }
}

// Without a profile the island is 0, which keeps the pet food closed.
int32_t PlayerIsland() {
    return HProfileManager::HasInstance() ? HProfileManager::Instance().IslandId() : 0;
}

}  // namespace

bool CardChestsOpen() {
    return PlayerIsland() >= ConfigManager::Instance().cardOpenIsland();
}

ItemType StoreSections::OpenTypeSection(int32_t openType) {
    switch (openType) {
        case 2:
            return ItemType::Card;
        case 3:
            return ItemType::Equip;
        case 4:
            return ItemType::PetExp;
        default:
            return ItemType::None;
    }
}

// Decides whether a section is built for the first time; one that exists is refreshed without
// asking again.
bool StoreSections::Wanted(ItemType kind) const {
    if (!StoreManager::HasInstance())
        return false;
    const StoreManager& store = StoreManager::Instance();
    switch (kind) {
        case ItemType::Spins:
        case ItemType::Coin:
            return !store.getProducts(kind).empty();
        case ItemType::Gem:
            return TableManager::isFunctionOpen("equip") && !store.getProducts(kind).empty();
        case ItemType::Card:
            return CardChestsOpen() && !store.getChestProducts().empty();
        case ItemType::Equip:
            // The guide counts only for screens created with equipNeedsGuide; for others the
            // switch and the list decide.
            return TableManager::isFunctionOpen("equip") &&
                   (!_equipNeedsGuide || GuideUtil::IsGuideFinished(GuideStep::EquipEntry)) &&
                   !store.getEquipChestProducts().empty();
        case ItemType::PetExp:
            // The limit itself is excluded: island 3 has no pet food, island 4 has. The card
            // chests, in contrast, include their opening island.
            return PlayerIsland() > kPetFoodAfterIsland && !store.GetPetProducts().empty();
        default:
            return false;
    }
}

void StoreSections::BuildOrRefresh(Node& content, ItemType kind, Component& screen) {
    if (auto it = _sections.find(kind); it != _sections.end()) {
        // A cell whose component is gone, or that has no StoreCellInterface, gives null in the
        // cast and is passed over.
        for (const Handle<Component>& cell : it->second.cells)
            if (auto* refreshed = dynamic_cast<StoreCellInterface*>(cell.Get()))
                refreshed->onLevelUp();
        return;
    }
    // Must come before the entry below is made: an entry in _sections marks the kind as built, so
    // one made too early would keep the section from being built later.
    if (!Wanted(kind))
        return;
    Section& s = _sections[kind];
    if (kind == ItemType::Card || kind == ItemType::Equip)
        BuildChests(content, kind, screen, s);
    else if (kind == ItemType::PetExp)
        BuildPetFood(content, s);
    else
        BuildMoney(content, kind, s);
}

// Starts a section with its title. The height begins at the title's 60, so the builders place
// their first row beneath it; the block's own size and position are left to Layout.
Node& StoreSections::MakeBlock(Node& content, ItemType kind, const std::string& titleName,
                               const std::string& titleSprite, Section& s) {
    Node& block = Node::Create(std::string(ItemTypeName(kind)) + "_view", &content);
    Node& title = Node::Create(titleName, &block);
    title.transform().size = {_rowWidth, kTitleHeight};
    title.AddComponent<Image>().sprite = titleSprite;
    s.block = &block;
    s.title = &title;
    s.height = kTitleHeight;
    return block;
}

void StoreSections::BuildMoney(Node& content, ItemType kind, Section& s) {
    const StoreManager& store = StoreManager::Instance();
    const auto& products = store.getProducts(kind);
    const std::string title = MoneyTitle(kind);
    const json::object* config = ShopSection(MoneyConfig(kind));
    Node& block = MakeBlock(content, kind, title, title, s);
    if (std::optional<std::string> text = CouponActivity::getAppliedStoreTitle(kind)) {
        Node& cell = Node::Create("CouponCell", &block);
        cell.transform().size = {_rowWidth, kCouponTitleHeight};
        // Positions here are centres measured downwards: with the title's 60 above it, the 50 high
        // coupon line sits at -(60 + 25) = -85, and the height becomes 110.
        cell.transform().position.y = -(s.height + kCouponTitleHeight / 2);
        cell.AddComponent<Text>().text = std::move(*text);
        s.height += kCouponTitleHeight;
    }
    // Rounds up to whole rows: 6 products give 2 rows, 7 give 3, none give 0.
    const size_t rows = (products.size() + 2) / 3;
    for (size_t r = 0; r < rows; ++r) {
        Node& row = Node::Create(title + "_" + std::to_string(r), &block);
        row.transform().size = {_rowWidth, _rowHeight};
        row.transform().position.y = -(s.height + _rowHeight / 2);
        // Row 1 takes products 3, 4 and 5; the last row stops at the end of the list.
        for (size_t i = 3 * r; i < products.size() && i < 3 * r + 3; ++i) {
            QKStoreCellController* cell = QKStoreCellController::Create(row);
            if (!cell || !products[i])
                continue;
            // The column is the index within the row: product 4 in row 1 gets column 1, at x 0.
            cell->node().transform().position.x = kCellX[i - 3 * r];
            cell->setProductData(products[i], config,
                                 CouponActivity::getAppliedPercent(products[i]->id));
            cell->refreshUI();
            s.cells.emplace_back(cell);
            _storeDic[products[i]->id] = Handle<Component>(cell);
        }
        // A row that is only partly filled still takes its full height.
        s.height += _rowHeight;
    }
}

void StoreSections::BuildChests(Node& content, ItemType kind, Component& screen, Section& s) {
    const StoreManager& store = StoreManager::Instance();
    const bool equip = kind == ItemType::Equip;
    const auto& chests = equip ? store.getEquipChestProducts() : store.getChestProducts();
    const json::object* config = ShopSection(equip ? "equip_chest" : "chest");
    const std::string title = equip ? "store_equip_chests" : "store_card_chests";
    Node& block = MakeBlock(content, kind, title, title, s);
    Node& row = Node::Create(equip ? "equip" : "card", &block);
    row.transform().size = {_rowWidth, _rowHeight};
    row.transform().position.y = -(s.height + _rowHeight / 2);
    // kCellX has three entries, so a fourth chest would read past its end.
    for (size_t i = 0; i < chests.size() && i < 3; ++i) {
        QKStoreChestCellController* cell = QKStoreChestCellController::Create(row);
        if (!cell)
            continue;
        // Placed by list index, so a cell that could not be made leaves its column empty and the
        // others do not move.
        cell->node().transform().position.x = kCellX[i];
        cell->setProductData(chests[i], equip, &screen, config);
        cell->refreshUI();
        // Chest cells are not entered in _storeDic, so RefreshLocalizedPrice does not reach them.
        s.cells.emplace_back(cell);
    }
    s.height += _rowHeight;
}

void StoreSections::BuildPetFood(Node& content, Section& s) {
    const auto& products = StoreManager::Instance().GetPetProducts();
    const json::object* config = ShopSection("pet");
    Node& block = MakeBlock(content, ItemType::PetExp, "store_pet_food", "store_pet_food_exp", s);
    const size_t rows = (products.size() + 2) / 3;
    for (size_t r = 0; r < rows; ++r) {
        Node& row = Node::Create("pet_food_" + std::to_string(r), &block);
        row.transform().size = {_rowWidth, _rowHeight};
        row.transform().position.y = -(s.height + _rowHeight / 2);
        for (size_t i = 3 * r; i < products.size() && i < 3 * r + 3; ++i) {
            const std::shared_ptr<Product>& product = products[i];
            // A missing product leaves a gap in its row; the products after it keep their columns.
            if (!product)
                continue;
            // Experience packs and food packs show different amounts, each in its own cell.
            const bool exp =
                !product->items.empty() && product->items.front().itemType == ItemType::PetExp;
            // The first item alone decides the cell; a product without items gets the food cell.
            QKStorePetCellController* cell =
                QKStorePetCellController::Create(row, exp ? "StorePetExpCell" : "StorePetFoodCell");
            if (!cell)
                continue;
            cell->node().transform().position.x = kCellX[i - 3 * r];
            cell->setProductData(product, config);
            cell->refreshUI();
            s.cells.emplace_back(cell);
            _storeDic[product->id] = Handle<Component>(cell);
        }
        s.height += _rowHeight;
    }
}

// Walks kOrder, not the map, so the order on screen does not depend on which section was built
// first. With heights of 460 and 260 the blocks go to 0 and -460, and the content becomes 720
// high.
void StoreSections::Layout(Node& content) const {
    float y = 0;
    int index = 0;
    for (ItemType kind : kOrder) {
        auto it = _sections.find(kind);
        if (it == _sections.end())
            continue;
        Node* block = it->second.block.Get();
        // A block that no longer exists takes up neither a sibling index nor any height.
        if (!block)
            continue;
        block->SetSiblingIndex(index++);
        block->transform().size = {_rowWidth, it->second.height};
        block->transform().position.y = y;
        y -= it->second.height;
    }
    content.transform().size.y = -y;
}

void StoreSections::RefreshLocalizedPrice() const {
    if (!StoreManager::HasInstance())
        return;
    const auto& prices = StoreManager::Instance().getLocalizedPriceDic();
    if (!prices)
        return;
    for (const auto& [id, text] : *prices) {
        auto it = _storeDic.find(id);
        // The price list may name products that have no cell here, such as those of a section not
        // built.
        if (it == _storeDic.end())
            continue;
        if (auto* cell = dynamic_cast<IPriceLocalizable*>(it->second.Get()))
            cell->RefreshLocalizedPrice(text);
    }
}

// Null both for a section that was not built and for one whose node is gone.
Node* StoreSections::Block(ItemType kind) const {
    auto it = _sections.find(kind);
    return it != _sections.end() ? it->second.block.Get() : nullptr;
}

Node* StoreSections::Title(ItemType kind) const {
    auto it = _sections.find(kind);
    return it != _sections.end() ? it->second.title.Get() : nullptr;
}

// Counts the cells as they were built, including handles whose component has gone since.
size_t StoreSections::CellCount(ItemType kind) const {
    auto it = _sections.find(kind);
    return it != _sections.end() ? it->second.cells.size() : 0;
}

}  // namespace tolvaro
