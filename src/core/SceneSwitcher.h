#pragma once

#include <string>

#include "core/Args.h"
#include "core/IScene.h"

namespace tolvaro {

// The game's scene switcher as the features see it: they switch scenes and ask which one shows
// without including the game flow above them. The game flow's switcher registers itself here
// for as long as it lives.
class SceneSwitcher {
  public:
    // The switcher alive, or null before the game scene made one and after it is released.
    static SceneSwitcher* Current();

    virtual void SwitchTo(SceneType sceneType, const Args& args = {}) = 0;
    virtual void SwitchBack() = 0;
    virtual IScene* GetCurrScene() const = 0;
    virtual IScene* GetPrevScene() const = 0;
    virtual std::string getShowSceneName() const = 0;

  protected:
    SceneSwitcher();
    virtual ~SceneSwitcher();
    SceneSwitcher(const SceneSwitcher&) = delete;
    SceneSwitcher& operator=(const SceneSwitcher&) = delete;
};

}  // namespace tolvaro
