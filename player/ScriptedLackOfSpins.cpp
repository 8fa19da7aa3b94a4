/*
 * Drives the out-of-spins checks one call at a time: the first call starts them, later ones find
 * the open popup, let it stand for kLookSeconds and close it. _seen and _since time the current
 * popup, and _closed counts those shut, which Finished compares with kPopups.
 */
#include "player/ScriptedLackOfSpins.h"

#include <functional>
#include <string>

#include "app/checks/CheckManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "player/SessionView.h"
#include "social/QKBindFBController.h"
#include "social/QKInviteController.h"
#include "store/QKReplenishController.h"
#include "store/QKTriggerPackMainController.h"
#include "store/ads/QKMoreSpinController.h"
#include "ui/UIManager.h"

namespace tolvaro::player {

bool ScriptedLackOfSpins::Play() {
    using namespace tolvaro;
    if (_done || !CheckManager::HasInstance() || !UIManager::HasInstance())
        return false;
    CheckManager& checks = CheckManager::Instance();
    // The queue is examined only from the next call on, so the checks have been asked for before
    // an idle queue is taken to mean they are over.
    if (!_started) {
        _started = true;
        Log::Info(kTag,
                  "the session opens the out-of-spins checks, as a spin without spins "
                  "would");
        checks.showLackSpinTips();
        return true;
    }
    if (!checks.Running(CheckManager::Queue::LackSpin)) {
        _done = true;
        Log::Info(kTag, "the out-of-spins checks are done");
        return false;
    }
    UIManager& ui = UIManager::Instance();
    // What shows is told once, when the player closes it: the look before takes many frames.
    UIPopupBase* popup = nullptr;
    // The lambdas hold raw popup pointers, which is fine because they run within this same call,
    // before Close.
    std::function<std::string()> shows;
    // Should two of these be open together, the one named first in this chain is closed first.
    if (auto* replenish = ui.FindUI<QKReplenishController>()) {
        popup = replenish;
        shows = [replenish] { return "the discount spins for " + Text(replenish->priceLabel); };
    } else if (auto* trigger = ui.FindUI<QKTriggerPackMainController>()) {
        popup = trigger;
        shows = [trigger] {
            return "the trigger pack for " + Text(trigger->priceLabel) + " (crossed out " +
                   Text(trigger->originLabel) + ", " + Text(trigger->timeLabel) + ")";
        };
    } else if (auto* bind = ui.FindUI<QKBindFBController>()) {
        popup = bind;
        shows = [] { return std::string("the social-network binding"); };
    } else if (auto* invite = ui.FindUI<QKInviteController>()) {
        popup = invite;
        shows = [] { return std::string("the invitation"); };
    } else if (auto* video = ui.FindUI<QKMoreSpinController>()) {
        popup = video;  // watched later, when the session meets the rewarded videos
        shows = [] { return std::string("the more-spins video offer"); };
    }
    // Between two popups the queue still runs, so the player stays held.
    if (!popup)
        return true;
    // A popup not seen on the last look starts the clock; first seen at 5.0 s, it is closed from
    // 5.5 s.
    if (_seen.Get() != popup) {
        _seen = popup;
        _since = Time::time();
        return true;
    }
    if (Time::time() - _since < kLookSeconds)
        return true;
    Log::Info(kTag, "the out-of-spins checks show " + shows() + "; the player closes it");
    // Emptied so that the next popup found gets a full look time of its own.
    _seen.Reset();
    popup->Close();
    // Finished asks for exactly five, so a run in which one popup never showed ends with 4 and is
    // not finished.
    ++_closed;
    return true;
}

std::string ScriptedLackOfSpins::Text(const tolvaro::Handle<tolvaro::Text>& label) {
    // A label that is not there reads as empty text instead of being dereferenced.
    return label ? label->text : std::string();
}

}  // namespace tolvaro::player
