/*
 * Sets three environment variables in different combinations and checks which data folder
 * DataFolder picks. The old values come back when the test ends.
 */
#include "engine/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace tolvaro {
namespace {

// Restores one environment variable when the scope ends.
class EnvVar {
  public:
    explicit EnvVar(const char* name) : _name(name) {
        // Copied into a string because a later setenv may invalidate the pointer. If the variable
        // was unset, _old stays empty and the destructor unsets it again.
        if (const char* v = std::getenv(name))
            _old = v;
    }
    ~EnvVar() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }
    void Set(const char* value) {
        // Null removes the variable, which is a different case from setting it to an empty string.
        if (value)
            setenv(_name, value, 1);
        else
            unsetenv(_name);
    }

  private:
    const char* _name;
    std::optional<std::string> _old;
};

TEST(DataFolderTest, ResolvesFromTheEnvironment) {
    // Read before any variable changes, since the result depends on them.
    const std::string base = DataFolder::Path().string();  // the test's own temporary folder
    const std::string explicitDir = base + "/explicit", xdgDir = base + "/xdg";
    const std::filesystem::path root(base);
    struct Case {
        const char* dataDir;
        const char* xdg;
        const char* home;
        std::filesystem::path expected;
    };
    // The explicit folder wins over the XDG one, and the home folder comes last. The third row
    // shows that an empty value and a relative XDG path are both passed over.
    const Case cases[] = {
        {explicitDir.c_str(), xdgDir.c_str(), base.c_str(), root / "explicit"},
        {nullptr, xdgDir.c_str(), base.c_str(), root / "xdg" / "tolvaro"},
        {"", "relative/xdg", base.c_str(), root / ".local" / "share" / "tolvaro"},
        {nullptr, nullptr, base.c_str(), root / ".local" / "share" / "tolvaro"},
    };
    EnvVar dataDir("TOLVARO_DATA_DIR"), xdg("XDG_DATA_HOME"), home("HOME");
    for (const Case& c : cases) {
        dataDir.Set(c.dataDir);
        xdg.Set(c.xdg);
        home.Set(c.home);
        EXPECT_EQ(DataFolder::Path(), c.expected);
        // Path() must also have created the folder, not just named it.
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
        EXPECT_EQ(DataFolder::File("a.json"), c.expected / "a.json");
    }
}

}  // namespace
}  // namespace tolvaro
