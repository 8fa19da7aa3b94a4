#pragma once

#include <any>
#include <cstddef>
#include <optional>
#include <vector>

namespace tolvaro {

// Untyped arguments handed over by position (scene and screen openings).
using Args = std::vector<std::any>;

// The argument at `index` when it is there and holds a T; nullopt otherwise, so the receiver
// can give up instead of crashing on arguments it cannot use.
template <class T>
std::optional<T> ArgAt(const Args& args, size_t index) {
    if (index >= args.size())
        return std::nullopt;
    if (const T* value = std::any_cast<T>(&args[index]))
        return *value;
    return std::nullopt;
}

}  // namespace tolvaro
