/*
 * Plays a visit to the pet room as a sequence of taps spread over repeated calls: hatch the egg,
 * collect the pet, feed it free food and then experience food, buy the first store pack and
 * collect the grant. A step counter records which tap comes next, and it moves on only after a tap
 * was taken. Pet data saved before the first tap is used at the end to work out the level and
 * experience the stored pet should have. A failed tap or an expired wait ends the visit early
 * through one shared exit.
 */
#include "session/ScriptedPetRoom.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Input.h"
#include "pets/PetCellItemController.h"
#include "pets/PetEntranceButton.h"
#include "pets/QKStorePetController.h"
#include "profile/HProfileManager.h"
#include "sdk/PurchaseService.h"
#include "session/SessionView.h"
#include "slot/SlotManager.h"
#include "store/QKStoreRewardController.h"
#include "store/StoreManager.h"
#include "ui/UIManager.h"

namespace tolvaro::session {

// Looks up the pet button through the current slot and taps its collider. False means that there
// is no slot, button or entrance component, or that the tap missed; each case is logged, and no
// step is changed here.
bool ScriptedPetRoom::TapEntrance() {
    using namespace tolvaro;
    SlotManager* slot = SlotManager::Current();
    Node* button = slot ? slot->petBtn() : nullptr;
    auto* entrance = button ? button->GetComponent<PetEntranceButton>() : nullptr;
    if (!entrance) {
        Log::Error(kTag, "the slot shows no pet button");
        return false;
    }
    Log::Info(kTag,
              "the slot's pet button shows " +
                  (entrance->shownPetId() > 0 ? "pet " + std::to_string(entrance->shownPetId()) +
                                                    (entrance->hungry() ? ", hungry" : ", fed")
                                              : std::string("the egg")) +
                  "; the player taps it");
    if (Input::TapCollider(*button))
        return true;
    Log::Error(kTag, "the pet button did not take the tap: " + Input::LastMiss());
    return false;
}

// Called repeatedly; a call makes at most one tap and returns false while the visit goes on. True
// means over, which includes giving up, so success has to be read from _finished.
bool ScriptedPetRoom::Visit() {
    using namespace tolvaro;
    if (_trip == kDone)
        return true;
    if (!UIManager::HasInstance())
        return false;
    auto* screen = UIManager::Instance().FindUI<PetUIController>();
    auto* store = UIManager::Instance().FindUI<QKStorePetController>();
    auto* reward = UIManager::Instance().FindUI<QKStoreRewardController>();
    // A popup takes taps once its opening has played.
    InteractMaskController* mask = UIManager::Instance().interactMask.Get();
    // Taps are held back while the mask forbids touch; a missing mask counts as free.
    if (!screen || (mask && mask->isForbidTouch()))
        return false;
    // Most steps wait for both the animation and the request to end, because the screen's values
    // and buttons may still be changing until then.
    const bool idle = !screen->isAnimating() && !screen->netBusy();
    if (_trip == 0 && idle) {
        // The pet and the food count are saved before the first tap, since hatching and feeding
        // change both and the final check replays the feeding from these values.
        _login = Pets().getPetInfo(1);
        _loginExpFood = Pets().getPetExp();
        Log::Info(kTag, "the pet room opens on pet " + std::to_string(screen->shownPetId()) +
                            (screen->hatchPetId() > 0 ? ", an egg to hatch" : "") +
                            "; the player taps it");
        PetCellItemController* egg = screen->cell(screen->hatchPetId());
        if (!egg || !Input::Tap(egg->node()))
            return Give("the egg did not take the tap: " + Input::LastMiss());
        _trip = 1;
        return false;
    }
    // Idle with the egg still present and no collect button showing means the hatch request ended
    // without a result. This test precedes the collect step so that the visit stops instead of
    // waiting forever.
    if (_trip == 1 && idle && screen->hatchPetId() > 0 &&
        !screen->collectButton->node().activeInHierarchy())
        return Give("the server did not hatch the egg");
    // The button is tapped only once it has grown to full scale. This step does not ask for idle.
    if (_trip == 1 && screen->collectButton && screen->collectButton->node().activeInHierarchy() &&
        screen->collectButton->node().transform().scale.x >= 1) {
        Log::Info(kTag, "pet 1 hatched (in battle: pet " + std::to_string(Pets().getPetInBattle()) +
                            "); the player collects it");
        if (!Input::Tap(screen->collectButton->node()))
            return Give("the collect button did not take the tap: " + Input::LastMiss());
        _trip = 2;
        return false;
    }
    // A hatch id of 0 shows that the egg is gone, so the feeding buttons can be used.
    if (_trip == 2 && idle && screen->hatchPetId() == 0) {
        Log::Info(kTag, "the player feeds pet 1 the free food");
        if (!Input::Tap(screen->freeButton->node()))
            return Give("the free food did not take the tap: " + Input::LastMiss());
        _trip = 3;
        return false;
    }
    if (_trip == 3 && idle) {
        const PetInfo pet = Pets().getPetInfo(1);
        Log::Info(kTag, "pet 1 ate: level " + std::to_string(pet.level) + ", " +
                            screen->expText->text + " experience, " +
                            (screen->petActive() ? "active" : "hungry") +
                            "; the player feeds it all " + std::to_string(Pets().getPetExp()) +
                            " experience food");
        // Kept so that the next step can log the stars gained as a difference; the final check
        // does not use it.
        _starsBefore = HProfileManager::Instance().Stars();
        if (!Input::Tap(screen->expButton->node()))
            return Give("the experience button did not take the tap: " + Input::LastMiss());
        _trip = 4;
        return false;
    }
    // The visit does not open the store itself: it waits for the store to appear after the
    // experience food was fed.
    if (_trip == 4 && idle && store) {
        const PetInfo pet = Pets().getPetInfo(1);
        Log::Info(kTag, "pet 1 levelled up " + std::to_string(screen->levelUpsShown()) +
                            " time(s) on screen to level " + std::to_string(pet.level) + " (" +
                            screen->expText->text + "), " +
                            std::to_string(HProfileManager::Instance().Stars() - _starsBefore) +
                            " stars gained; out of experience food, the pet store shows " +
                            std::to_string(store->cells().size()) +
                            " packs; the player buys the first");
        Node* content = store->content.Get();
        Node* first = content && content->childCount() > 0 ? content->GetChild(0) : nullptr;
        Node* buy = first ? first->Find("BuyButton") : nullptr;
        // The purchase result is queued before the tap, so it is already there when the tap starts
        // the purchase.
        sdk::PurchaseService::Instance().QueuePurchase(sdk::PurchaseService::Purchased(kOrder));
        if (!buy || !Input::Tap(*buy))
            return Give("the buy button did not take the tap: " + Input::LastMiss());
        _trip = 5;
        // Restarts the clock, which the previous step may have used while waiting for the store.
        _since = Time::realtimeSinceStartup();
        return false;
    }
    // Zero marks a clock not yet started: the first idle call without a store sets it, and later
    // calls give up once more than kGrantSeconds have passed.
    if (_trip == 4 && idle && !store) {
        if (_since == 0)
            _since = Time::realtimeSinceStartup();
        else if (Time::realtimeSinceStartup() - _since > kGrantSeconds)
            return Give("no pet store after the experience food ran out");
    }
    // The time limit counts only when no reward popup is open and no purchase is in progress, so a
    // slow purchase is not cut off.
    if (_trip == 5 && !reward && !StoreManager::Instance().purchaseInProgress() &&
        Time::realtimeSinceStartup() - _since > kGrantSeconds)
        return Give("the purchase ended without a grant");
    if (_trip == 5 && reward && !reward->onceFlag) {
        std::string goods;
        for (const Item& item : reward->storeItems)
            goods += " " + ItemTypeName(item.itemType) + " x" + std::to_string(item.itemCount);
        Log::Info(kTag, "the server granted " + reward->productId + ":" + goods +
                            "; the player collects it");
        Node* collect = reward->node().Find("CollectButton");
        if (!collect || !Input::Tap(*collect))
            return Give("the collect button did not take the tap: " + Input::LastMiss());
        _trip = 6;
        return false;
    }
    // Both popups must be gone and the screen idle before the comparison, which also tests that
    // input is free. The visit ends here even when the check fails.
    if (_trip == 6 && !store && !reward && idle) {
        Log::Info(kTag, "the purchase closed the pet store; the player has " +
                            std::to_string(Pets().getPetExp()) + " pet experience");
        _finished = CheckAgainstServer(*screen);
        _trip = kDone;
        return true;
    }
    return false;
}

// Shared exit for failures: logs the reason, closes the store if it is open and marks the visit as
// over. It returns true so that a step can return its result directly, and leaves _finished
// untouched.
bool ScriptedPetRoom::Give(const std::string& why) {
    using namespace tolvaro;
    Log::Error(kTag, "the pet room visit stops: " + why);
    if (auto* store = UIManager::Instance().FindUI<QKStorePetController>())
        store->Close();
    _trip = kDone;
    return true;
}

// Replays the feeding on the data saved at the start and compares the result with the stored pet.
// It passes only if level, experience, hatched state and pet in battle agree and input is free.
bool ScriptedPetRoom::CheckAgainstServer(const tolvaro::PetUIController& screen) const {
    using namespace tolvaro;
    PetInfo expected = _login;
    const ServerTablePetData* first = PetManager::levelData(1, expected.level, false);
    // Adds the saved experience, the free food of the starting level's row and all the saved food,
    // in 64 bits. Food from the purchase is left out because it arrives after the last feeding.
    int64_t exp = int64_t{expected.curExp} + (first ? first->expFreeFood : 0) + _loginExpFood;
    for (;;) {
        const ServerTablePetData* row = PetManager::levelData(1, expected.level, false);
        const ServerTablePetData* next = PetManager::levelData(1, expected.level + 1, false);
        // Levelling stops at the last level, at a row without a positive cost, or when the
        // experience falls short. With 260 experience and rows costing 100 each, two levels are
        // gained and 60 remain; exactly 100 still buys a level.
        if (!row || !next || row->exp <= 0 || exp < row->exp)
            break;
        exp -= row->exp;
        ++expected.level;
    }
    const PetInfo stored = Pets().getPetInfo(1);
    const bool same = PetManager::isHatched(stored) && stored.level == expected.level &&
                      stored.curExp == exp && Pets().getPetInBattle() == 1;
    const bool free = !screen.isAnimating() && !screen.netBusy() &&
                      !UIManager::Instance().interactMask->isForbidTouch();
    const std::string line =
        "pets stored: pet 1 level " + std::to_string(stored.level) + ", " +
        std::to_string(stored.curExp) + " experience, in battle " +
        std::to_string(Pets().getPetInBattle()) + "; the server's rules from the login: level " +
        std::to_string(expected.level) + ", " + std::to_string(exp) + " experience; " +
        (same ? "they match" : "they differ") + "; input " + (free ? "is free" : "is held");
    if (same && free)
        Log::Info(kTag, line);
    else
        Log::Error(kTag, line);
    return same && free;
}

}  // namespace tolvaro::session
