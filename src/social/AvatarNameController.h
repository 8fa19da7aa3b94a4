#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "model/HPlayer.h"
#include "social/AvatarAndNameHelper.h"

namespace tolvaro {

// A player's avatar, frame and name on a screen: the game avatar at once, the social-network
// picture when it arrives (only while the widget still shows that player: list rows are
// recycled), the island's frame, and the name cut to twelve characters. The player's record is
// read, never changed.
class AvatarNameController : public Component {
  public:
    Handle<Image> avatarImage, avatarBackground, avatarFront;
    Handle<Text> nameText;

    void Init(const std::string& fbId, int avatarId, const std::string& name);
    void Init(const HPlayer& player);
    // As Init(player), showing `name` whole.
    void IniWithoutTrunc(const std::string& name, const HPlayer& player);
    void RefreshAvatar(const AvatarPicturePtr& picture);
    void SetName(const std::string& name);
    void setAvatarFrame(int islandId);
    void Show() { node().SetActive(true); }
    void Hide() { node().SetActive(false); }

  private:
    void ShowGameAvatar(int avatarId);
    void RequestPicture(const std::string& fbId);

    // The social-network id whose picture the widget waits for or shows.
    std::string _pictureFbId;
};

}  // namespace tolvaro
