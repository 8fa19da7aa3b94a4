#pragma once

#include <cstdint>
#include <string_view>

#include "cards/QKWildCardCell.h"
#include "engine/Component.h"
#include "engine/Timer.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Widgets.h"
#include "model/Item.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class CardTexturePool;
class QKWildCardController;

// A row of the wild-card list (part "List/RowTemplate": "Title" with "Title/Label",
// "Title/Complete" and "Title/Reward" with "Title/Reward/Label"; "Card0".."Card2", each a
// button with "Mark"; "LastBadge").
class QKWildCardCellController : public Component {
  public:
    void Bind(QKWildCardController& screen);
    void Fill(const QKWildCardCell& cell);
    int32_t CardAt(int slot) const;

  private:
    QKWildCardController* _screen = nullptr;
    QKWildCardCell _cell;
};

// Exchanges a wild card for one card of an open set (template "UI/WildCard/WildCardPopup":
// "List", "SelectButton", "LackToggle" with "LackToggle/Tick", "TimerLabel", "CloseButton").
// The list shows the missing cards first; the chosen card goes to the confirmation. Closing
// asks first whether to leave the wild card unused.
class QKWildCardController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKWildCardController";

    Item wildCardItem;
    bool showLackOnly = true;
    int32_t selectCardId = 0;
    WildCardRows rows;
    Handle<ScrollList> tableView;
    Handle<Image> selectButton;
    Handle<Node> lackTick;
    Handle<Text> timerLabel;

    static QKWildCardController* createAndPopup(const Item& wildCard);
    // "common_expire_in" with the wild card's time left.
    static std::string ExpiryText(const Item& wildCard);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void OnTapCard(int32_t cardId);
    void OnToggleLack();
    void OnSelect();
    void OnClose();
    void BuildRows();

  private:
    void ShowRows();
    void RefreshSelectButton();
    TimerHandle _timer;
};

}  // namespace tolvaro
