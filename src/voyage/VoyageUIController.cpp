/*
 * Runs the voyage screen as a chain of rounds. A round shows the cups, asks the event to open the
 * stage, shuffles until the answer is in and then lets the cups take taps; a revealed cup leads to
 * the next round, the final popup or the revive popup. The steps are joined by callbacks and
 * timers that can outlive the screen, so they look it up through a handle and fetch the event
 * again. clickFlag and _netOverFlag are the state that gates taps and the end of the shuffle.
 */
#include "voyage/VoyageUIController.h"

#include <utility>

#include "core/DeviceHelper.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "core/LogicSceneStack.h"
#include "core/SceneSwitcher.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "events/ActivityManager.h"
#include "net/NetErrorCode.h"
#include "ui/AudioManager.h"
#include "ui/GuideDialogController.h"
#include "ui/GuideStep.h"
#include "ui/GuideUtil.h"
#include "ui/NoticeController.h"
#include "ui/UIGuider.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"
#include "voyage/VoyageConfirmController.h"
#include "voyage/VoyageDiceItemController.h"
#include "voyage/VoyageFinalController.h"
#include "voyage/VoyageInfoController.h"
#include "voyage/VoyageRewardItemController.h"
#include "voyage/VoyageTreasureActivity.h"
#include "voyage/VoyageTreasureReviveController.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "VoyageUIController";

VoyageTreasureActivity* Activity() {
    return VoyageTreasureActivity::getVoyageTreasureActivity();
}

}  // namespace

// The path has to be set before OpenUI, because the event names the template that this screen
// class is loaded from.
VoyageUIController* VoyageUIController::createAndPop() {
    VoyageTreasureActivity* activity = Activity();
    if (!activity)
        return nullptr;
    UIPathHelper::setUIPath(ClassName, activity->getUITemplatePath());
    return UIManager::Instance().OpenUI<VoyageUIController>();
}

// An index outside 0 to 3, such as -1 or 4, gives null, as does a cup that has gone.
// recoverToLastStage relies on this, since its index comes from stored settings.
VoyageDiceItemController* VoyageUIController::cup(int index) const {
    return index >= 0 && index < 4 ? diceItemList[index].Get() : nullptr;
}

void VoyageUIController::forEachCup(const std::function<void(VoyageDiceItemController&)>& fn) {
    for (const auto& handle : diceItemList)
        if (VoyageDiceItemController* c = handle.Get())
            fn(*c);
}

void VoyageUIController::Init(const Args& args) {
    UISceneBase::Init(args);
    // A missing button is logged and left out, and the rest are still bound.
    auto bind = [&](const char* path, void (VoyageUIController::*action)()) {
        Node* n = node().Find(path);
        auto* button = n ? n->GetComponent<Button>() : nullptr;
        if (!button) {
            Log::Error(kTag, std::string("Init(): VoyageUI has no button ") + path);
            return;
        }
        BindClick(button, this, action);
    };
    bind("TopLeft/BtnInfo", &VoyageUIController::onClickInfo);
    bind("QuitButton", &VoyageUIController::onClickBack);
    _rewardNode = Handle<Node>(node().Find("RewardNode"));
    _diceAnim = Handle<Node>(node().Find("DiceAnim"));
    _goldenDiceAnim = Handle<Node>(node().Find("GoldenDiceAnim"));
    _quitButton = Handle<Node>(node().Find("QuitButton"));
    // Both shuffle animations start hidden: afterCupsShown turns one on for a round and
    // shuffleOnce turns both off.
    for (Handle<Node>* anim : {&_diceAnim, &_goldenDiceAnim})
        if (Node* n = anim->Get())
            n->SetActive(false);
}

