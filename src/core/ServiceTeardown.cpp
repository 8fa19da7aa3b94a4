#include "core/ServiceTeardown.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/Log.h"

namespace tolvaro {
namespace {

struct Created {
    std::string name;
    void (*release)();
};

struct State {
    bool active = false;
    std::vector<Created> created;
};

State& state() {
    static State s;
    return s;
}

std::string Demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}

}  // namespace

bool ServiceTeardown::Active() {
    return state().active;
}

void ServiceTeardown::Begin() {
    state().active = true;
    state().created.clear();
}

std::vector<std::string> ServiceTeardown::End() {
    State& s = state();
    std::vector<std::string> names;
    // Releasing one may reach another released service; the loop takes those too, while the
    // window is still open so that they are reported as well.
    while (!s.created.empty()) {
        Created last = s.created.back();
        s.created.pop_back();
        names.insert(names.begin(), last.name);
        last.release();
    }
    s.active = false;
    return names;
}

void ServiceTeardown::NoteCreated(const char* typeName, void (*release)()) {
    std::string name = Demangle(typeName);
    Log::Error("ServiceTeardown",
               "NoteCreated(): " + name + " was reached after its release; it is dropped again");
    state().created.push_back({std::move(name), release});
}

}  // namespace tolvaro
