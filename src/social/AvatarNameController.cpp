/*
 * Fills a player's widget in a set order: the game avatar, the request for the social-network
 * picture, the name and, when a full player record is given, the frame. The game avatar goes first
 * because the helper may deliver the picture at once, and an avatar set afterwards would replace
 * it. Image and text handles that yield no widget are skipped.
 */
#include "social/AvatarNameController.h"

#include "social/SocialWidgets.h"

namespace tolvaro {

void AvatarNameController::ShowGameAvatar(int avatarId) {
    if (Image* image = avatarImage.Get())
        if (auto sprite = AvatarAndNameHelper::Instance().GetGameAvatarSprite(avatarId))
            image->sprite = *sprite;
}

void AvatarNameController::RequestPicture(const std::string& fbId) {
    // Set before the request: a picture held in memory can arrive inside the call, and the
    // callback compares against this id.
    _pictureFbId = fbId;
    Handle<AvatarNameController> self(this);
    AvatarAndNameHelper::Instance().GetFBAvatarSprite(
        fbId,
        [self, fbId](const AvatarPicturePtr& picture) {
            // A recycled row may show another player by the time a download ends.
            if (self && self->_pictureFbId == fbId)
                self->RefreshAvatar(picture);
        },
        AvatarAndNameHelper::FB_AVATAR_SIZE);
}

void AvatarNameController::Init(const std::string& fbId, int avatarId, const std::string& name) {
    ShowGameAvatar(avatarId);
    RequestPicture(fbId);
    SetName(social::DisplayName(name));
}

void AvatarNameController::Init(const HPlayer& player) {
    ShowGameAvatar(player.avatarId);
    // The text "robot" anywhere in the id counts; a robot without a table entry gets no picture
    // and keeps its game avatar.
    const bool robot = player._id.find("robot") != std::string::npos;
    RequestPicture(robot ? AvatarAndNameHelper::RobotFbId(player._id) : player.fbId);
    SetName(social::DisplayName(player.name));
    setAvatarFrame(player.islandId);
}

void AvatarNameController::IniWithoutTrunc(const std::string& name, const HPlayer& player) {
    Init(player);
    SetName(name);
}

void AvatarNameController::RefreshAvatar(const AvatarPicturePtr& picture) {
    if (Image* image = avatarImage.Get(); image && picture)
        image->sprite = picture->key;
}

void AvatarNameController::SetName(const std::string& name) {
    if (Text* t = nameText.Get())
        t->text = name;
}

void AvatarNameController::setAvatarFrame(int islandId) {
    Image* frame = avatarFront.Get();
    auto sprite = AvatarAndNameHelper::Instance().getAvatarFrame(islandId);
    if (!frame || !sprite)
        return;
    frame->sprite = *sprite;
    frame->node().SetActive(true);
}

}  // namespace tolvaro
