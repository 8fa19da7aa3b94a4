#pragma once

#include <string>
#include <vector>

#include "core/Singleton.h"

namespace tolvaro {

// Sounds played by name. Until the audio output exists this only records what was asked, so
// screens can already call it and tests can check it.
class AudioManager : public Singleton<AudioManager> {
  public:
    void playSound(const std::string& name) { played.push_back(name); }
    void playButtonSound() { playSound("button"); }

    std::vector<std::string> played;
};

}  // namespace tolvaro
