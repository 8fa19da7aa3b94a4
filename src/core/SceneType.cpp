#include "core/SceneType.h"

namespace tolvaro {

const char* SceneTypeName(SceneType type) {
    switch (type) {
        case SceneType::None:
            return "None";
        case SceneType::Loading:
            return "Loading";
        case SceneType::Player:
            return "Player";
        case SceneType::Attack:
            return "Attack";
        case SceneType::Raid:
            return "Raid";
        case SceneType::Visit:
            return "Visit";
        case SceneType::DailyWheel:
            return "DailyWheel";
        case SceneType::Pet:
            return "Pet";
        case SceneType::Voyage:
            return "Voyage";
        case SceneType::Viking:
            return "Viking";
    }
    return "Unknown";
}

}  // namespace tolvaro
