#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "ui/UIBase.h"

namespace tolvaro::player {

// The offers the login checks open, as the scripted player meets them: the first-purchase
// offer looked at and closed, the first special offer bought through the platform's store
// stand-in (the server's grant presented by the store's reward popup and collected once, after
// which the offer's popup closes and the next one opens), the other special offer and the
// achievement pack looked at and closed. True while an offer holds the player.
class ScriptedOffers {
  public:
    static constexpr const char* kOrder = "session-offer-1";
    static constexpr double kLookSeconds = 0.8;

    bool Play();
    // True once the first-purchase offer, the other special offer and the achievement pack
    // were closed and the bought offer's grant was collected.
    bool Finished() const {
        return _firstChargeClosed && _grantCollected && _otherOfferClosed && _achievementClosed;
    }

  private:
    bool Looked(tolvaro::UIBase* popup);
    // True when the tap took; a miss is logged.
    bool Tap(tolvaro::UIBase& popup, const std::string& path);
    static std::string Text(const tolvaro::Handle<tolvaro::Text>& label);

    tolvaro::Handle<tolvaro::UIBase> _seen;
    tolvaro::Handle<tolvaro::UIBase> _tapped;
    double _since = 0;
    bool _offerBought = false;
    bool _firstChargeClosed = false;
    bool _grantCollected = false;
    bool _otherOfferClosed = false;
    bool _achievementClosed = false;
};

}  // namespace tolvaro::player
