#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/ScopedConnection.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Widgets.h"
#include "model/HPlayer.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class IEventParam;
class QKCardSendController;

// A friend row of the friend picker ("Name", "Avatar", "Select").
class QKCardSendCellController : public Component {
  public:
    Handle<Text> nameLabel;
    Handle<Image> avatar;
    Handle<Node> selectMark;
    HPlayer player;

    void Bind(QKCardSendController& screen);
    void Fill(const HPlayer& friend_, bool selected);
    void OnTap();

  private:
    QKCardSendController* _screen = nullptr;
};

// Picks the friend to send cards to (template "UI/Card/SendCardPopup": "Search" (an input
// field), "List" with the row part "RowTemplate", "SendButton", "CloseButton"). Opened with a
// card (0: none chosen yet); the card picker follows while today's send limit allows, and
// never while the count sent today is unknown.
// Closes when cards change hands ("CardRefresh").
class QKCardSendController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKCardSendController";
    static constexpr int kDailyLimit = 5;

    int32_t selectCardId = 0;
    std::vector<HPlayer> friendsList;
    std::vector<HPlayer> showList;
    std::string selectFriend;
    Handle<ScrollList> tableView;
    Handle<Image> sendButton;
    Handle<InputField> searchField;

    static QKCardSendController* createAndPopup(int32_t cardId);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void OnSelect(const std::string& friendId);
    void OnSearch(const std::string& text);
    void OnSend();
    bool Loaded() const { return _loaded; }

  private:
    void ShowFriends();
    void RefreshSendButton();
    void OnCardRefresh(IEventParam*);
    ScopedConnections _connections;
    bool _loaded = false;
};

}  // namespace tolvaro
