/*
 * Runs the viking scene from preparation to release. OnPrepareEnter creates the controller, Enter
 * checks the event and builds the templates under it, and OnEnterOver starts the game or sends the
 * player back. A failure in Enter only sets a flag, because the switch back waits until entering
 * is over. The HUD is hidden and the scene guard registered only after the required templates are
 * in place.
 */
#include "viking/VikingScene.h"

#include <string>

#include "core/LogManager.h"
#include "core/SceneSwitcher.h"
#include "data/ResManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/ActivityManager.h"
#include "events/ActivityType.h"
#include "ui/AudioManager.h"
#include "ui/UIManager.h"
#include "viking/VikingQuestActivity.h"
#include "viking/VikingSceneController.h"
#include "viking/VikingSlotOperationHelper.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "VikingScene";

void ShowHud(bool shown) {
    if (!UIManager::HasInstance())
        return;
    if (Component* hud = UIManager::Instance().topUIController.Get())
        hud->node().SetActive(shown);
}

// Why the event cannot be played now, or empty when it can.
std::string RefusalOf(const VikingQuestActivity* event) {
    // The first failed check wins: an event that is closed and also fails the version check
    // reports only that it is not open.
    if (!event)
        return "activity is null";
    if (!event->isOpen())
        return "activity is not open";
    if (!event->isMeetVersion())
        return "appVersion is not enough";
    if (!event->reachIsland())
        return "not reach island";
    return {};
}

}  // namespace

VikingScene::~VikingScene() {
    ReleaseController();
}

void VikingScene::OnPrepareEnter(const Args&) {
    // A controller left from an earlier entry is released first, so that its handle is not
    // overwritten while it still runs.
    ReleaseController();
    _needGoBack = false;
    Node& holder = Node::Create("VikingSceneController");
    holder.transform() = {};
    _controller = &holder.AddComponent<VikingSceneController>();
    EnterReady();
}

void VikingScene::OnEnter(IScene*) {
    Enter();
}

void VikingScene::Enter() {
    VikingSceneController* controller = _controller.Get();
    if (!controller) {
        _needGoBack = true;
        return;
    }
    auto* event = dynamic_cast<VikingQuestActivity*>(
        ActivityManager::HasInstance()
            ? ActivityManager::Instance().getActivityByType(ActivityType::VikingQuest)
            : nullptr);
    if (const std::string refusal = RefusalOf(event); !refusal.empty()) {
        _needGoBack = true;
        LogManager::logError("ActivityError_viking", "can not enter scene : " + refusal);
        return;
    }
    ResManager& res = ResManager::Instance();
    TemplatePtr scene = res.LoadScenePrefab("ActivityCommon", "VikingQuestScene");
    if (!scene) {
        Log::Error(kTag, "OnEnter(): no VikingQuestScene template");
        _needGoBack = true;
        return;
    }
    Node& sceneGo = ScreenTemplate::Instantiate(*scene, &controller->node());
    // OnShow must come before the slot is placed: it finds the slot, background and front nodes
    // read below and stores the event id that the slot panel needs.
    controller->OnShow(sceneGo, event->getActivityId());
    TemplatePtr slot = res.LoadActivityPrefab(event->getActivityName(), "VikingQuestSlot");
    Node* slotNode = controller->slotNode();
    if (!slot || !slotNode) {
        Log::Error(kTag, "OnEnter(): no VikingQuestSlot template or slot anchor");
        _needGoBack = true;
        return;
    }
    Node& slotGo = ScreenTemplate::Instantiate(*slot, slotNode);
    // The helper is looked for on the slot's root first, then on its node "Operation"; with
    // neither, the scene runs without a slot panel.
    if (auto* helper = slotGo.GetComponent<VikingSlotOperationHelper>())
        controller->setVikingSlotOperationHelper(*helper);
    else if (Node* found = slotGo.Find("Operation"))
        if (auto* inner = found->GetComponent<VikingSlotOperationHelper>())
            controller->setVikingSlotOperationHelper(*inner);
    // Background and front are optional: a missing node or template is passed over without sending
    // the player back.
    if (Node* back = controller->backgroundNode())
        if (TemplatePtr t = res.LoadActivityPrefab(event->getActivityName(), "Background"))
            ScreenTemplate::Instantiate(*t, back);
    if (Node* front = controller->frontNode())
        if (TemplatePtr t = res.LoadActivityPrefab(event->getActivityName(), "Front"))
            ScreenTemplate::Instantiate(*t, front).transform() = {};
    ShowHud(false);
    controller->Register();
    // The record may be absent, so the logged quest name falls back to an empty string.
    const auto& record = event->getActivityData();
    LogManager::logQuestEnter(record ? record->questsName.value_or("") : "",
                              event->getInstanceId());
}

void VikingScene::OnEnterOver(SceneType) {
    if (_needGoBack) {
        if (SceneSwitcher* switcher = SceneSwitcher::Current())
            switcher->SwitchBack();
        return;
    }
    if (VikingSceneController* controller = _controller.Get())
        controller->showOver();
}

void VikingScene::OnLeave() {
    // Also runs when entering failed before the HUD was hidden; showing it again then changes
    // nothing.
    ShowHud(true);
    AudioManager::Instance().playMusic("bgm_island", {.loop = true, .persist = true});
    Release();
}

void VikingScene::Release() {
    ReleaseController();
    SceneBase::Release();
}

void VikingScene::ReleaseController() {
    VikingSceneController* controller = _controller.Get();
    // The handle is cleared before the release, so a second call, such as the destructor's after
    // Release, finds nothing to do.
    _controller.Reset();
    if (controller)
        controller->Release();
}

}  // namespace tolvaro
