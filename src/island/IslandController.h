#pragma once

#include <string_view>
#include <vector>

#include "engine/Assets.h"
#include "engine/Component.h"

namespace tolvaro {

class BuildingLevelProperty;
class Node;

// The root of a built island: its five buildings ("house", "statue", "nature", "pet",
// "vehicle"), each with one object per level ("level1" ...) holding the level's normal and
// damaged pictures. Keeps the cached pictures put on it, which go with the island.
class IslandController : public Component {
  public:
    // Makes the component types of the island and slot templates known to the template
    // builder.
    static void RegisterTemplateTypes();

    // The level objects of a building type in level order; empty for an unknown type.
    std::vector<Node*> LevelObjects(int32_t buildingType) const;
    // Every level picture of the island, in building and level order.
    std::vector<BuildingLevelProperty*> AllLevelProperties() const;
    // The pictures of one level object: its normal part, its damaged part, or both.
    static std::vector<BuildingLevelProperty*> PartsOf(Node& levelObject, bool normal,
                                                       bool damaged);

    void AddTexture(TexturePtr texture) { _textures.push_back(std::move(texture)); }
    const std::vector<TexturePtr>& Textures() const { return _textures; }

  private:
    std::vector<TexturePtr> _textures;
};

}  // namespace tolvaro
