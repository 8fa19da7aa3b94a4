/*
 * Plays the voyage as a chain of awaited stages: getting in, opening cups, returning to the island
 * and collecting the pay-out. One Run record, owned by Play, goes by reference through the stages
 * that need it: the cup loop marks the clown and the revive in it, an event listener marks the
 * voyage's end, and the pay-out check reads those marks. Popups and the cup screen are looked up
 * again after waits, because they may go while the routine is suspended. The stages return no
 * result, so Play judges them by the part's give-up state and the current scene.
 */
#include "player/ScriptedVoyage.h"

#include <string>

#include "app/SceneManager.h"
#include "core/EventManager.h"
#include "engine/Log.h"
#include "engine/ui/Input.h"
#include "engine/ui/Widgets.h"
#include "player/Await.h"
#include "player/UnfinishedVoyage.h"
#include "profile/HProfileManager.h"
#include "ui/GuideUtil.h"
#include "ui/UIGuider.h"
#include "ui/UIManager.h"
#include "voyage/VoyageConfirmController.h"
#include "voyage/VoyageDiceItemController.h"
#include "voyage/VoyageInfoController.h"
#include "voyage/VoyageMultiRewardController.h"
#include "voyage/VoyageScene.h"
#include "voyage/VoyageTreasureActivity.h"
#include "voyage/VoyageTreasureReviveController.h"
#include "voyage/VoyageUIController.h"

