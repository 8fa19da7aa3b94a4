#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "cards/CardPopupBase.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "model/Item.h"
#include "net/messages/CardMessages.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class CardItemGain;

// The wild card's small popups: the exchange's confirmation and result, the leave warning and
// the popup of a granted wild card.

// Confirms the exchange of a wild card for a card (template
// "UI/WildCard/WildCardConfirmPopup": "Card", "Text", "ConfirmButton", "CancelButton") and
// asks the card service for it, which books the server's card whether or not this popup is
// still open.
class QKWildCardConfirmController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKWildCardConfirmController";

    Item wildCardItem;
    int32_t cardId = 0;
    bool netFlag = false;

    static QKWildCardConfirmController* createAndPopup(const Item& wildCard, int32_t cardId);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void OnConfirm();

  private:
    void OnReply(const std::shared_ptr<QKS2CExchangeWildCard>& reply);
};

// The card a wild card became (template "UI/WildCard/WildCardChooseOverPopup": "Card",
// "CloseButton"); closable after 0.5 s. When it is gone the card's set opens, then `callback`.
class QKWildCardChooseOverController : public CardPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKWildCardChooseOverController";
    static constexpr double kClosableAfter = 0.5;

    int32_t cardId = 0;
    Handle<CardItemGain> card;
    bool canClose = false;

    static QKWildCardChooseOverController* createAndPopup(int32_t cardId,
                                                          std::function<void()> callback);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void OnTap();

  private:
    std::function<void()> _then;
    TimerHandle _closable;
};

// Warns before leaving the wild-card screen (template "UI/WildCard/WildCardTipPopup":
// "TimerLabel", "CloseButton", "ChooseButton").
class QKWildCardTipController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKWildCardTipController";

    Item wildCardItem;
    Handle<Text> timerLabel;

    static QKWildCardTipController* createAndPopup(const Item& wildCard);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void OnLeave();

  private:
    TimerHandle _timer;
};

// A wild card was granted (template "UI/WildCard/WildCardGetPopup": "Light", "Bg"); a tap
// after 1 s closes it, and the reward presentation goes on.
class QKWildCardGetController : public CardPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKWildCardGetController";
    static constexpr double kClosableAfter = 1;
    static constexpr float kLightDegreesPerSecond = -3;

    bool canClose = false;

    static QKWildCardGetController* createAndPopup(std::function<void()> callback);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void OnTap();

  protected:
    void Update() override;

  private:
    TimerHandle _closable;
};

}  // namespace tolvaro
