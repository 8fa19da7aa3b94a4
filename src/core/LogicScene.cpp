#include "core/LogicScene.h"

#include <array>

namespace tolvaro {

std::string_view LogicSceneName(LogicScene scene) {
    static constexpr std::array<std::string_view, 9> kNames = {
        "spin", "build", "merge", "shop", "voyage", "card", "wheel", "pet", "quest"};
    const auto index = static_cast<int32_t>(scene);
    if (index < 0 || index >= static_cast<int32_t>(kNames.size()))
        return "none";
    return kNames[static_cast<size_t>(index)];
}

}  // namespace tolvaro
