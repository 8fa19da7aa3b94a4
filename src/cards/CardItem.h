#pragma once

#include "cards/CardItemBase.h"

namespace tolvaro {

// The card of the set popup and of the exchange screens: the big card with its lock
// ("Lock", "Lock/Text"), its scaling part ("Holder"), a translucent overlay ("AlphaBack") and
// the golden-trade badge ("GoldenTradeBack", "GoldenTradeIcon"). Tapping it (a Button on its
// node) opens the card's detail popup unless it only shows the card.
class CardItem : public CardItemBig {
  public:
    Handle<Node> _starItems;
    Handle<Node> _alphaBack;
    Handle<Node> lockObj;
    Handle<Text> lockText;
    Handle<Node> holderNode;
    Handle<Node> goldenTradeBack;
    Handle<Node> goldenTradeIcon;
    bool showOnly = false;

    // Opens the card detail popup; set by the screen that owns it (the detail popup belongs to
    // the card exchange). Unset: the tap only shows the card.
    std::function<void(const TableCard&)> openDetail;

    void Init(int32_t cardId) override;
    void refreshLock();
    void OnClick();
    void setScale(float scale);
    void setCardStarLight(bool light);
    bool isLocked() const { return !_unlocked; }
    void showAlphaBack(bool show) { SetActive(_alphaBack, show); }
    void setShowOnly(bool flag);

  protected:
    void Bind() override;
};

}  // namespace tolvaro
