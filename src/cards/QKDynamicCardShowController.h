#pragma once

#include <functional>
#include <string_view>

#include "cards/CardPopupBase.h"
#include "core/Args.h"
#include "engine/Timer.h"

namespace tolvaro {

class CardItemShow;

// What a dynamic-card reward stands for: the first golden card of the album, face up
// (template "UI/Card/DynamicCardShowPopup": "Card", "CloseButton"). The close button works from
// 1 s on; with no golden card to show it works at once. The action runs once the popup is gone.
class QKDynamicCardShowController : public CardPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKDynamicCardShowController";
    static constexpr double kClosableDelay = 1.0;

    Handle<Node> cardHolder;
    Handle<CardItemShow> card;
    int32_t cardId = 0;
    bool canClose = false;

    // Arguments: the action run once the popup is gone (may be empty). Null when it could not
    // open.
    static QKDynamicCardShowController* createAndPopup(std::function<void()> callback);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void onClose();

  private:
    TimerHandle _closable;
};

}  // namespace tolvaro
