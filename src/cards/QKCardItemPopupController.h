#pragma once

#include <optional>
#include <string_view>

#include "cards/CardPopupBase.h"
#include "engine/ScopedConnection.h"
#include "engine/ui/Widgets.h"
#include "model/TableRows.h"

namespace tolvaro {

class CardItemShow;
class IEventParam;

// A card's detail (template "UI/Card/CardItemPopup": "Card", "New", "SendNode" with
// "SendNode/SendButton", "AskNode" with "AskNode/AskButton", "GoldenTrade" with
// "GoldenTrade/Text", "CloseButton"): an owned card is sent to a friend, a missing one asked
// for through the social network. A golden card goes only while the golden trade takes it.
// Closes when cards change hands ("CardRefresh").
class QKCardItemPopupController : public CardPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKCardItemPopupController";
    static constexpr float kTipAbove = 0.5f;

    std::optional<TableCard> card;
    Handle<CardItemShow> cardItem;
    Handle<Node> newObj, sendNode, askNode, goldenTradeNode;
    Handle<Text> goldenTradeText;

    static QKCardItemPopupController* createAndPopup(const TableCard& card);
    // A golden card may change hands only while the golden trade takes it.
    static bool Tradable(const TableCard& card);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void OnButton();

  private:
    void Tip(const char* key);
    void OnCardRefresh(IEventParam*);
    ScopedConnections _connections;
    bool _asking = false;
};

}  // namespace tolvaro
