/*
 * Plays the small live events by polling: a call looks at what is on screen, makes the taps that
 * are due and returns, and members carry the progress to the next call. Watch registers the looks
 * that run as watchers, while DuringLoginChecks and GoldenTrade are public steps for the player to
 * call. Popups are held for a moment by Looked, which keeps one clock for all of them, and a
 * handle to the popup last dealt with stops it being tapped again while it closes. The flags
 * gathered on the way are read by AddOutcomes and NewIslandChecksDone.
 */
#include "player/ScriptedEvents.h"

#include <utility>

#include "app/checks/CheckManager.h"
#include "cards/GoldenTradeIntroduceController.h"
#include "core/EventManager.h"
#include "core/LocalStorage.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Input.h"
#include "events/LuckyBubbleController.h"
#include "hud/TopUIController.h"
#include "player/Screens.h"
#include "player/SessionView.h"
#include "profile/HProfileManager.h"
#include "store/QKStoreCellController.h"
#include "ui/UIManager.h"

namespace tolvaro::player {

// The callbacks capture `this` and `watchers` by reference, so both objects must outlive them.
void ScriptedEvents::Watch(Watchers& watchers) {
    using namespace tolvaro;
    // Each looks only once the UI is up.
    auto watch = [&watchers, this](bool (ScriptedEvents::*look)()) {
        // Before the UI exists the look answers true, which keeps the watcher awake instead of
        // letting it rest before there was a screen to see.
        watchers.Add([this, look] { return !UIManager::HasInstance() || (this->*look)(); });
    };
    watch(&ScriptedEvents::NoteMetBefore);
    // Bubbles rise after a spin's reply, no screen opening with them: their announcement wakes
    // the watchers.
    _bubblesShown = EventManager::Instance().AddListener(
        EventManager::Keys::ShowLuckyBubble, [&watchers](IEventParam*) { watchers.Wake(); });
    // Added by hand because TapBubble takes an argument, which the member pointer of `watch` has
    // no room for.
    watchers.Add(
        [this, &watchers] { return !UIManager::HasInstance() || TapBubble(watchers.Woken()); });
    watch(&ScriptedEvents::TakeAutoSpinTip);
    watch(&ScriptedEvents::CollectIslandMaster);
}

bool ScriptedEvents::NewIslandChecksDone() const {
    using namespace tolvaro;
    // An idle queue alone would not do, since it is also idle before the checks begin; the
    // collected reward proves they got under way.
    return _masterCollected && CheckManager::HasInstance() &&
           !CheckManager::Instance().Running(CheckManager::Queue::NewIsland);
}

// Follows the coupon from its introduction to the gifts inbox and on to the store. The last two
// count only after _couponClaimed is set, so an inbox or store opened for another reason is left
// alone and answers false.
bool ScriptedEvents::DuringLoginChecks() {
    using namespace tolvaro;
    if (auto* intro = Screen<CouponIntroduceController>()) {
        // A popup already dealt with still answers true until it has gone, so the caller keeps
        // waiting for it.
        if (_couponSeen.Get() == intro || !Looked(intro))
            return true;
        // Noted before the tap, so a tap that misses is logged once and not repeated on the next
        // call.
        _couponSeen = intro;
        _couponClaimed = true;
        Log::Info(kTag, "the coupon's introduction shows " + Label(*intro, "PercentLabel") +
                            " (\"" + Label(*intro, "ContentLabel") + "\"); the player taps claim");
        if (!Input::Tap(intro->node().Find("Button") ? *intro->node().Find("Button")
                                                     : intro->node()))
            Log::Error(kTag, "the claim button missed: " + Input::LastMiss());
        return true;
    }
    if (auto* inbox = Screen<QKGiftsController>(); inbox && _couponClaimed) {
        // Looked comes last in the test, so the look time starts only when the inbox reports
        // itself open.
        if (_inboxSeen.Get() == inbox || !inbox->isOpen || !Looked(inbox))
            return true;
        _inboxSeen = inbox;
        ScrollList* list = inbox->spinsTableView.Get();
        Node* row = list ? list->CellForRow(0) : nullptr;
        auto* cell = row ? row->GetComponent<QKGiftsCellController>() : nullptr;
        Node* apply = row ? row->Find("Coupon/Apply") : nullptr;
        // With no active apply button in the first row there is nothing to tap; closing the inbox
        // here keeps it from staying open, and _couponApplied stays false.
        if (!cell || !apply || !apply->activeInHierarchy()) {
            Log::Error(kTag, "the gifts inbox shows no coupon; the player closes it");
            inbox->Close();
            return true;
        }
        Log::Info(kTag, "the gifts inbox opens with the coupon first: \"" +
                            cell->couponLabel->text + "\", " + cell->couponExpire->text +
                            "; the player taps " + cell->couponButtonLabel->text);
        if (!Input::Tap(*apply)) {
            Log::Error(kTag, "the apply button missed: " + Input::LastMiss());
            inbox->Close();
        }
        return true;
    }
    if (auto* store = Screen<StoreController>(); store && _couponClaimed) {
        if (_storeSeen.Get() == store || !Looked(store))
            return true;
        _storeSeen = store;
        std::string cells;
        // Only cells with a coupon percentage are listed, under the last part of their id:
        // "a.b.spins" at 20 gives " spins +20%". An id without a dot is kept whole, since npos + 1
        // wraps to 0.
        for (const auto& [id, handle] : store->sections().storeDic())
            if (const auto* cell = dynamic_cast<const QKStoreCellController*>(handle.Get());
                cell && cell->couponPercent != 0)
                cells += " " + id.substr(id.rfind('.') + 1) + " +" +
                         std::to_string(cell->couponPercent) + "%";
        Log::Info(kTag, "the store opens with the coupon applied:" +
                            (cells.empty() ? std::string(" no cell shows it") : cells) +
                            "; the player closes it");
        // The coupon is judged by its effect: one cell with a percentage is enough, none leaves
        // the event open.
        _couponApplied = !cells.empty();
        store->onClose();
        return true;
    }
    return false;
}

// Steps through _golden: 0 waits to tap the icon, 1 waits for the popup and reads it, 2 waits for
// it to go, kDone answers true from then on. A missing icon or a missed tap jumps straight to
// kDone with _goldenRead still false, so the caller moves on but the outcome is not reported as
// done.
bool ScriptedEvents::GoldenTrade() {
    using namespace tolvaro;
    if (_golden == kDone)
        return true;
    UIManager& ui = UIManager::Instance();
    auto* hud = dynamic_cast<TopUIController*>(ui.topUIController.Get());
    auto* popup = Screen<GoldenTradeIntroduceController>();
    if (_golden == 0) {
        // No HUD yet or a panel that takes no touch is a reason to wait, not to give up, so the
        // state stays 0.
        if (!hud || !ui.canTouchPanel())
            return false;
        auto it = hud->activityIconDic.find(kGoldenTrade);
        Node* icon = it != hud->activityIconDic.end() ? it->second.Get() : nullptr;
        if (!icon || !icon->activeInHierarchy()) {
            Log::Error(kTag, "the golden trade has no icon on the HUD");
            _golden = kDone;
            return true;
        }
        Log::Info(kTag, "the player taps the golden trade's icon");
        _golden = Input::Tap(*icon) ? 1 : kDone;
        if (_golden == kDone)
            Log::Error(kTag, "the icon missed: " + Input::LastMiss());
        return _golden == kDone;
    }
    if (_golden == 1 && popup && Looked(popup)) {
        std::string buttons;
        for (size_t i = 0; i < GoldenTradeIntroduceController::kSlots; ++i) {
            Node* button = popup->node().Find("Button" + std::to_string(i));
            const auto* b = button ? button->GetComponent<Button>() : nullptr;
            // Absent or hidden slots are skipped, while a visible button that cannot be pressed is
            // still listed, as "disabled".
            if (!b || !button->activeSelf())
                continue;
            buttons += "; card " + std::to_string(popup->cardAt(i)) + " \"" +
                       Label(*popup, "Button" + std::to_string(i) + "/Label") + "\" " +
                       (b->interactable ? "enabled" : "disabled");
        }
        Log::Info(kTag, "the golden trade shows " + Label(*popup, "CardTitleLabel") + buttons +
                            "; the player closes it");
        Node* close = popup->node().Find("CloseButton");
        if (!close || !Input::Tap(*close)) {
            Log::Error(kTag, "the close button missed: " + Input::LastMiss());
            // State 2 waits for the popup to disappear, so a close button that is absent or missed
            // must not leave it open.
            popup->Close();
        }
        _golden = 2;
        return false;
    }
    // The trade counts as read only when its popup has gone, so the caller is not released with it
    // still on screen.
    if (_golden == 2 && !popup) {
        _golden = kDone;
        _goldenRead = true;
        return true;
    }
    return false;
}

void ScriptedEvents::AddOutcomes(std::vector<PartOutcome>& outcomes) const {
    struct Event {
        const char* name;
        bool done;
        bool metBefore;  // what shows once per install, met by a run before on this data folder
    };
    // Only the coupon and the tip can have been met by an earlier run; when their stored state was
    // never read, value_or(false) reports them as not met.
    const Event events[] = {
        {"ScriptedEvents: the lucky bubble", _bubbleCredited, false},
        {"ScriptedEvents: the coupon", _couponApplied, _couponAppliedBefore.value_or(false)},
        {"ScriptedEvents: the golden trade", _goldenRead, false},
        {"ScriptedEvents: the auto-spin tip", _tipTaken, _tipShownBefore.value_or(false)},
        {"ScriptedEvents: the island master", _masterCollected, false},
    };
    for (const auto& [name, done, metBefore] : events)
        outcomes.push_back(PartOutcome::OncePerInstall(name, done, metBefore));
}

// A path that leads nowhere and a node without text both give an empty string, so a log line can
// be built without checking first.
std::string ScriptedEvents::Label(const tolvaro::Component& popup, const std::string& path) {
    const tolvaro::Node* n = popup.node().Find(path);
    const auto* t = n ? n->GetComponent<tolvaro::Text>() : nullptr;
    return t ? t->text : std::string();
}

// The first call for a popup starts the clock and answers false; asked first at 10.0 s, it answers
// true from 10.8 s. Asking about another popup restarts the clock, so callers test their own
// "seen" handle before calling. The const_cast is there only because the handle holds a non-const
// Component.
bool ScriptedEvents::Looked(const tolvaro::Component* popup) {
    if (_looking.Get() != popup) {
        _looking = const_cast<tolvaro::Component*>(popup);
        _lookSince = tolvaro::Time::time();
        return false;
    }
    return tolvaro::Time::time() - _lookSince >= kLookSeconds;
}

bool ScriptedEvents::TapBubble(bool screensChanged) {
    using namespace tolvaro;
    if (screensChanged)
        _bubbleLayer = Screen<LuckyBubbleController>();
    LuckyBubbleController* layer = _bubbleLayer.Get();
    Node* bubbles = layer ? layer->bubbleLayer.Get() : nullptr;
    // The second tap of each bubble tapped in the last frame, once the first has landed.
    for (const Handle<Node>& tapped : std::exchange(_bubbleTaps, {})) {
        // The handle is tested first because the node may have gone since the first tap; that
        // bubble is logged as burst once.
        const bool second = tapped && Input::Tap(*tapped);
        Log::Info(kTag, std::string("the bubble bursts") + (second ? " twice" : " once") + " and " +
                            std::to_string(layer ? layer->claimsInFlight() : 0) +
                            " claim is on its way");
    }
    // The gift is credited when the purse differs from the amount noted before the tap and no
    // claim is in flight. With 1000 noted, a purse of 1250 still waits while one claim is under
    // way and counts once there are none.
    if (_bubbleCoins && HProfileManager::HasInstance() &&
        HProfileManager::Instance().Coins() != *_bubbleCoins && layer &&
        layer->claimsInFlight() == 0) {
        Log::Info(kTag, "the bubble's gift is credited: " + Purse());
        _bubbleCoins.reset();
        _bubbleCredited = true;
    }
    // Awake while a bubble is there (one rises on its own), its gift is on its way or a claim is.
    const bool awake = (bubbles && bubbles->childCount() > 0) || _bubbleCoins.has_value() ||
                       (layer && layer->claimsInFlight() > 0);
    // Resting is fine here, as the listener set in Watch wakes the watchers for the next bubble.
    if (!awake)
        return false;
    const InteractMaskController* mask = UIManager::Instance().interactMask.Get();
    // A hidden layer or a mask that forbids touch would waste the tap, so the watcher stays awake
    // and tries on a later call.
    if (!bubbles || !bubbles->activeInHierarchy() || (mask && mask->isForbidTouch()))
        return awake;
    // The lowest height at which a bubble is tapped, 80 above the bottom edge: a UI 1280 high
    // gives -640 + 80 = -560. A bubble still below it is looked at again on the next call.
    const float bottom = -UIManager::UIScreenSize().y / 2 + 80;
    for (size_t i = 0; i < bubbles->childCount(); ++i) {
        auto* bubble = bubbles->GetChild(i)->GetComponent<LuckyBubbleItem>();
        if (!bubble || bubble->clickFlag || !bubble->bubbleBtn ||
            bubble->node().transform().position.y < bottom)
            continue;
        Log::Info(kTag, "a lucky bubble holding " + bubble->countLabel->text +
                            " rises; the player taps it twice");
        // Read before the tap, so that a credit which follows it shows as a difference. Another
        // bubble tapped in the same pass replaces the amount.
        _bubbleCoins = HProfileManager::Instance().Coins();
        if (!Input::Tap(*bubble->bubbleBtn))
            Log::Error(kTag, "the bubble missed the tap: " + Input::LastMiss());
        // Queued even when the first tap missed; the next call taps it again.
        _bubbleTaps.push_back(bubble->bubbleBtn);
    }
    return awake || !_bubbleTaps.empty();
}

// The tests on the two optionals ask whether a value was read, not whether it is true: a stored
// false also ends the reading.
bool ScriptedEvents::NoteMetBefore() {
    using namespace tolvaro;
    // The flag is stored per player, so it cannot be read before the player's id is known.
    if (!_tipShownBefore && LocalStorage::PlayerId()) {
        _tipShownBefore = LocalStorage::GetBool(LocalStorage::Key::showAutoSpin, false,
                                                LocalStorage::Scope::Player);
        if (*_tipShownBefore)
            Log::Info(kTag, "the auto-spin tip was shown on this install before: no tip again");
    }
    // Once the answer is held the coupon is not looked up again, so applying it later in this run
    // does not turn it into one met before.
    const CouponActivity* coupon = _couponAppliedBefore ? nullptr : CouponActivity::getOpenCoupon();
    if (coupon) {
        _couponAppliedBefore = coupon->isApplied();
        if (*_couponAppliedBefore)
            Log::Info(kTag, "the coupon was applied on this install before: no introduction");
    }
    // The player is known a moment after the login; the coupon opens with the events, well
    // before its introduction, whose screen wakes this first.
    return !_tipShownBefore;
}

bool ScriptedEvents::TakeAutoSpinTip() {
    using namespace tolvaro;
    auto* tip = Screen<QKUnlockAutoSpinPopup>();
    // No tip answers false and lets the watcher rest; a tip still being looked at or already
    // tapped answers true.
    if (!tip || _tipSeen.Get() == tip || !Looked(tip))
        return tip != nullptr;
    // The island map, closing over the tip, still covers it until it has gone.
    Node* ok = tip->node().Find("OkButton");
    // Climbs from whatever lies on top at the button's centre. Reaching the tip's own node means
    // the button is free; running out of parents, or hitting nothing, leaves `over` null and the
    // tap waits.
    const Node* over = ok ? Input::RaycastAt(WorldRectOf(*ok).center()) : nullptr;
    while (over && over != &tip->node())
        over = over->parent();
    // Waits only if the button exists; without one the code goes on to log the miss and close the
    // tip.
    if (ok && !over)
        return true;
    _tipSeen = tip;
    Log::Info(kTag, "the new island unlocks auto spin; the player taps OK");
    // Only a tap that landed counts as taken; a tip shut through Close leaves the outcome open.
    _tipTaken = ok && Input::Tap(*ok);
    if (!_tipTaken) {
        Log::Error(kTag, "the OK button missed: " + Input::LastMiss());
        tip->Close();
    }
    return true;
}

bool ScriptedEvents::CollectIslandMaster() {
    using namespace tolvaro;
    auto* popup = Screen<IslandMasterCompleteController>();
    // Tested before the return below, which is taken whenever the popup is gone and would hide the
    // very moment the reward counts as collected.
    if (!popup && _masterTapped && !_masterCollected) {
        _masterCollected = true;
        Log::Info(kTag, "the island master's reward is credited: " + Purse());
    }
    if (!popup || _masterSeen.Get() == popup || !Looked(popup))
        return popup != nullptr;
    _masterSeen = popup;
    // Set before the tap so that it also covers the direct onClick call further down.
    _masterTapped = true;
    std::string items;
    if (popup->islandMasterReward && popup->islandMasterReward->items)
        for (const Item& item : *popup->islandMasterReward->items)
            items += " " + ItemTypeName(item.itemType) + " x" + std::to_string(item.itemCount);
    Log::Info(kTag, "the island master pays for the completed island:" + items + " (" + Purse() +
                        "); the player collects it");
    Node* button = popup->node().Find("Button");
    if (!button || !Input::Tap(*button)) {
        Log::Error(kTag, "the collect button missed: " + Input::LastMiss());
        // Carries on without the tap; once the popup goes, _masterCollected can still be set and
        // NewIslandChecksDone is not held up.
        popup->onClick();
    }
    return true;
}

}  // namespace tolvaro::player
