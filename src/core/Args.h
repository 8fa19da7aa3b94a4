#pragma once

#include <any>
#include <cstddef>
#include <optional>
#include <vector>

namespace tolvaro {

// The arguments a screen's createAndPopup packs by position.
using Args = std::vector<std::any>;

// The argument at `index` if it is there and of type T; nullopt otherwise, so a screen given
// unusable arguments can close itself instead of crashing.
template <class T>
std::optional<T> ArgAt(const Args& args, size_t index) {
    if (index >= args.size())
        return std::nullopt;
    if (const T* value = std::any_cast<T>(&args[index]))
        return *value;
    return std::nullopt;
}

}  // namespace tolvaro
