#pragma once

#include <functional>

#include "core/IScene.h"

namespace tolvaro {

// The voyage stage game's scene.
class VoyageScene : public SceneBase {
  public:
    VoyageScene() : SceneBase(SceneType::Voyage) {}
    void OnPrepareEnter(const Args&) override { EnterReady(); }
    void OnEnter(IScene*) override {}
    void OnEnterOver(SceneType) override {}
    void OnPrepareLeave() override { LeaveReady(); }
    void OnLeave() override {}
};

// The loading screen shown on the way into the voyage scene.
class QKVoyageLoadingController {
  public:
    static constexpr double kLoadingSeconds = 1.0;
    // Shows the loading screen and calls `callback` once the voyage scene may be shown.
    static void startLoading(std::function<void()> callback);
};

}  // namespace tolvaro
