/*
 * Makes a uniquely named folder and points TOLVARO_DATA_DIR at it; the destructor restores the
 * earlier value, so nested instances must end in reverse order.
 */
#include "support/TempDataDir.h"

#include <cstdlib>
#include <stdexcept>

namespace tolvaro::testing {

TempDataDir::TempDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tolvaro-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` then holds the real name.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    _path = pattern;
    if (const char* old = std::getenv("TOLVARO_DATA_DIR")) {
        _previous = old;
        _hadPrevious = true;
    }
    setenv("TOLVARO_DATA_DIR", _path.c_str(), 1);
}

TempDataDir::~TempDataDir() {
    if (_hadPrevious) {
        setenv("TOLVARO_DATA_DIR", _previous.c_str(), 1);
    } else {
        unsetenv("TOLVARO_DATA_DIR");
    }
    // With an error code, a failed removal does not throw from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

}  // namespace tolvaro::testing
