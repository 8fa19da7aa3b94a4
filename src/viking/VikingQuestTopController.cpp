/*
 * Keeps the top bar of the viking scene current. Once the scene controller has handed over the
 * event id and itself, a one-second clock looks the event up afresh, writes the time left and asks
 * the scene to leave when the event is over. The buttons first ask the scene whether it may be
 * left. Icons of other events are recorded by id in a map, which lets creation run again on a new
 * activity without doubles and lets a loading icon be swapped once its resources exist.
 */
#include "viking/VikingQuestTopController.h"

#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "core/LogicSceneStack.h"
#include "core/SceneSwitcher.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "events/ActivityManager.h"
#include "events/ActivityType.h"
#include "model/JoinActivityParam.h"
#include "store/QKAchievementPackEntranceController.h"
#include "store/StoreManager.h"
#include "ui/UIManager.h"
#include "viking/VikingQuestActivity.h"
#include "viking/VikingQuestPayTableController.h"
#include "viking/VikingSceneController.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "VikingQuestTopController";

}  // namespace

VikingQuestTopController* VikingQuestTopController::createAndPop() {
    return UIManager::Instance().OpenUI<VikingQuestTopController>();
}

void VikingQuestTopController::Init(const Args& args) {
    UIPanelBase::Init(args);
    Node& root = node();
    if (Node* n = root.Find("TimeLabel"))
        timeLabel = n->GetComponent<Text>();
    raidProtectNode = root.Find("RaidProtectNode");
    if (Node* n = root.Find("RaidProtectNode/ProtectLabel"))
        protectLabel = n->GetComponent<Text>();
    rechargeNode = root.Find("RechargeNode");
    _btnInfo = root.Find("BtnInfo");
    BindClick(root, "BtnClose", this, &VikingQuestTopController::onClose);
    BindClick(root, "BtnInfo", this, &VikingQuestTopController::onClickInfo);
}

void VikingQuestTopController::Open(const Args& args) {
    UIPanelBase::Open(args);
    if (Text* label = protectLabel.Get())
        label->text = LocaleManager::L("pirate_quest_raid_protect");
    LogicSceneStack::Instance().pushLogicScene(LogicScene::quest);
    // Remembers the push, so that DestroySelf pops only what this bar has pushed; a bar destroyed
    // before Open leaves the stack alone.
    _pushedScene = true;
}

void VikingQuestTopController::Start() {
    CreateIcons();
    _connections +=
        EventManager::Instance().AddListener(EventManager::Keys::CreateNewActivity, this,
                                             &VikingQuestTopController::OnCreateNewActivity);
    _connections += EventManager::Instance().AddListener(EventManager::Keys::JoinActivity, this,
                                                         &VikingQuestTopController::OnJoinActivity);
}

void VikingQuestTopController::DestroySelf() {
    // Read before the base call, so that a repeated call stops after it and does not run the
    // cleanup again.
    const bool once = !IsDestroyed();
    UIPanelBase::DestroySelf();
    if (!once)
        return;
    _clock.Cancel();
    _connections.Clear();
    if (_pushedScene && LogicSceneStack::HasInstance())
        LogicSceneStack::Instance().popLogicScene();
    _pushedScene = false;
}

void VikingQuestTopController::setController(int32_t id, VikingSceneController* scene) {
    activityId = id;
    controller = scene;
}

// Needs setController first, because the lookup uses activityId and a missing event counts as
// ended. The first refresh is direct, so the label does not wait a second for the clock.
void VikingQuestTopController::refreshUI() {
    refreshTime();
    Handle<VikingQuestTopController> self(this);
    _clock = Timer::Repeat(1.0, [self] {
        if (auto* top = self.Get())
            top->refreshTime();
    });
}

void VikingQuestTopController::refreshTime() {
    VikingQuestActivity* event = VikingQuestActivity::getVikingQuestActivity(activityId);
    // After the event's end this branch runs on every tick; the scene controller ignores the
    // repeats once it is leaving. The label keeps its last text.
    if (!event || event->getLeftTime() <= 0) {
        if (VikingSceneController* scene = controller.Get())
            scene->leaveWhenSettled();
        return;
    }
    if (Text* label = timeLabel.Get())
        label->text = event->getLeftTimeInStr();
    refreshRaidProtect();
}

void VikingQuestTopController::refreshRaidProtect() {
    VikingQuestActivity* event = VikingQuestActivity::getVikingQuestActivity(activityId);
    if (!protectLabel || !raidProtectNode)
        return;
    // A protection time of zero or less, or a missing event, hides the badge.
    raidProtectNode->SetActive(event && event->getRaidProtectTime() > 0);
}

