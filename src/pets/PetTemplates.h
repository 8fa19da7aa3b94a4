#pragma once

#include <cstdint>

namespace tolvaro {

class Node;

// The pets' art templates of the "Pet" interface bundle, placed under `parent`: the figure of
// a pet ("Pet{id}", its mouth the child "BoneFollower") and its egg ("PetEgg" for the parrot,
// "PetEgg{id}" for the others). Null (logged) when the template is missing.
Node* PlacePetFigure(int32_t petId, Node& parent);
Node* PlacePetEgg(int32_t petId, Node& parent);

}  // namespace tolvaro