// Without an event this returns before the logic scene is pushed, so _logicScenePushed stays false
// and OnDestroy pops nothing.
void VoyageUIController::Open(const Args& args) {
    UISceneBase::Open(args);
    VoyageTreasureActivity* activity = Activity();
    if (!activity) {
        Log::Error(kTag, "Open(): no voyage event");
        return;
    }
    voyageRewardItemTemplate = VoyageRewardItemController::LoadTemplate();
    const Template* screenTemplate = loader().PrefabObj.get();
    Node* diceNode = node().Find("DiceNode");
    // The loop stops at the first part that can't be made, which leaves the remaining handles
    // empty; cup() and forEachCup cope with that.
    for (int i = 0; i < 4 && diceNode && screenTemplate; ++i) {
        Node* part =
            ScreenTemplate::InstantiatePart(*screenTemplate, "DiceNode/DiceItem", diceNode);
        if (!part) {
            Log::Error(kTag, "Open(): VoyageUI has no DiceNode/DiceItem");
            break;
        }
        part->SetActive(true);
        auto& controller = part->AddComponent<VoyageDiceItemController>();
        controller.init(activity, this, i);
        diceItemList[i] = Handle<VoyageDiceItemController>(&controller);
    }
    Node* viewport = node().Find("Map/Viewport");
    _mapController.initMap(*activity, node().Find("Map/Viewport/MapNode"),
                           node().Find("Map/Viewport/MapNode/Ship"), screenTemplate, "Map/MapItem",
                           viewport ? viewport->transform().size.x : 0,
                           node().Find("Map/MaxStageLabel"));
    _rewardBoard.init(activity, _rewardNode.Get(), node().Find("RewardBoard"),
                      node().Find("NextRewardNode"), voyageRewardItemTemplate);
    // This has to follow the set-up of cups, map and board, because each can be used at once: a
    // recovered run reveals a cup and reads the board's owned items for the revive popup.
    chooseStart();
    LogManager::logVotStart(activity->getActivityId(), activity->getGuid());
    if (AudioManager::HasInstance())
        AudioManager::Instance().playMusic("vot_bgm", {.loop = true});
    LogicSceneStack::Instance().pushLogicScene(LogicScene::voyage);
    _logicScenePushed = true;
}

// Timers are dropped first so that none fires into a screen being torn down. The logic scene is
// popped only if Open pushed it, which keeps the stack balanced, and only while the stack still
// exists.
void VoyageUIController::OnDestroy() {
    *_alive = false;
    _timers.Clear();
    _shuffleTimer = {};
    if (_logicScenePushed && LogicSceneStack::HasInstance())
        LogicSceneStack::Instance().popLogicScene();
    _logicScenePushed = false;
    UISceneBase::OnDestroy();
}

void VoyageUIController::chooseStart() {
    VoyageTreasureActivity* activity = Activity();
    if (!activity)
        return;
    // The last reward decides if there is one: type None is the clown, and another type means
    // alive whatever lastItemIndex says. With no reward held, the server record decides: a
    // lastItemIndex of 2 counts as dead, -1 or a missing record does not. Death is tested before
    // the finish and the guide, so a run awaiting its revive doesn't start a new round.
    const bool dead =
        activity->getCurrentReward()
            ? activity->getCurrentReward()->itemType == ItemType::None
            : activity->getActivityData() && activity->getActivityData()->lastItemIndex != -1;
    if (dead) {
        recoverToLastStage();
        return;
    }
    if (activity->isFinish()) {
        VoyageFinalController::createAndPopup();
        return;
    }
    if (!GuideUtil::IsGuideFinished(GuideStep::VoyageStart)) {
        startGuide();
        return;
    }
    startNewRound(false);
}

void VoyageUIController::startGuide() {
    // The first visit explains the rules before the first round: a dialog, then the circle on
    // the information button, whose popup starts the round when it closes.
    Handle<VoyageUIController> self(this);
    // Without a dialog the guide goes straight on to the circle, so the first round still gets its
    // start.
    GuideDialogController* dialog = UIGuider::Instance().GetOrCreateDialogGuide();
    if (!dialog) {
        guideInfoButton();
        return;
    }
    dialog->Show(LocaleManager::L("vot_guide_desc"), kGuideDialogPos, true, false, [self] {
        if (VoyageUIController* screen = self.Get())
            screen->guideInfoButton();
    });
}

// The circle is placed on the real button if the template has it. Otherwise the height is reckoned
// from the middle of the screen: with a screen height of 1280 and a top inset of 40 it is (640 -
// 50 - 40) * 0.01 = 5.5.
Vector2 VoyageUIController::infoButtonPosition() const {
    if (const Node* info = node().Find("TopLeft/BtnInfo")) {
        const Vector3 p = WorldPosition(*info);
        return {p.x, p.y};
    }
    DeviceHelper& device = DeviceHelper::Instance();
    const float top = device.getSafeAreaOffset(1).y;
    return {kGuideInfoFallbackX, (device.getUIScreenSize().y / 2 - 50 - top) * 0.01f};
}

