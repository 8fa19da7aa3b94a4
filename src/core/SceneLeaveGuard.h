#pragma once

namespace tolvaro {

// A scene that may refuse to be left while something in it runs: the viking slot while a spin
// is under way. The scene registers its guard while it is entered, so the HUD, the currency
// bar and the event icons ask it without including the scene or the game flow above them.
class SceneLeaveGuard {
  public:
    // The guard of the entered scene, or null while none is registered.
    static SceneLeaveGuard* Current();
    // True when no guard is registered or the registered one lets the player leave; asking
    // stops that scene's auto-spin.
    static bool CanLeaveCurrent();

    virtual bool canLeaveScene() = 0;

    // Registers this guard while its scene is entered (replacing another); unregistering, or
    // the guard going away, leaves no guard behind.
    void Register();
    void Unregister();

  protected:
    SceneLeaveGuard() = default;
    virtual ~SceneLeaveGuard();
    SceneLeaveGuard(const SceneLeaveGuard&) = delete;
    SceneLeaveGuard& operator=(const SceneLeaveGuard&) = delete;
};

}  // namespace tolvaro
