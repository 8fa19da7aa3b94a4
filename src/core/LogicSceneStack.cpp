#include "core/LogicSceneStack.h"

namespace tolvaro {

LogicSceneStack::LogicSceneStack() : _stack{LogicScene::spin} {}

void LogicSceneStack::pushLogicScene(LogicScene scene) {
    _stack.push_back(scene);
}

void LogicSceneStack::popLogicScene() {
    if (_stack.size() > 1)
        _stack.pop_back();
}

std::string LogicSceneStack::getLogicScene() const {
    return std::string(LogicSceneName(_stack.back()));
}

}  // namespace tolvaro
