#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Timer.h"
#include "model/Item.h"

namespace tolvaro {

class ActivityBase;
class Image;
class Text;

// One reward cell of the voyage: on the table under a cup, in the bank and in the revive popup.
// A bank cell gathers every reward of one item type; chests and event tickets count pieces,
// other types sum their counts. Template "VoyageRewardItem" of the "ActivityCommon" group:
// "Root", "Root/Image", "Root/Label", "Root/Button".
class VoyageRewardItemController : public Component {
  public:
    static constexpr double kPulseDelay = 0.1;

    // The cell under `parent` at scale 1, showing `item`; null without a template (logged).
    static VoyageRewardItemController* createRewardItem(const TemplatePtr& tmpl, Node& parent,
                                                        const Item& item,
                                                        const ActivityBase* activity, bool needShow,
                                                        bool showOrigin);
    // The cell template of the "ActivityCommon" group.
    static TemplatePtr LoadTemplate();
    // The label's text for a cell of `type` holding `count`.
    static std::string RewardLabel(ItemType type, int64_t count, int32_t itemId, bool needShow,
                                   bool showOriginItem);

    void setItem(const Item& item, bool needShow, bool showOriginItem = false);
    void addItem(const Item& newItem);
    void itemChangeAnim();
    // Chests and event tickets list what the cell holds in the detail tip.
    void showRewardDetail(double closeTime);
    void onClickInfo() { showRewardDetail(0); }
    void disableClick();

    ItemType itemType() const { return _itemType; }
    int64_t itemCount() const { return _itemCount; }
    const std::vector<Item>& itemList() const { return _itemList; }
    std::string labelText() const;
    std::string spriteName() const;
    Node* rootNode() const;

  protected:
    void Awake() override;

  private:
    Image* rewardImage() const;
    Text* rewardLabel() const;

    std::vector<Item> _itemList;
    ItemType _itemType = ItemType::None;
    int64_t _itemCount = 0;
    int32_t _itemId = 0;
    const ActivityBase* _activity = nullptr;
    TimerHandles _pulse;
};

}  // namespace tolvaro