namespace tolvaro::player {
namespace {

constexpr const char* kVoyageTag = "ScriptedVoyage";
// The guide dialog's full-screen mask is its OK control.
constexpr const char* kDialogOk = "UIRoot/GuideRoot/GuideDialogController000/Mask";

// Null without a scene manager or while another scene is current, so a plain null test answers
// whether the player is in the voyage.
tolvaro::VoyageScene* CurrentVoyageScene() {
    using namespace tolvaro;
    if (!SceneManager::HasInstance())
        return nullptr;
    return dynamic_cast<VoyageScene*>(SceneManager::Instance().GetCurrScene());
}

// Null until the voyage scene is current and has its controller; Enter waits on this, and the cup
// loop takes a later null to mean that the voyage is gone.
tolvaro::VoyageUIController* CupScreen() {
    tolvaro::VoyageScene* scene = CurrentVoyageScene();
    return scene && scene->controller() ? scene->controller()->voyageUIController() : nullptr;
}

template <class T>
T* Shown() {
    return tolvaro::UIManager::Instance().FindUI<T>();
}

// A missing child and a missed tap both give a warning and false, without giving the part up. The
// caller decides: a missed quit or collect button ends the part, while a popup's missed button
// leads into the bounded wait for that popup to close.
bool TapChild(tolvaro::Node& root, const char* path) {
    tolvaro::Node* n = root.Find(path);
    if (!n || !tolvaro::Input::Tap(*n)) {
        tolvaro::Log::Warning(kVoyageTag, std::string("the tap on ") + path +
                                              " missed: " + tolvaro::Input::LastMiss());
        return false;
    }
    return true;
}

}  // namespace

// Enter asks the same question to skip the entrance click, so a part that begins ahead finds its
// voyage already entered.
bool ScriptedVoyage::BeginsAhead() const {
    return UnfinishedVoyage::PlayedOn();
}

Routine ScriptedVoyage::Play(Part& part) {
    using namespace tolvaro;
    // The voyage a run before left unfinished in this data folder was given up at login: this
    // login has none to play.
    if (UnfinishedVoyage::GivenUp()) {
        Log::Info(kVoyageTag, "the voyage was given up at login; there is none to play");
        co_return;
    }
    Run run;
    // Connected before the voyage is entered, so an end announced at whatever stage is kept for
    // PayOut. The handler writes into run, which is declared first and therefore outlives the
    // connection.
    ScopedConnection overListener = EventManager::Instance().AddListener(
        EventManager::Keys::VoyageOver, [&run](IEventParam*) { run.voyageOver = true; });
    co_await Enter(part);
    if (!part.GaveUp().empty())
        co_return;
    co_await PlayCups(part, run);
    co_await Leave(part);
    // Leave can run out of time with the voyage still current; the pay-out popup is not waited for
    // then.
    if (!CurrentVoyageScene())
        co_await PayOut(part, run);
}

Routine ScriptedVoyage::Enter(Part& part) {
    using namespace tolvaro;
    // The player goes in by the voyage's entrance, the action of its HUD icon, its ticket and
    // its unfinished-run popup alike; the popup's play-on has taken it already.
    if (UnfinishedVoyage::PlayedOn()) {
        Log::Info(kVoyageTag, "the login's popup takes the player into the voyage");
    } else {
        // The entrance is clicked once panels take touches, the activity exists and is open, and
        // its resources are there. The null test comes before the activity's own questions.
        auto joined = [&] {
            VoyageTreasureActivity* voyage = VoyageTreasureActivity::getVoyageTreasureActivity();
            return UIManager::Instance().canTouchPanel() && voyage && voyage->isOpen() &&
                   voyage->isResExist();
        };
        if (!co_await Until(part, joined, kWaitSeconds, "the voyage, joined with its bundle"))
            co_return;
        Log::Info(kVoyageTag, "the player enters the voyage");
        VoyageTreasureActivity::getVoyageTreasureActivity()->onEntranceClicked();
    }
    auto shown = [&] { return CupScreen() != nullptr; };
    if (!co_await Until(part, shown, kWaitSeconds, "the voyage's loading and scene"))
        co_return;
    Log::Info(kVoyageTag, "the voyage shows; the player plays its cups");
    // With the start guide already done there is nothing to tap here, and the cup loop can begin
    // at once.
    if (GuideUtil::IsGuideFinished(GuideStep::VoyageStart))
        co_return;
    // The first visit explains the rules: a dialog, then a circle on the information button,
    // whose popup the cups' loop reads before the first round.
    if (!co_await TapWhenReady(part, kDialogOk))
        co_return;
    auto circled = [&] {
        return UIGuider::HasInstance() && UIGuider::Instance().ShownMask() && TouchAllowed();
    };
    if (!co_await Until(part, circled, kWaitSeconds, "the circle on the information button"))
        co_return;
    VoyageUIController* screen = CupScreen();
    Node* info = screen ? screen->node().Find("TopLeft/BtnInfo") : nullptr;
    if (!info) {
        part.GiveUp("the voyage screen has no information button");
        co_return;
    }
    // The tap is given by the button's world x and y rather than by its node, while the guide's
    // mask waited for above is up.
    const Vector3 at = WorldPosition(*info);
    if (!TapAt(part, {at.x, at.y}, "the information button in the guide's circle"))
        co_return;
    Log::Info(kVoyageTag, "the player read the voyage's start guide");
}

// Each pass waits until the screen needs an answer and then deals with one thing: the scene gone,
// the revive, the rules, the confirm popup, or else a cup. Popups come before cups, so a cup is
// not tapped under one. waitingFor carries the name of the next wait across passes, for the
// message if it times out.
Routine ScriptedVoyage::PlayCups(Part& part, Run& run) {
    using namespace tolvaro;
    int cupsOpened = 0;
    bool gaveUp = false;
    std::string waitingFor = "a tappable cup";
    for (;;) {
        // Once the player has given up, tappable cups no longer end the wait; otherwise the loop
        // would open another cup while the quit is being answered.
        auto next = [&] {
            VoyageUIController* screen = CupScreen();
            return !screen || Shown<VoyageTreasureReviveController>() ||
                   Shown<VoyageInfoController>() || Shown<VoyageConfirmController>() ||
                   (!gaveUp && screen->clickFlag);
        };
        if (!co_await Until(part, next, kWaitSeconds, waitingFor))
            co_return;
        // The scene's end is the loop's normal way out after giving up; earlier than that it fails
        // the part.
        if (!CupScreen()) {
            if (!gaveUp)
                part.GiveUp("the voyage scene went before the player gave up");
            co_return;
        }
        if (auto* revive = Shown<VoyageTreasureReviveController>()) {
            if (!run.clownMet) {
                run.clownMet = true;
                Log::Info(
                    kVoyageTag,
                    "the clown ends the stage; the revive costs " +
                        std::to_string(
                            VoyageTreasureActivity::getVoyageTreasureActivity()->getReviveCoins()) +
                        " coins");
            }
            // A popup that has closed counts as unlocked, so the wait does not run to its limit
            // for buttons that are gone.
            auto unlocked = [&] {
                auto* popup = Shown<VoyageTreasureReviveController>();
                return !popup || !popup->buttonsLocked();
            };
            if (!co_await Until(part, unlocked, kWaitSeconds, "the revive's buttons"))
                co_return;
            co_await WaitForSeconds(kLookSeconds);
            revive = Shown<VoyageTreasureReviveController>();
            if (revive && TapChild(revive->node(), "PlayOnButton"))
                Log::Info(kVoyageTag, "the player pays to play on");
            auto answered = [&] { return !Shown<VoyageTreasureReviveController>(); };
            if (!co_await Until(part, answered, kWaitSeconds, "the revive's answer"))
                co_return;
            waitingFor = "a tappable cup after the revive";
            continue;
        }
        if (Shown<VoyageInfoController>()) {
            // The first visit explains the rules before the first round.
            co_await WaitForSeconds(kLookSeconds);
            if (auto* info = Shown<VoyageInfoController>();
                info && TapChild(info->node(), "Button"))
                Log::Info(kVoyageTag, "the player reads the voyage's rules");
            auto read = [&] { return !Shown<VoyageInfoController>(); };
            if (!co_await Until(part, read, kWaitSeconds, "the voyage's rules to close"))
                co_return;
            waitingFor = "a tappable cup";
            continue;
        }
        if (Shown<VoyageConfirmController>()) {
            // gaveUp is set when the tap lands, so a popup still up on a later pass is waited out,
            // not tapped a second time.
            if (!gaveUp) {
                co_await WaitForSeconds(kLookSeconds);
                auto* confirm = Shown<VoyageConfirmController>();
                if (confirm && TapChild(confirm->node(), "GiveUpButton")) {
                    Log::Info(kVoyageTag, "the player gives up with the bank");
                    gaveUp = true;
                }
            }
            auto closed = [&] { return !CupScreen() || !Shown<VoyageConfirmController>(); };
            if (!co_await Until(part, closed, kWaitSeconds, "the quit's answer"))
                co_return;
            waitingFor = "the quit's answer";
            continue;
        }
        // Getting here means that no popup claimed this pass, so after a clown the cups are in
        // play again and the revive counts as done.
        if (run.clownMet && !run.revived) {
            run.revived = true;
            Log::Info(kVoyageTag, "revived; the stage's new result waits under the cups");
        }
        co_await WaitForSeconds(kLookSeconds);
        VoyageUIController* screen = CupScreen();
        // The cups may lock, or the screen go, during the look; the next pass then waits anew
        // instead of tapping blindly.
        if (!screen || !screen->clickFlag)
            continue;
        // Both conditions are needed. With the clown under cup 0, the player revives, opens cup 1
        // and quits at a count of 2. With no clown in two cups, the player goes on opening until
        // one has come and been paid off.
        if (cupsOpened >= kCupsToOpen && run.revived) {
            Log::Info(kVoyageTag, "the player taps the quit button after " +
                                      std::to_string(cupsOpened) + " cups");
            if (!TapChild(screen->node(), "QuitButton")) {
                part.GiveUp("the quit button missed");
                co_return;
            }
            auto confirmShown = [&] { return !CupScreen() || Shown<VoyageConfirmController>(); };
            if (!co_await Until(part, confirmShown, kWaitSeconds, "the confirm popup"))
                co_return;
            continue;
        }
        // Indices run 0 to 3 and start over, so the fifth cup tapped is cup 0 again. The count
        // rises after a successful tap.
        const int index = cupsOpened % 4;
        VoyageDiceItemController* cup = screen->cup(index);
        if (!cup) {
            part.GiveUp("the voyage has no cup " + std::to_string(index));
            co_return;
        }
        if (!Tap(part, cup->node(), "cup " + std::to_string(index)))
            co_return;
        ++cupsOpened;
        Log::Info(kVoyageTag, "the player taps cup " + std::to_string(index));
        waitingFor = "the next tappable cup";
    }
}

Routine ScriptedVoyage::Leave(Part& part) {
    using namespace tolvaro;
    // A part that gave up inside the voyage takes the player back to the island itself.
    if (!part.GaveUp().empty() && CurrentVoyageScene() && SceneManager::HasInstance())
        SceneManager::Instance().SwitchBack();
    // The voyage no longer being current is not enough: a next scene still set means that the
    // switch is under way.
    auto back = [&] {
        return !CurrentVoyageScene() && !SceneManager::Instance().loadingInfo().NextScene;
    };
    if (!co_await Until(part, back, kWaitSeconds, "the way back from the voyage"))
        co_return;
    Log::Info(kVoyageTag, "back on the island from the voyage");
}

Routine ScriptedVoyage::PayOut(Part& part, Run& run) {
    using namespace tolvaro;
    HProfileManager& profile = HProfileManager::Instance();
    auto ready = [&] {
        auto* popup = Shown<VoyageMultiRewardController>();
        return popup && popup->clickFlag;
    };
    if (!co_await Until(part, ready, kWaitSeconds, "the voyage's pay-out popup"))
        co_return;
    auto* popup = Shown<VoyageMultiRewardController>();
    // The purse is read before the collect tap, so the later difference is what came in from that
    // tap on.
    const int64_t coinsBefore = profile.Coins();
    const int32_t spinsBefore = profile.Spins();
    int64_t bankCoins = 0;
    int32_t bankSpins = 0;
    // Several entries of one kind are added up. Rewards of other kinds count in the logged total
    // but are not checked against the profile.
    for (const Item& item : popup->itemList()) {
        if (item.itemType == ItemType::Coin)
            bankCoins += item.itemCount;
        if (item.itemType == ItemType::Spins)
            bankSpins += static_cast<int32_t>(item.itemCount);
    }
    Log::Info(kVoyageTag, "the pay-out shows " + std::to_string(popup->itemList().size()) +
                              " rewards; the player collects them");
    if (!TapChild(popup->node(), "CollectButton")) {
        part.GiveUp("the pay-out's collect button missed");
        co_return;
    }
    // The popup's closing and the voyage's end event are both required, in whichever order they
    // come.
    auto ended = [&] { return !Shown<VoyageMultiRewardController>() && run.voyageOver; };
    if (!co_await Until(part, ended, kWaitSeconds, "the pay-out's end"))
        co_return;
    const int64_t gained = profile.Coins() - coinsBefore;
    // Coins must match exactly: for a bank of 500, a gain of 1000 fails as surely as 0. Spins need
    // a minimum: from 40 with 10 in the bank, 50 and 51 pass and 49 fails.
    const bool paidOnce = gained == bankCoins && profile.Spins() >= spinsBefore + bankSpins;
    const bool cleared = VoyageTreasureActivity::getVoyageTreasureActivity() == nullptr;
    Log::Info(kVoyageTag, "the bank reached the purse: " + std::to_string(gained) + " coins of " +
                              std::to_string(bankCoins) + ", spins " +
                              std::to_string(profile.Spins() - spinsBefore) + " of " +
                              std::to_string(bankSpins) + (cleared ? "; the voyage is over" : ""));
    // An empty bank would satisfy the coin comparison with 0 equal to 0, so a bank above zero is
    // demanded, along with a clown met and a revive made.
    if (!(paidOnce && cleared && run.clownMet && run.revived && bankCoins > 0)) {
        Log::Error(kVoyageTag, "the voyage did not pay its bank exactly once");
        part.GiveUp("the voyage did not pay its bank exactly once");
    }
}

}  // namespace tolvaro::player
