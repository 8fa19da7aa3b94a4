#pragma once

#include <functional>

#include "core/Args.h"
#include "core/SceneType.h"

namespace tolvaro {

class IReleasable {
  public:
    virtual ~IReleasable() = default;
    virtual void Release() = 0;
};

// What the scene switcher asks of a logical scene inside the game scene.
// - OnPrepareEnter leads to exactly one call of OnEnterReady, at once or later.
// - OnPrepareLeave leads to one call of OnLeaveReady.
// - OnLeave and OnEnter run back to back while the screen is covered; OnEnterOver once the
//   switch is visible.
// - Release frees the scene's content and calls OnRelease; the switcher then forgets it.
// - A scene must not request a switch from inside OnPrepareEnter or OnPrepareLeave.
class IScene : public IReleasable {
  public:
    virtual SceneType Type() const = 0;
    virtual void SetOnEnterReady(std::function<void()> action) = 0;
    virtual void SetOnLeaveReady(std::function<void()> action) = 0;
    virtual void SetOnRelease(std::function<void(SceneType)> action) = 0;
    virtual void OnPrepareEnter(const Args& args) = 0;
    virtual void OnEnter(IScene* prevScene) = 0;
    virtual void OnEnterOver(SceneType prevSceneType) = 0;
    virtual void OnPrepareLeave() = 0;
    virtual void OnLeave() = 0;
};

class SceneBase : public IScene {
  public:
    SceneType Type() const override { return _type; }
    void SetType(SceneType type) { _type = type; }
    void SetOnEnterReady(std::function<void()> action) override {
        OnEnterReady = std::move(action);
    }
    void SetOnLeaveReady(std::function<void()> action) override {
        OnLeaveReady = std::move(action);
    }
    void SetOnRelease(std::function<void(SceneType)> action) override {
        OnRelease = std::move(action);
    }
    // Calls OnRelease with the scene's type when it is set.
    void Release() override {
        if (OnRelease)
            OnRelease(_type);
    }

  protected:
    explicit SceneBase(SceneType type) : _type(type) {}

    // Each runs the switcher's action when one is set (a scene may be driven without one).
    void EnterReady() {
        if (OnEnterReady)
            OnEnterReady();
    }
    void LeaveReady() {
        if (OnLeaveReady)
            OnLeaveReady();
    }

    SceneType _type;
    std::function<void()> OnEnterReady;
    std::function<void()> OnLeaveReady;
    std::function<void(SceneType)> OnRelease;
};

}  // namespace tolvaro
