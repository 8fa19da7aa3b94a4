#pragma once

#include <functional>
#include <memory>

#include "core/IScene.h"

namespace tolvaro {

class SceneFactory {
  public:
    using Creator = std::function<std::shared_ptr<IScene>()>;

    // A new scene of that type; null for None, Loading and any other value.
    static std::shared_ptr<IScene> Create(SceneType type);
    // Lets the subsystem that owns a scene type build its own scene class (an empty creator
    // restores the built-in one).
    static void Register(SceneType type, Creator creator);
    static void ResetRegistrations();
};

}  // namespace tolvaro
