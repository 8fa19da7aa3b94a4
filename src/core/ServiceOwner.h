#pragma once

#include <string>
#include <typeinfo>
#include <vector>

namespace tolvaro {

// The one owner of the client's single-instance services. Each service is adopted when it is
// created and disowned when it is released, so the owner always knows what is alive and how to
// release it. Releasing goes in the game's release order (installed by the app, the same list
// a restart runs) and then takes whatever is left, newest first, so that no service is left
// for static teardown to destroy after the services it looks up are gone.
//
// A service reached during a release after its own release would come back half set up and
// outlive the release; the owner reports such a creation and releases it again when the
// release ends. Main thread only.
class ServiceOwner {
  public:
    using ReleaseFn = void (*)();

    // Called by the single-instance bases (and the few services that keep their own slot).
    static void Adopt(const std::type_info& type, ReleaseFn release);
    static void Disown(const std::type_info& type);
    // Readable names of the services alive, oldest first.
    static std::vector<std::string> Alive();

    // The release window of a restart: services created inside it are reported and End
    // releases them again, newest first, returning their names in creation order.
    static bool Releasing();
    static void Begin();
    static std::vector<std::string> End();

    // The game's release order: releases what it knows, in its order. Installed by the app.
    static void SetOrderedRelease(ReleaseFn ordered);

    // Releases every service (the ordered release first, then the rest newest first) and
    // clears the engine's nodes, scenes, timers and hooks. The executable calls it before main
    // returns, benchmarks before they exit, tests after each case.
    static void ReleaseAll();
};

}  // namespace tolvaro