void VoyageUIController::guideInfoButton() {
    Handle<VoyageUIController> self(this);
    UIGuider::Instance().GuideCircle(
        infoButtonPosition(), 1, 1,
        [self] {
            // Hiding the guide and marking it finished come before the screen check, so both
            // happen even if the screen has gone. The step is marked before the rules open, so
            // leaving while reading them doesn't bring the guide back.
            UIGuider::Instance().Hide();
            GuideUtil::SetGuideFinished(GuideStep::VoyageStart);
            VoyageUIController* screen = self.Get();
            const VoyageTreasureActivity* activity = screen ? Activity() : nullptr;
            if (!screen)
                return;
            // The round starts from one place only: from the popup's callback when it opened, or
            // directly when there is no event or the popup could not be made.
            if (!activity ||
                !VoyageInfoController::createAndPopup(activity->getIntroducePath(), [self] {
                    if (VoyageUIController* open = self.Get())
                        open->startNewRound(false);
                }))
                screen->startNewRound(false);
        },
        {.showHand = true, .scale = kGuideScale});
}

void VoyageUIController::onClickInfo() {
    if (const VoyageTreasureActivity* activity = Activity())
        VoyageInfoController::createAndPopup(activity->getIntroducePath(), nullptr);
}

// _quitEnabled is kept beside the button's own state because onClickBack tests it too. Image and
// label are dimmed separately, each only if the template has it.
void VoyageUIController::setQuitEnabled(bool enabled) {
    _quitEnabled = enabled;
    Node* quit = _quitButton.Get();
    if (!quit)
        return;
    const float alpha = enabled ? 1.0f : kDisabledAlpha;
    if (auto* button = quit->GetComponent<Button>())
        button->interactable = enabled;
    if (auto* image = quit->GetComponent<Image>())
        image->color.a = alpha;
    if (Node* text = quit->Find("Text"))
        if (auto* label = text->GetComponent<Text>())
            label->color.a = alpha;
}

// With isNext false the cups close, lift and show on the spot. With isNext true they close, go
// down, wait for the map to move one stage on, come up and then show. Both ways end in
// afterCupsShown, which sends the request. At stage 0 the quit button is disabled.
void VoyageUIController::startNewRound(bool isNext) {
    VoyageTreasureActivity* activity = Activity();
    if (!activity)
        return;
    setQuitEnabled(activity->getStage() > 0);
    _shuffleAnimName =
        activity->isSpecialStage(activity->getStage()) ? "dice_rotation_2" : "dice_rotation_1";
    // Cleared before the new request, or the answer of the previous round would end this shuffle
    // at once.
    _netOverFlag = false;
    Handle<VoyageUIController> self(this);
    auto showAll = [self] {
        VoyageUIController* screen = self.Get();
        if (!screen)
            return;
        screen->forEachCup([self](VoyageDiceItemController& c) {
            // Each cup plays its own animation, but only cup 0 carries the round on. If all four
            // did, afterCupsShown would run four times, and in the chain below the map would move
            // four times. A round therefore needs cup 0 to be present.
            const bool first = c.index() == 0;
            c.show([self, first] {
                if (first)
                    if (VoyageUIController* s = self.Get())
                        s->afterCupsShown();
            });
        });
    };
    if (!isNext) {
        forEachCup([showAll](VoyageDiceItemController& c) {
            Handle<VoyageDiceItemController> cupHandle(&c);
            const bool first = c.index() == 0;
            c.close([cupHandle, first, showAll] {
                if (VoyageDiceItemController* one = cupHandle.Get())
                    one->lift([first, showAll] {
                        if (first)
                            showAll();
                    });
            });
        });
        return;
    }
    forEachCup([self, showAll](VoyageDiceItemController& c) {
        Handle<VoyageDiceItemController> cupHandle(&c);
        const bool first = c.index() == 0;
        c.close([cupHandle, first, self, showAll] {
            VoyageDiceItemController* one = cupHandle.Get();
            if (!one)
                return;
            one->down([first, self, showAll] {
                if (!first)
                    return;
                VoyageUIController* screen = self.Get();
                if (!screen)
                    return;
                screen->_mapController.mapMoveAnim([self, showAll] {
                    VoyageUIController* s = self.Get();
                    if (!s)
                        return;
                    s->forEachCup([self](VoyageDiceItemController& each) {
                        const bool lead = each.index() == 0;
                        Handle<VoyageDiceItemController> h(&each);
                        each.up([h, lead, self] {
                            VoyageDiceItemController* upCup = h.Get();
                            if (!upCup)
                                return;
                            upCup->show([lead, self] {
                                if (lead)
                                    if (VoyageUIController* last = self.Get())
                                        last->afterCupsShown();
                            });
                        });
                    });
                });
            });
        });
    });
}

