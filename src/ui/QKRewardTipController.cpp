/*
 * Shows the contents of a reward as cells in a tip beside a given point. createAndPopup first
 * offers a single item to the installed hooks, then refuses a second tip, chooses the template and
 * opens it; Open stores the arguments and refreshUI measures, fills and places the tip. Sizes and
 * positions are worked out by TipLayout and only copied onto the nodes here. The detail tip takes
 * the same path without hooks, box contents or a chance line, and shares CreateCell.
 */
#include "ui/QKRewardTipController.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/ui/ScreenTemplate.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"
#include "ui/UIUtil.h"

namespace tolvaro {
namespace {

struct Hooks {
    QKRewardTipController::SingleItemTip dynamicCard;
    QKRewardTipController::SingleItemTip itemToActivity;
    TipLayout::BoxContentsLookup boxContents;
};

// One set of hooks serves all tips. It is built on the first call, so a service can install its
// hook at any point of start-up without depending on initialisation order.
Hooks& Installed() {
    static Hooks hooks;
    return hooks;
}

// The arrow and pivots of a placement, on the tip's nodes.
void ApplyArrow(Node* arrow, const TipLayout::Placement& p) {
    if (arrow == nullptr)
        return;
    // A placement without arrowX leaves the arrow at the x it already has.
    if (p.arrowX)
        arrow->transform().position.x = *p.arrowX;
    arrow->transform().position.y = p.arrowY;
    arrow->transform().rotation.z = p.arrowFlipped ? 180.0f : 0.0f;
}

void ClearChildren(Node& parent) {
    for (size_t i = 0; i < parent.childCount(); ++i)
        Node::Destroy(*parent.GetChild(i));
}

}  // namespace

void QKRewardTipController::SetDynamicCardTip(SingleItemTip open) {
    Installed().dynamicCard = std::move(open);
}

void QKRewardTipController::SetItemToActivityTip(SingleItemTip open) {
    Installed().itemToActivity = std::move(open);
}

void QKRewardTipController::SetBoxContents(TipLayout::BoxContentsLookup lookup) {
    Installed().boxContents = std::move(lookup);
}

QKRewardTipController* QKRewardTipController::createAndPopup(std::vector<Item> items,
                                                             TipLayout::Point pos,
                                                             float heightOffset) {
    // The hooks come before the check for an open tip, so they run even while one is showing. The
    // null returned here means that no reward tip was made, although the hook may have opened a
    // screen of its own.
    if (items.size() == 1) {
        const Item& item = items.front();
        if (item.itemType == ItemType::DynamicCard && Installed().dynamicCard) {
            Installed().dynamicCard(item, pos, heightOffset);
            return nullptr;
        }
        if (item.itemType == ItemType::ItemToActivity && Installed().itemToActivity) {
            Installed().itemToActivity(item, pos, heightOffset);
            return nullptr;
        }
    }
    if (UIManager::Instance().ExistsUI<QKRewardTipController>())
        return nullptr;
    // Only a wild card on its own gets the special template; one among several items is shown as
    // an ordinary cell.
    const bool wildCard = items.size() == 1 && items.front().itemType == ItemType::WildCard;
    // The path is kept under the class name, so it is set before each opening. Otherwise a plain
    // tip opened after a wild card would still use the wild-card template.
    UIPathHelper::setUIPath(ClassName, wildCard ? WildCardTipPath : RewardTipPath);
    return UIManager::Instance().OpenTips<QKRewardTipController>(
        Args{std::move(items), pos, heightOffset});
}

void QKRewardTipController::Init(const Args& args) {
    UITipsBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    rootNode = bind.Get<RectTransform>("Root");
    bgNode = bind.Get<RectTransform>("Root/Background");
    rewardTransform = bind.Find("Root/Background/Items");
    arrow = bind.Find("Root/Arrow");
    // The chance line is looked up by hand because the plain template lacks it; the handle then
    // stays empty, which refreshUI passes on to the size calculation.
    if (Node* line = node().Find("Root/Background/JokeCardItem"))
        jokeCardItem = line->GetComponentInChildren<Text>(true);
}

void QKRewardTipController::Open(const Args& args) {
    activeTapToClose(0.5f, true);
    UITipsBase::Open(args);
    // Absent arguments become an empty list, a default point and no offset, so nothing is left
    // over from an earlier opening.
    _rewardItems = ArgAt<std::vector<Item>>(args, 0).value_or(std::vector<Item>{});
    fromPos = ArgAt<TipLayout::Point>(args, 1).value_or(TipLayout::Point{});
    heightOffset = ArgAt<float>(args, 2).value_or(0);
    refreshUI();
}

Node& QKRewardTipController::CreateCell(Node& parent, ItemType type, int64_t count,
                                        int32_t itemId) {
    Node& cell = Node::Create("Item", &parent);
    cell.AddComponent<RectTransform>();
    cell.transform().size = {90, 90};
    auto& picture = cell.AddComponent<Image>();
    // Without a sprite the cell keeps an empty picture, but its count is still shown.
    if (auto sprite = UIUtil::getItemSprite(type, false, itemId))
        picture.sprite = sprite->sprite;
    Node& label = Node::Create("Count", &cell);
    label.AddComponent<RectTransform>();
    auto& text = label.AddComponent<Text>();
    // The count must not catch touches meant for what lies beneath it.
    text.raycastTarget = false;
    text.text = UIUtil::getItemCountValue(type, count, itemId, true);
    return cell;
}

void QKRewardTipController::refreshUI() {
    // This comes first because its result decides which cells are made, whether the chance line
    // shows and how large the tip is when placed.
    shown = TipLayout::RewardTipSize(_rewardItems, Installed().boxContents,
                                     static_cast<bool>(jokeCardItem));
    if (Node* cells = rewardTransform.Get()) {
        ClearChildren(*cells);
        using Kind = TipLayout::RewardTipContent::Kind;
        if (shown.kind == Kind::BoxContents) {
            // Box contents carry a type and a value but no item id here, so 0 is passed.
            for (const auto& c : shown.boxContents)
                CreateCell(*cells, c.itemType, c.value, 0);
        } else if (shown.kind == Kind::Items) {
            for (const Item& item : _rewardItems)
                CreateCell(*cells, item.itemType, item.itemCount, item.itemId);
        }
    }
    if (Text* line = jokeCardItem.Get()) {
        line->node().SetActive(shown.wildCardChance.has_value());
        // The chance is a fraction rounded to the nearest percent, halves upwards: 0.125 becomes
        // 12.5 and shows as 13%.
        if (shown.wildCardChance)
            line->text =
                std::to_string(static_cast<int>(std::lround(*shown.wildCardChance * 100))) + "%";
    }
    const TipLayout::Placement p =
        TipLayout::PlaceRewardTip(shown.width, shown.height, fromPos, heightOffset);
    ApplyArrow(arrow.Get(), p);
    // Root and background get the same pivot, so both extend from the placed point in the same
    // direction.
    if (RectTransform* root = rootNode.Get())
        root->pivot = {p.pivotX, p.pivotY};
    if (RectTransform* bg = bgNode.Get()) {
        bg->pivot = {p.pivotX, p.pivotY};
        bg->SetSize({shown.width, shown.height});
    }
    TipLayout::ApplyPosition(node(), p.position);
}

QKRewardDetailTipController* QKRewardDetailTipController::createAndPopup(std::vector<Item> items,
                                                                         TipLayout::Point pos,
                                                                         float heightOffset) {
    // Only this class is checked, so an open QKRewardTipController does not stop a detail tip.
    if (UIManager::Instance().ExistsUI<QKRewardDetailTipController>())
        return nullptr;
    return UIManager::Instance().OpenTips<QKRewardDetailTipController>(
        Args{std::move(items), pos, heightOffset});
}

void QKRewardDetailTipController::Init(const Args& args) {
    UITipsBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    rootNode = bind.Get<RectTransform>("Root");
    rewardTransform = bind.Find("Root/Items");
    arrow = bind.Find("Root/Arrow");
}

void QKRewardDetailTipController::Open(const Args& args) {
    activeTapToClose(0.5f, true);
    UITipsBase::Open(args);
    _rewardItems = ArgAt<std::vector<Item>>(args, 0).value_or(std::vector<Item>{});
    fromPos = ArgAt<TipLayout::Point>(args, 1).value_or(TipLayout::Point{});
    heightOffset = ArgAt<float>(args, 2).value_or(0);
    refreshUI();
}

void QKRewardDetailTipController::refreshUI() {
    if (Node* cells = rewardTransform.Get()) {
        ClearChildren(*cells);
        // Items are listed as they were passed: a random box stays a single cell, as its contents
        // are not looked up.
        for (const Item& item : _rewardItems)
            QKRewardTipController::CreateCell(*cells, item.itemType, item.itemCount, item.itemId);
    }
    // The width depends on the number of items alone, while the height set below is fixed at 146.
    const float width = TipLayout::ItemRowWidth(_rewardItems.size());
    const TipLayout::Placement p = TipLayout::PlaceRewardDetailTip(width, fromPos, heightOffset);
    ApplyArrow(arrow.Get(), p);
    if (RectTransform* root = rootNode.Get()) {
        root->pivot = {p.pivotX, p.pivotY};
        root->SetSize({width, 146});
    }
    TipLayout::ApplyPosition(node(), p.position);
}

}  // namespace tolvaro
