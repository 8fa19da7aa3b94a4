/*
 * Covers the typed settings calls and their two scopes. Device-wide values are stored under the
 * plain key, player values under a key that starts with the id given to SetPlayerId, and without
 * an id the player scope refuses to work. The tests look at the result through LocalStorage, the
 * SettingsStore beneath it and the count of logged errors.
 */
#include "core/LocalStorage.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/SettingsStore.h"

namespace tolvaro {
namespace {

// The store, the player id and the error count are shared by the whole process, so they are
// cleared before each test; otherwise a left-over id would let player keys work where a test
// expects a refusal.
class LocalStorageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SettingsStore::Instance().DeleteAll();
        LocalStorage::ClearPlayerId();
        Log::ResetErrorCount();
    }
    void TearDown() override {
        SettingsStore::Instance().DeleteAll();
        LocalStorage::ClearPlayerId();
    }
};

TEST_F(LocalStorageTest, BoolIsStoredAsOneOrZero) {
    struct Case {
        int64_t stored;
        bool defaultValue;
        bool expected;
    };
    // Only 1 reads as true, so 2 and -1 are false. Each default is the opposite of the expected
    // result, which exposes a stored value that is passed over for the default.
    const Case cases[] = {{1, false, true}, {0, true, false}, {2, true, false}, {-1, true, false}};
    for (const Case& c : cases) {
        LocalStorage::SetInt("flag", c.stored);
        EXPECT_EQ(LocalStorage::GetBool("flag", c.defaultValue), c.expected) << c.stored;
    }
    LocalStorage::DeleteKey("flag");
    EXPECT_TRUE(LocalStorage::GetBool("flag", true));
    EXPECT_FALSE(LocalStorage::GetBool("flag", false));
    LocalStorage::SetBool("flag", true);
    EXPECT_EQ(LocalStorage::GetInt("flag"), 1);
    LocalStorage::SetBool("flag", false);
    // The default 9 proves that false is stored as 0 and does not just remove the key.
    EXPECT_EQ(LocalStorage::GetInt("flag", 9), 0);
}

TEST_F(LocalStorageTest, DefaultsOfTheCoreKeys) {
    EXPECT_EQ(LocalStorage::GetString(LocalStorage::Key::DeviceID), "");
    EXPECT_FALSE(LocalStorage::GetBool(LocalStorage::Key::UseAlternateHost));
    EXPECT_TRUE(LocalStorage::GetBool(LocalStorage::Key::sound, true));
    EXPECT_EQ(LocalStorage::GetInt(LocalStorage::Key::key_language, -1), -1);
    EXPECT_FLOAT_EQ(LocalStorage::GetFloat("volume", 0.5f), 0.5f);
    LocalStorage::SetFloat("volume", 0.75f);
    EXPECT_FLOAT_EQ(LocalStorage::GetFloat("volume", 0.5f), 0.75f);
    EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST_F(LocalStorageTest, PerPlayerKeysWaitForThePlayer) {
    LocalStorage::SetString("Bet", "shared");  // a device-wide value under the same name
    EXPECT_FALSE(LocalStorage::GetKey("Bet", LocalStorage::Scope::Player));
    EXPECT_EQ(LocalStorage::GetInt("Bet", 3, LocalStorage::Scope::Player), 3);
    EXPECT_EQ(LocalStorage::GetString("Bet", "d", LocalStorage::Scope::Player),
              "d");  // not the device-wide value
    LocalStorage::SetInt("Bet", 10, LocalStorage::Scope::Player);
    LocalStorage::DeleteKey("Bet", LocalStorage::Scope::Player);
    EXPECT_FALSE(LocalStorage::HasKey("Bet", LocalStorage::Scope::Player));
    // Six player-scope calls were made without a player but only five errors are logged, so not
    // every refusal logs; adding a call above may change this number.
    EXPECT_EQ(Log::ErrorCount(), 5);
    EXPECT_EQ(LocalStorage::GetString("Bet"), "shared");  // the refused write changed nothing

    LocalStorage::SetPlayerId("1001");
    EXPECT_EQ(LocalStorage::GetKey("Bet", LocalStorage::Scope::Player), "1001_Bet");
    LocalStorage::SetInt("Bet", 10, LocalStorage::Scope::Player);
    // The player's value lives in the same store as the device-wide ones, told apart only by its
    // key.
    EXPECT_EQ(SettingsStore::Instance().GetInt("1001_Bet"), 10);
}

TEST_F(LocalStorageTest, AccountsKeepSeparateValuesAndShareDeviceWideOnes) {
    LocalStorage::SetPlayerId("1001");
    LocalStorage::SetInt("Bet", 5, LocalStorage::Scope::Player);
    LocalStorage::SetBool("sound", false);
    LocalStorage::SetPlayerId("2002");
    // The key is now "2002_Bet", which has no value yet, so the default 1 comes back and not the 5
    // of the other account.
    EXPECT_EQ(LocalStorage::GetInt("Bet", 1, LocalStorage::Scope::Player), 1);
    EXPECT_FALSE(LocalStorage::GetBool("sound", true));
    LocalStorage::SetInt("Bet", 8, LocalStorage::Scope::Player);
    LocalStorage::SetPlayerId("1001");
    EXPECT_EQ(LocalStorage::GetInt("Bet", 1, LocalStorage::Scope::Player), 5);
    EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST_F(LocalStorageTest, SaveReachesTheDisk) {
    LocalStorage::SetString(LocalStorage::Key::DeviceID, "abc");
    ASSERT_TRUE(LocalStorage::Save());
    LocalStorage::SetString(LocalStorage::Key::DeviceID, "unsaved");
    // Reloading drops what is only in memory: "unsaved" was set after the save, so "abc" returns
    // from the disk.
    SettingsStore::ReloadInstance();
    EXPECT_EQ(LocalStorage::GetString(LocalStorage::Key::DeviceID), "abc");
    LocalStorage::DeleteAll();
    EXPECT_FALSE(LocalStorage::HasKey(LocalStorage::Key::DeviceID));
    // Writes the emptied store, so the file does not keep "abc" for the next load.
    ASSERT_TRUE(LocalStorage::Save());
}

}  // namespace
}  // namespace tolvaro
