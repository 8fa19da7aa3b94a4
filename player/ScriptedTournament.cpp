/*
 * Plays the tournament as a coroutine that waits, looks and acts in turn. Play waits for the event
 * and its icon, spins until the standings open, checks the player's row, then spins on until the
 * section reward opens and claims it. The lookups at the top fetch the event and popups afresh,
 * because these can go away while the coroutine is suspended. SpinUntil returns no result, so Play
 * reads GaveUp on the shared Part after each call.
 */
#include "player/ScriptedTournament.h"

#include <utility>

#include "engine/Log.h"
#include "events/ActivityManager.h"
#include "hud/TopUIController.h"
#include "player/Await.h"
#include "player/SessionView.h"
#include "player/SlotSpin.h"
#include "profile/HProfileManager.h"
#include "tournament/TournamentActivity.h"
#include "tournament/TournamentMainController.h"
#include "tournament/TournamentRewardController.h"
#include "ui/UIManager.h"

namespace tolvaro::player {
namespace {

// Gives null for a missing manager, an activity of another type and an event that is not open, so
// callers need a single null test.
tolvaro::TournamentActivity* Event() {
    using namespace tolvaro;
    if (!ActivityManager::HasInstance())
        return nullptr;
    auto* event = dynamic_cast<TournamentActivity*>(
        ActivityManager::Instance().getActivity(ScriptedTournament::kEvent));
    return event && event->isOpen() ? event : nullptr;
}

bool IconShown() {
    using namespace tolvaro;
    auto* hud = dynamic_cast<TopUIController*>(UIManager::Instance().topUIController.Get());
    return hud && hud->hasActivityEntrance(ScriptedTournament::kEvent);
}

tolvaro::TournamentMainController* Standings() {
    return tolvaro::UIManager::Instance().FindUI<tolvaro::TournamentMainController>();
}

tolvaro::TournamentRewardController* SectionReward() {
    return tolvaro::UIManager::Instance().FindUI<tolvaro::TournamentRewardController>();
}

}  // namespace

// The text is taken by value so that it lives in the coroutine's own frame across the waits. The
// part and `spun` are references and must outlive the call, which holds because Play awaits it.
// The spin count starts at zero here, so each round has its own kMaxSpins.
Routine ScriptedTournament::SpinUntil(Part& part, bool (*shown)(), std::string what, bool& spun) {
    using namespace tolvaro;
    for (int spins = 0;;) {
        auto ready = [&] {
            // The popup looked for ends the wait even if the slot is still busy. Otherwise the
            // slot must rest with no other popup open.
            return shown() || (ReadySlot() && UIManager::Instance().popUpCount() == 0);
        };
        if (!co_await Until(part, ready, kWaitSeconds, "the slot ready to spin for " + what))
            co_return;
        if (shown())
            co_return;
        if (spun) {
            TournamentActivity* event = Event();
            Log::Info(kTag, "tournament spin " + std::to_string(spins) + " done: " +
                                std::to_string(event ? event->collectCount() : 0) + " points");
        }
        // Tested after the wait, so the last allowed spin can still open the popup: with a limit
        // of 4, the fourth spin runs to its end and only a fifth is refused.
        if (spins >= kMaxSpins) {
            part.GiveUp("no " + what + " after " + std::to_string(kMaxSpins) + " spins");
            co_return;
        }
        HPirateSpinLayer* layer = ReadySlot();
        if (!layer->CanSpin()) {
            part.GiveUp("no spins left for the tournament");
            co_return;
        }
        ++spins;
        layer->Spin();
        // A spin that did not start still counts towards the limit, but is not reported as done
        // later.
        spun = layer->getSlotState() == HSlotState::spinning;
    }
}

Routine ScriptedTournament::Play(Part& part) {
    using namespace tolvaro;
    auto open = [&] { return Event() != nullptr; };
    if (!co_await Until(part, open, kWaitSeconds, "the tournament open"))
        co_return;
    // A closed tournament ends this wait too, so the check below can name that cause instead of
    // running into the time limit.
    auto icon = [&] { return !Event() || IconShown(); };
    if (!co_await Until(part, icon, kWaitSeconds, "the tournament's icon"))
        co_return;
    if (!Event()) {
        part.GiveUp("the tournament closed before its icon showed");
        co_return;
    }
    int32_t pointsBefore = Event()->collectCount();
    bool spun = false;
    Log::Info(kTag, "the tournament's icon shows with " + std::to_string(pointsBefore) +
                        " points; the player spins for more");
    co_await SpinUntil(
        part, [] { return Standings() != nullptr; }, "a spin that places the player", spun);
    if (!part.GaveUp().empty())
        co_return;

    auto barEnded = [&] { return !Standings() || !Standings()->animFlag; };
    if (!co_await Until(part, barEnded, kWaitSeconds, "the end of the standings' large bar"))
        co_return;
    TournamentMainController* board = Standings();
    TournamentActivity* event = Event();
    if (!board) {
        part.GiveUp("the standings closed by themselves");
        co_return;
    }
    if (!event) {
        part.GiveUp("the tournament closed under its standings");
        co_return;
    }
    if (event->collectCount() <= pointsBefore) {
        part.GiveUp("the spin's points never reached the tournament");
        co_return;
    }
    // The index counts from zero and may be unset, so it is tested before the log reads it; index
    // 0 is told as place 1.
    if (!board->selfIndex) {
        part.GiveUp("the standings do not list the player");
        co_return;
    }
    const bool pinned = board->pinnedShown();
    Log::Info(kTag, "the standings show " + std::to_string(board->rankList.size()) +
                        " players; the player is place " + std::to_string(*board->selfIndex + 1) +
                        " with " + std::to_string(event->collectCount()) + " points, " +
                        (pinned ? "pinned below the rows in view" : "NOT pinned"));
    if (!pinned) {
        part.GiveUp("the own row is not pinned");
        co_return;
    }
    board->onClose();
    // Noted before the next round of spins, as the claim is taken to have landed only once the
    // section differs from this one.
    const int32_t sectionBefore = event->sectionIndex();
    co_await SpinUntil(
        part, [] { return SectionReward() != nullptr; },
        "a spin whose points reach the first section", spun);
    if (!part.GaveUp().empty())
        co_return;

    auto claimable = [&] { return !SectionReward() || SectionReward()->clickStatus == 1; };
    if (!co_await Until(part, claimable, kWaitSeconds, "the section reward ready to claim"))
        co_return;
    event = Event();
    if (!SectionReward() || !event) {
        part.GiveUp("the section reward closed before its claim");
        co_return;
    }
    // Read after the spins and just before the claim, so that slot wins stay out of the
    // difference.
    const int64_t coinsBefore = HProfileManager::Instance().Coins();
    Log::Info(kTag, "the bar reached section " + std::to_string(event->sectionIndex() + 1) +
                        " at " + std::to_string(event->collectCount()) +
                        " points; the player claims its reward (twice, counted once)");
    // Two calls with no wait between them try a double claim. If both were paid at 5000 each, the
    // gain would be 10000 and the last check would give up.
    SectionReward()->onClickCollect();
    SectionReward()->onClickCollect();

    // The claimed rewards land, then the popup waits for its collect.
    auto landed = [&] {
        // This condition also acts: whenever it is checked with the popup at status 3 it presses
        // collect, and it stays false until the popup is gone.
        if (TournamentRewardController* popup = SectionReward()) {
            if (popup->clickStatus == 3)
                popup->onClickCollect();
            return false;
        }
        // Once the popup is gone, the wait still needs the other popups closed and the section
        // changed. A closed event ends it as well and is reported below.
        return !Event() || (UIManager::Instance().popUpCount() == 0 &&
                            Event()->sectionIndex() != sectionBefore);
    };
    if (!co_await Until(part, landed, kWaitSeconds, "the claim moving the section on"))
        co_return;
    event = Event();
    if (!event) {
        part.GiveUp("the tournament closed under its section reward");
        co_return;
    }
    const int64_t gained = HProfileManager::Instance().Coins() - coinsBefore;
    Log::Info(kTag, "the section reward paid " + std::to_string(gained) +
                        " coins; the tournament is on section " +
                        std::to_string(event->sectionIndex() + 1) + " of " +
                        std::to_string(event->getCollectItems().size()));
    if (gained != 5000)
        part.GiveUp("the section paid " + std::to_string(gained) + " coins, not 5000 once");
}

}  // namespace tolvaro::player
