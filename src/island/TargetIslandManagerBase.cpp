/*
 * Carries what scenes on another player's island share: taking over a target and its loaded
 * island, talking to the server, and leaving. The loader overload of initWithTarget swaps the
 * island in and then calls the plain one, which draws it and runs the subclass's InitIsland.
 * SendRequest lets through only answers to the newest request while the state is Waiting. Release
 * takes the scene apart, and OnDestroy stops whatever could still call back.
 */
#include "island/TargetIslandManagerBase.h"

#include <utility>

#include "core/SceneSwitcher.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "island/IslandController.h"
#include "island/IslandHelper.h"
#include "island/QKAttackRaidResultController.h"
#include "island/TargetIslandLoader.h"
#include "net/NetUi.h"
#include "ui/AudioManager.h"
#include "ui/AudioNames.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "TargetIslandManagerBase";
}

// Without a target nothing changes and the callback does not run, so a caller must not wait for it
// in that case.
void TargetIslandManagerBase::initWithTarget(const std::optional<TargetInfo>& target,
                                             std::function<void()> callback) {
    if (!target)
        return;
    // Keeps the first target while later calls switch to others; Release clears it.
    if (!_originTargetInfo)
        _originTargetInfo = target;
    _targetInfo = target;
    if (target->island) {
        // The name picks the island's bundles; a name that could leave the cache is not used.
        if (!IslandHelper::IsSafeIslandName(target->island->name, kTag))
            Log::Error(kTag, "initWithTarget(): island " + std::to_string(target->island->id) +
                                 " is shown without its own pictures");
        _islandData = target->island->ConvertToIslandData();
    } else {
        Log::Error(kTag, "initWithTarget(): the target has no island");
        // Fresh default data replaces that of an earlier target, so the old buildings are not
        // drawn for this one.
        _islandData = IslandData{};
    }
    DrawIsland();
    // The subclass hook runs after drawing and before `_inited` is set; the callback comes last
    // and sees the finished setup.
    InitIsland();
    _inited = true;
    if (callback)
        callback();
}

// Neither callback here moves `_state` on from Waiting; the handlers have to. Until they do,
// another answer with the same ticket would still pass the test.
void TargetIslandManagerBase::SendRequest(const QKC2S& request, const std::string& replyName,
                                          ReplyHandler onReply, std::function<void()> onTimeout,
                                          bool spareWaiting) {
    _state = State::Waiting;
    // Each request takes a new ticket. If request 2 is sent while 1 is open, the answer to 1 finds
    // 1 != 2 and is dropped.
    const uint64_t ticket = ++_ticket;
    EndSpareWaiting();
    // The waiting display is delayed, so a reply within kSpareWaitSeconds never makes it flash up.
    if (spareWaiting)
        _spareWaiting = Timer::Delay(kSpareWaitSeconds, _guard.Guard([this] {
            _spareWaitingShown = true;
            NetUi::Current().ShowNetWaiting();
        }));
    NetManager::Instance().Request(
        request, replyName,
        _guard.Guard([this, ticket, onReply = std::move(onReply)](const NetManager::S2CPtr& reply) {
            if (ticket != _ticket || _state != State::Waiting)
                return;
            // Ended before the handler runs, because the handler may send the next request; ending
            // it afterwards would cancel that request's waiting display.
            EndSpareWaiting();
            onReply(reply);
        }),
        _guard.Guard([this, ticket, onTimeout = std::move(onTimeout)](NetManager::TimeoutReason) {
            if (ticket != _ticket || _state != State::Waiting)
                return;
            EndSpareWaiting();
            onTimeout();
        }),
        kResponseTimeout);
}

// Can be called at any time and more than once. Clearing the flag in the same step keeps each show
// matched by one hide.
void TargetIslandManagerBase::EndSpareWaiting() {
    _spareWaiting.Cancel();
    if (std::exchange(_spareWaitingShown, false))
        NetUi::Current().HideNetWaiting();
}

