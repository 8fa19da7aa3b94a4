/*
 * Runs scene switches as a two-sided handshake. SwitchTo finds or builds the target and asks both
 * scenes to prepare; the two Mark methods record the answers, and whichever comes last calls
 * EnterNextScene. That picks how the change is shown, and Swap then moves the scene pointers,
 * followed by OnEnterOver and a queued request if there is one. _loadingInfo describes the request
 * in progress, _generation ties callbacks to it, and _swapPending marks the stretch in which it
 * can no longer be replaced.
 */
#include "app/SceneManager.h"

#include <boost/json.hpp>

#include "app/SceneFactory.h"
#include "core/EventManager.h"
#include "core/LogManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/SceneLoader.h"
#include "engine/Timer.h"
#include "engine/ui/Animator.h"
#include "island/PlayerScene.h"
#include "ui/PanelEnum.h"
#include "ui/UIManager.h"
#include "voyage/VoyageScene.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "SceneManager";

}  // namespace

void SceneManager::ReportError(const std::string& name, const std::string& text) const {
    LogManager::logError(name, text);
}

static const char* TypeOf(const std::shared_ptr<IScene>& scene) {
    return SceneTypeName(scene ? scene->Type() : SceneType::None);
}

std::string SceneManager::TypesText() const {
    return std::string("_prevScene : ") + TypeOf(_prevScene) +
           ", _currScene : " + TypeOf(_currScene);
}

void SceneManager::SwitchTo(SceneType sceneType, const Args& args) {
    if (sceneType == SceneType::None) {
        Log::Error(kTag, "switch to none");
        ReportError("SwitchSceneError_none", "switch to none");
        return;
    }
    const auto& next = _loadingInfo.NextScene;
    // A repeat of the same type is refused only once its swap has been handed off. Before that it
    // falls through and restarts the preparation with the new arguments.
    if (next && next->Type() == sceneType && (_loadingInfo.AnimFlag || _swapPending)) {
        Log::Error(kTag, "next scene is not null");
        ReportError("SwitchSceneError", TypesText() + ", nextScene : " + TypeOf(next) +
                                            ", sceneType : " + SceneTypeName(sceneType));
        return;
    }
    if (_swapPending) {
        // The screen is about to show the pending scene; taking its place now would swap in a
        // scene that has not said it is ready. The request runs once that switch is over.
        Log::Info(kTag, std::string("SwitchTo(): waits for the switch under way, sceneType : ") +
                            SceneTypeName(sceneType));
        // There is one slot, so the latest request wins: with Raid and then Pet asked for during a
        // swap, only Pet runs.
        _queued = QueuedSwitch{sceneType, args};
        return;
    }

    std::shared_ptr<IScene> scene;
    if (auto it = _loadedScene.find(sceneType); it != _loadedScene.end()) {
        scene = it->second;
    } else {
        scene = SceneFactory::Create(sceneType);
        if (!scene) {
            Log::Error(kTag, std::string("scene create error : ") + SceneTypeName(sceneType));
            ReportError("SceneCreateError",
                        "sceneType : " + std::to_string(static_cast<int>(sceneType)));
            return;
        }
        _loadedScene[sceneType] = scene;
        scene->SetOnRelease([this](SceneType type) { OnSceneRelease(type); });
    }

    _loadingInfo.Reset();
    _loadingInfo.NextScene = scene;
    // If request 4 for Raid is replaced by request 5 for Pet, a late answer from Raid still
    // carries 4 and the Mark methods drop it.
    const uint64_t generation = ++_generation;

    if (_currScene) {
        std::shared_ptr<IScene> current = _currScene;
        current->SetOnLeaveReady([this, generation] { MarkLeaveReady(generation); });
        current->OnPrepareLeave();
    } else {
        MarkLeaveReady(generation);
    }
    // If OnPrepareLeave led to another accepted SwitchTo, that request has already bumped the
    // generation and filled _loadingInfo, so this older one must not go on to prepare its scene.
    if (generation != _generation)
        return;
    scene->SetOnEnterReady([this, generation] { MarkEnterReady(generation); });
    scene->OnPrepareEnter(args);
}

void SceneManager::MarkLeaveReady(uint64_t generation) {
    // The flag test drops a repeated answer, which with both sides ready would otherwise start the
    // swap twice.
    if (generation != _generation || _loadingInfo.ReadyToLeaveCurrScene)
        return;
    _loadingInfo.ReadyToLeaveCurrScene = true;
    if (_loadingInfo.ReadyToEnterNextScene)
        EnterNextScene();
}

void SceneManager::MarkEnterReady(uint64_t generation) {
    if (generation != _generation || _loadingInfo.ReadyToEnterNextScene)
        return;
    _loadingInfo.ReadyToEnterNextScene = true;
    if (_loadingInfo.ReadyToLeaveCurrScene)
        EnterNextScene();
}

void SceneManager::SwitchBack() {
    // Goes by type, so a previous scene released since then is built anew. Swap stores the scene
    // just left, so a second call after the first has finished returns to where it began.
    if (_prevScene)
        SwitchTo(_prevScene->Type(), {});
}

