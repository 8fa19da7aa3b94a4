/*
 * Checks the file and path helpers of ResUtil against real files under DataFolder. The tests first
 * pin the two roots, the writable one and the packaged one, then how development settings in the
 * environment move them, then the path checks, hashing, reading and copying. Environment variables
 * and the Log error count are shared by the whole process, so tests that set variables clear them
 * afterwards, and tests that expect an exact error count reset it first.
 */
#include "data/ResUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

#include "engine/DataFolder.h"
#include "engine/Log.h"

namespace tolvaro {
namespace {
namespace fs = std::filesystem;

// Reads without going through ResUtil, so copied files are judged independently of
// ResUtil::ReadFile. A file that cannot be opened gives an empty string, which then fails a
// comparison with real contents.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ResUtilTest, CacheRootEndsInQkcache) {
    const std::string root = ResUtil::PersistDataPath();
    EXPECT_EQ(root, (DataFolder::Path() / "qkcache").generic_string() + "/");
    EXPECT_EQ((fs::path(root) / "Config/game_config.json").generic_string(),
              root + "Config/game_config.json");
    EXPECT_EQ(ResUtil::DataPath().back(), '/');
}

// The development settings live in the environment; each test puts back what it found.
class DevelopmentRootsTest : public testing::Test {
  protected:
    // Gives each test its own folder, project-1, then project-2, and starts the error count at
    // zero so that the bodies can compare exact totals.
    void SetUp() override {
        project = DataFolder::Path() / ("project-" + std::to_string(++runs));
        fs::create_directories(project);
        Log::ResetErrorCount();
    }
    // Runs even after a failed assertion in the body, so neither variable reaches a later test in
    // the same process.
    void TearDown() override {
        unsetenv("TOLVARO_PACKAGE_PATH");
        unsetenv("TOLVARO_SIMULATE_MODE");
        fs::remove_all(project);
    }
    // The last argument of setenv makes it overwrite; the tests set the same variable again and
    // again in loops and need each new value to take effect.
    static void Set(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }
    fs::path project;
    // Static because googletest builds a new fixture object for every test; an ordinary member
    // would restart at 0 and hand each test the same folder name.
    static inline int runs = 0;
};

TEST_F(DevelopmentRootsTest, AProjectFolderTakesBothRootsUnlessSimulating) {
    // Built by hand from DataFolder, so the expected writable root does not depend on the call
    // being tested.
    const std::string device = (DataFolder::Path() / "qkcache").generic_string() + "/";
    const std::string packaged = ResUtil::DataPath();
    EXPECT_EQ(ResUtil::GetRelativePath(), std::nullopt);
    EXPECT_EQ(ResUtil::PackagePath(), std::nullopt);
    EXPECT_FALSE(ResUtil::SimulateMode());

    // The roots were already looked up above, so this also shows that a setting changed while the
    // program runs is noticed at the next call.
    Set("TOLVARO_PACKAGE_PATH", project.string());
    const std::string root = project.generic_string() + "/";
    EXPECT_EQ(ResUtil::GetRelativePath(), root);
    EXPECT_EQ(ResUtil::PackagePath(), root + "AssetsPackage/Android/v50/");
    EXPECT_EQ(ResUtil::DataPath(), root + "AssetsPackage/Android/v50/");
    EXPECT_EQ(ResUtil::PersistDataPath(), root + "Assets/Res/");
    EXPECT_EQ(ResUtil::JoinSafe(ResUtil::PersistDataPath(), "Config/game_config.json", "test"),
              fs::path(root + "Assets/Res/Config/game_config.json"));

    const std::pair<const char*, bool> modes[] = {
        {"1", true}, {"true", true}, {"0", false}, {"false", false}, {"", false}};
    for (const auto& [mode, simulate] : modes) {
        Set("TOLVARO_SIMULATE_MODE", mode);
        EXPECT_EQ(ResUtil::SimulateMode(), simulate) << mode;
        // Simulating moves only the writable root back to the device folder. With mode "1"
        // PersistDataPath ends in qkcache/ while DataPath still points into the project's
        // AssetsPackage folder.
        EXPECT_EQ(ResUtil::PersistDataPath(), simulate ? device : root + "Assets/Res/") << mode;
        EXPECT_EQ(ResUtil::DataPath(), root + "AssetsPackage/Android/v50/") << mode;
    }
    EXPECT_EQ(Log::ErrorCount(), 0);

    unsetenv("TOLVARO_PACKAGE_PATH");
    EXPECT_EQ(ResUtil::PersistDataPath(), device);
    EXPECT_EQ(ResUtil::DataPath(), packaged);
}

TEST_F(DevelopmentRootsTest, SettingsThatEscapeOrNameNoFolderKeepTheDeviceRoots) {
    const std::string device = ResUtil::PersistDataPath();
    const std::string packaged = ResUtil::DataPath();
    fs::create_directories(project / "inner");
    const std::string file = (project / "file.txt").string();
    // The temporary stream is destroyed at the end of this statement, so the file is written and
    // closed before any lookup sees it.
    std::ofstream(file) << "not a folder";
    // The second value resolves to the project folder, which exists, so it can only be refused for
    // its ".." segment. The last two are well formed and fail only because the disk holds no
    // folder there.
    const std::string refused[] = {
        project.lexically_relative(fs::current_path()).string(),  // relative
        (project / "inner" / "..").string(),
        (project / "inner" / "." / "x").string(),
        project.string() + "\\inner\\..\\..",
        (project / "missing").string(),
        file,
    };
    int errors = 0;
    for (const std::string& value : refused) {
        Set("TOLVARO_PACKAGE_PATH", value);
        // Nine lookups are made for each value, yet the count may rise by one only: the error
        // belongs to the new value, not to each call. After the second value the total is 2.
        for (int lookup = 0; lookup < 3; ++lookup) {
            EXPECT_EQ(ResUtil::GetRelativePath(), std::nullopt) << value;
            EXPECT_EQ(ResUtil::PersistDataPath(), device) << value;
            EXPECT_EQ(ResUtil::DataPath(), packaged) << value;
        }
        EXPECT_EQ(Log::ErrorCount(), ++errors) << value << ": logged once";
    }
    // A backslash by itself is no reason to refuse: it is read as a separator, and the result
    // comes back with forward slashes and a closing slash.
    Set("TOLVARO_PACKAGE_PATH", project.string() + "\\inner");
    EXPECT_EQ(ResUtil::GetRelativePath(), (project / "inner").generic_string() + "/");
    // Text that is not a known switch value means not simulating and logs one error, on top of the
    // six from the refused folders.
    Set("TOLVARO_SIMULATE_MODE", "yes please " + project.string());
    EXPECT_FALSE(ResUtil::SimulateMode());
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
}

TEST(ResUtilTest, OutsidePathsAreChecked) {
    // Plain segments are accepted, with a trailing slash or a dot inside a name. Absolute paths,
    // dot segments, empty segments, backslashes, drive prefixes, spaces, control characters and
    // non-ASCII bytes are refused.
    const std::pair<const char*, bool> cases[] = {
        {"Config/game_config.json", true},
        {"Island/reef/reef_island.bdl", true},
        {"Card/card_pack_3/", true},
        {"version-2.json", true},
        {"", false},
        {"/etc/passwd", false},
        {"../secret", false},
        {"Island/../../x", false},
        {"Island/./x", false},
        {"Island//x", false},
        {"Island\\x", false},
        {"C:x", false},
        {"name with space", false},
        {"caf\xc3\xa9", false},
        {"a\nb", false},
    };
    for (const auto& [path, safe] : cases)
        EXPECT_EQ(ResUtil::IsSafeRelativePath(path), safe) << path;
    // Every character here is allowed, so only the length of 256 can be the cause of the refusal.
    EXPECT_FALSE(ResUtil::IsSafeRelativePath(std::string(256, 'a')));
    EXPECT_TRUE(ResUtil::IsSafeName("cards_in_ID"));
    // A name is a single segment, so a slash that would be fine in a relative path is refused
    // here.
    EXPECT_FALSE(ResUtil::IsSafeName("Config/x"));
    EXPECT_FALSE(ResUtil::IsSafeName(".."));

    Log::ResetErrorCount();
    EXPECT_FALSE(ResUtil::JoinSafe(ResUtil::PersistDataPath(), "../../home", "ResUtilTest"));
    EXPECT_EQ(Log::ErrorCount(), 1);
    EXPECT_TRUE(ResUtil::JoinSafe(ResUtil::PersistDataPath(), "Box/box_3.bdl", "ResUtilTest"));
}

TEST(ResUtilTest, Md5OfKnownContents) {
    const fs::path dir = DataFolder::File("md5");
    ASSERT_TRUE(ResUtil::SaveFile(dir / "empty", ""));
    ASSERT_TRUE(ResUtil::SaveFile(dir / "abc", "abc"));
    // These are the fixed MD5 values of the two contents, compared as lower-case hex text.
    EXPECT_EQ(ResUtil::Md5file(dir / "empty"), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(ResUtil::Md5file(dir / "abc"), "900150983cd24fb0d6963f7d28e17f72");
    std::string big(200 * 1024, 'x');  // more than one read buffer
    ASSERT_TRUE(ResUtil::SaveFile(dir / "big", big));
    // The contents are 204800 bytes. A digest has 16 bytes, hence 32 hex characters.
    EXPECT_EQ(ResUtil::Md5file(dir / "big")->size(), 32u);
    EXPECT_FALSE(ResUtil::Md5file(dir / "missing"));
}

TEST(ResUtilTest, ReadFileGivesTheWholeFile) {
    const fs::path dir = DataFolder::File("read");
    // The explicit length keeps all six bytes; without it the string would end at the zero byte
    // after "a".
    std::string binary("a\0b\r\n\xff", 6);
    // The 7 extra bytes leave a partial block at the end for any power-of-two buffer from 8 bytes
    // up, so a reader that drops the remainder fails.
    std::string big(3 * 1024 * 1024 + 7, 'x');
    big[big.size() / 2] = '\0';
    for (const std::string& contents : {std::string(), binary, big}) {
        ASSERT_TRUE(ResUtil::SaveFile(dir / "file", contents));
        auto read = ResUtil::ReadFile(dir / "file");
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, contents) << contents.size() << " bytes";
    }
    EXPECT_FALSE(ResUtil::ReadFile(dir / "missing"));
    // On Linux a folder can be opened for reading, so a successful open alone does not prove there
    // is a file.
    EXPECT_FALSE(ResUtil::ReadFile(dir)) << "a folder is not a file";
}

TEST(ResUtilTest, CopyFileAndDirectory) {
    const fs::path dir = DataFolder::File("copy");
    ASSERT_TRUE(ResUtil::SaveFile(dir / "src/a.txt", "new"));
    ASSERT_TRUE(ResUtil::SaveFile(dir / "src/sub/b.txt", "b"));
    // The old text is there first, so the copy below must replace a file rather than just create
    // one.
    ASSERT_TRUE(ResUtil::SaveFile(dir / "dst/a.txt", "old"));
    EXPECT_TRUE(ResUtil::copyFile(dir / "src/a.txt", dir / "dst/a.txt"));
    EXPECT_EQ(ReadAll(dir / "dst/a.txt"), "new");
    // Neither deep nor deep/er exists yet; copyFile has to make the missing parent folders.
    EXPECT_TRUE(ResUtil::copyFile(dir / "src/a.txt", dir / "deep/er/a.txt"));
    EXPECT_EQ(ReadAll(dir / "deep/er/a.txt"), "new");
    Log::ResetErrorCount();
    EXPECT_FALSE(ResUtil::copyFile(dir / "src/none.txt", dir / "dst/none.txt"));
    EXPECT_EQ(Log::ErrorCount(), 1);
    EXPECT_FALSE(fs::exists(dir / "dst/none.txt"));

    // With false as the last argument only the files directly in the source are copied, and the
    // sub folder is not even created empty.
    EXPECT_TRUE(ResUtil::CopyDirectory(dir / "src", dir / "flat", false));
    EXPECT_TRUE(fs::exists(dir / "flat/a.txt"));
    EXPECT_FALSE(fs::exists(dir / "flat/sub"));
    EXPECT_TRUE(ResUtil::CopyDirectory(dir / "src", dir / "tree", true));
    EXPECT_EQ(ReadAll(dir / "tree/sub/b.txt"), "b");
    // A source folder that does not exist counts as success and leaves no destination behind,
    // unlike copyFile with a missing source.
    EXPECT_TRUE(ResUtil::CopyDirectory(dir / "nothing", dir / "none", true));
    EXPECT_FALSE(fs::exists(dir / "none"));

    // Folders are listed beside files but not entered, so b.txt is absent. Directory iteration has
    // no fixed order, so the checks by index need a result sorted by name.
    auto entries = ResUtil::GetFiles(dir / "src");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].filename(), "a.txt");
    EXPECT_EQ(entries[1].filename(), "sub");
}

}  // namespace
}  // namespace tolvaro
