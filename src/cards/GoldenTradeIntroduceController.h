#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "cards/CardItem.h"
#include "core/IEventParam.h"
#include "engine/ScopedConnection.h"
#include "events/ActivityIntroducePopup.h"
#include "ui/UIColor.h"

namespace tolvaro {

// How a card slot's button of the golden-trade introduction looks for the player's copies of
// the card: a locked card or a single copy cannot go (grey, disabled; a single copy shows the
// tip that one copy stays), a missing card is asked for, spare copies are sent.
struct GoldenTradeButton {
    std::string label;  // localisation key
    std::string sprite;
    bool sharedAtlas = false;  // the sprite is in "common_atlas", not the event's atlas
    bool enabled = true;
    UIColorValue labelColor = UIColor::White;
    UIColorValue shadowColor = UIColor::Black;
    bool tip = false;

    static GoldenTradeButton For(bool locked, int32_t owned);
};

// The golden trade's introduction: the first two listed golden cards ("Cards/Card0",
// "Cards/Card1", card widgets scaled to 0.55) each with its button ("Button0", "Button1" with
// "Label") and tip ("Tip0", "Tip1"), their names in "CardTitleLabel", "TextLabel1",
// "TextLabel2", "TipLabel1", "TipLabel2" and the close button. Spare copies open the card-send
// popup, a missing card asks friends through the social network (the account binding first).
// Redrawn whenever the player's cards change.
class GoldenTradeIntroduceController : public ActivityIntroducePopup {
  public:
    static constexpr std::string_view ClassName = "GoldenTradeIntroduceController";
    static constexpr size_t kSlots = 2;
    static constexpr float kCardScale = 0.55f;

    std::array<Handle<CardItem>, kSlots> cardItems;

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void onClick1() { onClick(0); }
    void onClick2() { onClick(1); }
    void onClick(size_t index);
    void onRefreshCard(IEventParam*) { refreshUI(); }
    void refreshUI();
    // The card id of a slot; 0 for a slot the event lists no card for.
    int32_t cardAt(size_t index) const;

  protected:
    // The popup's own main button (none in this template) keeps the family's action.
    using ActivityIntroducePopup::onClick;
    void initLocale() override;

  private:
    ScopedConnection _cardRefresh;
    bool _asking = false;
};

}  // namespace tolvaro
