/*
 * Builds and updates the price tag over one building. createItem() instantiates the template,
 * binds its nodes and passes on the star maximum and the building controller; refresh() then
 * redraws price, icon, stars and discount. A tap goes straight to the controller, which is held by
 * handle, so a tag whose building is gone ignores it. beginBuild() and endBuild() shrink the tag
 * away and bring it back around a build.
 */
#include "island/IslandUpgradeItem.h"

#include <algorithm>

#include "core/Util.h"
#include "data/ResManager.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/BoostActivities.h"
#include "island/BuildingController.h"
#include "island/IslandServices.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "IslandUpgradeItem";

void SetSize(Node* node, float w, float h) {
    if (node)
        node->transform().size = {w, h};
}
}  // namespace

void IslandShopItemStar::Show() {
    if (Node* n = fg.Get())
        n->SetActive(true);
}

void IslandShopItemStar::Hide() {
    if (Node* n = fg.Get())
        n->SetActive(false);
}

IslandUpgradeItem* IslandUpgradeItem::createItem(int32_t maxStar, BuildingController* controller,
                                                 Node* parent) {
    TemplatePtr prefab = ResManager::Instance().LoadScenePrefab("Island", "IslandUpgradeItem");
    if (!prefab) {
        Log::Error(kTag, "createItem(): no IslandUpgradeItem template");
        return nullptr;
    }
    Node& tag = ScreenTemplate::Instantiate(*prefab, parent);
    tag.transform().position = {};
    tag.transform().scale = {1, 1, 1};
    auto& item = tag.AddComponent<IslandUpgradeItem>();
    // Bind() has to come before init(), which hides star slots through the starNode handle found
    // there.
    item.Bind();
    item.init(maxStar, controller);
    return &item;
}

void IslandUpgradeItem::Bind() {
    NodeBinder bind(node(), "IslandUpgradeItem");
    rootNode = bind.Find("Root");
    backNode = bind.Find("Root/Back");
    originPrice = bind.Get<Text>("Root/OriginPrice");
    fixImage = bind.Find("Root/FixImage");
    upgradeImage = bind.Find("Root/UpgradeImage");
    priceLabel = bind.Get<Text>("Root/Price");
    starNode = bind.Find("Root/Stars");
    if (Node* stars = starNode.Get()) {
        for (size_t i = 0; i < stars->childCount(); ++i) {
            Node& slot = *stars->GetChild(i);
            auto& star = slot.AddComponent<IslandShopItemStar>();
            star.fg = slot.Find("fg");
        }
    }
    BindClick(GetComponent<Button>(), this, &IslandUpgradeItem::onClick);
}

// Null for an index outside the template's slots, so a maximum above the slot count does no harm
// in refresh().
IslandShopItemStar* IslandUpgradeItem::Star(int32_t index) const {
    Node* stars = starNode.Get();
    if (!stars || index < 0 || static_cast<size_t>(index) >= stars->childCount())
        return nullptr;
    return stars->GetChild(static_cast<size_t>(index))->GetComponent<IslandShopItemStar>();
}

void IslandUpgradeItem::init(int32_t maxStar, BuildingController* controller) {
    _maxStar = maxStar;
    _controller = controller;
    // Slots from maxStar upwards are hidden: with maxStar 4, slots 0 to 3 stay visible.
    if (Node* stars = starNode.Get())
        for (size_t i = 0; i < stars->childCount(); ++i)
            stars->GetChild(i)->SetActive(static_cast<int32_t>(i) < maxStar);
}

// Takes a world position and stores it in the parent's space, by removing the parent's position
// and scale but no rotation. With x 2, offset 0.2 and a parent at 1 scaled by 0.5, the local x is
// (2.2 - 1) / 0.5 = 2.4. An axis scaled to 0 yields 0 instead of a division by zero.
void IslandUpgradeItem::setPosition(float x, float y, float z) {
    Vector3 world{x + offset, y, z};
    if (Node* parent = node().parent()) {
        const Vector3 p = WorldPosition(*parent);
        const Vector3 s = WorldScale(*parent);
        auto local = [](float w, float origin, float scale) {
            return scale != 0 ? (w - origin) / scale : 0.f;
        };
        world = {local(world.x, p.x, s.x), local(world.y, p.y, s.y), local(world.z, p.z, s.z)};
    }
    node().transform().position = world;
}

void IslandUpgradeItem::refresh(int64_t price, int32_t star, bool fix) {
    // A building with all its stars has no next step to sell, so its tag disappears.
    node().SetActive(star < _maxStar);
    const bool longFrame = price >= kLongPrice;
    SetSize(rootNode.Get(), longFrame ? longRectWidth : shortRectWidth, 50);
    if (Text* label = priceLabel.Get()) {
        SetSize(&label->node(), longFrame ? longLabelWidth : shortLabelWidth, 30);
        label->text = Util::toThreeParts(price);
    }
    if (Node* n = fixImage.Get())
        n->SetActive(fix);
    if (Node* n = upgradeImage.Get())
        n->SetActive(!fix);
    for (int32_t i = 0; i < _maxStar; ++i)
        if (IslandShopItemStar* s = Star(i)) {
            // `star` is a count and `i` an index: star 2 lights slots 0 and 1.
            if (i < star)
                s->Show();
            else
                s->Hide();
        }

    const BuildingController* controller = _controller.Get();
    const int percent = controller ? std::clamp(IslandManiaActivity::getIslandManiaPercent(
                                                    static_cast<int32_t>(controller->Data().Type)),
                                                0, 100)
                                   : 0;
    // Read back after the resize above, so the background matches the long or the short frame.
    const float width = rootNode ? rootNode->transform().size.x : shortRectWidth;
    SetSize(backNode.Get(), width, percent > 0 ? islandManiaHeight : normalHeight);
    if (Text* origin = originPrice.Get()) {
        origin->node().SetActive(percent > 0);
        // Undoes the discount, in whole coins rounded down: a price of 80 at 20 percent gives 8000
        // / 80 = 100. At 100 percent the divisor would be 0, and the original price can't be
        // worked out from a free one, so 0 is shown.
        if (percent > 0)
            origin->text = Util::toThreeParts(percent >= 100 ? 0 : price * 100 / (100 - percent));
    }
}

void IslandUpgradeItem::onClick() {
    if (BuildingController* controller = _controller.Get())
        controller->OnClick();
}

void IslandUpgradeItem::beginBuild() {
    // Ends a running endBuild() animation, which would otherwise scale the tag back up. The
    // follow-up tween holds a handle because the node may be gone when the first one finishes.
    Tween::Kill(&node());
    Handle<Node> self(&node());
    DOScale(node(), 1.1f, 0.12, Ease::Linear, [self] {
        if (Node* n = self.Get())
            DOScale(*n, 0, 0.18);
    });
}

void IslandUpgradeItem::endBuild() {
    Tween::Kill(&node());
    Handle<Node> self(&node());
    // Overshoots to 1.1 before settling at 1, the reverse of beginBuild().
    DOScale(node(), 1.1f, 0.18, Ease::Linear, [self] {
        if (Node* n = self.Get())
            DOScale(*n, 1, 0.12);
    });
}

}  // namespace tolvaro
