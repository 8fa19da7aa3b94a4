#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "cards/CardPopupBase.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "model/Item.h"

namespace tolvaro {

class CardItemGain;

// A card a friend sent (template "UI/Card/CardGetGiftPopup": "Card", "Text", "CloseButton",
// "ViewButton"): shown on its back, turned over after 0.4 s, closable after 1 s; the view
// button leads to the album. Arguments: the card item, the action run once the popup is gone.
class QKCardGetGiftController : public CardPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKCardGetGiftController";
    static constexpr double kTurnAfter = 0.4;
    static constexpr double kClosableAfter = 1;

    int32_t cardId = 0;
    Handle<CardItemGain> card;
    Handle<Text> text;
    bool canClose = false;

    static QKCardGetGiftController* createAndPopup(const Item& cardItem,
                                                   std::function<void()> callback);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void OnClose();
    void OnView();

  private:
    TimerHandle _turn, _closable;
};

}  // namespace tolvaro
