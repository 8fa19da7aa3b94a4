#include "engine/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <random>

#include "engine/DataFolder.h"
#include "engine/FrameCosts.h"
#include "engine/Log.h"
#include "engine/StorageFault.h"
#include "support/CapturedLog.h"
#include "support/EngineTest.h"

namespace tolvaro {
namespace {

namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _folder = DataFolder::File(
            "settings-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(_folder);
        fs::create_directories(_folder);
        _file = _folder / SettingsStore::kFileName;
        Log::ResetErrorCount();
    }
    void TearDown() override { fs::remove_all(_folder); }

    void WriteFile(const std::string& text) { std::ofstream(_file, std::ios::binary) << text; }
    int CountFiles(std::string_view marker) const {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(_folder)) {
            if (entry.path().filename().string().find(marker) != std::string::npos)
                ++n;
        }
        return n;
    }

    fs::path _folder;
    fs::path _file;
};

TEST_F(SettingsStoreTest, KindsRoundTripThroughTheFile) {
    {
        SettingsStore store(_file);
        store.SetInt("int", -42);
        store.SetInt("big", 9000000000000LL);
        store.SetFloat("float", 0.25f);
        store.SetString("string", "h\xC3\xA9llo \"quoted\"");
        store.SetString("empty", "");
        store.SetInt("replaced", 1);
        store.SetString("replaced", "now text");
        ASSERT_TRUE(store.Save());
    }
    SettingsStore loaded(_file);
    EXPECT_EQ(loaded.GetInt("int"), -42);
    EXPECT_EQ(loaded.GetInt("big"), 9000000000000LL);
    EXPECT_FLOAT_EQ(loaded.GetFloat("float"), 0.25f);
    EXPECT_EQ(loaded.GetString("string"), "h\xC3\xA9llo \"quoted\"");
    EXPECT_TRUE(loaded.HasKey("empty"));
    EXPECT_EQ(loaded.GetString("replaced"), "now text");
    // A key holds one kind: other kinds read as their default.
    EXPECT_EQ(loaded.GetInt("replaced", 7), 7);
    EXPECT_EQ(loaded.GetString("int", "d"), "d");
    EXPECT_FLOAT_EQ(loaded.GetFloat("int", 1.5f), 1.5f);
    EXPECT_EQ(loaded.GetInt("absent", 3), 3);
    EXPECT_EQ(Log::ErrorCount(), 0);
    EXPECT_EQ(CountFiles(".tmp"), 0);
}

TEST_F(SettingsStoreTest, DeleteAndNonFiniteValues) {
    SettingsStore store(_file);
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.DeleteKey("a");
    store.DeleteKey("never-there");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b"));
    store.SetFloat("f", std::numeric_limits<float>::infinity());
    store.SetFloat("f", std::nanf(""));
    EXPECT_FALSE(store.HasKey("f"));
    EXPECT_EQ(Log::ErrorCount(), 2);
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
}

TEST_F(SettingsStoreTest, UnusableFileIsMovedAsideAndTheStoreStartsEmpty) {
    for (const char* text : {"{\"a\":{\"i\":1", "", "[1,2]", "\"text\""}) {
        SCOPED_TRACE(text);
        WriteFile(text);
        Log::ResetErrorCount();
        SettingsStore store(_file);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_GE(Log::ErrorCount(), 1);
        EXPECT_FALSE(fs::exists(_file));
        EXPECT_EQ(CountFiles(".corrupt-"), 1);
        store.SetInt("a", 2);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(SettingsStore(_file).GetInt("a"), 2);
        for (const auto& entry : fs::directory_iterator(_folder))
            fs::remove(entry.path());
    }
}

TEST_F(SettingsStoreTest, MalformedEntriesAreDroppedAndTheOriginalKept) {
    WriteFile(R"({"good":{"i":5},"frac":{"i":1.5},"kind":{"q":1},"two":{"i":1,"s":"x"},)"
              R"("flat":3,"str":{"s":7},"fine":{"s":"ok"},"whole":{"i":2.0}})");
    SettingsStore store(_file);
    EXPECT_EQ(store.GetInt("good"), 5);
    EXPECT_EQ(store.GetString("fine"), "ok");
    EXPECT_EQ(store.GetInt("whole"), 2);
    for (const char* key : {"frac", "kind", "two", "flat", "str"})
        EXPECT_FALSE(store.HasKey(key)) << key;
    EXPECT_EQ(Log::ErrorCount(), 5);
    EXPECT_TRUE(fs::exists(_file));
    EXPECT_EQ(CountFiles(".bad-"), 1);
}

