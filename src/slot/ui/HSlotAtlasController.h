#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Assets.h"
#include "engine/Component.h"

namespace tolvaro {

// Holds the island's slot pictures on its slot body (the spin button's back and front, the
// island's own symbols).
class HSlotAtlasController : public Component {
  public:
    SpriteAtlasPtr slotAtlas;

    // The picture when the atlas has it; none without an atlas.
    std::optional<std::string> Sprite(std::string_view name) const {
        if (!slotAtlas || !slotAtlas->HasSprite(name))
            return std::nullopt;
        return std::string(name);
    }
};

}  // namespace tolvaro
