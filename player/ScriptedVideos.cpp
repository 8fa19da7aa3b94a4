/*
 * Starts one coroutine on the first visit and afterwards only reports whether it has ended. Play
 * queues the ad callbacks, taps a video button and lets CollectReward take the popup; a change
 * from the spin count noted just before collecting shows that the video paid. Between the two
 * videos it starts the lack-of-spins checks, and CloseOtherOffers clears their popups until the
 * more-spins offer is up. These helpers return no result, so Play reads GaveUp on the shared Part
 * after each.
 */
#include "player/ScriptedVideos.h"

#include <string>

#include "app/checks/CheckManager.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Input.h"
#include "player/Await.h"
#include "player/SessionView.h"
#include "profile/HProfileManager.h"
#include "sdk/AdMediation.h"
#include "store/QKTriggerPackMainController.h"
#include "store/ads/AdManager.h"
#include "store/ads/QKAdRewardController.h"
#include "store/ads/QKMoreSpinController.h"
#include "ui/UIManager.h"

namespace tolvaro::player {
namespace {

// These popups are found by node name. The trigger pack is not listed because it is looked up by
// type and closed in another way.
constexpr const char* kOtherOffers[] = {"QKReplenishController", "QKBindFBController",
                                        "QKInviteController"};

bool AdsReady() {
    using namespace tolvaro;
    auto* scene = dynamic_cast<PlayerScene*>(ShownScene());
    return AdManager::HasInstance() && AdManager::Instance().isInit() && scene &&
           scene->ShownPanel() == PanelEnum::Slot;
}

const tolvaro::AdSlot* SpinVideoSlot() {
    return tolvaro::AdManager::Instance().getRewardAdSlot(tolvaro::RewardAdType::SLOT_SCENE);
}

tolvaro::QKAdRewardController* RewardPopup() {
    return tolvaro::UIManager::Instance().FindUI<tolvaro::QKAdRewardController>();
}

tolvaro::QKMoreSpinController* MoreSpinOffer() {
    return tolvaro::UIManager::Instance().FindUI<tolvaro::QKMoreSpinController>();
}

// Builds the node path from the popup's name: QKInviteController gives
// UIRoot/PopupRoot/QKInviteController000/CloseButton.
std::string CloseButtonOf(const char* popup) {
    return std::string("UIRoot/PopupRoot/") + popup + "000/CloseButton";
}

// The earlier offer the checks show now, if any.
const char* OtherOffer() {
    // If several offers are up, the first in list order is returned. The result is the list's own
    // pointer, which callers rely on when they compare it.
    for (const char* name : kOtherOffers)
        if (tolvaro::Node* button = tolvaro::SceneLoader::FindNode(CloseButtonOf(name));
            button && button->activeInHierarchy())
            return name;
    return nullptr;
}

int32_t Spins() {
    return tolvaro::HProfileManager::Instance().Spins();
}

}  // namespace

bool ScriptedVideos::Visit(tolvaro::PlayerScene&) {
    // The flag keeps later visits from starting a second run on the same part.
    if (!_begun) {
        _begun = true;
        _routines.StartRoutine(Part::Play(_part, Play(_part)));
    }
    return _part.Ended();
}

Routine ScriptedVideos::Play(Part& part) {
    using namespace tolvaro;
    // A missing slot configuration also ends the wait, so that it can be told apart from a button
    // that never showed.
    auto buttonShown = [&] {
        if (!AdsReady())
            return false;
        Node* button = SceneLoader::FindNode(kSpinButton);
        return !SpinVideoSlot() ||
               (button && button->activeInHierarchy() && UIManager::Instance().canTouchPanel());
    };
    if (!co_await Until(part, buttonShown, kMaxSeconds, "the spin-video button on the slot"))
        co_return;
    const AdSlot* slot = SpinVideoSlot();
    if (!slot) {
        part.GiveUp("the server configured no spin video");
        co_return;
    }
    Node* badge = SceneLoader::FindNode(kSpinButton)->Find("Badge/Label");
    Text* label = badge ? badge->GetComponent<Text>() : nullptr;
    Log::Info(kTag, "the spin-video button shows (badge \"" +
                        (label ? label->text : std::string()) + "\", " +
                        std::to_string(slot->getWatchCount()) + "/" +
                        std::to_string(slot->getLimitCount()) +
                        " videos today); the player taps it and watches the video, whose "
                        "network tells the reward twice");
    // Queued before the tap, because the tap starts the show that plays these callbacks. The
    // reward comes twice on purpose: the spins must still be paid once.
    sdk::AdMediation::Instance().QueueShow(
        {sdk::AdMediation::Callback::Displayed, sdk::AdMediation::Callback::RewardReceived,
         sdk::AdMediation::Callback::RewardReceived, sdk::AdMediation::Callback::Hidden});
    if (!Tap(part, kSpinButton))
        co_return;
    int32_t spinsBefore = 0;
    co_await CollectReward(part, spinsBefore);
    if (!part.GaveUp().empty())
        co_return;
    // Both conditions are needed: the popup has closed and the count has moved. With 20 spins
    // before and 25 now, the log tells 5.
    auto paid = [&] { return !RewardPopup() && Spins() != spinsBefore; };
    if (!co_await Until(part, paid, kMaxSeconds, "the video's spins paid"))
        co_return;
    Log::Info(kTag, "the server paid " + std::to_string(Spins() - spinsBefore) + " spins once; " +
                        Purse() + "; the lack-of-spins checks run as when the spins run out");
    CheckManager::Instance().showLackSpinTips();

    co_await CloseOtherOffers(part);
    if (!part.GaveUp().empty())
        co_return;
    // CloseOtherOffers comes back without a failed wait or tap only when this offer is up, so the
    // pointer is used without a null test.
    QKMoreSpinController* offer = MoreSpinOffer();
    Log::Info(kTag, "the lack-of-spins checks end with the more-spins offer (\"" +
                        (offer->contentLabel ? offer->contentLabel->text : std::string()) +
                        "\"); the player taps watch");
    sdk::AdMediation::Instance().QueueShow(sdk::AdMediation::WatchedToTheEnd());
    if (!Tap(part, std::string(kOffer) + "WatchButton"))
        co_return;
    // Overwrites spinsBefore with the count just before this second collect, so the first video's
    // spins are not counted again.
    co_await CollectReward(part, spinsBefore);
    if (!part.GaveUp().empty())
        co_return;
    // The closed popups and the changed count are not enough, as the queue of checks may still be
    // running after its last offer has gone.
    auto over = [&] {
        return !RewardPopup() && !MoreSpinOffer() && Spins() != spinsBefore &&
               !CheckManager::Instance().Running(CheckManager::Queue::LackSpin);
    };
    if (!co_await Until(part, over, kMaxSeconds, "the offer's spins paid and the checks' end"))
        co_return;
    Log::Info(kTag, "the offer's video paid " + std::to_string(Spins() - spinsBefore) +
                        " spins once and the checks are over; " +
                        std::to_string(SpinVideoSlot()->getWatchCount()) + " videos today; " +
                        Purse());
}

Routine ScriptedVideos::CollectReward(Part& part, int32_t& spinsBefore) {
    using namespace tolvaro;
    UIManager& ui = UIManager::Instance();
    auto shown = [&] { return RewardPopup() && !RewardPopup()->onceFlag; };
    if (!co_await Until(part, shown, kMaxSeconds, "the video's reward popup"))
        co_return;
    // A second popup is logged as an error but does not stop the run; the one found is still
    // collected.
    if (ui.InstanceCount<QKAdRewardController>() != 1)
        Log::Error(kTag, "more than one reward popup for one video");
    QKAdRewardController* reward = RewardPopup();
    const AdSlot* slot = SpinVideoSlot();
    Log::Info(kTag, "the reward popup shows " +
                        (reward->spinLabel ? reward->spinLabel->text : std::string()) +
                        " spins for video " + std::to_string(slot ? slot->getWatchCount() : 0) +
                        " of the day (counted once); the player collects it");
    // Noted after the popup's wait and right before the tap, so the later difference covers this
    // reward. The tap's result is not returned; callers read it from the part.
    spinsBefore = Spins();
    Tap(part, std::string(kReward) + "CollectButton");
}

Routine ScriptedVideos::CloseOtherOffers(Part& part) {
    using namespace tolvaro;
    UIManager& ui = UIManager::Instance();
    // Each turn closes one popup and looks again, so the offers may come in any order and number.
    // The more-spins offer is tested first, and once it is up the others are left alone.
    for (;;) {
        auto next = [&] {
            return MoreSpinOffer() || OtherOffer() || ui.FindUI<QKTriggerPackMainController>();
        };
        if (!co_await Until(part, next, kMaxSeconds, "the more-spins offer"))
            co_return;
        if (MoreSpinOffer())
            co_return;
        if (const char* name = OtherOffer()) {
            Log::Info(kTag, std::string("the checks show ") + name + "; the player closes it");
            if (!co_await TapWhenReady(part, CloseButtonOf(name), kMaxSeconds))
                co_return;
            // Compares pointers from the same list. If another listed offer is now the one found,
            // this wait ends too and the next turn deals with that offer.
            auto gone = [&] { return OtherOffer() != name; };
            if (!co_await Until(part, gone, kMaxSeconds, std::string(name) + " to close"))
                co_return;
            continue;
        }
        // The trigger pack's template has no plain close button of its own name.
        Log::Info(kTag, "the checks show the trigger pack; the player closes it");
        // With the more-spins offer and the listed popups ruled out above, the trigger pack is
        // what ended the wait.
        ui.FindUI<QKTriggerPackMainController>()->Close();
        auto closed = [&] { return !ui.FindUI<QKTriggerPackMainController>(); };
        if (!co_await Until(part, closed, kMaxSeconds, "the trigger pack to close"))
            co_return;
    }
}

}  // namespace tolvaro::player
