/*
 * Builds reward cells in two forms and fills them with an item or with a ready-made text. Make
 * picks the template and the component class, adds the component and binds its parts; setItem or
 * setBoxItem then writes the contents and stores the item. setShowLoading works from that stored
 * item, so it must come after the filling. While loading, Update moves the bar each frame, until
 * the download event brings the picture back and fills the cell again.
 */
#include "ui/RewardItemController.h"

#include "core/EventManager.h"
#include "core/SceneExtensionMethods.h"
#include "data/ResManager.h"
#include "engine/Time.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "ui/QKRewardTipController.h"
#include "ui/UIUtil.h"

namespace tolvaro {
namespace {

constexpr float kTipHeightOffset = 0.5f;
// Alphas of 255 of a box cell drawn translucent or opaque, and of its label's shadow.
constexpr int kTranslucentAlpha = 150;
constexpr int kOpaqueAlpha = 255;
constexpr int kTranslucentShadowAlpha = 50;
constexpr int kOpaqueShadowAlpha = 128;

void SetActive(const Handle<Node>& node, bool active) {
    if (Node* n = node.Get())
        n->SetActive(active);
}

Color ToColor(UIColorValue c) {
    return {c.R(), c.G(), c.B(), c.A()};
}

// An absent node or component gives an empty handle, which the code below tests before use, so the
// two templates need not have the same parts.
template <class T>
Handle<T> Part(Node& root, const char* path) {
    Node* n = root.Find(path);
    return Handle<T>(n ? n->GetComponent<T>() : nullptr);
}

}  // namespace

// The flag chooses template and class together, so a cell made with `box` true is a
// RewardBoxItemController although the return type is the base. A missing template gives null,
// which both create functions pass on.
RewardItemController* RewardItemController::Make(Node& parent, bool box) {
    auto& res = ResManager::Instance();
    TemplatePtr tmpl = box ? res.RewardBoxItemPrefab() : res.RewardItemPrefab();
    if (!tmpl)
        return nullptr;
    Node& made = ScreenTemplate::Instantiate(*tmpl, &parent);
    made.transform().scale = {1, 1, 1};
    RewardItemController* cell = nullptr;
    if (box)
        cell = &made.AddComponent<RewardBoxItemController>();
    else
        cell = &made.AddComponent<RewardItemController>();
    cell->Bind();
    return cell;
}

RewardItemController* RewardItemController::createRewardItem(Node& parent, const Item& item) {
    RewardItemController* cell = Make(parent, false);
    if (cell)
        cell->setItem(item);
    return cell;
}

RewardItemController* RewardItemController::createRewardBoxItem(Node& parent, ItemType itemType,
                                                                const std::string& itemValue) {
    RewardItemController* cell = Make(parent, true);
    if (cell)
        cell->setBoxItem(itemType, itemValue);
    return cell;
}

// The parts are looked up once. Make calls this, and so do setItem and setBoxItem, so a cell whose
// component was added in another way is bound too; the flag keeps the click from being connected
// twice.
void RewardItemController::Bind() {
    if (_bound)
        return;
    _bound = true;
    Node& root = node();
    rewardImage = Part<Image>(root, "rewardImage");
    rewardLabel = Part<Text>(root, "rewardLabel");
    rewardBoxLabel = Part<Text>(root, "rewardBoxLabel");
    buttonNode = Handle<Node>(root.Find("buttonNode"));
    infoNode = Handle<Node>(root.Find("infoNode"));
    loadingNode = Handle<Node>(root.Find("loadingNode"));
    progress = Part<Image>(root, "loadingNode/progress");
    progressLabel = Part<Text>(root, "loadingNode/progressLabel");
    if (Node* button = buttonNode.Get()) {
        if (auto* click = button->GetComponent<Button>()) {
            BindClick(click, this, &RewardItemController::onClickInfo);
        }
    }
}

void RewardItemController::setItem(const Item& item) {
    Bind();
    // Hides the box text, the button and the info node first, so that a cell used before for
    // another item type starts from the same state. The switch below turns on again what the new
    // type needs.
    SetActive(Handle<Node>(rewardBoxLabel ? &rewardBoxLabel->node() : nullptr), false);
    SetActive(buttonNode, false);
    SetActive(infoNode, false);
    if (Text* label = rewardLabel.Get()) {
        label->text = UIUtil::getItemCountValue(item.itemType, item.itemCount, item.itemId, false);
        label->color = ToColor(UIUtil::getItemColor(item.itemType));
        // A thing whose picture says it all (a chest, a card) has no count to show.
        label->node().SetActive(!label->text.empty());
    }
    if (Image* picture = rewardImage.Get()) {
        auto sprite = UIUtil::getItemSprite(item.itemType, false, item.itemId);
        picture->sprite = sprite ? sprite->sprite : std::string();
        // Alpha goes back to 1 first, because an earlier DynamicCard may have left the picture
        // invisible.
        picture->color.a = 1;
        if (item.itemType == ItemType::DynamicCard)
            picture->color.a = 0;  // the card view drawn over it takes its place
    }
    // A box gets both the button and the info node, an activity item or dynamic card only the
    // button. For the remaining types the button stays hidden.
    switch (item.itemType) {
        case ItemType::ItemToActivity:
        case ItemType::DynamicCard:
            SetActive(buttonNode, true);
            SetActive(infoNode, false);
            break;
        case ItemType::Box:
            SetActive(buttonNode, true);
            SetActive(infoNode, true);
            break;
        default:
            break;
    }
    _item = item;
}

// Swaps the two labels: the caller's text goes into rewardBoxLabel and the normal count label is
// hidden. The button and info node keep their state.
void RewardItemController::setBoxItem(ItemType itemType, const std::string& itemValue) {
    Bind();
    SetActive(Handle<Node>(rewardBoxLabel ? &rewardBoxLabel->node() : nullptr), true);
    SetActive(Handle<Node>(rewardLabel ? &rewardLabel->node() : nullptr), false);
    if (Image* picture = rewardImage.Get()) {
        auto sprite = UIUtil::getItemSprite(itemType, false, 0);
        picture->sprite = sprite ? sprite->sprite : std::string();
    }
    if (Text* label = rewardBoxLabel.Get()) {
        label->color = ToColor(UIUtil::getItemColor(itemType));
        label->text = itemValue;
    }
    // Only the type comes from the caller here; the text lives in the label alone and cannot be
    // read back through item().
    _item = Item(itemType, 0);
}

void RewardItemController::setShowLoading() {
    // The type test comes first, so needLoading is asked only about activity items and boxes. For
    // other types the call changes nothing.
    const bool pending =
        (_item.itemType == ItemType::ItemToActivity || _item.itemType == ItemType::Box) &&
        UIUtil::needLoading(_item.itemType, _item.itemId, UIUtil::AtlasCatalog());
    if (!pending)
        return;
    SetActive(loadingNode, true);
    if (Image* picture = rewardImage.Get())
        picture->node().SetActive(false);
    _showLoading = true;
    _isLoading = true;
    // Draws the bar at once instead of waiting for the next Update. The progress is not reset, so
    // a second call goes on from the point already reached.
    FillBar();
    // One listener is enough for the life of the cell; a second one would run OnDownloadOver twice
    // per event.
    if (!_listening) {
        _connections +=
            EventManager::Instance().AddListener(EventManager::Keys::MultiTiersPackDownloadOver,
                                                 this, &RewardItemController::OnDownloadOver);
        _listening = true;
    }
}

void RewardItemController::FillBar() {
    if (Image* fill = progress.Get())
        fill->fillAmount = bar.Fill();
    if (Text* label = progressLabel.Get())
        label->text = bar.LabelText();
}

void RewardItemController::Update() {
    if (!_isLoading)
        return;
    bar.Advance(Time::deltaTime());
    FillBar();
}

// Ends the loading state and shows the picture node again, then refills the cell from the stored
// item, so that the sprite is looked up anew now that the download is over. _showLoading stays
// set, so a later event refills the cell once more.
void RewardItemController::OnDownloadOver(IEventParam*) {
    if (!_showLoading)
        return;
    _isLoading = false;
    SetActive(loadingNode, false);
    if (Image* picture = rewardImage.Get())
        picture->node().SetActive(true);
    setItem(_item);
}

// The listener was registered with this object's pointer, so it has to go before the object does.
void RewardItemController::OnDestroy() {
    _connections.Clear();
    _listening = false;
}

void RewardItemController::disableClick() {
    SetActive(buttonNode, false);
}

void RewardItemController::onClickInfo() {
    // Clicks are ignored while the bar is showing.
    if (_isLoading)
        return;
    const Image* picture = rewardImage.Get();
    const Vector3 at = picture ? WorldPosition(picture->node()) : WorldPosition(node());
    QKRewardTipController::createAndPopup({_item}, {at.x, at.y, at.z}, kTipHeightOffset);
}

// Call this after setBoxItem or setItem: both assign the whole label colour, alpha included, and
// would undo the label's part of it. Translucent means alpha 150 of 255, about 59 %, with the text
// outline off and the shadow at 50 instead of 128.
void RewardBoxItemController::setTranslucent(bool translucent) {
    _translucent = translucent;
    const int alpha = translucent ? kTranslucentAlpha : kOpaqueAlpha;
    if (Image* picture = rewardImage.Get())
        SceneExtensionMethods::setAlpha(*picture, alpha);
    // Both labels are treated, the hidden one too, so either has the right look when it is shown.
    for (const Handle<Text>& part : {rewardLabel, rewardBoxLabel}) {
        Text* label = part.Get();
        if (!label)
            continue;
        SceneExtensionMethods::setAlpha(*label, alpha);
        if (Outline* outline = label->outline())
            outline->SetEnabled(!translucent);
        SceneExtensionMethods::setShadowAlpha(
            *label, translucent ? kTranslucentShadowAlpha : kOpaqueShadowAlpha);
    }
}

}  // namespace tolvaro
