#pragma once

#include <cstdint>
#include <string_view>

#include "cards/CardPopupBase.h"
#include "core/Args.h"
#include "engine/Timer.h"
#include "model/Item.h"

namespace tolvaro {

class CardItemGain;

// The single-card reward popup (a golden or random card): the card shows its back, turns over
// after 0.4 s and can be closed from 1 s on. Template "UI/Card/CardRewardPopup": "Card" (a card
// with the gained card's parts) and "CloseButton".
class QKCardRewardController : public CardPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKCardRewardController";
    static constexpr double kTurnDelay = 0.4;
    static constexpr double kClosableDelay = 1.0;

    Handle<CardItemGain> cartItemGain;
    int32_t cardId = 0;
    bool animOver = false;

    // Arguments: the card item, the action run once the popup is gone. Null when it could not
    // open.
    static QKCardRewardController* createAndPopup(const Item& cardItem,
                                                  std::function<void()> callback);

    using CardPopupBase::Init;
    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void Init();
    void onClose();

  private:
    TimerHandle _turnTimer, _closableTimer;
};

}  // namespace tolvaro
