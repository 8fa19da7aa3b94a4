/*
 * Turns text keys into names and back, both from the single list TOLVARO_TEXT_KEYS. An array
 * serves key to name, and a hash map built on the first lookup serves the reverse. Both need the
 * enum's values to run from 1 upwards in list order.
 */
#include "core/EnumTextKey.h"

#include <array>
#include <unordered_map>

namespace tolvaro {
namespace {

constexpr std::array kNames = {
#define TOLVARO_TEXT_KEY_NAME(name) std::string_view(#name),
    TOLVARO_TEXT_KEYS(TOLVARO_TEXT_KEY_NAME)
#undef TOLVARO_TEXT_KEY_NAME
};

const std::unordered_map<std::string_view, EnumTextKey>& ByName() {
    static const auto map = [] {
        std::unordered_map<std::string_view, EnumTextKey> m;
        m.reserve(kNames.size());
        // Index 0 stands for value 1, so value 0 has no name and TextKeyName gives an empty view
        // for it.
        for (size_t i = 0; i < kNames.size(); ++i)
            m.emplace(kNames[i], static_cast<EnumTextKey>(i + 1));
        return m;
    }();
    return map;
}

}  // namespace

std::string_view TextKeyName(EnumTextKey key) {
    const int n = static_cast<int>(key);
    if (n < 1 || n > static_cast<int>(kNames.size()))
        return {};
    return kNames[n - 1];
}

std::optional<EnumTextKey> TextKeyFromName(std::string_view name) {
    const auto& map = ByName();
    if (auto it = map.find(name); it != map.end())
        return it->second;
    return std::nullopt;
}

int TextKeyCount() {
    return static_cast<int>(kNames.size());
}

}  // namespace tolvaro
