/*
 * Plays one visit to the pet room: hatch the egg, feed the free food and the experience food, buy
 * a pack in the store that then opens, and collect the grant. Visit starts the routine and is
 * polled until _part has ended; Play wraps PlayRoom to tidy up after a failure. PlayRoom saves the
 * pet's state on arrival, and CheckAgainstServer later recomputes from it what the feeding should
 * have given and compares that with what is stored. TapEntrance is a separate step that taps the
 * slot's pet button.
 */
#include "player/ScriptedPetRoom.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Input.h"
#include "pets/PetCellItemController.h"
#include "pets/PetEntranceButton.h"
#include "pets/QKStorePetController.h"
#include "player/Await.h"
#include "player/SessionView.h"
#include "profile/HProfileManager.h"
#include "sdk/PurchaseService.h"
#include "slot/SlotManager.h"
#include "store/QKStoreRewardController.h"
#include "store/StoreManager.h"
#include "ui/UIManager.h"

namespace tolvaro::player {

// A null screen gives false, so callers can pass in the result of a lookup directly. The scale
// test keeps a button that is active but still below full size from counting as shown.
bool CollectButtonShown(const tolvaro::PetUIController* screen) {
    const tolvaro::Button* collect = screen ? screen->collectButton.Get() : nullptr;
    return collect && collect->node().activeInHierarchy() &&
           collect->node().transform().scale.x >= 1;
}

bool ScriptedPetRoom::TapEntrance() {
    using namespace tolvaro;
    // The slot, its button and the entrance component are looked up in a chain, and a null at one
    // link falls through to the single test below.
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

// Meant to be called repeatedly: the first call starts the routine, and later ones report whether
// it has ended. _part is both handed to the routine and polled here, so it has to live as long as
// the routine runs.
bool ScriptedPetRoom::Visit() {
    if (!_begun) {
        _begun = true;
        _routines.StartRoutine(Part::Play(_part, Play(_part)));
    }
    return _part.Ended();
}

// The cleanup sits in this wrapper so that it runs whichever of PlayRoom's co_return exits was
// taken. When the part gave up with a reason, a pet store still open is closed, so that it does
// not stay over the room.
Routine ScriptedPetRoom::Play(Part& part) {
    co_await PlayRoom(part);
    if (!part.GaveUp().empty() && UIManager::HasInstance())
        if (auto* store = UIManager::Instance().FindUI<QKStorePetController>())
            store->Close();
}

Routine ScriptedPetRoom::PlayRoom(Part& part) {
    using namespace tolvaro;
    UIManager& ui = UIManager::Instance();
    // A popup takes taps once its opening has played.
    auto screen = [&] { return TouchAllowed() ? ui.FindUI<PetUIController>() : nullptr; };
    auto idle = [&] { return screen() && !screen()->isAnimating() && !screen()->netBusy(); };
    if (!co_await Until(part, idle, kStepSeconds, "the pet room"))
        co_return;
    // Saved before any feeding, because CheckAgainstServer adds the food to this state. Taken
    // after the free food, that meal would be counted twice.
    _login = Pets().getPetInfo(1);
    _loginExpFood = Pets().getPetExp();
    Log::Info(kTag, "the pet room opens on pet " + std::to_string(screen()->shownPetId()) +
                        (screen()->hatchPetId() > 0 ? ", an egg to hatch" : "") +
                        "; the player taps it");
    PetCellItemController* egg = screen()->cell(screen()->hatchPetId());
    if (!egg) {
        part.GiveUp("the pet room shows no egg");
        co_return;
    }
    if (!Tap(part, egg->node(), "the egg"))
        co_return;

    auto collectShown = [&] { return CollectButtonShown(screen()); };
    // Waits for either outcome, so that a failed hatching ends the wait early. It is recognised by
    // an idle room that still has an egg to hatch and an inactive collect button.
    auto hatchedOrNot = [&] {
        return collectShown() || (idle() && screen()->hatchPetId() > 0 &&
                                  !screen()->collectButton->node().activeInHierarchy());
    };
    if (!co_await Until(part, hatchedOrNot, kStepSeconds, "the hatched pet's collect button"))
        co_return;
    if (!collectShown()) {
        part.GiveUp("the server did not hatch the egg");
        co_return;
    }
    Log::Info(kTag, "pet 1 hatched (in battle: pet " + std::to_string(Pets().getPetInBattle()) +
                        "); the player collects it");
    if (!Tap(part, screen()->collectButton->node(), "the collect button"))
        co_return;

    // An id of 0 means that no egg is left to hatch, which is how the collecting shows.
    auto collected = [&] { return idle() && screen()->hatchPetId() == 0; };
    if (!co_await Until(part, collected, kStepSeconds, "the hatched pet collected"))
        co_return;
    Log::Info(kTag, "the player feeds pet 1 the free food");
    if (!Tap(part, screen()->freeButton->node(), "the free food"))
        co_return;

    if (!co_await Until(part, idle, kStepSeconds, "the free food eaten"))
        co_return;
    const PetInfo fed = Pets().getPetInfo(1);
    Log::Info(kTag, "pet 1 ate: level " + std::to_string(fed.level) + ", " +
                        screen()->expText->text + " experience, " +
                        (screen()->petActive() ? "active" : "hungry") +
                        "; the player feeds it all " + std::to_string(Pets().getPetExp()) +
                        " experience food");
    // Taken right before the feeding tap, so that the difference logged later counts the stars
    // gained from here on.
    _starsBefore = HProfileManager::Instance().Stars();
    if (!Tap(part, screen()->expButton->node(), "the experience button"))
        co_return;

    if (!co_await Until(part, idle, kStepSeconds, "the experience food eaten"))
        co_return;
    // Nothing is tapped to open the store: it is expected to come up by itself once the experience
    // food is gone, so this wait also confirms that the food ran out.
    auto storeShown = [&] { return idle() && ui.FindUI<QKStorePetController>(); };
    if (!co_await Until(part, storeShown, kGrantSeconds,
                        "the pet store after the experience food ran out"))
        co_return;
    QKStorePetController* store = ui.FindUI<QKStorePetController>();
    const PetInfo levelled = Pets().getPetInfo(1);
    Log::Info(kTag, "pet 1 levelled up " + std::to_string(screen()->levelUpsShown()) +
                        " time(s) on screen to level " + std::to_string(levelled.level) + " (" +
                        screen()->expText->text + "), " +
                        std::to_string(HProfileManager::Instance().Stars() - _starsBefore) +
                        " stars gained; out of experience food, the pet store shows " +
                        std::to_string(store->cells().size()) +
                        " packs; the player buys the first");
    Node* content = store->content.Get();
    // A null at one link leaves buy null, so the single test below covers an empty store and a
    // pack without the button alike.
    Node* first = content && content->childCount() > 0 ? content->GetChild(0) : nullptr;
    Node* buy = first ? first->Find("BuyButton") : nullptr;
    if (!buy) {
        part.GiveUp("the pet store's first pack has no buy button");
        co_return;
    }
    // A notice over the store (the connection lost meanwhile) holds the tap until it is answered;
    // the wait does not count the time the connection is being won back.
    const Handle<Node> buyHeld(buy);
    auto buyTappable = [&] { return buyHeld && Tappable(*buyHeld); };
    if (!co_await Until(part, buyTappable, kStepSeconds, "the buy button to take touches"))
        co_return;
    // Queued before the tap, so that the outcome is in place when the buy button starts the
    // purchase.
    sdk::PurchaseService::Instance().QueuePurchase(sdk::PurchaseService::Purchased(kOrder));
    if (!Tap(part, *buyHeld, "the buy button"))
        co_return;

    // The grant comes by the server's push once the store's purchase has ended.
    const double bought = Time::time();
    auto rewardShown = [&] {
        auto* reward = ui.FindUI<QKStoreRewardController>();
        return TouchAllowed() && reward && !reward->onceFlag;
    };
    // Ends on the reward or on a settled failure: no reward popup, no purchase in progress and
    // more than kGrantSeconds gone since the tap. The end of the purchase alone does not mean
    // failure, because the grant may arrive after it.
    auto grantedOrNot = [&] {
        return rewardShown() || (!ui.FindUI<QKStoreRewardController>() &&
                                 !StoreManager::Instance().purchaseInProgress() &&
                                 Time::time() - bought > kGrantSeconds);
    };
    if (!co_await Until(part, grantedOrNot, kStepSeconds, "the pet pack's grant"))
        co_return;
    if (!rewardShown()) {
        part.GiveUp("the purchase ended without a grant");
        co_return;
    }
    auto* reward = ui.FindUI<QKStoreRewardController>();
    std::string goods;
    for (const Item& item : reward->storeItems)
        goods += " " + ItemTypeName(item.itemType) + " x" + std::to_string(item.itemCount);
    Log::Info(kTag,
              "the server granted " + reward->productId + ":" + goods + "; the player collects it");
    Node* collect = reward->node().Find("CollectButton");
    if (!collect) {
        part.GiveUp("the grant's popup has no collect button");
        co_return;
    }
    if (!Tap(part, *collect, "the grant's collect button"))
        co_return;

    // Both popups must be gone and the room idle, because the check below also fails while the
    // room is animating or busy with the network.
    auto closed = [&] {
        return idle() && !ui.FindUI<QKStorePetController>() &&
               !ui.FindUI<QKStoreRewardController>();
    };
    if (!co_await Until(part, closed, kStepSeconds, "the pet store closed by the purchase"))
        co_return;
    Log::Info(kTag, "the purchase closed the pet store; the player has " +
                        std::to_string(Pets().getPetExp()) + " pet experience");
    if (!CheckAgainstServer(*screen()))
        part.GiveUp("the stored pets do not match the server's rules");
}

bool ScriptedPetRoom::CheckAgainstServer(const tolvaro::PetUIController& screen) const {
    using namespace tolvaro;
    // Replays the feeding on a copy of the login state: the experience held, one free meal at the
    // login level's rate and all the experience food. What the pack granted is not added, since it
    // came after the feeding. A missing row for the login level counts the free meal as 0.
    PetInfo expected = _login;
    const ServerTablePetData* first = PetManager::levelData(1, expected.level, false);
    int64_t exp = int64_t{expected.curExp} + (first ? first->expFreeFood : 0) + _loginExpFood;
    // Spends the sum level by level, where row->exp is the cost of leaving a level. With 115
    // experience at level 1 and costs of 50 and 60, it reaches level 2 with 65 left and level 3
    // with 5 left, and stops there if the next cost is higher. A missing next row ends the climb
    // at the top level with the rest kept, and a cost of 0 or less ends it too.
    for (;;) {
        const ServerTablePetData* row = PetManager::levelData(1, expected.level, false);
        const ServerTablePetData* next = PetManager::levelData(1, expected.level + 1, false);
        if (!row || !next || row->exp <= 0 || exp < row->exp)
            break;
        exp -= row->exp;
        ++expected.level;
    }
    const PetInfo stored = Pets().getPetInfo(1);
    // Level and remaining experience must both match exactly, and pet 1 must also be hatched and
    // the one in battle.
    const bool same = PetManager::isHatched(stored) && stored.level == expected.level &&
                      stored.curExp == exp && Pets().getPetInBattle() == 1;
    // Matching numbers are not enough: the visit also has to leave the room at rest with touches
    // allowed, or the check fails and the line is logged as an error.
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

}  // namespace tolvaro::player
