#pragma once

#include "cards/CardItemBase.h"
#include "engine/Routine.h"

namespace tolvaro {

class QKCardGetPopupController;

// A gained card: shown back first, then turned over; a first copy sends its star marks flying.
// Template "CardItemGain" of the UI group "Card": the big card's parts plus "Content" (what
// setScale scales) and "FlyStars" (where the star copies fly). Inside a chest's card-get popup
// the copies fly to the popup's star holder instead and vanish there, which the popup waits for
// before it counts the stars in.
class CardItemGain : public CardItemBig {
  public:
    static constexpr double kFlipSeconds = 0.5;
    static constexpr double kStarGapSeconds = 0.1;
    static constexpr double kStarLiftSeconds = 1.5;
    static constexpr float kStarLiftWorldUnits = 6;

    Handle<Node> _starItems;
    Handle<Node> contentNode;
    Handle<Node> flyStarNode;
    float starFlyDura = 0.7f;

    // A copy of the template under `parent` at scale 1, bound to the card; null without it.
    static CardItemGain* createCardItemGain(Node& parent, int32_t cardId);

    void Init(int32_t cardId) override;
    // The copy just booked was the player's first.
    bool IsNew() const { return _ownCount == 1; }
    void ShowBack();
    void TurnToFront();
    void setScale(float scale);
    void hideFlyStarNode();
    // Star copies sent so far by the last flight (tests and the transcript).
    int StarsSent() const { return _starsSent; }
    // The card has turned over and every star copy it sent to a popup's holder has arrived.
    bool FlightOver() const { return _turnedOver && _starsInAir == 0; }

  protected:
    void Bind() override;

  private:
    Routine Flip();
    Routine FlyStars();
    // The card-get popup among the ancestors, looked up once.
    QKCardGetPopupController* ParentPopup();
    int _starsSent = 0;
    int _starsInAir = 0;
    bool _turnedOver = false;
    bool _parentLooked = false;
    Handle<QKCardGetPopupController> _parentCtrl;
};

}  // namespace tolvaro
