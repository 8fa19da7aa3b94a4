/*
 * Plays one quest of the viking event as a coroutine: in through the HUD icon, spins until the
 * quest's reward opens, the claim, and back to the island. Play runs Enter, PlayQuest and Leave in
 * that order; failures go to the shared Part, and PlayQuest fills a Run with the spins, the quest
 * index and the outcome. Giving up does not skip the way back, since Leave runs whenever the
 * viking scene is current. The helpers look up scenes, popups and buttons afresh, because these
 * can go away during a wait.
 */
#include "player/ScriptedViking.h"

#include <string>

#include "app/SceneManager.h"
#include "engine/Log.h"
#include "engine/Timer.h"
#include "engine/ui/Input.h"
#include "engine/ui/Widgets.h"
#include "hud/TopUIController.h"
#include "player/Await.h"
#include "player/SessionView.h"
#include "profile/HProfileManager.h"
#include "ui/UIManager.h"
#include "viking/VikingIntroduceController.h"
#include "viking/VikingQuestActivity.h"
#include "viking/VikingQuestBigWinController.h"
#include "viking/VikingQuestTopController.h"
#include "viking/VikingScene.h"
#include "viking/VikingSceneController.h"
#include "viking/VikingSectionRewardController.h"
#include "viking/VikingSpinButton.h"
#include "viking/VikingSpinLayer.h"