TEST_F(SettingsStoreTest, AFloatBeyondTheFloatRangeIsMalformedAndTheRestSurvivesASave) {
    WriteFile(R"({"big":{"f":1e39},"low":{"f":-3.5e38},"max":{"f":3.4028234663852886e38},)"
              R"("small":{"f":0.25}})");
    {
        SettingsStore store(_file);
        EXPECT_FALSE(store.HasKey("big"));
        EXPECT_FALSE(store.HasKey("low"));
        EXPECT_EQ(store.GetFloat("max"), std::numeric_limits<float>::max());
        EXPECT_EQ(store.GetFloat("small"), 0.25f);
        EXPECT_EQ(Log::ErrorCount(), 2);
        EXPECT_EQ(CountFiles(".bad-"), 1);
        ASSERT_TRUE(store.Save());
    }
    SettingsStore again(_file);
    EXPECT_EQ(again.GetFloat("max"), std::numeric_limits<float>::max());
    EXPECT_EQ(again.GetFloat("small"), 0.25f);
    EXPECT_EQ(Log::ErrorCount(), 2) << "what was saved loads without a complaint";
}

TEST_F(SettingsStoreTest, SaveFailureLeavesThePreviousFile) {
    SettingsStore store(_file);
    store.SetInt("v", 1);
    ASSERT_TRUE(store.Save());
    // A folder in the way of the temporary file makes the write fail.
    fs::create_directory(_folder / "settings.json.tmp");
    store.SetInt("v", 2);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(Log::ErrorCount(), 1);
    EXPECT_EQ(SettingsStore(_file).GetInt("v"), 1);
}

