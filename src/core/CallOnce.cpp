/*
 * Holds the action in shared storage and empties it before the run, so even a nested call does
 * nothing.
 */
#include "core/CallOnce.h"

#include <memory>
#include <utility>

namespace tolvaro {

std::function<void()> CallOnce(std::function<void()> action) {
    auto held = std::make_shared<std::function<void()>>(std::move(action));
    return [held] {
        if (std::function<void()> run = std::exchange(*held, nullptr))
            run();
    };
}

}  // namespace tolvaro
