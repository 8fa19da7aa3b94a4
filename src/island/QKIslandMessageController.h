#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Timer.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Widgets.h"
#include "model/IslandMessage.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

// One row of the island news: the other player's avatar and name, what they did with its icon,
// and how long ago.
class QKIslandMessageItem : public Component {
  public:
    Handle<Image> avatarImage;
    Handle<Text> nameText, infoText, timeText;
    Handle<Node> attackIcon, shieldIcon, raidIcon, friendIcon, petIcon;

    void Bind(Node& row);
    void Fill(const IslandMessage& msg);
};

// The island news: every island message the manager holds, in its order (newest pushed ones
// first). Opening it clears the manager's news flag. Argument: the callback run once when the
// popup is gone (may be none).
class QKIslandMessageController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKIslandMessageController";
    static constexpr const char* kRowTemplate = "List/Item";

    static QKIslandMessageController* createAndPopup(std::function<void()> callback);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void onClose() { Close(); }

    std::vector<IslandMessage> messages;
    Handle<ScrollList> scrollView;
    Handle<Node> itemTemplate;
    // The row showing message `index`, or null when it is out of view.
    QKIslandMessageItem* Row(int index) const;

  protected:
    void OnDestroy() override;

  private:
    Node& MakeRow(Node& parent);

    std::function<void()> closeCallback;
    TimerHandle _scrollTimer;
};

}  // namespace tolvaro