// A child process saves in a loop and is killed at random moments; whatever the moment, the
// file on disk must hold one complete save, never a mix or a torn write.
TEST_F(SettingsStoreTest, KilledMidSaveLeavesOldOrNewContents) {
    {
        SettingsStore first(_file);
        first.SetInt("n", 0);
        first.SetString("blob", std::string(64 * 1024, 'a'));
        ASSERT_TRUE(first.Save());
    }
    std::mt19937 random(12345);
    int64_t lastSeen = 0;
    auto started = std::chrono::steady_clock::now();
    int rounds = 0;
    for (; rounds < 200; ++rounds) {
        if (std::chrono::steady_clock::now() - started > std::chrono::seconds(20))
            break;
        int progress[2];
        ASSERT_EQ(pipe(progress), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(progress[0]);
            alarm(10);  // never outlive a broken parent
            SettingsStore store(_file);
            for (int64_t n = store.GetInt("n") + 1;; ++n) {
                store.SetInt("n", n);
                store.SetString("blob", std::string(64 * 1024, static_cast<char>('a' + n % 26)));
                store.Save();
                char tick = 1;
                if (write(progress[1], &tick, 1) != 1)
                    _exit(1);
            }
        }
        close(progress[1]);
        // Let a random number of saves complete, then kill at a random point of the next one.
        int saves = std::uniform_int_distribution<int>(0, 2)(random);
        char tick;
        for (int i = 0; i < saves && read(progress[0], &tick, 1) == 1; ++i) {
        }
        volatile uint64_t spin = 0;
        uint64_t spins = std::uniform_int_distribution<uint64_t>(0, 400000)(random);
        while (spin < spins)
            spin = spin + 1;
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(progress[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << rounds;

        Log::ResetErrorCount();
        SettingsStore after(_file);
        ASSERT_EQ(Log::ErrorCount(), 0) << "round " << rounds;
        ASSERT_TRUE(after.HasKey("n")) << "round " << rounds;
        int64_t n = after.GetInt("n");
        ASSERT_GE(n, lastSeen) << "round " << rounds;
        ASSERT_EQ(after.GetString("blob"), std::string(64 * 1024, static_cast<char>('a' + n % 26)))
            << "round " << rounds;
        lastSeen = n;
    }
    EXPECT_GE(rounds, 50);
    EXPECT_GT(lastSeen, 0);
    EXPECT_EQ(CountFiles(".corrupt-"), 0);
}

class SettingsAutoSaveTest : public testing::EngineTest {
  protected:
    static int64_t OnDisk(const char* key) {
        return SettingsStore(SettingsStore::Instance().FilePath()).GetInt(key, -1);
    }
};

TEST_F(SettingsAutoSaveTest, ChangesReachTheDiskAtTheEndOfAFrameAtMostOncePerSecond) {
    SettingsStore& store = SettingsStore::Instance();
    store.SetInt("coins", 1);
    EXPECT_EQ(OnDisk("coins"), -1);
    Step(0.1);
    EXPECT_EQ(OnDisk("coins"), 1);
    EXPECT_FALSE(store.HasUnsavedChanges());

    store.SetInt("coins", 2);
    Advance(0.5, 0.1);
    EXPECT_EQ(OnDisk("coins"), 1);  // saved 0.5 s ago: waits
    Advance(0.5, 0.1);
    EXPECT_EQ(OnDisk("coins"), 2);

    store.DeleteKey("coins");
    SettingsStore::AutoSave(true);  // what the end of the main loop does
    EXPECT_EQ(OnDisk("coins"), -1);
}

// The auto-save writes only what changed what the file holds, and tells the frame report it
// wrote: a value set again as it was, or a change undone before the save, leaves the file (the
// same inode) alone and the frame quiet.
TEST_F(SettingsAutoSaveTest, OnlyAChangedStoreIsWrittenAndItsFrameIsAWorkFrame) {
    SettingsStore& store = SettingsStore::Instance();
    auto inode = [&store] {
        struct stat st {};
        return ::stat(store.FilePath().c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    FrameCosts::Start();
    store.SetInt("coins", 1);
    store.SetString("name", "Ana");
    Step(0.1);
    const ino_t written = inode();
    ASSERT_NE(written, ino_t{0});

    store.SetInt("coins", 1);
    store.SetString("name", "Ana");
    EXPECT_FALSE(store.HasUnsavedChanges());
    store.SetInt("coins", 7);
    store.SetInt("coins", 1);
    EXPECT_TRUE(store.HasUnsavedChanges());
    Advance(1.5, 0.1);
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(inode(), written);
    EXPECT_EQ(FrameCosts::Of("", FrameCosts::Frames::Work).frames, 1u);

    store.SetInt("coins", 2);
    Advance(1.5, 0.1);
    EXPECT_NE(inode(), written);
    EXPECT_EQ(OnDisk("coins"), 2);
    EXPECT_EQ(FrameCosts::Of("", FrameCosts::Frames::Work).frames, 2u);
    EXPECT_TRUE(store.Save());  // asked for: written whatever it holds
    FrameCosts::Reset();
}

// A data folder that takes no writes (here a full disk: the temporary file leads to /dev/full)
// is told in one warning that names the folder and what to do, once a minute while it lasts,
// never as an error per try; the file keeps what it held and the store what it was given, which
// reaches the disk once the folder takes writes again.
TEST_F(SettingsAutoSaveTest, AFullDiskIsToldOnceAMinuteAndNothingIsLost) {
    testing::CapturedLog log;
    SettingsStore& store = SettingsStore::Instance();
    store.SetInt("coins", 1);
    Step(0.1);
    ASSERT_EQ(OnDisk("coins"), 1);
    fs::path temp = store.FilePath();
    temp += ".tmp";
    auto diskFull = [&temp] {
        std::error_code ec;
        if (!fs::is_symlink(temp, ec))
            fs::create_symlink("/dev/full", temp);
    };
    // The probe at start meets the same disk.
    fs::create_symlink("/dev/full", DataFolder::File(".write-probe"));
    EXPECT_FALSE(StorageFault::Probe(DataFolder::Path()));
    store.SetInt("coins", 2);
    for (int i = 0; i < 900; ++i) {  // 90 s, the store trying to save all along
        diskFull();
        Step(0.1);
    }
    EXPECT_EQ(log.errors, std::vector<std::string>{});
    const auto told = std::ranges::count_if(log.lines, [](const std::string& line) {
        return line.find("takes no writes") != std::string::npos;
    });
    EXPECT_EQ(told, 2);  // at start and a minute later
    EXPECT_TRUE(log.Holds("the data folder " + DataFolder::Path().string() +
                          " takes no writes (No space left on device)"));
    EXPECT_TRUE(log.Holds("free some space on its disk"));
    EXPECT_TRUE(StorageFault::Holds());
    EXPECT_EQ(OnDisk("coins"), 1);
    EXPECT_EQ(store.GetInt("coins"), 2);

    fs::remove(temp);
    Advance(1.5, 0.1);
    EXPECT_EQ(OnDisk("coins"), 2);
    EXPECT_FALSE(StorageFault::Holds());
    EXPECT_EQ(log.errors, std::vector<std::string>{});
}

TEST(StorageFaultTest, OnlyAFolderThatTakesNoWritesIsTheFoldersFault) {
    for (int error : {EROFS, EACCES, EPERM, ENOSPC, EDQUOT})
        EXPECT_TRUE(StorageFault::IsFolderFault(error)) << error;
    for (int error : {ENOENT, EISDIR, EIO, EINVAL})
        EXPECT_FALSE(StorageFault::IsFolderFault(error)) << error;
    EXPECT_NE(StorageFault::Line("/data", EROFS).find("make it writable"), std::string::npos);
}

}  // namespace
}  // namespace tolvaro