void VoyageUIController::afterCupsShown() {
    VoyageTreasureActivity* activity = Activity();
    if (!activity)
        return;
    std::weak_ptr<bool> alive = _alive;
    // The answer only raises _netOverFlag; shuffleOnce reads it when a turn ends. The cups
    // therefore shuffle for at least one full turn, however fast the reply is.
    activity->openDiceCup([this, alive] {
        if (!alive.expired())
            _netOverFlag = true;
    });
    Node* anim = (_shuffleAnimName == "dice_rotation_2" ? _goldenDiceAnim : _diceAnim).Get();
    if (anim)
        anim->SetActive(true);
    _shuffling = true;
    forEachCup([](VoyageDiceItemController& c) { c.hideForShuffle(); });
    shuffleOnce();
}

// One call is one turn of the shuffle, and it sets itself up again while no answer has come. An
// answer in the middle of the second turn ends the shuffle when that turn is over, not at once.
// Only then are the cups opened to taps.
void VoyageUIController::shuffleOnce() {
    Handle<VoyageUIController> self(this);
    _shuffleTimer = Timer::Delay(kShuffleSeconds, [self] {
        VoyageUIController* screen = self.Get();
        if (!screen)
            return;
        if (!screen->_netOverFlag) {
            screen->shuffleOnce();
            return;
        }
        screen->_shuffling = false;
        for (Handle<Node>* anim : {&screen->_diceAnim, &screen->_goldenDiceAnim})
            if (Node* n = anim->Get())
                n->SetActive(false);
        screen->setDiceCupClickFlag(true);
    });
}

// The shown stage is handed to the event before the cups take taps, because setOpenStage stores it
// together with the tapped cup. Turning taps off leaves the stage as it was. clickFlag also guards
// the quit button in onClickBack.
void VoyageUIController::setDiceCupClickFlag(bool flag) {
    if (flag)
        if (VoyageTreasureActivity* activity = Activity())
            activity->setShowStage(_mapController.getCurrentShowStage());
    clickFlag = flag;
    forEachCup([flag](VoyageDiceItemController& c) { c.setClickFlag(flag); });
}

// An item of type None is the clown. It is logged in the same way as a reward, and only the second
// sound differs.
void VoyageUIController::onOpenDiceCup(const Item& item) {
    const bool clown = item.itemType == ItemType::None;
    if (const VoyageTreasureActivity* activity = Activity())
        LogManager::logVotStage(_mapController.getCurrentShowStage(), ItemTypeName(item.itemType),
                                item.itemCount, item.itemId, activity->getGuid());
    playSound("vot_cup_click");
    playSound(clown ? "vot_audience_upset" : "vot_audience_happy");
}

void VoyageUIController::flyRewardAnim(const Item& item, Vector3 start, double flyTime) {
    Node* parent = _rewardNode.Get();
    if (!parent)
        return;
    // The first flight makes the cell and later ones refit it with setItem, so one cell serves the
    // whole visit. Its clicks are turned off because it is only shown in passing.
    if (!flyRewardItem) {
        VoyageRewardItemController* cell = VoyageRewardItemController::createRewardItem(
            voyageRewardItemTemplate, *parent, item, Activity(), true, true);
        if (!cell)
            return;
        cell->disableClick();
        flyRewardItem = Handle<VoyageRewardItemController>(cell);
    } else {
        flyRewardItem->setItem(item, true, true);
    }
    VoyageRewardItemController* cell = flyRewardItem.Get();
    // The landing place is asked for now, while the item is not yet on the board;
    // onOpenDiceCupOver adds it there later.
    const Vector3 target = _rewardBoard.getNextItemGolbalPos(item);
    cell->node().drawOrder().order = 100;
    cell->node().transform().position = start;
    cell->node().SetActive(true);
    Handle<VoyageRewardItemController> flying = flyRewardItem;
    // The timer belongs to _timers, which OnDestroy clears, and it holds the cell by handle in
    // case the cell goes first.
    _timers += Timer::Delay(flyTime, [flying, target] {
        if (VoyageRewardItemController* c = flying.Get()) {
            c->node().transform().position = target;
            c->node().transform().scale = {0.9f, 0.9f, 1};
            c->node().SetActive(false);
        }
    });
}

void VoyageUIController::playSound(const std::string& name) {
    // The name is noted even without an audio manager, so the list tells which sounds were asked
    // for, not which were heard.
    _playedSounds.push_back(name);
    if (AudioManager::HasInstance())
        AudioManager::Instance().playSound(name);
}

void VoyageUIController::leaveScene() {
    if (SceneSwitcher* scenes = SceneSwitcher::Current())
        scenes->SwitchBack();
}

