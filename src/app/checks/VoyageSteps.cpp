/*
 * Runs the two voyage checks: the archive popup, and the pay-out of a finished voyage. Both read
 * the current activity and go on at once when there is none. Each wraps its continuation in a
 * shared, emptied-on-use holder, because the popup and the fallback path can both reach it.
 */
#include "app/checks/VoyageSteps.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/EventManager.h"
#include "engine/Log.h"
#include "ui/EffectManager.h"
#include "voyage/VoyageMultiRewardController.h"
#include "voyage/VoyageTreasureActivity.h"
#include "voyage/VoyageTreasureArchiveController.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "CheckManager";

}  // namespace

// The answer is inverted on the way out: giving up yields then(false), going on with the voyage
// yields then(true).
void CheckVoyageArchive(std::function<void(bool dropRest)> then) {
    VoyageTreasureActivity* voyage = VoyageTreasureActivity::getVoyageTreasureActivity();
    if (!voyage || !voyage->isOpen() || !voyage->isMeetVersion() || !voyage->reachIsland()) {
        then(false);
        return;
    }
    // Copies of a std::function would each keep their own target; sharing one lets the first call
    // empty it for all.
    auto shared = std::make_shared<std::function<void(bool)>>(std::move(then));
    if (!VoyageTreasureArchiveController::createAndPopup([shared](bool giveUp) {
            if (std::function<void(bool)> done = std::exchange(*shared, nullptr))
                done(!giveUp);
        })) {
        Log::Error(kTag, "voyageArchive: the popup could not be opened");
        if (std::function<void(bool)> done = std::exchange(*shared, nullptr))
            done(false);
    }
}

namespace {

void RaiseVoyageOver() {
    EventManager::Instance().TriggerEvent(EventManager::Keys::VoyageOver);
}

}  // namespace

void CheckVoyageResult(std::function<void()> next) {
    VoyageTreasureActivity* voyage = VoyageTreasureActivity::getVoyageTreasureActivity();
    if (!voyage) {
        next();
        return;
    }
    // A copy of the list, so the rewards outlive the activity cleared below; the reason string is
    // built before that for the same cause.
    const std::vector<Item> rewards = voyage->getFinalRewards();
    if (rewards.empty()) {
        // Only a run that is over goes: one the server has not quit (never entered, left on an
        // error, or its quit refused) stays for the next visit instead of being lost.
        if (voyage->hasQuit() || !voyage->isOpen())
            VoyageTreasureActivity::clearCurrentVoyageTreasure();
        RaiseVoyageOver();
        next();
        return;
    }
    const std::string reason =
        voyage->getActivityName() + "_" + std::to_string(voyage->getActivityId());
    auto shared = std::make_shared<std::function<void()>>(std::move(next));
    // The queue's continuation runs at most once, however often `done` is called, and goes before
    // the VoyageOver event.
    auto done = [shared] {
        if (std::function<void()> go = std::exchange(*shared, nullptr))
            go();
        RaiseVoyageOver();
    };
    const bool shown = VoyageMultiRewardController::createAndPopup(rewards, done, reason);
    // The event goes now, so the pay-out can happen only once.
    VoyageTreasureActivity::clearCurrentVoyageTreasure();
    // With the activity already cleared, this is the last chance to pay; the same `done` lets the
    // queue go on afterwards.
    if (!shown) {
        Log::Error(kTag, "voyageResult: the reward popup could not be opened; paid at once");
        EffectManager::Instance().showRewardAnim(rewards, done, reason);
    }
}

}  // namespace tolvaro
