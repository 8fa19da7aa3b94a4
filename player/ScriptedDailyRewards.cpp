/*
 * Takes the player through the side menu twice, first to claim the daily bonus and then for the
 * free spin of the daily wheel. Each tap comes after a wait that checks both the screen's own
 * state flags and whether the button can be tapped, because a visible button may still be held by
 * an animation. The bonus must be gone from the screen before the menu is opened again. Any failed
 * wait or tap ends the routine, so the wheel is reached only after a claimed bonus.
 */
#include <string>

#include "engine/Log.h"
#include "player/Await.h"
#include "player/ScriptedPlayer.h"
#include "player/SessionView.h"
#include "rewards/QKDailyBonusController.h"
#include "rewards/QKDailyWheelController.h"
#include "rewards/QKQKDailyBonusGiftBoxPopController.h"
#include "ui/UIManager.h"

namespace tolvaro::player {
namespace {

// The wheel's turn and the bonus's presentation take their time.
constexpr double kStepSeconds = 20;

// The milestone box of the daily bonus while it waits for a tap, else null.
QKQKDailyBonusGiftBoxPopController* WaitingBox() {
    // A box that exists but is in another state, for instance between its two taps, gives null
    // here. Callers that need to know whether it has gone must therefore look for the popup
    // itself.
    auto* box = UIManager::Instance().FindUI<QKQKDailyBonusGiftBoxPopController>();
    const bool waits = box && (box->clickStatus == QKQKDailyBonusGiftBoxPopController::WaitOpen ||
                               box->clickStatus == QKQKDailyBonusGiftBoxPopController::WaitClose);
    return waits ? box : nullptr;
}

std::string BoxButton(const QKQKDailyBonusGiftBoxPopController& box) {
    return "UIRoot/PopupRoot/" + box.node().name() + "/CollectButton";
}

}  // namespace

Routine ScriptedPlayer::PlayDailyRewards(Part& part) {
    UIManager& ui = UIManager::Instance();
    const std::string menu = std::string(kHud) + "Top/MenuButton";
    if (!co_await player::TapWhenReady(part, menu, kStepSeconds))
        co_return;
    Log::Info(kTag, "the player opens the side menu");
    if (!co_await player::TapWhenReady(part, std::string(kMenu) + "Entries/DailyBonusButton",
                                       kStepSeconds))
        co_return;
    Log::Info(kTag, "the player opens the daily bonus");

    const std::string collect = std::string(kBonus) + "CollectButton";
    auto collectable = [&] {
        auto* bonus = ui.FindUI<QKDailyBonusController>();
        // The controller's own flag is tested besides the button, since a tappable button alone
        // does not say that the bonus accepts the click.
        return bonus && bonus->clickFlag && Tappable(collect);
    };
    if (!co_await Until(part, collectable, kStepSeconds, "the daily bonus's collect button"))
        co_return;
    Log::Info(kTag, "the daily bonus shows day " +
                        std::to_string(ui.FindUI<QKDailyBonusController>()->dayCount) +
                        "; the player collects it");
    if (!Tap(part, collect))
        co_return;
    // The milestone box opens on a tap and closes on the next; the bonus then goes.
    auto next = [&] {
        // True in two cases: a box is ready for a tap, or box and bonus are both gone. A box in
        // the middle of its animation meets neither, so the wait goes on.
        auto* box = WaitingBox();
        return (box && Tappable(BoxButton(*box))) ||
               (!ui.FindUI<QKQKDailyBonusGiftBoxPopController>() &&
                !ui.ExistsUI<QKDailyBonusController>());
    };
    // With a milestone box this makes three passes: one tap opens it, the next closes it, and the
    // third finds nothing and leaves. Without a box the first pass already leaves.
    for (;;) {
        if (!co_await Until(part, next, kStepSeconds, "the daily bonus's presentation's end"))
            co_return;
        QKQKDailyBonusGiftBoxPopController* box = WaitingBox();
        // After a successful wait, no waiting box means that the presentation is over.
        if (!box)
            break;
        const bool opens = box->clickStatus == QKQKDailyBonusGiftBoxPopController::WaitOpen;
        Log::Info(kTag, std::string("the player taps the milestone box: ") +
                            (opens ? "it opens, " + std::to_string(box->items.size()) + " items"
                                   : "it closes"));
        const auto before = box->clickStatus;
        // The tap may destroy the box, so it is followed through a handle that turns empty with
        // it.
        Handle<QKQKDailyBonusGiftBoxPopController> tapped(box);
        if (!Tap(part, BoxButton(*box)))
            co_return;
        // Either a changed status or a vanished box is an answer. Without this wait the next pass
        // could find the old status and tap the same step twice.
        auto answered = [&] { return !tapped || tapped->clickStatus != before; };
        if (!co_await Until(part, answered, kStepSeconds, "the milestone box's answer to the tap"))
            co_return;
    }
    Log::Info(kTag, "the daily bonus is claimed; " + Purse());

    if (!co_await player::TapWhenReady(part, menu, kStepSeconds))
        co_return;
    Log::Info(kTag, "the player opens the side menu");
    if (!co_await player::TapWhenReady(part, std::string(kMenu) + "Entries/DailyWheelButton",
                                       kStepSeconds))
        co_return;
    Log::Info(kTag, "the player goes to the daily wheel");
    // Looked up at each call, so the predicates below notice when the wheel screen is gone.
    auto wheel = [&] { return ui.FindUI<QKDailyWheelController>(); };
    const std::string free = std::string(kWheel) + "FreeButton";
    auto offered = [&] { return wheel() && Tappable(free); };
    if (!co_await Until(part, offered, kStepSeconds, "the daily wheel's free spin"))
        co_return;
    if (!Tap(part, free))
        co_return;
    Log::Info(kTag, "the player spins the daily wheel for free");
    const std::string take = std::string(kWheel) + "CollectButton";
    // The collect button counts only together with a shown result, which keeps the log below from
    // reading an angle and a reward before the wheel has stopped.
    auto stopped = [&] { return wheel() && wheel()->ResultShown() && Tappable(take); };
    if (!co_await Until(part, stopped, kStepSeconds, "the daily wheel's stop"))
        co_return;
    Log::Info(kTag, "the wheel stopped at " + std::to_string(wheel()->TotalAngle()) +
                        " degrees for " + std::to_string(wheel()->RewardCoins()) +
                        " coins; the player collects them");
    if (!Tap(part, take))
        co_return;
    const std::string leave = std::string(kWheel) + "BackButton";
    auto leavable = [&] {
        // Collecting sets off more animation, so the way back is taken only once the wheel is
        // still, the screen permits leaving and the button can be tapped.
        QKDailyWheelController* screen = wheel();
        return screen && !screen->wheelAnimFlag && screen->canLeave && Tappable(leave);
    };
    if (!co_await Until(part, leavable, kStepSeconds, "the daily wheel's way back"))
        co_return;
    Log::Info(kTag, std::string("the wheel now shows the ") +
                        (wheel()->isGoldenTurntable ? "golden" : "common") +
                        " wheel; the player goes back; " + Purse());
    if (!Tap(part, leave))
        co_return;
    auto back = [&] { return InPlayerScene(); };
    co_await Until(part, back, kStepSeconds, "the player scene after the daily wheel");
}

}  // namespace tolvaro::player
