#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "model/Item.h"

namespace tolvaro {

class Component;
class Node;

// The sections of a store screen, built into its list's content one block per kind: spins,
// card chests, coins, equipment chests, gems and pet food, in that order from the top, money
// and pet products three to a row and the first three chests of each kind in one row. A block
// is built once; a reloaded catalogue then only refreshes its cells. Shared by the store popup
// and the shop panel, which differ in their row height.
class StoreSections {
  public:
    static constexpr float kCellX[3] = {-204, 0, 204};
    static constexpr float kTitleHeight = 60;
    // The applied coupon's line under the title of a section it covers.
    static constexpr float kCouponTitleHeight = 50;
    static constexpr ItemType kOrder[] = {ItemType::Spins, ItemType::Card, ItemType::Coin,
                                          ItemType::Equip, ItemType::Gem,  ItemType::PetExp};
    // The island after which the pet food is sold, as the pets open.
    static constexpr int32_t kPetFoodAfterIsland = 3;

    StoreSections(float rowWidth, float rowHeight, bool equipNeedsGuide)
        : _rowWidth(rowWidth), _rowHeight(rowHeight), _equipNeedsGuide(equipNeedsGuide) {}

    // The section a store screen opens at: open type 2 card chests, 3 equipment chests, 4 pet
    // food; None (the top of the list) for any other.
    static ItemType OpenTypeSection(int32_t openType);

    // Whether the kind's section is shown now (island, switches and a non-empty list).
    bool Wanted(ItemType kind) const;
    // Builds the kind's block into `content` when it is wanted and not built; refreshes its
    // cells when it is built. `screen` is the StoreInterface the chest cells buy through.
    void BuildOrRefresh(Node& content, ItemType kind, Component& screen);
    // Stacks the built blocks top-down in the fixed order.
    void Layout(Node& content) const;
    // Every money cell takes the platform's localised price of its product.
    void RefreshLocalizedPrice() const;

    Node* Block(ItemType kind) const;
    Node* Title(ItemType kind) const;
    size_t CellCount(ItemType kind) const;
    // The cells showing prices, by product id.
    const std::map<std::string, Handle<Component>>& storeDic() const { return _storeDic; }

  private:
    struct Section {
        Handle<Node> block;
        Handle<Node> title;
        std::vector<Handle<Component>> cells;
        float height = 0;
    };
    Node& MakeBlock(Node& content, ItemType kind, const std::string& titleName,
                    const std::string& titleSprite, Section& s);
    void BuildMoney(Node& content, ItemType kind, Section& s);
    void BuildPetFood(Node& content, Section& s);
    void BuildChests(Node& content, ItemType kind, Component& screen, Section& s);

    float _rowWidth, _rowHeight;
    bool _equipNeedsGuide;
    std::map<ItemType, Section> _sections;
    std::map<std::string, Handle<Component>> _storeDic;
};

// True once the player's island has the card album, whose chests the store sells.
bool CardChestsOpen();

}  // namespace tolvaro
