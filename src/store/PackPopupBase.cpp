/*
 * Fills the sales popup of a single offer product from whichever layout helper its template
 * carries. OpenFor binds the helper, copies the product and starts the sale, and refreshUI then
 * writes the prices and hands the goods to refreshOldUI or refreshNewUI, as packType says.
 * BindHelper must come first, because it sets packType and the handles that the refresh methods
 * write through. A label the template lacks is skipped, so a layout may leave parts out.
 */
#include "store/PackPopupBase.h"

#include <algorithm>
#include <utility>

#include "core/LocaleManager.h"
#include "core/Util.h"
#include "engine/Node.h"
#include "engine/ui/ClickBinding.h"
#include "store/PackHelpers.h"
#include "store/PriceText.h"
#include "ui/RewardItemBigController.h"
#include "ui/RewardItemController.h"

namespace tolvaro {
namespace {

// The range includes both ends: 100, 101 and 102 count, 103 does not.
bool IsCardPack(ItemType type) {
    const auto n = static_cast<int32_t>(type);
    return n >= 100 && n <= 102;
}

bool IsEquipmentPack(ItemType type) {
    const auto n = static_cast<int32_t>(type);
    return n >= 200 && n <= 202;
}

bool IsChest(ItemType type) {
    return IsCardPack(type) || IsEquipmentPack(type);
}

// An empty handle is passed over, which lets callers write to labels without checking them.
void SetText(const Handle<Text>& label, const std::string& text) {
    if (Text* t = label.Get())
        t->text = text;
}

void SetShown(const Handle<Node>& node, bool shown) {
    if (Node* n = node.Get())
        n->SetActive(shown);
}

}  // namespace

bool PackPopupBase::BindHelper() {
    auto take = [this](PackPopupHelperBase& helper) {
        // Bind has to come before the copies below, because the helper's handles are empty until
        // it has found its parts.
        helper.Bind();
        helper.clickEvent.AddListener(OwnerClick(this, &PackPopupBase::onBuy));
        helper.closeEvent.AddListener(OwnerClick(this, &PackPopupBase::onClose));
        timeLabel = helper.timeLabel;
        priceLabel = helper.priceLabel;
        originLabel = helper.originLabel;
        discountLabel = helper.discountLabel;
        availableLabel = helper.availableLabel;
    };
    // The fixed layout is looked for first, so it wins if a template carries both helpers.
    if (auto* fixed = node().GetComponent<PackMainHelper>()) {
        packType = 0;
        take(*fixed);
        spinLabel = fixed->spinLabel;
        coinLabel = fixed->coinLabel;
        gemLabel = fixed->gemLabel;
        cardPackLabel = fixed->cardPackLabel;
        weaponPackLabel = fixed->weaponPackLabel;
        return true;
    }
    if (auto* flexible = node().GetComponent<PackFlexibleMainHelper>()) {
        packType = 1;
        take(*flexible);
        rewardNode = flexible->rewardNode;
        reward3Node = flexible->reward3Node;
        reward4Node = flexible->reward4Node;
        reward5Node = flexible->reward5Node;
        useBig = flexible->useBig;
        imageScale = flexible->imageScale;
        fontSize = flexible->fontSize;
        labelOffset = flexible->labelOffset;
        return true;
    }
    return false;
}

bool PackPopupBase::OpenFor(const Product* product, std::function<void()> continuation) {
    callback = std::move(continuation);
    if (!product || !BindHelper()) {
        delayClose();
        return false;
    }
    // The popup keeps its own copy, so the caller's product need not outlive this call. It is set
    // before StartSelling, as offer() gives null until then.
    _product = *product;
    StartSelling(true);
    refreshUI();
    return true;
}

void PackPopupBase::refreshTime() {
    SetText(timeLabel, timeText());
}

void PackPopupBase::refreshUI() {
    if (!_product)
        return;
    SetText(priceLabel, _product->priceText);
    showOriginPrice(_product->priceText, _product->price);
    if (Text* available = availableLabel.Get()) {
        const std::optional<std::string> text = availableText();
        // No text hides the label's whole node, so the template's placeholder does not show.
        available->node().SetActive(text.has_value());
        if (text)
            available->text = *text;
    }
    refreshLocalizedPrice();
    if (packType == 1)
        refreshNewUI();
    else
        refreshOldUI();
}

void PackPopupBase::refreshOldUI() {
    // The layout has a place for each kind of goods; a kind the product lacks leaves its place
    // empty rather than showing a blank count.
    for (const Handle<Text>* label :
         {&gemLabel, &spinLabel, &coinLabel, &cardPackLabel, &weaponPackLabel})
        if (Text* t = label->Get())
            t->node().SetActive(false);
    auto fill = [](const Handle<Text>& label, const std::string& text) {
        if (Text* t = label.Get()) {
            t->node().SetActive(true);
            t->text = text;
        }
    };
    // Items of a kind without a label here are passed over. Two items of one kind, such as types
    // 100 and 101, share a label, and the later count stays.
    for (const Item& item : _product->items) {
        if (item.itemType == ItemType::Gem)
            fill(gemLabel, Util::toThreeParts(item.itemCount));
        else if (item.itemType == ItemType::Spins)
            fill(spinLabel, Util::toThreeParts(item.itemCount));
        else if (item.itemType == ItemType::Coin)
            fill(coinLabel, Util::formatNumber(item.itemCount));
        else if (IsCardPack(item.itemType))
            fill(cardPackLabel, Util::toThreeParts(item.itemCount));
        else if (IsEquipmentPack(item.itemType))
            fill(weaponPackLabel, Util::toThreeParts(item.itemCount));
    }
    refreshDiscount();
}

void PackPopupBase::refreshDiscount() {
    Text* label = discountLabel.Get();
    if (!label)
        return;
    const int32_t percent = _product->discountPercent;
    // The node is switched both ways, so a label hidden for 0 comes back for a product with an
    // extra; 30 puts "30%" into the text.
    label->node().SetActive(percent > 0);
    if (percent > 0)
        label->text = LocaleManager::LFormat("common_count_more2", std::to_string(percent) + "%");
}

// Lays out at most kMaxRewards goods: of seven items the first five are shown. Fewer than four use
// the group of three, so two items leave its third slot unfilled.
void PackPopupBase::refreshNewUI() {
    const size_t n = std::min(kMaxRewards, _product->items.size());
    const std::vector<Handle<Node>>& group = n == 5   ? reward5Node
                                             : n == 4 ? reward4Node
                                                      : reward3Node;
    // The index into rewardNode of the group to show: five goods give 2, four give 1, anything
    // less 0. The other groups are hidden.
    const size_t shown = n == 5 ? 2 : n == 4 ? 1 : 0;
    for (size_t i = 0; i < rewardNode.size(); ++i)
        SetShown(rewardNode[i], i == shown);
    // Also bounded by the group's size, as a template may name fewer slots than there are goods.
    for (size_t k = 0; k < n && k < group.size(); ++k) {
        Node* slot = group[k].Get();
        if (!slot)
            continue;
        const Item& item = _product->items[k];
        if (useBig) {
            if (auto* cell = RewardItemBigController::createRewardItem(*slot, item))
                refreshRewardPos(cell->rewardImage.Get(), cell->rewardLabel.Get(), item.itemType,
                                 cell->infoNode.Get());
        } else if (auto* cell = RewardItemController::createRewardItem(*slot, item)) {
            refreshRewardPos(cell->rewardImage.Get(), cell->rewardLabel.Get(), item.itemType,
                             cell->infoNode.Get());
        }
    }
    refreshDiscount();
}

float PackPopupBase::getRewardScale(ItemType type) const {
    return IsChest(type) ? chestScale : 1.0f;
}

void PackPopupBase::refreshRewardPos(Image* image, Text* label, ItemType type, Node* info) {
    const float factor = getRewardScale(type);
    if (image && (!Util::isFloatEqual(imageScale, 1) || !Util::isFloatEqual(factor, 1))) {
        Vector2& size = image->node().transform().size;
        size.x *= imageScale * factor;
        size.y *= imageScale * factor;
        // The info node follows the resized image, 5 units in from half its size: an image of 80
        // by 80 puts it at 35, 35.
        if (type == ItemType::Box && info)
            info->transform().position = {size.x / 2 - 5, size.y / 2 - 5, 0};
    }
    // Font size and offset are set even when the image keeps its size.
    if (label) {
        label->fontSize = fontSize;
        label->node().transform().position.y = static_cast<float>(labelOffset);
    }
}

std::optional<std::string> PackPopupBase::originPrice(const std::string& priceText,
                                                      int64_t cents) const {
    return PriceText::OriginPrice(priceText, cents, kOriginFactor);
}

}  // namespace tolvaro
