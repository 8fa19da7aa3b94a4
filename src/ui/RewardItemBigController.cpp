/*
 * Builds a large reward cell from a template and fills it from an Item. createRewardItem
 * instantiates the node, adds the component and calls setItem, which binds the named parts before
 * writing to them. The item is kept so that a later click can open its tip. The light is separate:
 * it turns only after showEffectLightAnim, through a chain of tweens that each start the next.
 */
#include "ui/RewardItemBigController.h"

#include "data/ResManager.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "ui/QKRewardTipController.h"
#include "ui/UIUtil.h"

namespace tolvaro {
namespace {

constexpr float kTipHeightOffset = 0.5f;

// Gives an empty handle when the node or its component is absent, so a template may leave out
// parts; the users of these handles test them first.
template <class T>
Handle<T> Part(Node& root, const char* path) {
    Node* n = root.Find(path);
    return Handle<T>(n ? n->GetComponent<T>() : nullptr);
}

void SetActive(const Handle<Node>& node, bool active) {
    if (Node* n = node.Get())
        n->SetActive(active);
}

}  // namespace

RewardItemBigController* RewardItemBigController::createRewardItem(Node& parent, const Item& item,
                                                                   TemplatePtr tmpl) {
    if (!tmpl)
        tmpl = ResManager::Instance().RewardItemBigPrefab();
    if (!tmpl)
        return nullptr;
    Node& made = ScreenTemplate::Instantiate(*tmpl, &parent);
    made.transform().scale = {1, 1, 1};
    auto& cell = made.AddComponent<RewardItemBigController>();
    cell.setItem(item);
    return &cell;
}

// Runs its body once, so filling a cell again with setItem does not connect the click a second
// time.
void RewardItemBigController::Bind() {
    if (_bound)
        return;
    _bound = true;
    Node& root = node();
    rewardImage = Part<Image>(root, "rewardImage");
    rewardLabel = Part<Text>(root, "rewardLabel");
    buttonNode = Handle<Node>(root.Find("buttonNode"));
    infoNode = Handle<Node>(root.Find("infoNode"));
    effectLight = Part<Image>(root, "effectLight");
    if (Node* button = buttonNode.Get()) {
        if (auto* click = button->GetComponent<Button>()) {
            BindClick(click, this, &RewardItemBigController::onClickInfo);
        }
    }
}

void RewardItemBigController::setItem(const Item& item) {
    Bind();
    if (Text* label = rewardLabel.Get()) {
        label->text = UIUtil::getItemCountValue(item.itemType, item.itemCount, item.itemId, false);
        const UIColorValue c = UIUtil::getItemColor(item.itemType);
        label->color = {c.R(), c.G(), c.B(), c.A()};
        // A thing whose picture says it all (a chest, a card) has no count to show.
        label->node().SetActive(!label->text.empty());
    }
    if (Image* picture = rewardImage.Get()) {
        auto sprite = UIUtil::getItemSprite(item.itemType, true, item.itemId);
        // With no sprite the name is cleared, so a refilled cell does not keep the previous item's
        // picture.
        picture->sprite = sprite ? sprite->sprite : std::string();
    }
    // Other item types leave both nodes as the template or an earlier call set them, and a box
    // changes only the button.
    if (item.itemType == ItemType::ItemToActivity) {
        SetActive(buttonNode, true);
        SetActive(infoNode, false);
    } else if (item.itemType == ItemType::Box) {
        SetActive(buttonNode, true);
    }
    _item = item;
}

void RewardItemBigController::disableClick() {
    SetActive(buttonNode, false);
}

void RewardItemBigController::onClickInfo() {
    const Image* picture = rewardImage.Get();
    // The tip is placed at the picture, or at the cell itself when the template has no picture
    // part.
    const Vector3 at = picture ? WorldPosition(picture->node()) : WorldPosition(node());
    QKRewardTipController::createAndPopup({_item}, {at.x, at.y, at.z}, kTipHeightOffset);
}

void RewardItemBigController::showEffectLightAnim() {
    if (!effectLight)
        return;
    // Ends a running turn first; otherwise two tweens would write the same angle.
    _effectTweener.Kill();
    TurnLight();
}

void RewardItemBigController::TurnLight() {
    Image* light = effectLight.Get();
    if (!light)
        return;
    Handle<Node> node(&light->node());
    Handle<RewardItemBigController> self(this);
    // Each turn starts from the present angle, so the light does not jump between turns: from 30
    // it runs to -330, and the next turn from there to -690, at 3 degrees per second.
    const double from = light->node().transform().rotation.z;
    _effectTweener = Tween::To(
        &light->node(), from, from - 360, kLightTurnSeconds,
        [node](double angle) {
            if (Node* n = node.Get())
                n->transform().rotation.z = static_cast<float>(angle);
        },
        Ease::Linear,
        [self] {
            if (self)
                self->TurnLight();
        },
        [node] { return static_cast<bool>(node); });
}

void RewardItemBigController::OnDestroy() {
    _effectTweener.Kill();
}

}  // namespace tolvaro
