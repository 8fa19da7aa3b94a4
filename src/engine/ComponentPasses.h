#pragma once

#include <type_traits>

#include "engine/Component.h"

namespace tolvaro {

// Which per-frame hooks a component type has work in, told by whether it (or a class between
// it and Component) declares them: the engine's per-frame passes then visit only the components
// with work, so a scene of mostly still components costs nothing a frame for them. A type the
// probe cannot see into (a final class, a hook declared private) counts as having every hook,
// which is always correct, only slower.
struct ComponentPasses {
    bool start = true;
    bool update = true;
    bool fixedUpdate = true;
};

namespace detail {

// Derives from the component so that its protected hooks can be named; never instantiated as
// an object.
template <class T>
struct PassProbe : T {
    using Base = void (Component::*)();

    static consteval bool HasStart() {
        if constexpr (requires { &PassProbe::Start; })
            return !std::is_same_v<decltype(&PassProbe::Start), Base>;
        else
            return true;
    }
    static consteval bool HasUpdate() {
        if constexpr (requires { &PassProbe::Update; })
            return !std::is_same_v<decltype(&PassProbe::Update), Base>;
        else
            return true;
    }
    static consteval bool HasFixedUpdate() {
        if constexpr (requires { &PassProbe::FixedUpdate; })
            return !std::is_same_v<decltype(&PassProbe::FixedUpdate), Base>;
        else
            return true;
    }
};

}  // namespace detail

template <class T>
requires std::derived_from<T, Component>
consteval ComponentPasses PassesOf() {
    if constexpr (std::is_final_v<T>) {
        return {};
    } else {
        using Probe = detail::PassProbe<T>;
        return {Probe::HasStart(), Probe::HasUpdate(), Probe::HasFixedUpdate()};
    }
}

}  // namespace tolvaro
