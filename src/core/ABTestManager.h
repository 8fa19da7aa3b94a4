#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/Singleton.h"

namespace tolvaro {

// Records the A/B test groups the server gave the player as analytics user properties "g{n}",
// once per run, and keeps group 1's name for the rewarded videos.
class ABTestManager : public Singleton<ABTestManager> {
  public:
    // `abtestData`: group number -> group name, or null when the login reply had none.
    void init(const std::map<int32_t, std::string>* abtestData);
    // Group 1's name, the rewarded videos' group; empty until known.
    const std::string& adGroup() const { return _adGroup; }

  private:
    friend class Singleton<ABTestManager>;
    ABTestManager() = default;
    bool _applied = false;
    std::string _adGroup;
};

}  // namespace tolvaro
