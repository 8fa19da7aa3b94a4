#pragma once

#include <optional>
#include <string_view>

#include "cards/CardPopupBase.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "model/TableRows.h"

namespace tolvaro {

class CardItemShow;
class IEventParam;

// A card's detail (template "UI/Card/CardItemPopup": "Card", "New", "SendNode" with
// "SendNode/SendButton", "AskNode" with "AskNode/AskButton", "GoldenTrade" with
// "GoldenTrade/Text" and "GoldenTrade/Timer", "CloseButton"): an owned card is sent to a
// friend, a missing one asked for through the social network. A golden card goes only while
// the golden trade takes it; its part then wears the event's background and counts down the
// event's time every second, and hides once the event is over. Closes when cards change hands
// ("CardRefresh").
class QKCardItemPopupController : public CardPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKCardItemPopupController";
    static constexpr float kTipAbove = 0.5f;

    std::optional<TableCard> card;
    Handle<CardItemShow> cardItem;
    Handle<Node> newObj, sendNode, askNode, goldenTradeNode;
    Handle<Image> goldenTradeBg;
    Handle<Text> goldenTradeText, goldenTradeTimer;

    static QKCardItemPopupController* createAndPopup(const TableCard& card);
    // A golden card may change hands only while the golden trade takes it.
    static bool Tradable(const TableCard& card);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void OnButton();
    // Shows the golden-trade part while the event takes this card, with its time left.
    void RefreshGoldenTrade();

  private:
    void Tip(const char* key);
    void OnCardRefresh(IEventParam*);
    ScopedConnections _connections;
    TimerHandle _goldenTradeTimer;
    bool _asking = false;
};

}  // namespace tolvaro
