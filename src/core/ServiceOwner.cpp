#include "core/ServiceOwner.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "ServiceOwner";

struct Held {
    const std::type_info* type;
    ServiceOwner::ReleaseFn release;
};

struct State {
    std::vector<Held> alive;  // creation order
    int releasing = 0;        // nested windows: the game manager's release inside the owner's
    std::vector<Held> createdWhileReleasing;
    ServiceOwner::ReleaseFn ordered = nullptr;
};

// Never destroyed: static teardown must find nothing of the services to run.
State& state() {
    static State* s = new State();
    return *s;
}

std::string Demangle(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}

}  // namespace

void ServiceOwner::Adopt(const std::type_info& type, ReleaseFn release) {
    State& s = state();
    auto same = [&type](const Held& h) { return *h.type == type; };
    if (std::any_of(s.alive.begin(), s.alive.end(), same))
        return;
    s.alive.push_back({&type, release});
    if (s.releasing) {
        Log::Error(kTag, "Adopt(): " + Demangle(type) +
                             " was reached after its release; it is dropped again");
        s.createdWhileReleasing.push_back({&type, release});
    }
}

void ServiceOwner::Disown(const std::type_info& type) {
    auto same = [&type](const Held& h) { return *h.type == type; };
    std::erase_if(state().alive, same);
}

std::vector<std::string> ServiceOwner::Alive() {
    std::vector<std::string> names;
    for (const Held& h : state().alive)
        names.push_back(Demangle(*h.type));
    return names;
}

bool ServiceOwner::Releasing() {
    return state().releasing > 0;
}

void ServiceOwner::Begin() {
    if (state().releasing++ == 0)
        state().createdWhileReleasing.clear();
}

std::vector<std::string> ServiceOwner::End() {
    State& s = state();
    std::vector<std::string> names;
    if (s.releasing > 1) {
        --s.releasing;
        return names;  // the outer window reports them
    }
    // Releasing one may reach another released service; the loop takes those too, while the
    // window is still open so that they are reported as well.
    while (!s.createdWhileReleasing.empty()) {
        Held last = s.createdWhileReleasing.back();
        s.createdWhileReleasing.pop_back();
        names.insert(names.begin(), Demangle(*last.type));
        last.release();
    }
    s.releasing = 0;
    return names;
}

void ServiceOwner::SetOrderedRelease(ReleaseFn ordered) {
    state().ordered = ordered;
}

void ServiceOwner::ReleaseAll() {
    State& s = state();
    Begin();
    if (s.ordered)
        s.ordered();
    // Nodes go before the plain services, so a component's destructor still finds them.
    Engine::Instance().Reset();
    // Each release disowns its service; one that does not is dropped from the list anyway, so
    // the loop always ends.
    while (!s.alive.empty()) {
        Held last = s.alive.back();
        last.release();
        std::erase_if(s.alive, [&last](const Held& h) { return *h.type == *last.type; });
    }
    for (const std::string& name : End())
        Log::Error(kTag, "ReleaseAll(): " + name + " came back during the release");
}

}  // namespace tolvaro
