#pragma once

#include <filesystem>
#include <string>

namespace tolvaro::testing {

// A fresh folder under the system temp folder, exported as TOLVARO_DATA_DIR while it lives
// and removed afterwards.
class TempDataDir {
  public:
    TempDataDir();
    ~TempDataDir();
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }

  private:
    std::filesystem::path _path;
    std::string _previous;
    bool _hadPrevious = false;
};

}  // namespace tolvaro::testing