namespace tolvaro::player {
namespace {

constexpr const char* kVikingTag = "ScriptedViking";

tolvaro::VikingScene* CurrentVikingScene() {
    using namespace tolvaro;
    if (!SceneManager::HasInstance())
        return nullptr;
    return dynamic_cast<VikingScene*>(SceneManager::Instance().GetCurrScene());
}

// The viking scene's controller once the scene shows and no switch is under way.
tolvaro::VikingSceneController* ShownVikingScene() {
    using namespace tolvaro;
    VikingScene* scene = CurrentVikingScene();
    VikingSceneController* controller = scene ? scene->vikingSceneController() : nullptr;
    // The spin controller is tested here so that callers can use it without a test of their own.
    if (!controller || !controller->spinController() ||
        SceneManager::Instance().loadingInfo().NextScene)
        return nullptr;
    return controller;
}

// The event's own HUD icon, once its bundle is in and the panel takes touches; a loading
// icon takes no tap.
tolvaro::Node* EventIcon() {
    using namespace tolvaro;
    UIManager& ui = UIManager::Instance();
    auto* hud = dynamic_cast<TopUIController*>(ui.topUIController.Get());
    if (!hud || !ui.canTouchPanel())
        return nullptr;
    // Uses find rather than the index operator, which would add an empty entry for an event that
    // has no icon yet.
    auto it = hud->activityIconDic.find(ScriptedViking::kEvent);
    Node* icon = it != hud->activityIconDic.end() ? it->second.Get() : nullptr;
    VikingQuestActivity* event =
        VikingQuestActivity::getVikingQuestActivity(ScriptedViking::kEvent);
    // The loading icon can stand in the same map under the same event, so it is told apart by its
    // node name.
    if (!icon || !icon->activeInHierarchy() || !event || !event->isResExist() ||
        icon->name().find("ActivityLoadingEntranceController") != std::string::npos)
        return nullptr;
    return icon;
}

tolvaro::VikingSectionRewardController* QuestReward() {
    return tolvaro::UIManager::Instance().FindUI<tolvaro::VikingSectionRewardController>();
}

// The reward popup's gift box while it takes a tap.
tolvaro::Node* GiftBox() {
    tolvaro::VikingSectionRewardController* reward = QuestReward();
    tolvaro::Node* tap = reward ? reward->node().Find("TapButton") : nullptr;
    // Null means either no popup or a box that takes no touch yet, so waits can poll this one call
    // for both.
    return tap && Tappable(*tap) ? tap : nullptr;
}

// The top bar's back button once the scene lets the player go: the slot rests, no reward
// popup is up and the button takes touches.
tolvaro::Node* BackButton() {
    using namespace tolvaro;
    VikingScene* scene = CurrentVikingScene();
    VikingSceneController* controller = scene ? scene->vikingSceneController() : nullptr;
    // A controller that is already leaving gives no button, which keeps Leave from tapping a
    // second time while the first tap takes effect.
    if (!controller || controller->leaving() || !controller->spinController() ||
        controller->spinController()->getSlotState() != HSlotState::ready || QuestReward())
        return nullptr;
    VikingQuestTopController* top = controller->getTopUIController();
    Node* close = top && top->canLeaveScene() ? top->node().Find("BtnClose") : nullptr;
    return close && Tappable(*close) ? close : nullptr;
}

}  // namespace

Routine ScriptedViking::Play(Part& part) {
    using namespace tolvaro;
    // Lives in this coroutine's frame, so the references held by the timer and by PlayQuest stay
    // valid while the quest is played.
    Run run;
    co_await Enter(part);
    if (part.GaveUp().empty()) {
        // The big win can come and go while PlayQuest waits for something else, so a timer looks
        // for it alongside. Once seen, the flag stays set and the line is logged a single time.
        TimerHandle bigWinWatch = Timer::Repeat(kLookSeconds, [&run] {
            if (!run.bigWinSeen && UIManager::HasInstance() &&
                UIManager::Instance().FindUI<VikingQuestBigWinController>()) {
                run.bigWinSeen = true;
                Log::Info(kVikingTag, "the big win plays");
            }
        });
        co_await PlayQuest(part, run);
    }
    // Runs after a failure as well, so that the player is not left in the viking scene.
    if (CurrentVikingScene())
        co_await Leave(part);
    auto back = [&] { return InPlayerScene() && ShownScene() != nullptr; };
    if (!co_await Until(part, back, kWaitSeconds, "the island after the viking quest"))
        co_return;
    // A negative index is taken to mean that no quest was reached, so there is no result to sum up
    // or judge.
    if (run.questIndex < 0)
        co_return;
    Log::Info(kVikingTag, "back on the island after the viking quest; " +
                              std::to_string(run.spins) + " spins, coins " +
                              std::to_string(HProfileManager::Instance().Coins()));
    // Both the claim and a big win are required. If both are missing, the message names only the
    // reward.
    if (!run.claimed || !run.bigWinSeen) {
        const std::string missing = run.claimed ? "a big win" : "its quest's reward";
        Log::Error(kVikingTag, "the viking quest ended without " + missing);
        part.GiveUp("the viking quest ended without " + missing);
    }
}

Routine ScriptedViking::Enter(Part& part) {
    using namespace tolvaro;
    auto iconShown = [&] { return EventIcon() != nullptr; };
    if (!co_await Until(part, iconShown, kWaitSeconds, "the viking quest's icon on the HUD"))
        co_return;
    Node* icon = EventIcon();
    Log::Info(kVikingTag, "the player taps the viking quest's icon");
    if (!Input::Tap(*icon)) {
        // The HUD's crowded column may lay another button over the icon; the icon's own
        // button still takes the press, as a touch beside the cover would.
        Log::Warning(kVikingTag, "the icon's tap missed (" + Input::LastMiss() + "); pressing it");
        Button* button = icon->GetComponent<Button>();
        if (!button) {
            part.GiveUp("the viking quest's icon has no button");
            co_return;
        }
        button->Press();
    }
    auto introduced = [&] { return UIManager::Instance().FindUI<VikingIntroduceController>(); };
    if (!co_await Until(part, introduced, kWaitSeconds, "the viking quest's introduction"))
        co_return;
    Node* button = UIManager::Instance().FindUI<VikingIntroduceController>()->node().Find("Button");
    Log::Info(kVikingTag, "the player reads the introduction and enters the viking scene");
    if (!button) {
        part.GiveUp("the introduction has no button");
        co_return;
    }
    // The result is not used here, because Play reads GaveUp once Enter returns.
    Tap(part, *button, "the introduction's button");
}

Routine ScriptedViking::PlayQuest(Part& part, Run& run) {
    using namespace tolvaro;
    auto shown = [&] { return ShownVikingScene() != nullptr; };
    if (!co_await Until(part, shown, kWaitSeconds, "the viking scene"))
        co_return;
    // The scene's slot starts before its first update and takes no spin until then.
    co_await WaitForFrames(1);
    VikingQuestActivity* event = VikingQuestActivity::getVikingQuestActivity(kEvent);
    if (!event || !event->getActivityData()) {
        part.GiveUp("the viking quest has no record");
        co_return;
    }
    // The starting quest, which the claim is measured against at the end.
    run.questIndex = event->getActivityData()->questIndex;
    Log::Info(kVikingTag, "in the viking scene at quest " + std::to_string(run.questIndex) +
                              " with coins " + std::to_string(HProfileManager::Instance().Coins()));

    // A missing scene counts as ready on purpose: the wait then ends at once and the loop can
    // report that the scene went, rather than run into the time limit. The button's condition
    // below does the same for a missing button.
    auto slotReady = [&] {
        VikingSceneController* controller = ShownVikingScene();
        return !controller || controller->spinController()->getSlotState() == HSlotState::ready;
    };
    // A finger presses the spin button once the screen takes touches and the button clicks.
    auto buttonTakes = [&] {
        VikingSceneController* controller = ShownVikingScene();
        return !controller || !controller->spinBtn() ||
               (TouchAllowed() && controller->spinBtn()->clickEnabled());
    };
    auto spinTaken = [&] { return !slotReady() || QuestReward(); };
    for (;;) {
        // The reward ends the wait whatever the slot is doing, and it is tested first afterwards
        // so that no spin is made once the quest is done.
        auto next = [&] { return QuestReward() || (slotReady() && buttonTakes()); };
        if (!co_await Until(part, next, kWaitSeconds, "the viking slot ready to spin"))
            co_return;
        if (QuestReward())
            break;
        VikingSceneController* controller = ShownVikingScene();
        if (!controller) {
            part.GiveUp("the viking scene went during the quest");
            co_return;
        }
        // Checked after the reward, so the last allowed spin can still complete the quest.
        if (run.spins >= kMaxSpins) {
            part.GiveUp("the quest did not complete in " + std::to_string(kMaxSpins) + " spins");
            co_return;
        }
        VikingSpinButton* button = controller->spinBtn();
        if (!button) {
            part.GiveUp("the viking scene has no spin button");
            co_return;
        }
        ++run.spins;
        Log::Info(kVikingTag, "the player spins the viking slot (" + std::to_string(run.spins) +
                                  "), bet " + std::to_string(event->getCurrentBet()));
        // Down and up follow each other with no frame between them, which makes this a short press
        // and not a hold.
        button->OnPointerDown({});
        button->OnPointerUp({});
        // Without this wait the next turn could find the slot still ready from before the press,
        // and count and press a second spin.
        if (!co_await Until(part, spinTaken, kWaitSeconds, "the viking slot to take the spin"))
            co_return;
    }
    Log::Info(kVikingTag, "quest " + std::to_string(run.questIndex) + " is done; its reward shows");

    // Needs both status 1 and a box that takes touches, as the box is tapped right after. A
    // vanished popup also ends the wait and is reported below.
    auto claimable = [&] {
        return !QuestReward() || (QuestReward()->clickStatus() == 1 && GiftBox());
    };
    if (!co_await Until(part, claimable, kWaitSeconds, "the quest's reward ready to claim"))
        co_return;
    if (!QuestReward()) {
        part.GiveUp("the reward popup went before its claim");
        co_return;
    }
    Log::Info(kVikingTag, "the player taps the gift box to claim it");
    if (!Tap(part, *GiftBox(), "the gift box"))
        co_return;

    // Keeps the log to one line. The tap below is repeated at each check while the popup stays at
    // status 3, so a missed tap is made up for by the next.
    bool collecting = false;
    auto collected = [&] {
        VikingSectionRewardController* reward = QuestReward();
        if (!reward)
            return true;
        if (reward->clickStatus() == 3 && GiftBox()) {
            if (!collecting)
                Log::Info(kVikingTag, "the player collects " +
                                          std::to_string(reward->rewardItems().size()) +
                                          " rewards");
            collecting = true;
            Input::Tap(*GiftBox());
        }
        return false;
    };
    if (!co_await Until(part, collected, kWaitSeconds, "the quest's rewards"))
        co_return;
    // The claim shows in the chain moving on: from quest 3, a record at 4 counts as claimed and
    // one still at 3 does not. A missing record gives -1, which is never above the starting index
    // here.
    const int32_t questNow = event->getActivityData() ? event->getActivityData()->questIndex : -1;
    run.claimed = questNow > run.questIndex;
    Log::Info(kVikingTag,
              std::string("the quest's reward is ") +
                  (run.claimed ? "claimed; the chain is at quest " + std::to_string(questNow)
                               : "not claimed"));
}

Routine ScriptedViking::Leave(Part& part) {
    using namespace tolvaro;
    auto switching = [] { return SceneManager::Instance().loadingInfo().NextScene != nullptr; };
    for (;;) {
        // The wait ends in three ways: the scene is gone, a switch has begun, or the button can be
        // tapped. The first two leave the loop without a tap.
        auto ready = [&] { return !CurrentVikingScene() || switching() || BackButton(); };
        if (!co_await Until(part, ready, kWaitSeconds, "the viking scene's back button"))
            co_return;
        if (!CurrentVikingScene() || switching())
            break;
        Log::Info(kVikingTag, "the player leaves the viking scene by its back button");
        // A miss is only a warning, since the loop comes round and tries again.
        if (!Input::Tap(*BackButton()))
            Log::Warning(kVikingTag, "the back button missed: " + Input::LastMiss());
        // Gives the tap a frame to take effect before the state is looked at again.
        co_await WaitForFrames(1);
    }
    // The loop may end while the switch is still under way, so the scene can be current for some
    // time yet. The result is not needed, as Play goes on to wait for the island either way.
    auto left = [&] { return !CurrentVikingScene(); };
    co_await Until(part, left, kWaitSeconds, "the way out of the viking scene");
}

}  // namespace tolvaro::player