void SceneManager::EnterNextScene() {
    if (!_loadingInfo.NextScene) {
        Log::Error(kTag, "next scene is null 1");
        ReportError("SwitchSceneError_1", "1_" + TypesText());
        return;
    }
    const SceneType from = _currScene ? _currScene->Type() : SceneType::None;
    const SceneType to = _loadingInfo.NextScene->Type();
    Log::Info(kTag,
              std::string("EnterNextScene(): ") + SceneTypeName(from) + " -> " + SceneTypeName(to));
    // Reads _currScene when it runs, which is after Swap, so it reaches the new scene, while the
    // captured type still names the old one.
    auto enterOver = [this, from] {
        if (std::shared_ptr<IScene> current = _currScene)
            current->OnEnterOver(from);
        RunQueuedSwitch();
    };
    // Player to Voyage takes this branch, Player to Raid the curtain below, and Voyage to Player
    // or a first scene falls through to the immediate swap.
    if (from != SceneType::None && to == SceneType::Voyage) {
        _swapPending = true;
        auto handOver = [this, enterOver] {
            Swap();
            enterOver();
        };
        QKVoyageLoadingController::startLoading(handOver);
        return;
    }
    if (from != SceneType::None && from != SceneType::Voyage) {
        _loadingInfo.AnimFlag = true;
        _swapPending = true;
        ShowSwitchSceneAnim([this] { Swap(); }, enterOver);
        return;
    }
    Swap();
    enterOver();
}

void SceneManager::Swap() {
    _swapPending = false;
    std::shared_ptr<IScene> next = _loadingInfo.NextScene;
    if (!next) {
        Log::Error(kTag, "next scene is null 2");
        ReportError("SwitchSceneError_2", "2_" + TypesText());
        return;
    }
    std::shared_ptr<IScene> old = _currScene;
    if (old)
        old->OnLeave();
    // _currScene still names the old scene during this call, and the argument is null for the
    // first scene.
    next->OnEnter(old.get());
    _prevScene = old;
    _currScene = next;
    _loadingInfo.Reset();
    Log::Info(kTag, std::string("Swap(): current scene ") + SceneTypeName(next->Type()));
}

void SceneManager::RunQueuedSwitch() {
    // OnEnterOver runs just before this and may have begun another swap; the queued request then
    // stays in its slot until that one is over.
    if (!_queued || _swapPending)
        return;
    QueuedSwitch queued = std::move(*_queued);
    _queued.reset();
    SwitchTo(queued.type, queued.args);
}

Node* SceneManager::CurtainNode() const {
    return _switchSceneAnimObj.Get();
}

void SceneManager::PlayCurtain(const std::string& animation) {
    _curtainAnimation = animation;
    if (Node* curtain = _switchSceneAnimObj.Get())
        if (auto* skeleton = curtain->GetComponent<SkeletonAnimation>())
            skeleton->SetAnimation(0, animation, false);
    Log::Info(kTag, "curtain plays " + animation);
}

// Two chained timers drive the curtain: with 0.7 s to close and 0.9 s to open, the swap comes at
// about 0.7 s and onFinished at 1.6 s. A request queued at 0.3 s therefore runs at about 1.6 s,
// once the curtain has opened.
void SceneManager::ShowSwitchSceneAnim(std::function<void()> onCoveredScreen,
                                       std::function<void()> onFinished) {
    Log::Info("SceneManger", "ShowSwitchSceneAnim()");
    if (!_switchSceneAnimObj) {
        Node& curtain = Node::Create("switch_scene");
        SceneLoader::DontDestroyOnLoad(curtain);
        // The curtain's two animations, as its template describes them.
        curtain.AddComponent<SkeletonAnimation>().ReadTemplate(
            {{"animations",
              {{"Change_Scene_Close", kCurtainCloseSeconds},
               {"Change_Scene_Open", kCurtainOpenSeconds}}}});
        _switchSceneAnimObj = Handle<Node>(&curtain);
    }
    EventManager::Instance().TriggerEvent(EventManager::Keys::StartSwitchIsland);
    UIManager::Instance().ForbidInteract(true);
    _switchSceneAnimObj->SetActive(true);
    PlayCurtain("Change_Scene_Close");
    // The timers are not bound to the switcher; a switcher released meanwhile is not called,
    // but the screen takes touches again.
    auto allowTouches = [] { UIManager::Instance().ForbidInteract(false); };
    Timer::Post(kCurtainCloseSeconds,
                _guard.Guard(
                    [this, allowTouches, onCoveredScreen = std::move(onCoveredScreen),
                     onFinished = std::move(onFinished)] {
                        onCoveredScreen();
                        PlayCurtain("Change_Scene_Open");
                        Timer::Post(kCurtainOpenSeconds, _guard.Guard(
                                                             [onFinished, allowTouches] {
                                                                 onFinished();
                                                                 allowTouches();
                                                             },
                                                             allowTouches));
                    },
                    allowTouches));
}

std::string SceneManager::getShowSceneName() const {
    if (!_currScene)
        return "none";
    switch (_currScene->Type()) {
        case SceneType::Player: {
            // SceneFactory can be given another class for Player; the cast then yields null and
            // the Slot panel's name is used.
            auto* player = dynamic_cast<const PlayerScene*>(_currScene.get());
            return PanelEnumName(player ? player->ShownPanel() : PanelEnum::Slot);
        }
        case SceneType::Raid:
            return "raid";
        case SceneType::Attack:
            return "attack";
        case SceneType::DailyWheel:
            return "daily_wheel";
        case SceneType::Pet:
            return "pet";
        case SceneType::Voyage:
            return "voyage";
        default:
            return "unknow";
    }
}

void SceneManager::OnSceneRelease(SceneType sceneType) {
    // Drops only the cache's reference. A scene that is still current or previous stays alive
    // through those pointers, while the next SwitchTo for its type builds a new one.
    _loadedScene.erase(sceneType);
}

void SceneManager::Release() {
    if (!HasInstance())
        return;
    // The scene goes before the switcher, because its release callback calls OnSceneRelease on
    // this instance.
    if (std::shared_ptr<IScene> current = Instance()._currScene)
        current->Release();
    if (Node* curtain = Instance()._switchSceneAnimObj.Get())
        Node::Destroy(*curtain);
    Singleton<SceneManager>::Release();
}

}  // namespace tolvaro
