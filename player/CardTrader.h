#pragma once

#include <cstdint>
#include <string>

#include "cards/CardPanelController.h"
#include "cards/QKCardForChestBuyController.h"
#include "cards/QKCardGroupController.h"
#include "cards/QKCardPackPopupController.h"
#include "cards/QKCardPopupController.h"
#include "engine/Object.h"

namespace tolvaro::player {

// The card exchange as the player meets it in the album: a spare card sent to a friend from its
// detail popup, then the chest list, where a cooling chest's wait is bought off with coins and
// spare cards are traded for another chest, whose goods and card chest are presented before the
// album and the chest list open again. Card chests are opened and collected wherever they show.
class CardTrader {
  public:
    // A card chest popup: opened once it is ready, collected once dealt; a group invitation
    // is declined. A watcher (Watchers): true while a card chest shows.
    bool OpenCardChests();

    // From the set popup: card 103's detail popup, the friend picker, the card picker, the send
    // and its confirmation; true once done.
    bool SendCard(tolvaro::QKCardPopupController& set);

    // From the album panel: the chest list, a skip and a trade; true once both lists closed
    // again.
    bool Trade(tolvaro::CardPanelController& album);

    // True once the card went to the friend (not when the send gave up).
    bool Sent() const { return _sent; }
    // True once the trade's chest was dealt and both lists closed (not when it gave up).
    bool Traded() const { return _traded; }

  private:
    static constexpr int kDone = 100;
    static constexpr int32_t kSentCard = 103;

    template <class Popup>
    static bool TapIn(Popup* popup, const std::string& path);
    // The album's recycle guide circles the chest button over everything.
    static bool RecycleGuideUp();
    // Taps inside the guide's circle over the album popup; false when no guide shows (or the
    // tap missed, logged).
    static bool FollowRecycleGuide(tolvaro::QKCardPackPopupController& album);
    // Closes every chest list and the album popup; the trade is over.
    bool CloseAlbum();
    static std::string Cells(tolvaro::QKCardForChestBuyController& list);

    int _send = 0;
    int _trade = 0;
    bool _sent = false;
    bool _traded = false;
    tolvaro::Handle<tolvaro::QKCardGroupController> _group;
};

}  // namespace tolvaro::player