// The function is not guarded here: it relies on CancelTimers, called by Release and OnDestroy, to
// stop it from running on a manager that is gone.
void TargetIslandManagerBase::After(double seconds, std::function<void()> fn) {
    _timers += Timer::Delay(seconds, std::move(fn));
}

void TargetIslandManagerBase::ShowResultThenExit(const AttackRaidResult& result) {
    auto onOk = _guard.Guard([this] { OnExit(); });
    // Without a result card there is no OK button to leave by, so the same exit is scheduled at
    // once.
    if (!QKAttackRaidResultController::createAndShow(result, onOk))
        After(0, onOk);
}

std::string TargetIslandManagerBase::TargetName() const {
    return _targetInfo && _targetInfo->target ? _targetInfo->target->name : std::string();
}

std::string TargetIslandManagerBase::TargetId() const {
    return _targetInfo && _targetInfo->target ? _targetInfo->target->_id : std::string();
}

void TargetIslandManagerBase::initWithTarget(const std::optional<TargetInfo>& target,
                                             TargetIslandLoader* loader,
                                             std::function<void()> callback) {
    // Without a loader the island already shown stays, and only the target changes.
    if (loader) {
        // A new island replaces the one shown (a switched target), with its loader.
        if (Node* shown = _islandObj.Get())
            Node::Destroy(*shown);
        _islandObj.Reset();
        // The same loader may be passed again; releasing it here would take away the one about to
        // be used.
        if (TargetIslandLoader* old = _loader.Get(); old && old != loader)
            old->Release();
        _loader = Handle<TargetIslandLoader>(loader);
        if (Node* island = loader->ObtainIslandObj()) {
            // A successful attach gets the extra animations; otherwise the island is simply put
            // under this node, so that it is still shown.
            if (AttachIsland(island, loader->IslandName()))
                InitExtraAnims();
            else
                island->SetParent(&node());
            island->SetActive(true);
            _islandObj = Handle<Node>(island);
        }
    }
    // Runs last because it draws the buildings, which needs the new island in place.
    initWithTarget(target, std::move(callback));
}

void TargetIslandManagerBase::DrawIsland() {
    if (IslandController* ctrl = Controller()) {
        ctrl->Init(_islandData, Mode(), kMaxBuildingLevel);
        RefreshBuildings();
    }
}

void TargetIslandManagerBase::OnExit() {
    // Lets only the first call through, so a second tap or a timer cannot switch scenes twice.
    if (_exiting)
        return;
    _exiting = true;
    Log::Info(kTag, "OnExit(): back to the slot");
    SceneSwitcher* scenes = SceneSwitcher::Current();
    if (!scenes)
        return;
    // Goes back to the scene before, or to the Player scene when there is none to return to.
    if (scenes->GetPrevScene())
        scenes->SwitchBack();
    else
        scenes->SwitchTo(SceneType::Player);
}

void TargetIslandManagerBase::CancelTimers() {
    // Covers the timers started by After; the waiting display has its own, ended by
    // EndSpareWaiting.
    _timers.Clear();
}

void TargetIslandManagerBase::Release() {
    // Timers go first, so none fires on an island or target that the steps below remove.
    CancelTimers();
    // The player is back on the own island.
    AudioManager::Instance().playMusic(std::string(AudioNames::BgmIsland), {.loop = true});
    ReleaseIsland();
    if (TargetIslandLoader* loader = _loader.Get())
        loader->Release();
    _loader.Reset();
    _originTargetInfo.reset();
    _targetInfo.reset();
    // Release may be called while the node is already going down; the test avoids destroying it a
    // second time.
    if (!node().IsDestroying())
        Node::Destroy(node());
}

// Also covers a node destroyed without Release. A waiting display left open would stay on screen
// with nobody to hide it, and the disconnected guard keeps late replies from reaching this object.
void TargetIslandManagerBase::OnDestroy() {
    UnloadShownIslandBundle();
    CancelTimers();
    EndSpareWaiting();
    _guard.Disconnect();
}

}  // namespace tolvaro
