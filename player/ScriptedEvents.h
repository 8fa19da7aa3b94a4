#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "events/CouponActivity.h"
#include "events/IslandMasterActivity.h"
#include "events/LuckyBubbleController.h"
#include "player/PartOutcome.h"
#include "player/Watchers.h"
#include "slot/ui/QKUnlockAutoSpinPopup.h"
#include "social/QKGiftsController.h"
#include "store/StoreController.h"

namespace tolvaro::player {

// The small live events as the scripted player meets them: the lucky bubble that rises after a
// spin (tapped twice, claimed once), the coupon's introduction among the login checks (claimed,
// which leads to the gifts inbox, closed again), the golden trade's introduction from its HUD
// icon (its two cards read, then closed) and the island master's reward after the island is
// completed (collected). The coupon's introduction and the auto-spin tip show once per install:
// what the client stored of them when the run began tells whether a run before met them.
class ScriptedEvents {
  public:
    // Adds its watchers (Watchers): the bubble and the new island's popups (the auto-spin tip,
    // the island master's reward), wherever they show, each awake while its screen is open, and
    // what the client stored of them until it is read.
    void Watch(Watchers& watchers);

    // True once the new island's checks have run, the island master's reward among them.
    bool NewIslandChecksDone() const;

    // The coupon's popups of the login checks; true while one is open.
    bool DuringLoginChecks();

    // From the player scene: the golden trade's icon, its introduction read and closed; true
    // once done (or when there is no icon to tap).
    bool GoldenTrade();

    // Adds how each of its events ended: the bubble credited, the coupon applied in the store,
    // the golden trade read, the auto-spin tip taken and the island master's reward collected.
    void AddOutcomes(std::vector<PartOutcome>& outcomes) const;

  private:
    static constexpr int kDone = 100;
    static constexpr int32_t kGoldenTrade = 9010;
    static constexpr double kLookSeconds = 0.8;

    // The first text of `path` under the popup.
    static std::string Label(const tolvaro::Component& popup, const std::string& path);
    // True once the popup has been on screen for a moment.
    bool Looked(const tolvaro::Component* popup);

    // Each true while its screen is open (the bubble also while its gift is on its way). The
    // bubbles' layer stays open on the slot: it is held, and looked for again only once the
    // screens changed.
    bool TapBubble(bool screensChanged);

    // What the client stored of the auto-spin tip, read once the player is known (long before
    // this run's new island), and of the coupon, read once the open coupon is (before its
    // introduction can be claimed).
    // True while either is still to be read.
    bool NoteMetBefore();
    bool TakeAutoSpinTip();

    bool CollectIslandMaster();

    int _golden = 0;
    bool _couponClaimed = false;
    bool _masterTapped = false;
    bool _masterCollected = false;
    tolvaro::Handle<tolvaro::QKUnlockAutoSpinPopup> _tipSeen;
    std::optional<int64_t> _bubbleCoins;
    // The bubbles tapped once in the last frame: tapped again once that tap has landed.
    std::vector<tolvaro::Handle<tolvaro::Node>> _bubbleTaps;
    tolvaro::Handle<tolvaro::LuckyBubbleController> _bubbleLayer;
    tolvaro::Handle<tolvaro::Component> _looking;
    double _lookSince = 0;
    tolvaro::Handle<tolvaro::CouponIntroduceController> _couponSeen;
    tolvaro::Handle<tolvaro::QKGiftsController> _inboxSeen;
    tolvaro::Handle<tolvaro::StoreController> _storeSeen;
    tolvaro::Handle<tolvaro::IslandMasterCompleteController> _masterSeen;
    bool _bubbleCredited = false;
    bool _couponApplied = false;
    bool _goldenRead = false;
    bool _tipTaken = false;
    std::optional<bool> _couponAppliedBefore;
    std::optional<bool> _tipShownBefore;
    tolvaro::ScopedConnection _bubblesShown;
};

}  // namespace tolvaro::player
