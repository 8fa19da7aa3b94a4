/*
 * Builds scene objects by type, first from a table of registered creators and then from a built-in
 * switch. Registration affects later Create calls only; scenes already built keep their class.
 */
#include "app/SceneFactory.h"

#include <map>

#include "island/PlayerScene.h"
#include "island/TargetSceneBase.h"
#include "pets/PetScene.h"
#include "rewards/DailyWheelScene.h"
#include "viking/VikingScene.h"
#include "voyage/VoyageScene.h"

namespace tolvaro {
namespace {

// The function-local static is built on first use, so a registration made during static
// initialisation still finds a live map.
std::map<SceneType, SceneFactory::Creator>& Creators() {
    static std::map<SceneType, SceneFactory::Creator> creators;
    return creators;
}

}  // namespace

void SceneFactory::Register(SceneType type, Creator creator) {
    // An empty creator is never stored, because Create calls whatever it finds and an empty
    // std::function throws when called.
    if (creator)
        Creators()[type] = std::move(creator);
    else
        Creators().erase(type);
}

void SceneFactory::ResetRegistrations() {
    Creators().clear();
}

std::shared_ptr<IScene> SceneFactory::Create(SceneType type) {
    // A registered creator wins even for types the switch knows, and its result is returned
    // unchecked, null included.
    if (auto it = Creators().find(type); it != Creators().end())
        return it->second();
    switch (type) {
        case SceneType::Player:
            return std::make_shared<PlayerScene>();
        case SceneType::Attack:
            return std::make_shared<AttackScene>();
        case SceneType::Raid:
            return std::make_shared<RaidScene>();
        case SceneType::Visit:
            return std::make_shared<VisitScene>();
        case SceneType::DailyWheel:
            return std::make_shared<DailyWheelScene>();
        case SceneType::Pet:
            return std::make_shared<PetScene>();
        case SceneType::Voyage:
            return std::make_shared<VoyageScene>();
        case SceneType::Viking:
            return std::make_shared<VikingScene>();
        default:
            return nullptr;
    }
}

}  // namespace tolvaro
