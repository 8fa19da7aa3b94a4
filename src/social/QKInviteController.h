#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "ui/UIPopupBase.h"
#include "ui/UITipsBase.h"

namespace tolvaro {

// The invite popup: invite friends through the social network's request dialog or share an
// invite link through the native share sheet, with the invite reward shown. While a battle
// pass runs, either invite tells the server first (it counts as a share).
// Arguments: 0 where it was opened from (text), 1 close callback.
class QKInviteController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKInviteController";
    static constexpr const char* kMessage = "Come to join with me!";
    static constexpr const char* kTitle = "Tolvaro";
    static constexpr const char* kShareText = "Let's play Tolvaro! ";

    Handle<Text> spinLabel, countLabelFb, countLabel;
    Handle<Node> infoNode;
    std::string _enterType;
    std::function<void()> _closeCallback;
    bool _netFlag = false;

    static QKInviteController* createAndPopup(const std::string& enterType,
                                              std::function<void()> callback);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void onClickFBInvite();
    void onClickNaitveInvite();
    void onClickInfo();
    void onClose();

  protected:
    void OnDestroy() override;

  private:
    // The share report of a running battle pass, then `action`.
    void ShareThen(std::function<void()> action);
    void FbInvite();
    void NativeInvite();
};

// The tip that explains the invite reward; any tap closes it after half a second.
class InviteInfoController : public UITipsBase {
  public:
    static constexpr std::string_view ClassName = "InviteInfoController";
    static InviteInfoController* createAndPopup(Vector3 position);
    void Open(const Args& args) override;
};

}  // namespace tolvaro
