/*
 * Takes a scene on another player's island from its arguments to its release. Preparing stores the
 * target and starts a zero-delay timer; the build then either hands the target straight to a fresh
 * manager or loads the island first, and reports ready when the manager calls back. Entering shows
 * the manager only once it is inited, and otherwise puts up a notice whose callback switches to
 * the player's scene. A visit also hides the popup it came from and brings it back on leaving.
 */
#include "island/TargetSceneBase.h"

#include "core/SceneSwitcher.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Timer.h"
#include "island/AttackIslandManager.h"
#include "island/RaidIslandManager.h"
#include "island/TargetIslandLoader.h"
#include "island/VisitIslandManager.h"
#include "net/NetUi.h"
#include "ui/UIPopupBase.h"
#include "ui/UIPopupMaskController.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "TargetSceneBase";
// "Connection error" for a scene that has nothing to show.
constexpr int kNoticeNoTarget = -200;

template <class Manager>
Manager* MakeManager(const char* name) {
    Node& node = Node::Create(name);
    return &node.AddComponent<Manager>();
}
}  // namespace

TargetIslandManagerBase* AttackScene::CreateManager() {
    return MakeManager<AttackIslandManager>("AttackIslandManager");
}

TargetIslandManagerBase* RaidScene::CreateManager() {
    return MakeManager<RaidIslandManager>("RaidIslandManager");
}

TargetIslandManagerBase* VisitScene::CreateManager() {
    return MakeManager<VisitIslandManager>("VisitIslandManager");
}

// The popup is stored before the base starts the build timer, because OnIslandLoaded reads it. A
// missing second argument becomes an empty handle, with which ShowFromPopup does nothing.
void VisitScene::OnPrepareEnter(const Args& args) {
    fromPopup = ArgAt<Handle<UIPopupBase>>(args, 1).value_or(Handle<UIPopupBase>());
    TargetSceneBase::OnPrepareEnter(args);
}

void VisitScene::OnIslandLoaded() {
    ShowFromPopup(false);
}

void VisitScene::OnLeave() {
    ShowFromPopup(true);
    TargetSceneBase::OnLeave();
}

void VisitScene::ShowFromPopup(bool show) {
    UIPopupBase* popup = fromPopup.Get();
    if (!popup)
        return;
    popup->node().SetActive(show);
    if (UIPopupMaskController* mask = popup->maskController.Get())
        mask->node().SetActive(show);
}

TargetSceneBase::~TargetSceneBase() {
    ReleaseManager();
}

void TargetSceneBase::OnPrepareEnter(const Args& args) {
    auto target = ArgAt<TargetInfo>(args, 0);
    if (!target)
        Log::Error(kTag, std::string("OnPrepareEnter(): no target for ") + SceneTypeName(Type()));
    _target = std::move(target);
    // The target's island is built on a later frame.
    _initTimer = Timer::Delay(0, [this] { InitIsland(); });
}

void TargetSceneBase::InitIsland() {
    if (!_target) {
        // Ready is reported even without a target, so that the scene can be entered and OnEnter
        // can tell the player.
        EnterReady();
        return;
    }
    ReleaseManager();
    TargetIslandManagerBase* manager = CreateManager();
    if (!manager) {
        EnterReady();
        return;
    }
    _manager = Handle<TargetIslandManagerBase>(manager);
    auto ready = _guard.Guard([this] { EnterReady(); });
    // A target without island data goes to the manager as it is, and no loader is made.
    if (!_target->island) {
        manager->initWithTarget(_target, ready);
        return;
    }
    // The island comes from its bundle, downloaded first where the cache lacks it.
    TargetIslandLoader& loader = TargetIslandLoader::Create();
    // The load may outlast the manager, so its callbacks carry handles and test them before use.
    Handle<TargetIslandLoader> loaderHandle(&loader);
    Handle<TargetIslandManagerBase> managerHandle(manager);
    auto releaseLoader = [loaderHandle] {
        if (TargetIslandLoader* l = loaderHandle.Get())
            l->Release();
    };
    loader.LoadTargetIsland(*_target->island, Type() == SceneType::Attack,
                            _guard.Guard(
                                [this, loaderHandle, managerHandle, ready, releaseLoader] {
                                    // With the manager gone nobody takes the loader over, so it is
                                    // released here.
                                    if (!managerHandle)
                                        return releaseLoader();
                                    // Runs before the manager is inited, so a visit's popup is
                                    // hidden before the scene can report ready.
                                    OnIslandLoaded();
                                    managerHandle->initWithTarget(_target, loaderHandle.Get(),
                                                                  ready);
                                },
                                releaseLoader));
}

void TargetSceneBase::OnEnter(IScene*) {
    Log::Info(kTag, std::string("OnEnter(): ") + SceneTypeName(Type()));
    if (TargetIslandManagerBase* manager = _manager.Get(); manager && manager->Inited()) {
        manager->OnShow();
        return;
    }
    // Nothing to attack, raid or visit: the player is told and goes back to the slot.
    NetUi::Current().ShowNotice(
        kNoticeNoTarget,
        [] {
            // The callback captures nothing of the scene and looks the switcher up when it runs,
            // so it does not need the scene to be alive.
            if (SceneSwitcher* scenes = SceneSwitcher::Current())
                scenes->SwitchTo(SceneType::Player);
        },
        0);
}

void TargetSceneBase::OnEnterOver(SceneType) {}

void TargetSceneBase::OnPrepareLeave() {
    LeaveReady();
}

void TargetSceneBase::OnLeave() {
    Release();
}

// Leaving, rebuilding and the destructor all come here; the reset handle makes a repeated call do
// nothing.
void TargetSceneBase::ReleaseManager() {
    if (TargetIslandManagerBase* manager = _manager.Get())
        manager->Release();
    _manager.Reset();
}

void TargetSceneBase::Release() {
    ReleaseManager();
    SceneBase::Release();
}

}  // namespace tolvaro
