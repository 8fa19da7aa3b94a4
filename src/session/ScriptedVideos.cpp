/*
 * Watches two rewarded videos by moving _trip from 0 to 5 over repeated Visit calls, then to
 * kDone. Trips 0 and 3 tap a button that starts a video, 1 and 4 collect its reward popup, and 2
 * and 5 wait for the spins to reach the profile. Step advances after a tap that landed, Wait
 * bounds the time without progress, and Give ends the run. Visit returns true for success and
 * failure alike; only trip 5 sets _finished.
 */
#include "session/ScriptedVideos.h"

#include "app/checks/CheckManager.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/Time.h"
#include "engine/ui/Input.h"
#include "profile/HProfileManager.h"
#include "sdk/AdMediation.h"
#include "session/SessionView.h"
#include "social/QKBindFBController.h"
#include "social/QKInviteController.h"
#include "store/QKReplenishController.h"
#include "store/QKTriggerPackMainController.h"
#include "store/ads/AdManager.h"
#include "store/ads/QKAdRewardController.h"
#include "store/ads/QKMoreSpinController.h"
#include "ui/UIManager.h"

namespace tolvaro::session {

bool ScriptedVideos::Visit(tolvaro::PlayerScene& scene) {
    using namespace tolvaro;
    if (_trip == kDone)
        return true;
    // Leaving the slot panel during a trip also lands here, so that time counts toward the same
    // limit as any other wait.
    if (!AdManager::HasInstance() || !AdManager::Instance().isInit() ||
        scene.ShownPanel() != PanelEnum::Slot)
        return Wait();
    AdManager& ads = AdManager::Instance();
    UIManager& ui = UIManager::Instance();
    auto* reward = ui.FindUI<QKAdRewardController>();
    auto* offer = ui.FindUI<QKMoreSpinController>();
    const AdSlot* slot = ads.getRewardAdSlot(RewardAdType::SLOT_SCENE);
    if (!slot)
        return Give("the server configured no spin video");
    if (_trip == 0) {
        Node* button = SceneLoader::FindNode(kSpinButton);
        if (!button || !button->activeInHierarchy() || !UIManager::Instance().canTouchPanel())
            return Wait();
        // The badge is only read for the log, so a missing label gives an empty text and does not
        // stop the run.
        Node* badge = button->Find("Badge/Label");
        Text* label = badge ? badge->GetComponent<Text>() : nullptr;
        Log::Info(kTag, "the spin-video button shows (badge \"" +
                            (label ? label->text : std::string()) + "\", " +
                            std::to_string(slot->getWatchCount()) + "/" +
                            std::to_string(slot->getLimitCount()) +
                            " videos today); the player taps it and watches the video, whose "
                            "network tells the reward twice");
        // The callbacks are queued before the tap, so they are in place when the tap starts the
        // video. RewardReceived stands twice to check that one video still leads to one popup.
        sdk::AdMediation::Instance().QueueShow(
            {sdk::AdMediation::Callback::Displayed, sdk::AdMediation::Callback::RewardReceived,
             sdk::AdMediation::Callback::RewardReceived, sdk::AdMediation::Callback::Hidden});
        _spins = HProfileManager::Instance().Spins();
        return Step(Input::Tap(kSpinButton), 1);
    }
    // A popup whose onceFlag is set is left alone, and the visit falls through to Wait.
    if ((_trip == 1 || _trip == 4) && reward && !reward->onceFlag) {
        // A second popup is logged as an error, but the run goes on with the one that was found.
        if (ui.InstanceCount<QKAdRewardController>() != 1)
            Log::Error(kTag, "more than one reward popup for one video");
        Log::Info(kTag, "the reward popup shows " +
                            (reward->spinLabel ? reward->spinLabel->text : std::string()) +
                            " spins for video " + std::to_string(slot->getWatchCount()) +
                            " of the day (counted once); the player collects it");
        // Read just before the collecting tap, so that the next trip's difference is what this one
        // reward paid: 40 spins here and 45 later is logged as 5.
        _spins = HProfileManager::Instance().Spins();
        return Step(Input::Tap(std::string(kReward) + "CollectButton"), _trip + 1);
    }
    // Both signs are needed: the popup has closed and the balance differs from the one saved
    // before the tap.
    if (_trip == 2 && !reward && HProfileManager::Instance().Spins() != _spins) {
        Log::Info(kTag, "the server paid " +
                            std::to_string(HProfileManager::Instance().Spins() - _spins) +
                            " spins once; " + Purse() +
                            "; the lack-of-spins checks run as when the spins run out");
        _trip = 3;
        CheckManager::Instance().showLackSpinTips();
        return false;
    }
    // The checks may show other offers first. While the more-spins offer is absent, each visit
    // closes at most one of them.
    if (_trip == 3) {
        if (!offer)
            return CloseOtherOffers();
        Log::Info(kTag, "the lack-of-spins checks end with the more-spins offer (\"" +
                            (offer->contentLabel ? offer->contentLabel->text : std::string()) +
                            "\"); the player taps watch");
        sdk::AdMediation::Instance().QueueShow(sdk::AdMediation::WatchedToTheEnd());
        return Step(Input::Tap(std::string(kOffer) + "WatchButton"), 4);
    }
    // Besides the payment, the lack-of-spins queue must have stopped running, so the run does not
    // end with a check still at work.
    if (_trip == 5 && !reward && !offer && HProfileManager::Instance().Spins() != _spins &&
        !CheckManager::Instance().Running(CheckManager::Queue::LackSpin)) {
        Log::Info(kTag, "the offer's video paid " +
                            std::to_string(HProfileManager::Instance().Spins() - _spins) +
                            " spins once and the checks are over; " +
                            std::to_string(slot->getWatchCount()) + " videos today; " + Purse());
        _trip = kDone;
        _finished = true;
        return true;
    }
    return Wait();
}

bool ScriptedVideos::CloseOtherOffers() {
    using namespace tolvaro;
    // The path is built from the controller's name; QKBindFBController, for instance, gives
    // UIRoot/PopupRoot/QKBindFBController000/CloseButton. A button that exists but is hidden is
    // skipped, and the first visible one ends the call.
    for (const char* name : {"QKReplenishController", "QKBindFBController", "QKInviteController"}) {
        const std::string close = std::string("UIRoot/PopupRoot/") + name + "000/CloseButton";
        if (Node* button = SceneLoader::FindNode(close); button && button->activeInHierarchy()) {
            Log::Info(kTag, std::string("the checks show ") + name + "; the player closes it");
            // A missed tap ends the whole run, since the offer would stay in the way.
            if (!Input::Tap(close))
                return Give("the close button missed: " + Input::LastMiss());
            return false;
        }
    }
    // The trigger pack's template has no plain close button of its own name.
    if (auto* trigger = UIManager::Instance().FindUI<QKTriggerPackMainController>()) {
        Log::Info(kTag, "the checks show the trigger pack; the player closes it");
        trigger->Close();
        return false;
    }
    // No known offer is up, so the checks are between popups; this waits for the next one within
    // the limit.
    return Wait();
}

// The first call after a tap starts the clock, and later calls measure from there. Its false
// passes through Visit as "not over yet".
bool ScriptedVideos::Wait() {
    if (_since < 0)
        _since = tolvaro::Time::time();
    if (tolvaro::Time::time() - _since > kMaxSeconds)
        return Give("nothing happened for " + std::to_string(kMaxSeconds) + " s at step " +
                    std::to_string(_trip));
    return false;
}

// Clearing _since to -1 lets the next Wait start afresh, so one trip's waiting is not charged to
// the trip after a tap. A missed tap leaves _trip unchanged until Give sets it to kDone.
bool ScriptedVideos::Step(bool tapped, int next) {
    if (!tapped)
        return Give(std::string("the tap missed: ") + tolvaro::Input::LastMiss());
    _trip = next;
    _since = -1;
    return false;
}

// Leaves _finished false, which is how a stopped run differs from a completed one.
bool ScriptedVideos::Give(const std::string& why) {
    tolvaro::Log::Error(kTag, "the videos stop: " + why);
    _trip = kDone;
    return true;
}

}  // namespace tolvaro::session
