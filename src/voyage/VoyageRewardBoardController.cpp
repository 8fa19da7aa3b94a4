/*
 * Keeps the run's rewards in two forms: an item list with merged counts, and the cells on screen.
 * addOneItem feeds both, and they can differ in length because the list separates ids while the
 * cells go by type alone. init fills them from the activity and lays the cells out once at the
 * end; later additions animate and shift the row as they come. A reward's flight target should be
 * asked for before the reward is added, so it matches the place the new cell will take.
 */
#include "voyage/VoyageRewardBoardController.h"

#include "model/GameUtil.h"
#include "voyage/VoyageLayout.h"
#include "voyage/VoyageRewardItemController.h"
#include "voyage/VoyageTreasureActivity.h"

namespace tolvaro {

Vector3 VoyageRewardBoardController::getItemPos(int index, int count) {
    return VoyageLayout::bankCellPosition(index, count);
}

VoyageRewardItemController* VoyageRewardBoardController::cell(size_t index) const {
    return index < _itemControllers.size() ? _itemControllers[index].Get() : nullptr;
}

void VoyageRewardBoardController::init(const VoyageTreasureActivity* activity, Node* rewardNode,
                                       Node* boardNode, Node* nextRewardNode,
                                       TemplatePtr cellTemplate) {
    _activity = activity;
    _rewardNode = Handle<Node>(rewardNode);
    _boardNode = Handle<Node>(boardNode);
    _nextRewardNode = Handle<Node>(nextRewardNode);
    _cellTemplate = std::move(cellTemplate);
    _rewardItems.clear();
    _itemControllers.clear();
    if (activity)
        for (const Item& item : activity->getRewardItems())
            addOneItem(item, true);
    // Positions wait until every cell exists, because below five cells each x depends on the final
    // count.
    const int count = static_cast<int>(_itemControllers.size());
    for (int i = 0; i < count; ++i)
        if (VoyageRewardItemController* c = cell(i))
            c->node().transform().position = getItemPos(i, count);
}

// With `first` set, the cell gets no animation, effect place or position, and init does the layout
// afterwards. Two chests with different ids make two list entries but share one cell. The list is
// updated before the cells, so it stays complete even when no cell can be created.
void VoyageRewardBoardController::addOneItem(const Item& newItem, bool first) {
    // The bank list: mergeable kinds and chests grow the first of the same type and id.
    bool merged = false;
    if (GameUtil::canMerge(newItem.itemType) || newItem.itemType == ItemType::Box)
        for (Item& owned : _rewardItems)
            if (owned.itemType == newItem.itemType && owned.itemId == newItem.itemId) {
                // Only the count grows; the entry keeps its place in the list.
                owned.itemCount += newItem.itemCount;
                merged = true;
                break;
            }
    if (!merged)
        _rewardItems.push_back(newItem);

    // The cells: one per item type, whatever the id.
    for (const auto& handle : _itemControllers)
        if (VoyageRewardItemController* c = handle.Get(); c && c->itemType() == newItem.itemType) {
            c->addItem(newItem);
            if (!first) {
                c->itemChangeAnim();
                setEffectPos(c->node().transform().position);
            }
            // The number of cells has not changed, so neither the layout nor the board's height
            // needs another pass.
            return;
        }
    Node* parent = _rewardNode.Get();
    if (!parent)
        return;
    VoyageRewardItemController* created = VoyageRewardItemController::createRewardItem(
        _cellTemplate, *parent, newItem, _activity, true, false);
    if (!created)
        return;
    created->node().transform().scale = {0.9f, 0.9f, 1};
    _itemControllers.emplace_back(created);
    const int count = static_cast<int>(_itemControllers.size());
    if (!first) {
        created->node().transform().position = getItemPos(count - 1, count);
        setEffectPos(created->node().transform().position);
        // A new cell recentres a short row: two cells stand at x -52.5 and 52.5, and a third moves
        // them to -105 and 0 and takes 105 itself. From five cells on, these positions no longer
        // change.
        for (int i = 0; i < count - 1; ++i)
            if (VoyageRewardItemController* c = cell(i))
                c->node().transform().position = getItemPos(i, count);
        if (newItem.itemType == ItemType::Box || newItem.itemType == ItemType::ItemToActivity)
            created->showRewardDetail(kDetailSeconds);
    }
    // A height of 0 means the template's size fits, so the board is left untouched.
    if (Node* board = _boardNode.Get())
        if (const float h = VoyageLayout::bankBoardHeight(count); h > 0)
            board->transform().size = {VoyageLayout::kBoardWidth, h};
}

// The result is local to the cells' parent, not a global position. For a new type it uses the
// count as it will be after the addition, as addOneItem does: with two cells present it returns
// place 2 of 3, x 105. The marker moves only in that case.
Vector3 VoyageRewardBoardController::getNextItemGolbalPos(const Item& item) {
    for (const auto& handle : _itemControllers)
        if (VoyageRewardItemController* c = handle.Get(); c && c->itemType() == item.itemType)
            return c->node().transform().position;
    const int count = static_cast<int>(_itemControllers.size());
    const Vector3 at = getItemPos(count, count + 1);
    if (Node* marker = _nextRewardNode.Get())
        marker->transform().position = at;
    return at;
}

}  // namespace tolvaro
