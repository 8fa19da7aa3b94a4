#pragma once

#include <string>
#include <vector>

namespace tolvaro {

// The window in which the game manager releases every service before a restart. A service
// reached in that window after its release would come back half set up and outlive the
// restart; single-instance services report such a creation here, and End releases them again.
// Main thread only.
class ServiceTeardown {
  public:
    static bool Active();
    static void Begin();
    // Releases, newest first, every service created since Begin (each was logged as an error
    // when it was created) and returns their type names in creation order.
    static std::vector<std::string> End();

    static void NoteCreated(const char* typeName, void (*release)());
};

}  // namespace tolvaro
