#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Widgets.h"
#include "model/HPlayer.h"
#include "ui/UIPopupBase.h"
#include "ui/UITipsBase.h"

namespace tolvaro {

class QKFriendController;

// One row of the friends screen: a friend (the social network's badge on social-network
// friends), the player's own row, or a pending request with accept and refuse.
class QKFriendCellController : public Component {
  public:
    Handle<Image> bgCell, selfBgCell, avatarImage, avatarFront, fbIcon;
    Handle<Text> nameLabel, starLabel;
    Handle<Node> bgMask, acceptNode, requestNode, starNode;

    void Bind(QKFriendController* controller, int idx);
    void onClick();
    void onAccept();
    void onRefuse();
    int idx() const { return _idx; }

  private:
    void Handle_(int handleType);
    Handle<QKFriendController> _controller;
    int _idx = -1;
};

// The friends screen: pending requests first (newest first), then the friends and the player,
// most stars first. Opening it clears the red dot of unseen friend events.
class QKFriendController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKFriendController";
    static constexpr int kMaxFriends = 180;
    static constexpr float kCellHeight = 110;

    Handle<Text> countLabel1, countLabel2, tipNode;
    Handle<ScrollList> tableView;
    Handle<Node> labelNode;
    std::vector<HPlayer> friendsList;
    bool _isOpen = false;

    static QKFriendController* createAndPopup();

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void OnFriendList(const std::vector<HPlayer>& list);
    void refreshUI();
    void removeFriend(const std::string& friendId);
    void onInvite();
    void onClose() { Close(); }
    const HPlayer* Entry(int idx) const;
    bool TipOpen() const;

  protected:
    void OnDestroy() override;

  private:
    Node& MakeCell(Node& parent);
};

// The small tip on a friend: visit the friend's island, or remove an in-game friend.
// Arguments: 0 the friend, 1 the friends screen, 2 world position.
class QKFriendInfoTipController : public UITipsBase {
  public:
    static constexpr std::string_view ClassName = "QKFriendInfoTipController";

    Handle<Text> nameLabel;
    HPlayer _friend;
    Handle<QKFriendController> _controller;

    static QKFriendInfoTipController* createAndPopup(const HPlayer& friendData,
                                                     QKFriendController* controller,
                                                     Vector3 position);
    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void onVisit();
    void onRemove();
};

}  // namespace tolvaro
