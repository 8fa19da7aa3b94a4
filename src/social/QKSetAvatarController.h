#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class QKSetAvatarController;

// One of the ten avatars to choose from.
class QKSetAvatarItem : public Component {
  public:
    Handle<Image> avatar, selectedImage;
    int idx = 0;
    Handle<QKSetAvatarController> parentCtrl;

    void Init(int avatarIdx, QKSetAvatarController* parent);
    void OnClick();
};

// The player picks an avatar and a name. Saving and closing are one action: a valid name (an
// empty one keeps the current name) is sent and the screen closes 0.3 s later; an invalid one
// keeps the screen open with the notice of error 90002. No argument.
class QKSetAvatarController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKSetAvatarController";
    static constexpr int kInvalidNameCode = 90002;
    static constexpr double kCloseDelaySeconds = 0.3;

    Handle<InputField> nameInput;
    Handle<Text> placeholder;
    Handle<Image> avatar;
    Handle<Node> content, itemTemplate;
    std::vector<Handle<QKSetAvatarItem>> items;
    int currAvatarIdx = 0;
    bool closing = false;

    static QKSetAvatarController* createAndPopup();

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void OnClickItem(int avatarIdx);
    void OnSave() { SaveAndClose(); }
    void OnClose() { SaveAndClose(); }
    void SaveAndClose();

  protected:
    void OnDestroy() override;
};

}  // namespace tolvaro
