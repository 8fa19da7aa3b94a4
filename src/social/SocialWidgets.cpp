/*
 * Helpers shared by the social screens: shortened names, avatars and the invite reward's count.
 * Missing images or configuration lead to an early return.
 */
#include "social/SocialWidgets.h"

#include "data/ConfigManager.h"
#include "engine/Json.h"
#include "engine/Utf8.h"
#include "model/Item.h"
#include "social/AvatarAndNameHelper.h"
#include "social/AvatarNameController.h"

#include <boost/json.hpp>

namespace tolvaro::social {

std::string DisplayName(const std::string& name, size_t length) {
    return std::string(utf8::FirstCodePoints(name, length));
}

void ShowAvatar(const Handle<Image>& avatar, const Handle<Image>& frame, const HPlayer& player) {
    Image* image = avatar.Get();
    if (!image)
        return;
    // The row's avatar image carries the widget that shows it.
    auto* widget = image->node().GetComponent<AvatarNameController>();
    // List rows are reused, so the widget is added once. Later calls only pass the new player; the
    // avatar and frame handles stay those of the first call.
    if (!widget) {
        widget = &image->node().AddComponent<AvatarNameController>();
        widget->avatarImage = avatar;
        widget->avatarFront = frame;
    }
    widget->Init(player);
}

std::optional<int64_t> InviteRewardCount() {
    if (!ConfigManager::HasInstance())
        return std::nullopt;
    const json::value* config = ConfigManager::Instance().getConfigByName("fbInviteFriendReward");
    // Each step passes null on, so a missing table, a wrong type or an absent "items" all end at
    // the one test below, which also keeps front() off an empty list.
    const json::object* obj = config ? config->if_object() : nullptr;
    const json::value* items = obj ? obj->if_contains("items") : nullptr;
    const json::array* list = items ? items->if_array() : nullptr;
    if (!list || list->empty())
        return std::nullopt;
    auto item = Item::Parse(&list->front(), "fbInviteFriendReward");
    if (!item)
        return std::nullopt;
    return item->itemCount;
}

}  // namespace tolvaro::social
