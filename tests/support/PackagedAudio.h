#pragma once

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/PackagedFolder.h"
#include "support/BundleWriter.h"

namespace tolvaro::testing {

// A copy of the client's packaged folder under `parent` whose sound bundle holds exactly
// `clips`, exported as TOLVARO_PACKAGED_DIR while it lives: sounds by name then go the
// client's own way (resource manager, sound manager stand-in). Make it before the resource
// manager is first used.
class PackagedAudio {
  public:
    PackagedAudio(const std::filesystem::path& parent, const std::vector<std::string>& clips)
        : _path(parent / "packaged") {
        if (const char* previous = std::getenv("TOLVARO_PACKAGED_DIR")) {
            _previous = previous;
            _hadPrevious = true;
        }
        std::filesystem::copy(PackagedFolder(), _path,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        std::map<std::string, std::string> entries;
        for (const std::string& clip : clips)
            entries[clip + ".clip"] = "clip";
        std::filesystem::remove_all(_path / "Audios/audios.bdl");
        WriteBundle(_path / "Audios/audios.bdl", entries);
        setenv("TOLVARO_PACKAGED_DIR", _path.c_str(), 1);
    }
    ~PackagedAudio() {
        if (_hadPrevious)
            setenv("TOLVARO_PACKAGED_DIR", _previous.c_str(), 1);
        else
            unsetenv("TOLVARO_PACKAGED_DIR");
    }
    PackagedAudio(const PackagedAudio&) = delete;
    PackagedAudio& operator=(const PackagedAudio&) = delete;

  private:
    std::filesystem::path _path;
    std::string _previous;
    bool _hadPrevious = false;
};

}  // namespace tolvaro::testing