bool VikingQuestTopController::canLeaveScene() {
    VikingSceneController* scene = controller.Get();
    // Asking has a side effect: the scene stops a running auto spin. A tap on close or info during
    // one therefore ends it, and a later tap succeeds once the slot is ready. Without a scene
    // nothing holds the player back.
    return !scene || scene->canLeaveScene();
}

void VikingQuestTopController::onClose() {
    if (!canLeaveScene())
        return;
    if (SceneSwitcher* switcher = SceneSwitcher::Current())
        switcher->SwitchBack();
}

void VikingQuestTopController::onClickInfo() {
    if (!canLeaveScene())
        return;
    if (VikingQuestActivity* event = VikingQuestActivity::getVikingQuestActivity(activityId))
        VikingQuestPayTableController::createAndPopup(event->getPayTableTemplate(), nullptr);
}

void VikingQuestTopController::CreateIcons() {
    Node* parent = rechargeNode.Get();
    if (!parent || !ActivityManager::HasInstance())
        return;
    if (StoreManager::HasInstance() && StoreManager::Instance().IsAchievementPackAvailable()) {
        // The key guards against a second pack icon; erasing it below lets a later call make a new
        // one.
        if (!rechargeIconDic.count("achievementPack"))
            if (auto* icon = QKAchievementPackEntranceController::CreateEntranceIcon()) {
                icon->node().SetParent(parent);
                icon->node().SetSiblingIndex(0);
                rechargeIconDic["achievementPack"] = &icon->node();
            }
    } else if (auto it = rechargeIconDic.find("achievementPack"); it != rechargeIconDic.end()) {
        if (Node* n = it->second.Get())
            n->SetParent(nullptr);
        rechargeIconDic.erase(it);
    }
    for (const auto& [id, event] : ActivityManager::Instance().getActivityMap()) {
        if (!event || activityIconDic.count(id) || !event->reachIsland() || event->inRight())
            continue;
        // An open event gets its entrance, one that fails the version check the default one, and
        // one still loading a loading entrance. In other states the icon stays null and nothing is
        // recorded, so the next CreateNewActivity tries again.
        Node* icon = nullptr;
        if (event->isOpen())
            icon = event->createEntranceWhenReady(*parent);
        else if (!event->isMeetVersion())
            icon = event->createDefaultEntrance(*parent);
        else if (event->isLoading())
            icon = event->createLoadingEntrance(*parent);
        if (!icon)
            continue;
        if (event->getActivityType() == ActivityType::BATTLE_PASS)
            icon->SetSiblingIndex(0);
        activityIconDic[id] = icon;
    }
}

void VikingQuestTopController::OnCreateNewActivity(IEventParam*) {
    CreateIcons();
}

void VikingQuestTopController::OnJoinActivity(IEventParam* param) {
    auto* joined = dynamic_cast<joinActivityParam*>(param);
    Node* parent = rechargeNode.Get();
    if (!joined || !parent)
        return;
    for (int32_t id : joined->activityIdList) {
        auto it = activityIconDic.find(id);
        ActivityBase* event = ActivityManager::Instance().getActivity(id);
        // Swaps only icons whose node name marks them as loading entrances, and only once the
        // event's resources exist; other ids in the list are passed over.
        if (it == activityIconDic.end() || !event || !it->second ||
            it->second->name().find("ActivityLoadingEntranceController") == std::string::npos ||
            !event->isResExist())
            continue;
        Node* old = it->second.Get();
        Node* icon = event->createEntrance(*parent);
        if (icon && event->getActivityType() == ActivityType::BATTLE_PASS)
            icon->SetSiblingIndex(0);
        old->SetActive(false);
        Node::Destroy(*old);
        // Without a new icon the id is dropped, so that CreateIcons can try again. Erasing does
        // not disturb the loop, which walks the joined ids and not the map.
        if (icon)
            it->second = icon;
        else
            activityIconDic.erase(it);
    }
}

// Icons may already be gone, so each handle is resolved before its node is destroyed. The scene
// controller calls this before it closes the bar.
void VikingQuestTopController::release() {
    for (auto& [key, icon] : rechargeIconDic)
        if (Node* n = icon.Get())
            Node::Destroy(*n);
    for (auto& [id, icon] : activityIconDic)
        if (Node* n = icon.Get())
            Node::Destroy(*n);
    rechargeIconDic.clear();
    activityIconDic.clear();
}

}  // namespace tolvaro
