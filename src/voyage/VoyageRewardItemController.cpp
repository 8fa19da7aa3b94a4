/*
 * Builds one reward cell from a template and keeps its picture, its label and the list of items
 * behind it in step. createRewardItem instantiates the cell and fills it through setItem; addItem
 * then adds further items to the running count, and both write the label through RewardLabel. A
 * tap, bound in Awake, hands the gathered list to the detail tip. Widgets are looked up by path at
 * each use, so a template that lacks one loses only that part of the cell.
 */
#include "voyage/VoyageRewardItemController.h"

#include <utility>

#include "core/Util.h"
#include "data/ResManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "events/ActivityBase.h"
#include "ui/UIUtil.h"
#include "voyage/VoyageRewardDetailController.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "VoyageRewardItemController";

// Types for which a cell counts entries, not amounts. The same test decides how addItem counts,
// how the label is written and whether the detail tip opens.
bool CountsPieces(ItemType type) {
    return type == ItemType::Box || type == ItemType::ItemToActivity;
}

}  // namespace

TemplatePtr VoyageRewardItemController::LoadTemplate() {
    if (!ResManager::HasInstance())
        return nullptr;
    return ResManager::Instance().LoadScenePrefab("ActivityCommon", "VoyageRewardItem");
}

VoyageRewardItemController* VoyageRewardItemController::createRewardItem(
    const TemplatePtr& tmpl, Node& parent, const Item& item, const ActivityBase* activity,
    bool needShow, bool showOrigin) {
    if (!tmpl) {
        Log::Error(kTag, "createRewardItem(): no VoyageRewardItem template");
        return nullptr;
    }
    Node& cell = ScreenTemplate::Instantiate(*tmpl, &parent);
    cell.transform().scale = {1, 1, 1};
    // A template that already carries the component keeps it, so the cell's state stays in one
    // place.
    auto* controller = cell.GetComponent<VoyageRewardItemController>();
    if (!controller)
        controller = &cell.AddComponent<VoyageRewardItemController>();
    controller->_activity = activity;
    controller->setItem(item, needShow, showOrigin);
    return controller;
}

void VoyageRewardItemController::Awake() {
    if (Node* button = node().Find("Root/Button"))
        if (auto* b = button->GetComponent<Button>()) {
            BindClick(b, this, &VoyageRewardItemController::onClickInfo);
        }
}

Node* VoyageRewardItemController::rootNode() const {
    Node* root = node().Find("Root");
    return root ? root : &node();
}

Image* VoyageRewardItemController::rewardImage() const {
    Node* n = node().Find("Root/Image");
    return n ? n->GetComponent<Image>() : nullptr;
}

Text* VoyageRewardItemController::rewardLabel() const {
    Node* n = node().Find("Root/Label");
    return n ? n->GetComponent<Text>() : nullptr;
}

std::string VoyageRewardItemController::RewardLabel(ItemType type, int64_t count, int32_t itemId,
                                                    bool needShow, bool showOriginItem) {
    // The order of the tests matters: showOriginItem wins over the rest, so even a chest or a None
    // cell then gets the ordinary count text. Otherwise a chest cell holding 3 reads "3" with
    // needShow, and a None cell reads nothing.
    if (showOriginItem)
        return UIUtil::getItemCountValue(type, count, itemId, needShow);
    if (needShow && CountsPieces(type))
        return std::to_string(count);
    if (type == ItemType::PetExp)
        return Util::formatNumber(count);
    if (type == ItemType::None)
        return {};
    return UIUtil::getItemCountValue(type, count, itemId, needShow);
}

void VoyageRewardItemController::setItem(const Item& item, bool needShow, bool showOriginItem) {
    _itemType = item.itemType;
    _itemCount = item.itemCount;
    _itemId = item.itemId;
    if (Image* image = rewardImage()) {
        Node& n = image->node();
        // Position and, further down, scale are written on every call, since a cell that is set
        // again would otherwise keep the raise of 30 or the scale of 0.75.
        n.transform().position = {};
        std::string sprite;
        float scale = 1;
        if (item.itemType == ItemType::None) {
            sprite = "voyage_clown_icon";
            n.transform().position.y = 30;
        } else if (!showOriginItem && item.itemType == ItemType::ItemToActivity) {
            sprite = "voyage_activity_item_icon";
        } else if (!showOriginItem && item.itemType == ItemType::Box) {
            sprite = "voyage_box_icon";
        } else {
            // If no sprite reference comes back, the name stays empty and replaces the former one.
            if (auto ref = UIUtil::getItemSprite(item.itemType, false, item.itemId))
                sprite = ref->sprite;
            if (showOriginItem && item.itemType == ItemType::Box)
                scale = 0.75f;
        }
        image->sprite = sprite;
        n.transform().scale = {scale, scale, 1};
    }
    _itemList = {item};
    if (Text* label = rewardLabel()) {
        const UIColorValue c = UIUtil::getItemColor(item.itemType);
        label->color = {c.R(), c.G(), c.B(), c.A()};
        label->text = RewardLabel(_itemType, _itemCount, _itemId, needShow, showOriginItem);
    }
}

void VoyageRewardItemController::addItem(const Item& newItem) {
    _itemList.push_back(newItem);
    // A chest adds 1 whatever its own count, while other types add theirs: 100 joined by 50 gives
    // 150. Type and id stay those of setItem, so the caller must add only items of the cell's
    // type.
    _itemCount += CountsPieces(newItem.itemType) ? 1 : newItem.itemCount;
    if (Text* label = rewardLabel())
        label->text = RewardLabel(_itemType, _itemCount, _itemId, true, false);
}

void VoyageRewardItemController::itemChangeAnim() {
    // After a short pause the cell pulses twice: 1.2, 1, 1.2, 1.
    Node* root = rootNode();
    if (!root)
        return;
    // The timers hold a handle, so a step that fires after the node is gone finds null and does
    // nothing.
    Handle<Node> target(root);
    const double steps[] = {0.16, 0.08, 0.16, 0.08};
    const float scales[] = {1.2f, 1, 1.2f, 1};
    double at = kPulseDelay;
    _pulse.Clear();
    for (int i = 0; i < 4; ++i) {
        // The steps add up from kPulseDelay, so the changes fall at 0.26, 0.34, 0.50 and 0.58
        // seconds.
        at += steps[i];
        const float s = scales[i];
        _pulse += Timer::Delay(at, [target, s] {
            if (Node* n = target.Get())
                n->transform().scale = {s, s, 1};
        });
    }
}

void VoyageRewardItemController::showRewardDetail(double closeTime) {
    if (!CountsPieces(_itemType))
        return;
    Vector3 at = node().transform().position;
    VoyageRewardDetailController::createAndPopup(_itemList, at, 0.5f, closeTime);
}

void VoyageRewardItemController::disableClick() {
    if (Node* button = node().Find("Root/Button"))
        button->SetActive(false);
}

std::string VoyageRewardItemController::labelText() const {
    const Text* label = rewardLabel();
    return label ? label->text : std::string();
}

std::string VoyageRewardItemController::spriteName() const {
    const Image* image = rewardImage();
    return image ? image->sprite : std::string();
}

}  // namespace tolvaro