void VoyageUIController::handleNetError(int32_t code) {
    VoyageTreasureActivity* activity = Activity();
    // For codes that end the visit, closing the notice leaves the scene. That action uses no part
    // of this screen, so it works even if the screen has gone by then.
    if (VoyageDiceItemController::EndsVisit(code)) {
        if (activity)
            LogManager::logError("ActivityError_" + activity->getActivityName(),
                                 "open dice cup : " + std::to_string(code));
        NoticeController::Show("Notice", NetErrorCode::getDescription(code), [] {
            if (SceneSwitcher* scenes = SceneSwitcher::Current())
                scenes->SwitchBack();
        });
        return;
    }
    // Revealing the result the event still holds would show another stage's reward: the
    // player is told, the event is fetched anew and the stage is played again.
    Log::Error(kTag, "handleNetError(): no result to reveal (" + std::to_string(code) + ")");
    if (activity && ActivityManager::HasInstance())
        ActivityManager::Instance().refreshActivityById(activity->getActivityId());
    Handle<VoyageUIController> self(this);
    // Code 0 is what a successful request leaves, so it has no error text of its own to show and
    // the description of -200 is used; a code of 500 would show its own. The round restarts only
    // when the notice is closed.
    NoticeController::Show("Notice", NetErrorCode::getDescription(code != 0 ? code : -200), [self] {
        if (VoyageUIController* screen = self.Get())
            screen->startNewRound(false);
    });
}

// The step after a cup has been revealed. A dead run goes to the revive popup and adds nothing to
// the board; otherwise the reward joins the board before the pause.
void VoyageUIController::onOpenDiceCupOver() {
    VoyageTreasureActivity* activity = Activity();
    if (!activity)
        return;
    if (activity->isDead()) {
        openRevivePopup();
        return;
    }
    if (const std::optional<Item>& reward = activity->getCurrentReward())
        _rewardBoard.addOneItem(*reward, false);
    Handle<VoyageUIController> self(this);
    _timers += Timer::Delay(kNextRoundPause, [self] {
        VoyageUIController* screen = self.Get();
        // The event is fetched again after the pause, since it may have been forgotten meanwhile.
        // The finish is also tested only now, so the last reward is seen on the board before the
        // final popup covers it.
        VoyageTreasureActivity* event = Activity();
        if (!screen || !event)
            return;
        if (event->isFinish())
            VoyageFinalController::createAndPopup();
        else
            screen->startNewRound(true);
    });
}

void VoyageUIController::openRevivePopup() {
    Handle<VoyageUIController> self(this);
    VoyageTreasureReviveController::createAndPopup(this, _rewardBoard.getOwnedItems(),
                                                   [self](bool playOn) {
                                                       VoyageUIController* screen = self.Get();
                                                       if (!screen)
                                                           return;
                                                       // After a revive the same stage goes on: the cups
                                                       // simply take taps again, with no new round, shuffle
                                                       // or open request. A false answer, from a quit or a
                                                       // refused revive, leaves the voyage.
                                                       if (playOn)
                                                           screen->setDiceCupClickFlag(true);
                                                       else
                                                           screen->leaveScene();
                                                   });
}

// Shows a run that the clown had already ended. The revive popup opens even when the stored index
// names no cup, so the player still gets to choose.
void VoyageUIController::recoverToLastStage() {
    const VoyageTreasureActivity* activity = Activity();
    if (!activity)
        return;
    if (VoyageDiceItemController* c = cup(activity->getCacheViewIndex()))
        c->recoverLastStage();
    openRevivePopup();
}

void VoyageUIController::onClickBack() {
    // Both flags are needed: clickFlag keeps the quit away until the cups take taps, and
    // _quitEnabled keeps it away at stage 0.
    if (!clickFlag || !_quitEnabled)
        return;
    VoyageTreasureActivity* activity = Activity();
    if (!activity)
        return;
    Handle<VoyageUIController> self(this);
    VoyageConfirmController::createAndPopup(
        activity->getSafeStageLeftCount(),
        [self](bool giveUp) {
            VoyageUIController* screen = self.Get();
            VoyageTreasureActivity* event = Activity();
            if (!giveUp || !screen || !event)
                return;
            // Taps are stopped before the quit is sent, so no cup can be opened while it is
            // pending, and onClickBack can't ask for a second quit.
            screen->setDiceCupClickFlag(false);
            event->quitActivity(VoyageTreasureActivity::QuitType::GiveUp, [] {
                if (SceneSwitcher* scenes = SceneSwitcher::Current())
                    scenes->SwitchBack();
            });
        },
        activity->getSpecialStageItem());
}

}  // namespace tolvaro
