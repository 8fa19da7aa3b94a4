/*
 * Turns a pet id into a template name, loads that template and puts a copy under the given parent;
 * figures and eggs share this path and differ only in the name.
 */
#include "pets/PetTemplates.h"

#include <string>

#include "data/ResManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/ScreenTemplate.h"

namespace tolvaro {
namespace {

Node* Place(const std::string& name, Node& parent) {
    TemplatePtr prefab = ResManager::Instance().LoadScenePrefab("Pet", name);
    if (!prefab) {
        Log::Error("PetTemplates", "no template " + name);
        return nullptr;
    }
    Node& made = ScreenTemplate::Instantiate(*prefab, &parent);
    // Drops the template's own offset, so the copy sits at the parent's origin.
    made.transform().position = {};
    return &made;
}

}  // namespace

Node* PlacePetFigure(int32_t petId, Node& parent) {
    return Place("Pet" + std::to_string(petId), parent);
}

Node* PlacePetEgg(int32_t petId, Node& parent) {
    return Place(petId == 1 ? std::string("PetEgg") : "PetEgg" + std::to_string(petId), parent);
}

}  // namespace tolvaro
