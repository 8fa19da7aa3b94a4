/*
 * Plays one quest of the viking event, with control split between two callers. Visit handles the
 * steps Icon, Back and Done, and a repeating timer calls Tick for those between, where the viking
 * scene replaces the island. Tick handles the introduction and passes the rest to PlayScene, which
 * spins, claims, collects and leaves. When the scene is gone PlayScene sets Back, and the next
 * Visit judges the result from _claimed and _bigWinSeen. Both sides share _step, so a new step
 * must be given to one of them.
 */
#include "session/ScriptedViking.h"

#include "app/SceneManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Input.h"
#include "engine/ui/Widgets.h"
#include "events/ActivityManager.h"
#include "events/viking/VikingIntroduceController.h"
#include "events/viking/VikingQuestActivity.h"
#include "events/viking/VikingQuestBigWinController.h"
#include "events/viking/VikingQuestTopController.h"
#include "events/viking/VikingScene.h"
#include "events/viking/VikingSceneController.h"
#include "events/viking/VikingSectionRewardController.h"
#include "events/viking/VikingSpinButton.h"
#include "events/viking/VikingSpinLayer.h"
#include "profile/HProfileManager.h"
#include "ui/TopUIController.h"
#include "ui/UIManager.h"

namespace tolvaro::session {
namespace {

constexpr const char* kTag = "ScriptedViking";

// Null when another kind of scene is current, which the steps below use as the test for being in
// or out of the viking scene.
tolvaro::VikingScene* CurrentVikingScene() {
    using namespace tolvaro;
    if (!SceneManager::HasInstance())
        return nullptr;
    return dynamic_cast<VikingScene*>(SceneManager::Instance().GetCurrScene());
}

}  // namespace

bool ScriptedViking::Visit(tolvaro::PlayerScene&) {
    using namespace tolvaro;
    if (_step == Step::Done)
        return true;
    if (_step == Step::Back) {
        Log::Info(kTag, "back on the island after the viking quest; " + std::to_string(_spins) +
                            " spins, coins " + std::to_string(HProfileManager::Instance().Coins()));
        // The verdict needs both the claimed reward and a big win seen on the way. If both are
        // missing, the log names only the reward.
        _finished = _claimed && _bigWinSeen;
        if (!_finished)
            Log::Error(kTag, std::string("the viking quest ended without ") +
                                 (_claimed ? "a big win" : "its quest's reward"));
        _step = Step::Done;
        // Tick does nothing in the Back step, so the timer keeps running idle until this call
        // stops it.
        _timer.Cancel();
        return true;
    }
    // The steps between belong to the timer; Visit only reports that the run is not over.
    if (_step != Step::Icon)
        return false;
    UIManager& ui = UIManager::Instance();
    auto* hud = dynamic_cast<TopUIController*>(ui.topUIController.Get());
    if (!hud || !ui.canTouchPanel())
        return false;
    // An empty text marks the first visit with a HUD that takes touches. Go keeps the step but
    // starts the clock; without it Waited would measure from the initial 0, which is application
    // start, and could give up at once.
    if (_waitingFor.empty())
        Go(Step::Icon, "the viking quest's icon on the HUD");
    auto it = hud->activityIconDic.find(kEvent);
    Node* icon = it != hud->activityIconDic.end() ? it->second.Get() : nullptr;
    VikingQuestActivity* event = VikingQuestActivity::getVikingQuestActivity(kEvent);
    // A loading icon takes no tap: the event's own icon comes once its bundle is in.
    if (!icon || !icon->activeInHierarchy() || !event || !event->isResExist() ||
        icon->name().find("ActivityLoadingEntranceController") != std::string::npos) {
        if (Waited(_waitingFor))
            Give("no viking quest icon on the HUD");
        // False while the icon may still come, true in the same call when Give has just ended the
        // run.
        return _step == Step::Done;
    }
    Log::Info(kTag, "the player taps the viking quest's icon");
    if (!Input::Tap(*icon)) {
        // The HUD's crowded column may lay another button over the icon; the icon's own
        // button still takes the press, as a touch beside the cover would.
        Log::Warning(kTag, "the icon's tap missed (" + Input::LastMiss() + "); pressing it");
        Button* button = icon->GetComponent<Button>();
        if (!button) {
            Give("the icon has no button");
            return true;
        }
        button->Press();
    }
    // The step changes before the timer starts, because Tick ignores the Icon step.
    Go(Step::Introduce, "the viking quest's introduction");
    _timer = Timer::Repeat(kTickSeconds, [this] { Tick(); });
    return false;
}

// Every step entered through here gets a fresh waiting time, and the text given is what Give later
// names as missing.
void ScriptedViking::Go(Step next, const std::string& what) {
    _step = next;
    _waitingFor = what;
    _since = tolvaro::Time::realtimeSinceStartup();
}

bool ScriptedViking::Waited(const std::string&) {
    return tolvaro::Time::realtimeSinceStartup() - _since > kWaitSeconds;
}

// The step chosen depends on where the player is. With the viking scene up it becomes Leave, which
// PlayScene handles; otherwise there is no scene to walk out of, so the run ends and the timer
// stops.
void ScriptedViking::Give(const std::string& why) {
    tolvaro::Log::Error(kTag, "gives up: " + why + " (waited for " + _waitingFor + ")");
    _finished = false;
    _step = CurrentVikingScene() ? Step::Leave : Step::Done;
    if (_step == Step::Done)
        _timer.Cancel();
}

void ScriptedViking::Tick() {
    using namespace tolvaro;
    if (_step == Step::Done || _step == Step::Back || _step == Step::Icon)
        return;
    // Looked for ahead of the step's own work, so a big win is noticed in whichever timer step it
    // appears. The flag stays set, so later ticks neither log it again nor lose it when the popup
    // closes.
    if (UIManager::HasInstance() && UIManager::Instance().FindUI<VikingQuestBigWinController>() &&
        !_bigWinSeen) {
        _bigWinSeen = true;
        Log::Info(kTag, "the big win plays");
    }
    if (_step == Step::Introduce) {
        auto* intro = UIManager::Instance().FindUI<VikingIntroduceController>();
        if (!intro) {
            if (Waited(_waitingFor))
                Give("no introduction");
            return;
        }
        Node* button = intro->node().Find("Button");
        Log::Info(kTag, "the player reads the introduction and enters the viking scene");
        // An absent button and a missed tap are treated alike: both end the run, as there is no
        // other way into the scene.
        if (!button || !Input::Tap(*button)) {
            Give("the introduction's button missed: " + Input::LastMiss());
            return;
        }
        Go(Step::Spin, "the viking scene");
        return;
    }
    PlayScene();
}

// Does the work of one tick for the steps Spin, Claim, Collect and Leave. The popup is looked up
// anew on each tick, since its appearing and vanishing is what moves the steps on.
void ScriptedViking::PlayScene() {
    using namespace tolvaro;
    VikingScene* scene = CurrentVikingScene();
    VikingSceneController* controller = scene ? scene->vikingSceneController() : nullptr;
    // Handled ahead of the checks below because a missing scene means something else here: it is
    // the goal of this step, while the other steps treat it as still loading.
    if (_step == Step::Leave) {
        if (!scene) {
            _step = Step::Back;
            return;
        }
        VikingQuestTopController* top = controller ? controller->getTopUIController() : nullptr;
        Node* close = top ? top->node().Find("BtnClose") : nullptr;
        // Once the scene is on its way out, the back button is not tapped again.
        if (controller && controller->leaving())
            return;
        // The back button is tapped only with the slot at rest and no reward popup open. A miss is
        // just a warning, because the next tick can try again until the time is up.
        if (close && controller->spinController() &&
            controller->spinController()->getSlotState() == HSlotState::ready &&
            !UIManager::Instance().FindUI<VikingSectionRewardController>()) {
            Log::Info(kTag, "the player leaves the viking scene by its back button");
            if (!Input::Tap(*close))
                Log::Warning(kTag, "the back button missed: " + Input::LastMiss());
        }
        if (Waited(_waitingFor)) {
            Log::Error(kTag, "the viking scene never let the player go");
            _step = Step::Done;
            _timer.Cancel();
        }
        return;
    }
    // A pending NextScene means that a scene change is still running, so the controller is not
    // used yet even if it exists.
    if (!controller || !controller->spinController() ||
        SceneManager::Instance().loadingInfo().NextScene) {
        if (Waited(_waitingFor))
            Give("the viking scene never showed");
        return;
    }
    VikingQuestActivity* event = VikingQuestActivity::getVikingQuestActivity(kEvent);
    if (!event || !event->getActivityData()) {
        Give("the viking quest has no record");
        return;
    }
    // -1 means not recorded yet. The index is kept from the first tick inside the scene, because
    // the Collect step compares against it after the claim.
    if (_questIndex < 0) {
        _questIndex = event->getActivityData()->questIndex;
        Log::Info(kTag, "in the viking scene at quest " + std::to_string(_questIndex) +
                            " with coins " + std::to_string(HProfileManager::Instance().Coins()));
    }
    auto* reward = UIManager::Instance().FindUI<VikingSectionRewardController>();
    if (_step == Step::Spin) {
        // Checked before spinning, so the finished quest's popup stops further spins.
        if (reward) {
            Go(Step::Claim, "the quest's reward ready to claim");
            Log::Info(kTag, "quest " + std::to_string(_questIndex) + " is done; its reward shows");
            return;
        }
        VikingSpinLayer* layer = controller->spinController();
        if (layer->getSlotState() != HSlotState::ready)
            return;
        // After eight spins, the next tick that finds the slot ready and no reward popup gives up.
        if (_spins >= kMaxSpins) {
            Give("the quest did not complete in " + std::to_string(kMaxSpins) + " spins");
            return;
        }
        VikingSpinButton* button = controller->spinBtn();
        if (!button) {
            Give("the viking scene has no spin button");
            return;
        }
        ++_spins;
        Log::Info(kTag, "the player spins the viking slot (" + std::to_string(_spins) + "), bet " +
                            std::to_string(event->getCurrentBet()));
        // Down and up follow each other within one tick, which makes a short press and not a hold.
        button->OnPointerDown({});
        button->OnPointerUp({});
        // The waiting time counts from the latest spin, not from the entry into the scene.
        _since = Time::realtimeSinceStartup();
        return;
    }
    if (_step == Step::Claim) {
        if (!reward) {
            if (Waited(_waitingFor))
                Give("the reward popup went before its claim");
            return;
        }
        // Status 1 is the state in which the box takes the claiming tap. The step advances only
        // when the tap lands, so a miss leaves it in Claim for another try on the next tick.
        if (reward->clickStatus() == 1) {
            Log::Info(kTag, "the player taps the gift box to claim it");
            if (Node* tap = reward->node().Find("TapButton"); tap && Input::Tap(*tap))
                Go(Step::Collect, "the quest's rewards");
        } else if (Waited(_waitingFor)) {
            Give("the gift box never became ready");
        }
        return;
    }
    if (_step == Step::Collect) {
        // The popup's closing ends the collection. The reward counts as claimed only if the quest
        // index has grown: entering at 2 and now reading 3 is a claim, still reading 2 is not, and
        // then Visit reports the run as failed.
        if (!reward) {
            _claimed = event->getActivityData()->questIndex > _questIndex;
            Log::Info(kTag, std::string("the quest's reward is ") +
                                (_claimed ? "claimed; the chain is at quest " +
                                                std::to_string(event->getActivityData()->questIndex)
                                          : "not claimed"));
            Go(Step::Leave, "the way out of the viking scene");
            return;
        }
        // The same TapButton serves claim and collect; the status tells which is due. The step
        // stays Collect after the tap, until the popup is gone.
        if (reward->clickStatus() == 3) {
            Log::Info(kTag, "the player collects " + std::to_string(reward->rewardItems().size()) +
                                " rewards");
            if (Node* tap = reward->node().Find("TapButton"))
                Input::Tap(*tap);
        } else if (Waited(_waitingFor)) {
            Give("the claim was never answered");
        }
    }
}

}  // namespace tolvaro::session
