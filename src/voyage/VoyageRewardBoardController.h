#pragma once

#include <vector>

#include "engine/Assets.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "model/Item.h"

namespace tolvaro {

class VoyageRewardItemController;
class VoyageTreasureActivity;

// The bank of the run: the rewards won so far, merged the way the server pays them (coins,
// spins, gems, pet experience and common food by type and id; chests by id), and one cell per
// item type in a grid of rows of five.
class VoyageRewardBoardController {
  public:
    static constexpr double kDetailSeconds = 2.0;

    // `rewardNode` holds the cells, `boardNode` is the bank's background and `nextRewardNode`
    // marks where the next new cell will stand. Shows the run's bank without animation.
    void init(const VoyageTreasureActivity* activity, Node* rewardNode, Node* boardNode,
              Node* nextRewardNode, TemplatePtr cellTemplate);
    void addOneItem(const Item& newItem, bool first);
    std::vector<Item> getOwnedItems() const { return _rewardItems; }
    // Where a reward of this kind flies to: its type's cell, else the next free place.
    Vector3 getNextItemGolbalPos(const Item& item);
    static Vector3 getItemPos(int index, int count);

    size_t cellCount() const { return _itemControllers.size(); }
    VoyageRewardItemController* cell(size_t index) const;
    // The place where the last effect played (a cell that took a reward).
    const Vector3& effectPos() const { return _effectPos; }

  private:
    void setEffectPos(Vector3 position) { _effectPos = position; }

    const VoyageTreasureActivity* _activity = nullptr;
    std::vector<Item> _rewardItems;
    std::vector<Handle<VoyageRewardItemController>> _itemControllers;
    Handle<Node> _rewardNode, _boardNode, _nextRewardNode;
    TemplatePtr _cellTemplate;
    Vector3 _effectPos;
};

}  // namespace tolvaro
