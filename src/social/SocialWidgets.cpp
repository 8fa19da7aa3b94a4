#include "social/SocialWidgets.h"

#include "data/ConfigManager.h"
#include "engine/Json.h"
#include "profile/Item.h"
#include "social/AvatarAndNameHelper.h"

#include <boost/json.hpp>

namespace tolvaro::social {

std::string DisplayName(const std::string& name, size_t length) {
    size_t points = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        // A byte that does not continue a UTF-8 sequence starts a new character.
        if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80 && points++ == length)
            return name.substr(0, i);
    }
    return name;
}

void ShowAvatar(const Handle<Image>& avatar, const Handle<Image>& frame, const HPlayer& player) {
    AvatarAndNameHelper& helper = AvatarAndNameHelper::Instance();
    if (Image* image = avatar.Get())
        if (auto sprite = helper.GetGameAvatarSprite(player.avatarId))
            image->sprite = *sprite;
    std::string fbId = player.fbId;
    if (player._id.find("robot") != std::string::npos)
        fbId = AvatarAndNameHelper::RobotFbId(player._id);
    Handle<Image> target = avatar;
    helper.GetFBAvatarSprite(fbId, [target](const AvatarPicturePtr& picture) {
        if (Image* image = target.Get(); image && picture)
            image->sprite = picture->key;
    });
    if (auto picture = helper.getAvatarFrame(player.islandId))
        SetSprite(frame, *picture);
}

std::optional<int64_t> InviteRewardCount() {
    if (!ConfigManager::HasInstance())
        return std::nullopt;
    const json::value* config = ConfigManager::Instance().getConfigByName("fbInviteFriendReward");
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
