#pragma once

#include "cards/CardItemBase.h"

namespace tolvaro {

// The small face-only card of reward lists and tips (template "CardItemShow" of the UI group
// "Card"): always the face, all its star marks lit, the new mark ("New") on a card the player
// lacks.
class CardItemShow : public CardItemBase {
  public:
    Handle<Node> newObj;

    // A copy of the template under `parent` bound to the card; null without the template.
    static CardItemShow* createCardItem(int32_t cardId, Node& parent);

    void Init(int32_t cardId) override;

  protected:
    void Bind() override;
};

// The wild-card chance line of the reward tips.
class JokeCardItemController : public Component {
  public:
    Handle<Text> percentLabel;
    void setInCount(int count);
};

}  // namespace tolvaro
