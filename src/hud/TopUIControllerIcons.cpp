// The HUD's two icon columns: live events on the right edge, offers and the remaining events
// in the offer column.
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/ui/Widgets.h"
#include "hud/HudFeatures.h"
#include "hud/TopUIController.h"
#include "model/JoinActivityParam.h"
#include "store/FirstChargeEntranceController.h"
#include "store/QKAchievementPackEntranceController.h"
#include "store/QKTriggerPackEntranceController.h"
#include "store/StoreManager.h"

namespace tolvaro {
namespace {

// Two maps record what already has an icon: rechargeIconDic by the string keys below,
// activityIconDic by event id. The create methods look there first and add what is absent, so they
// can run again whenever an offer or event appears. Placing an icon fixes its parent and sibling
// order; a layout pass afterwards sets the heights, and must follow each change in a column.
// Offers that run out are dropped in createPackIcon, and onJoinActivity swaps an event's loading
// icon for its joined one.
constexpr const char* kAchievementPack = "achievementPack";
constexpr const char* kTriggerPack = "triggerPack";
constexpr const char* kFirstCharge = "firstCharge";
constexpr int kSpecialOfferType = 5;
constexpr int kBattlePassType = 23;
constexpr float kIconGap = 10;

// The icon is detached before it is destroyed, so the StackColumn call that ends createPackIcon no
// longer counts it among the children. The key goes even when the handle is already dead, which
// lets a later call create the icon anew.
void Drop(std::map<std::string, Handle<Node>>& icons, const char* key) {
    auto it = icons.find(key);
    if (it == icons.end())
        return;
    if (Node* icon = it->second.Get()) {
        icon->SetParent(nullptr);
        Node::Destroy(*icon);
    }
    icons.erase(it);
}

// The offer column lists its shown icons from the top down, in sibling order, so that no icon
// covers another.
void StackColumn(Node* column) {
    if (!column)
        return;
    float cursor = 0;
    for (size_t i = 0; i < column->childCount(); ++i) {
        Node* icon = column->GetChild(i);
        // Hidden icons take no room, so the column closes up over them.
        if (!icon || !icon->activeSelf())
            continue;
        icon->transform().position.y = cursor;
        // Truncated towards zero to keep whole units: heights of 100 and 80.5 give tops at 0 and
        // -110, and the next icon at -200.
        cursor = std::trunc(cursor - icon->transform().size.y - kIconGap);
    }
}

// Null while there is no StoreManager; createPackIcon then counts both store offers as unavailable
// and drops their icons.
StoreManager* Store() {
    return StoreManager::HasInstance() ? &StoreManager::Instance() : nullptr;
}

Node* NodeOf(Component* icon) {
    return icon ? &icon->node() : nullptr;
}

// A negative siblingIndex leaves the order as SetParent made it. In the offer column this order
// decides the height, since StackColumn walks the children by index.
void Place(Node& icon, Node& parent, int siblingIndex) {
    icon.SetParent(&parent);
    icon.transform().scale = {1, 1, 1};
    if (siblingIndex >= 0)
        icon.SetSiblingIndex(siblingIndex);
}

}  // namespace

void TopUIController::initActivityIcon() {
    // Packs go in first, so a battle pass event inserted at index 0 afterwards stands above the
    // first-charge icon.
    createPackIcon();
    createActivityIcon();
}

void TopUIController::PlaceActivityIcon(Node& icon, int type, bool right) {
    if (right) {
        if (Node* column = activityNode.Get()) {
            Place(icon, *column, -1);
            // Cleared because updateActivityIconPos writes y alone; x and z would otherwise keep
            // whatever the icon came with.
            icon.transform().position = {};
        }
        return;
    }
    Node* column = rechargeNode.Get();
    if (!column)
        return;
    const int index = type == kSpecialOfferType ? 1 : type == kBattlePassType ? 0 : -1;
    Place(icon, *column, index);
}

void TopUIController::createActivityIcon() {
    Node* holder = activityNode.Get();
    if (!holder)
        return;
    for (int32_t id : hud::EventIconIds()) {
        if (activityIconDic.contains(id))
            continue;
        Node* icon = hud::CreateEventIcon(id, *holder);
        // An id without an icon stays out of the map, so the next call tries it again.
        if (!icon)
            continue;
        const hud::EventIcon place = hud::EventIconOf(id).value_or(hud::EventIcon{});
        PlaceActivityIcon(*icon, place.type, place.right);
        activityIconDic[id] = Handle<Node>(icon);
    }
    updateActivityIconPos();
}

// Touches just the ids whose current icon is a loading one, recognised by its node name; the rest
// of the list is passed over.
void TopUIController::onJoinActivity(IEventParam* param) {
    auto* joined = dynamic_cast<joinActivityParam*>(param);
    if (!joined)
        return;
    for (int32_t id : joined->activityIdList) {
        auto it = activityIconDic.find(id);
        Node* loading = it == activityIconDic.end() ? nullptr : it->second.Get();
        const std::optional<hud::EventIcon> place = hud::EventIconOf(id);
        if (!loading || !place ||
            loading->name().find("ActivityLoadingEntranceController") == std::string::npos)
            continue;
        Node* parent = loading->parent() ? loading->parent() : activityNode.Get();
        if (!parent)
            continue;
        Node* icon = hud::CreateJoinedEventIcon(id, *parent);
        // Without a new icon the loading one stays in place and in the map.
        if (!icon)
            continue;
        // Read before the swap and put back below, because PlaceActivityIcon zeroes the position
        // of a right-hand icon. The layout pass then rewrites y, so it is x and z that survive
        // from here.
        const Vector3 at = loading->transform().position;
        PlaceActivityIcon(*icon, place->type, place->right);
        if (place->right)
            icon->transform().position = at;
        activityIconDic[id] = Handle<Node>(icon);
        // Hidden before it is destroyed, so that the layout pass below skips it even if it is
        // still a child of the column.
        loading->SetActive(false);
        Node::Destroy(*loading);
    }
    updateActivityIconPos();
}

void TopUIController::updateActivityIconPos() {
    StackColumn(rechargeNode.Get());
    if (activityIconDic.empty())
        return;
    using Placed = std::pair<int, std::optional<hud::EventIcon>>;
    std::vector<Placed> ids;
    for (const auto& [id, icon] : activityIconDic)
        ids.emplace_back(id, hud::EventIconOf(id));
    // Higher priority comes first. The map yields ids in ascending order and the sort is stable,
    // so equal priorities keep that order: ids 10, 11, 12 with priorities 2, 5, 5 come out as 11,
    // 12, 10.
    std::stable_sort(ids.begin(), ids.end(), [](const Placed& a, const Placed& b) {
        if (!a.second || !b.second)
            return a.first < b.first;
        return a.second->priority > b.second->priority;
    });
    int cursor = 0;
    for (const auto& [id, place] : ids) {
        Node* icon = activityIconDic[id].Get();
        // Events of the offer column are skipped here; StackColumn has already placed them.
        if (!place || !place->right || !icon || !icon->activeSelf())
            continue;
        icon->transform().position.y = static_cast<float>(cursor);
        cursor = static_cast<int>(std::trunc(cursor - icon->transform().size.y - kIconGap));
    }
}

void TopUIController::createPackIcon() {
    Node* column = rechargeNode.Get();
    if (column && !rechargeIconDic.contains(kFirstCharge)) {
        if (Node* icon = NodeOf(FirstChargeEntranceController::createActivityIcon())) {
            Place(*icon, *column, 0);
            rechargeIconDic[kFirstCharge] = Handle<Node>(icon);
        }
    }
    StoreManager* store = Store();
    const bool achievement = store && store->IsAchievementPackAvailable();
    if (achievement && !rechargeIconDic.contains(kAchievementPack) && column) {
        if (Node* icon = NodeOf(QKAchievementPackEntranceController::CreateEntranceIcon())) {
            Place(*icon, *column, 1);
            rechargeIconDic[kAchievementPack] = Handle<Node>(icon);
        }
    } else if (!achievement) {
        // Reached only when the pack is unavailable. An available pack that already has its icon
        // matches neither branch and is left as it is.
        Drop(rechargeIconDic, kAchievementPack);
    }
    TriggerProduct* trigger = store ? store->getTriggerProduct(false) : nullptr;
    if (trigger && !rechargeIconDic.contains(kTriggerPack) && column) {
        if (Node* icon = NodeOf(QKTriggerPackEntranceController::createPackIcon(*trigger))) {
            Place(*icon, *column, -1);
            rechargeIconDic[kTriggerPack] = Handle<Node>(icon);
        }
    } else if (!trigger) {
        Drop(rechargeIconDic, kTriggerPack);
    }
    StackColumn(column);
}

// Falls back to the event column's position when the icon is absent or its handle is dead, and to
// the origin when the column is gone too.
Vector3 TopUIController::getActivityEntrancePos(int activityId) const {
    auto it = activityIconDic.find(activityId);
    if (it != activityIconDic.end() && it->second)
        return WorldPosition(*it->second);
    if (Node* column = activityNode.Get())
        return WorldPosition(*column);
    return {};
}

bool TopUIController::hasActivityEntrance(int activityId) const {
    return activityIconDic.contains(activityId);
}

}  // namespace tolvaro
