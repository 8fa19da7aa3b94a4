/*
 * Plays the social side as one coroutine: the friends screen, the gifts screen, both leaderboard
 * tabs and finally a tap on the best friend's place. Each stage waits for its screen or data, logs
 * what it shows and then acts on it. A wait or tap that fails ends the coroutine on the spot, so
 * later stages can rely on the earlier ones. Screens and panels are looked up again after waits,
 * since they may have changed while the coroutine was suspended.
 */
#include <string>

#include "engine/Log.h"
#include "engine/Routine.h"
#include "island/PlayerScene.h"
#include "player/Await.h"
#include "player/ScriptedPlayer.h"
#include "player/SessionView.h"
#include "social/FacebookManager.h"
#include "social/GiftsManager.h"
#include "social/QKFriendController.h"
#include "social/QKGiftsController.h"
#include "social/RankPanelController.h"
#include "ui/UIManager.h"

namespace tolvaro::player {
namespace {

// Null while the shown scene isn't a PlayerScene or its rank panel isn't there, so polling
// conditions can call it at any time.
RankPanelController* RankPanel() {
    auto* scene = dynamic_cast<PlayerScene*>(ShownScene());
    return scene
               ? dynamic_cast<RankPanelController*>(scene->Panel(static_cast<int>(PanelEnum::Rank)))
               : nullptr;
}

// Ranks count from zero and are printed from one: rank 0 held by a player "Ann" with 12 stars
// gives " 1.Ann 12". A place without a player is printed as an invitation.
std::string Board(RankPanelController& panel, const std::string& kind) {
    std::string text;
    for (size_t i = 0; i < panel.PlaceCount(kind); ++i) {
        const RankInfo* place = panel.getRankInfo(kind, static_cast<int>(i));
        text += " " + std::to_string(place->rank + 1) + "." +
                (place->player ? place->player->name + " " + std::to_string(place->player->stars)
                               : std::string("(invite)"));
    }
    return text;
}

// The friends board's first row, once it is drawn and holds a player.
QKLeaderboardCellController* BestFriendCell() {
    RankPanelController* panel = RankPanel();
    ScrollList* list = panel ? panel->tableViews[0].Get() : nullptr;
    Node* first = list ? list->CellForRow(0) : nullptr;
    auto* cell = first ? first->GetComponent<QKLeaderboardCellController>() : nullptr;
    // The drawn cell alone isn't enough, because the first place may be an invitation with no
    // player to visit.
    const RankInfo* place =
        panel ? panel->getRankInfo(RankPanelController::Kinds()[0], 0) : nullptr;
    return cell && place && place->player ? cell : nullptr;
}

}  // namespace

// The lambdas capture locals by reference; that works across suspensions because the locals live
// in the coroutine frame. The part is a reference too and has to outlive the coroutine.
Routine ScriptedPlayer::PlaySocial(Part& part) {
    UIManager& ui = UIManager::Instance();
    const std::string menu = std::string(kHud) + "Top/MenuButton";
    if (!co_await player::TapWhenReady(part, menu))
        co_return;
    Log::Info(kTag, "the player opens the side menu");
    if (!co_await player::TapWhenReady(part, std::string(kMenu) + "Entries/FriendsButton"))
        co_return;
    Log::Info(kTag, "the player opens the friends screen");
    // An empty list counts as not yet loaded, so a player without friends or requests runs into
    // the time limit and the part ends here.
    auto listed = [&] {
        auto* screen = ui.FindUI<QKFriendController>();
        return screen && !screen->friendsList.empty();
    };
    if (!co_await Until(part, listed, kServerSeconds, "the friends screen's list"))
        co_return;
    // The pointer is used up to onClose without a co_await in between; a wait added there would
    // call for a new lookup.
    auto* screen = ui.FindUI<QKFriendController>();
    std::string text;
    for (const HPlayer& f : screen->friendsList)
        text += " " + f.name +
                (f.socialType == FacebookManager::kSocialRequest
                     ? " (asks to be friends)"
                     : " (" + std::to_string(f.stars) + " stars)");
    Log::Info(kTag, "friends screen:" + text + "; red dot now " +
                        std::to_string(FacebookManager::Instance().newFriendCount()));
    screen->onClose();
    // Lets a frame pass so the close can take effect before the menu button is tapped again.
    co_await WaitForFrames(1);

    if (!co_await player::TapWhenReady(part, menu))
        co_return;
    Log::Info(kTag, "the player opens the side menu");
    if (!co_await player::TapWhenReady(part, std::string(kMenu) + "Entries/GiftsButton"))
        co_return;
    Log::Info(kTag, "the player opens the gifts screen");
    // Finding the controller isn't sufficient; isOpen must be set as well before the quick button
    // is used.
    auto open = [&] {
        auto* gifts = ui.FindUI<QKGiftsController>();
        return gifts && gifts->isOpen;
    };
    if (!co_await Until(part, open, kScreenSeconds, "the gifts screen"))
        co_return;
    auto* gifts = ui.FindUI<QKGiftsController>();
    Log::Info(kTag, "gifts screen: " + std::to_string(GiftsManager::Instance().GiftsCount()) +
                        " gifts waiting; the player taps the quick button (" +
                        (gifts->quickEnabled ? "green" : "grey") + ")");
    gifts->onQuickDone();
    co_await WaitForFrames(1);
    // A screen that has gone counts as answered, since there is no flag left to wait on. That is
    // why the pointer is fetched again below and tested before each use.
    auto answered = [&] {
        auto* shown = ui.FindUI<QKGiftsController>();
        return !shown || !shown->netFlag;
    };
    if (!co_await Until(part, answered, kServerSeconds, "the gifts' answer"))
        co_return;
    gifts = ui.FindUI<QKGiftsController>();
    Log::Info(kTag, "gifts collected and sent; " + Purse() + "; gifts waiting " +
                        std::to_string(GiftsManager::Instance().GiftsCount()) + ", quick button " +
                        (gifts && gifts->quickEnabled ? "green" : "grey"));
    if (gifts)
        gifts->onClose();
    Log::Info(kTag, "the player taps RankButton on the bottom bar");
    if (!Tap(part, std::string(kBar) + "RankButton"))
        co_return;

    // The friends board, then the country tab; back on the friends board its best friend
    // heads the list.
    for (size_t tab = 0; tab < 2; ++tab) {
        // Index 0 is the friends board and index 1 the country board. The name is a copy in the
        // coroutine frame, so the condition below can refer to it across the wait.
        const std::string kind = RankPanelController::Kinds()[tab];
        co_await WaitForFrames(1);
        auto board = [&] {
            RankPanelController* panel = RankPanel();
            return panel && !panel->isNetWorking && panel->PlaceCount(kind) > 0;
        };
        if (!co_await Until(part, board, kServerSeconds, "the leaderboard's " + kind + " tab"))
            co_return;
        RankPanelController* panel = RankPanel();
        Log::Info(kTag, "leaderboard, " + kind + " tab:" + Board(*panel, kind));
        // The first pass logs friends and switches to country; the second logs country and
        // switches back. The loop thus ends on the friends board, which BestFriendCell reads.
        if (tab == 0) {
            Log::Info(kTag, "the player taps the country tab");
            panel->onTabCountry();
        } else {
            panel->refreshTabClick(RankPanelController::Kinds()[0]);
        }
    }
    co_await WaitForFrames(1);
    auto best = [&] { return BestFriendCell() != nullptr; };
    if (!co_await Until(part, best, kServerSeconds, "the best friend's place"))
        co_return;
    // These dereferences rest on the condition that has just held: a non-null cell implies the
    // panel, the place and its player. A co_await put between them would undo that.
    const RankInfo* place = RankPanel()->getRankInfo(RankPanelController::Kinds()[0], 0);
    Log::Info(kTag, "the player taps " + place->player->name + "'s place to visit the island");
    // The visit itself is a separate part, which Play starts once this one has finished.
    BestFriendCell()->onClick();
}

}  // namespace tolvaro::player
