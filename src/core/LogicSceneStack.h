#pragma once

#include <string>
#include <vector>

#include "core/LogicScene.h"
#include "core/Singleton.h"

namespace tolvaro {

// The places the player has entered, innermost on top: each screen or panel that is a place of
// its own pushes it when it shows and pops it when it goes, and the store reports the top with
// a purchase. The slot lies at the bottom and stays there. Main thread only.
class LogicSceneStack : public Singleton<LogicSceneStack> {
  public:
    void pushLogicScene(LogicScene scene);
    // Never pops the bottom.
    void popLogicScene();
    // The top's name ("spin", "shop", ...).
    std::string getLogicScene() const;

  private:
    friend class Singleton<LogicSceneStack>;
    LogicSceneStack();

    std::vector<LogicScene> _stack;
};

}  // namespace tolvaro
