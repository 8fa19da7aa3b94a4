#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/Args.h"
#include "core/IScene.h"
#include "core/SceneSwitcher.h"
#include "core/Singleton.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"

namespace tolvaro {

class Node;

// Shows one logical scene at a time inside the game scene. A switch asks the current scene to
// get ready to leave and the new one to get ready to enter, and swaps them once both are
// ready: behind the curtain (0.7 s closing, 0.9 s opening) as a rule, through the voyage
// loading screen into the voyage scene, and at once for the first scene and out of the voyage.
// One instance per scene type is kept until the scene releases itself. Main thread only.
class SceneManager : public Singleton<SceneManager>, public SceneSwitcher {
  public:
    static constexpr double kCurtainCloseSeconds = 0.7;
    static constexpr double kCurtainOpenSeconds = 0.9;
    static constexpr const char* kCurtainTemplate = "Effect/Prefab/switch_scene";

    struct LoadingInfo {
        std::shared_ptr<IScene> NextScene;
        bool ReadyToLeaveCurrScene = false;
        bool ReadyToEnterNextScene = false;
        bool AnimFlag = false;
        void Reset() {
            NextScene.reset();
            ReadyToLeaveCurrScene = false;
            ReadyToEnterNextScene = false;
            AnimFlag = false;
        }
    };

    void SwitchTo(SceneType sceneType, const Args& args = {}) override;
    void SwitchBack() override;
    IScene* GetCurrScene() const override { return _currScene.get(); }
    IScene* GetPrevScene() const override { return _prevScene.get(); }
    std::string getShowSceneName() const override;
    void OnSceneRelease(SceneType sceneType);
    bool IsLoaded(SceneType sceneType) const { return _loadedScene.contains(sceneType); }
    const LoadingInfo& loadingInfo() const { return _loadingInfo; }
    // The curtain's node once it was first shown, and the animation it played last.
    Node* CurtainNode() const;
    const std::string& CurtainAnimation() const { return _curtainAnimation; }

    // Releases the current scene and drops the switcher.
    static void Release();

  private:
    friend class Singleton<SceneManager>;
    SceneManager() = default;

    struct QueuedSwitch {
        SceneType type;
        Args args;
    };

    void MarkLeaveReady(uint64_t generation);
    void MarkEnterReady(uint64_t generation);
    void EnterNextScene();
    void Swap();
    void ShowSwitchSceneAnim(std::function<void()> onCoveredScreen,
                             std::function<void()> onFinished);
    void PlayCurtain(const std::string& animation);
    void RunQueuedSwitch();
    void ReportError(const std::string& name, const std::string& text) const;
    std::string TypesText() const;

    std::shared_ptr<IScene> _currScene;
    std::shared_ptr<IScene> _prevScene;
    std::unordered_map<SceneType, std::shared_ptr<IScene>> _loadedScene;
    LoadingInfo _loadingInfo;
    // Bumped by every accepted request, so that readiness reported for a replaced request is
    // not taken for the current one.
    uint64_t _generation = 0;
    // From the hand-off to the curtain or the voyage loading screen until the swap.
    bool _swapPending = false;
    // A request for another scene made while a swap was pending; it runs once that switch is over.
    std::optional<QueuedSwitch> _queued;
    Handle<Node> _switchSceneAnimObj;
    // The curtain's callbacks end with the switcher.
    CallbackGuard _guard;
    std::string _curtainAnimation;
};

}  // namespace tolvaro
