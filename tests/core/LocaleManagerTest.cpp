/*
 * Covers how the current language is chosen and how texts are found and formatted, then the text
 * key enum and the reading of system locale names. Init picks a language from the stored setting
 * and the device, while ResetTexts supplies the records that L and LFormat search. Both work on
 * one shared manager, so tests release it to start afresh. Several tests also check the error
 * count, which tells faults in the data from ordinary misses.
 */
#include "core/LocaleManager.h"

#include <gtest/gtest.h>

#include "core/LocalStorage.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/SystemLanguage.h"

namespace tolvaro {
namespace {

// Settings, device language and manager outlive a test. Releasing the manager discards its
// language and texts, and the device language is reset afterwards because some tests override it.
class LocaleManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SettingsStore::Instance().DeleteAll();
        LocaleManager::Release();
        Log::ResetErrorCount();
    }
    void TearDown() override {
        SettingsStore::Instance().DeleteAll();
        SystemLanguage::Reset();
        LocaleManager::Release();
    }
    // Hands records straight to the manager, with no table and no Init, so text lookup can be
    // tested apart from the choice of language.
    static void Texts(std::vector<LocaleManager::Entry> records) {
        LocaleManager::Instance().ResetTexts(std::move(records));
    }
};

TEST_F(LocaleManagerTest, LanguageResolution) {
    struct Case {
        std::optional<int64_t> stored;
        int device;
        int current;
        const char* code;
        const char* display;
    };
    // A supported stored number comes first, then a supported device language, then 10. With 22
    // stored and device 14, 22 is passed over and 14 is used; with nothing stored and device 22,
    // the result is 10. The numbers 40, 41 and 6 share the code "zht" but stay distinct as the
    // current language.
    const Case cases[] = {
        {std::nullopt, 22, 10, "en", "English"},  // Japanese is not supported
        {std::nullopt, 40, 40, "zht", "中文"},    // Chinese, simplified
        {std::nullopt, 41, 41, "zht", "中文"},
        {std::nullopt, 6, 6, "zht", "中文"},
        {std::nullopt, 15, 15, "de", "Deutsch"},
        {std::nullopt, 20, 20, "in_ID", "Indonesia"},
        {std::nullopt, 42, 10, "en", "English"},
        {22, 14, 14, "fr", "Français"},  // an unsupported stored value is ignored
        {-1, 28, 28, "pt", "Português"},
        {34, 15, 34, "es", "Español"},  // a supported stored value wins
        {27, 22, 27, "pl", "Polskie"},
        {21, 10, 21, "it", "Italiano"},
        {int64_t{1} << 40, 15, 15, "de", "Deutsch"},  // out of range: ignored, not truncated
    };
    for (const Case& c : cases) {
        SettingsStore::Instance().DeleteAll();
        // No value means that the key is absent, which differs from a stored -1.
        if (c.stored)
            LocalStorage::SetInt(LocaleManager::STORAGE_KEY, *c.stored);
        SystemLanguage::Set(c.device);
        // A new manager is needed for each case, so that Init does not start from the language of
        // the case before.
        LocaleManager::Release();
        LocaleManager& locale = LocaleManager::Instance();
        locale.Init();
        SCOPED_TRACE(testing::Message()
                     << "stored " << c.stored.value_or(-99) << " device " << c.device);
        EXPECT_EQ(locale.CurrentLanguage(), c.current);
        EXPECT_EQ(locale.CurrentLanguageName(), c.code);
        EXPECT_EQ(locale.CurrentLanguageText(), c.display);
    }
}

TEST_F(LocaleManagerTest, SetLanguageStoresTheValidatedNumber) {
    SystemLanguage::Set(10);
    LocaleManager& locale = LocaleManager::Instance();
    locale.Init();
    locale.SetLanguage(10);  // already current: nothing stored
    EXPECT_FALSE(LocalStorage::HasKey("key_language"));
    locale.SetLanguage(41);
    EXPECT_EQ(locale.CurrentLanguage(), 41);
    EXPECT_EQ(LocalStorage::GetInt("key_language", -1), 41);
    // An unsupported number is replaced before it is stored: 22 becomes 10, and 10 overwrites the
    // 41 in the settings.
    locale.SetLanguage(22);
    EXPECT_EQ(locale.CurrentLanguage(), 10);
    EXPECT_EQ(LocalStorage::GetInt("key_language", -1), 10);
    EXPECT_EQ(LocaleManager::GetLanguageText(22), "");
    EXPECT_EQ(LocaleManager::DefaultLanguageName(), "en");
}

TEST_F(LocaleManagerTest, MissingKeys) {
    struct Case {
        const char* key;
        std::optional<std::string_view> defaultString;
        const char* expected;
    };
    // No default and an empty default differ: the first yields the key followed by " is not
    // found", the second is returned as it is. For an empty key the message therefore begins with
    // a space.
    const Case before[] = {
        {"common_ok", std::nullopt, "common_ok is not found"},
        {"common_ok", "OK!", "OK!"},
        {"", std::nullopt, " is not found"},
        {"", "", ""},
    };
    for (const Case& c : before)
        EXPECT_EQ(LocaleManager::L(c.key, c.defaultString), c.expected) << c.key;
    EXPECT_EQ(LocaleManager::L(EnumTextKey::common_ok), "common_ok is not found");

    Texts({{1, "common_ok", "OK"}, {2, "", "empty key"}, {3, "common_notice", ""}});
    const Case after[] = {
        {"common_ok", std::nullopt, "OK"},
        {"common_ok", "fallback", "OK"},
        {"", std::nullopt, " is not found"},  // an empty key never matches, even a record's
        {"common_notice", "fallback", ""},    // an empty text is a text
        {"Common_OK", std::nullopt, "Common_OK is not found"},
        {"missing", "d", "d"},
    };
    for (const Case& c : after)
        EXPECT_EQ(LocaleManager::L(c.key, c.defaultString), c.expected) << c.key;
    EXPECT_EQ(LocaleManager::L(EnumTextKey::common_ok, "x"), "OK");
    // The argument is the position in the list, counted from 0, and not the record's id: position
    // 0 holds id 1. With three records, 3 and -1 are out of range and give an empty text.
    EXPECT_EQ(LocaleManager::Instance().GetFinialString(0), "OK");
    EXPECT_EQ(LocaleManager::Instance().GetFinialString(3), "");
    EXPECT_EQ(LocaleManager::Instance().GetFinialString(-1), "");
    // Eight key lookups above found nothing, yet only two errors were logged, so a missing key is
    // not logged each time.
    EXPECT_EQ(Log::ErrorCount(), 2);
}

TEST_F(LocaleManagerTest, DuplicateKeyKeepsTheFirstAndLogs) {
    Texts({{1, "a", "first"}, {2, "b", "bee"}, {3, "a", "second"}});
    EXPECT_EQ(LocaleManager::L("a"), "first");
    EXPECT_EQ(LocaleManager::L("b"), "bee");
    // The repeated key is hidden only from lookup by key; its record keeps its place and can still
    // be reached by position.
    EXPECT_EQ(LocaleManager::Instance().GetFinialString(2), "second");
    EXPECT_EQ(Log::ErrorCount(), 1);
    // Reloading replaces the texts entirely.
    Texts({{1, "b", "new"}});
    EXPECT_EQ(LocaleManager::L("a"), "a is not found");
    EXPECT_EQ(LocaleManager::L("b"), "new");
}

TEST_F(LocaleManagerTest, LFormat) {
    // The texts cover repeated, reordered and malformed placeholders. Only digits directly between
    // braces count: with "7", "{00}" becomes 7 and "{{0}}" becomes "{7}", as doubled braces are no
    // escape, while "{0:N0}", "{}" and "{-1}" stay as written.
    Texts({{1, "common_expire_in", "Expires in {0}"},
           {2, "common_count_more2", "{1} of {0}, {1}!"},
           {3, "common_all_wins", "{0} {1} {2} {3}"},
           {4, "common_winx", "x{0} and {1}"},
           {5, "common_day", "{0:N0} {x} {} {{0}} {-1} {00}"},
           {6, "common_k", "{0"},
           {7, "map_coming_soon", "Island {0}"}});
    struct Case {
        std::string actual;
        const char* expected;
    };
    // The calls run while this array is built, so the texts must be loaded before it.
    const Case cases[] = {
        {LocaleManager::LFormat(EnumTextKey::common_expire_in, "2d"), "Expires in 2d"},
        {LocaleManager::LFormat(EnumTextKey::common_expire_in, 7), "Expires in 7"},
        {LocaleManager::LFormat(EnumTextKey::common_expire_in, int64_t{-9'000'000'000}),
         "Expires in -9000000000"},
        {LocaleManager::LFormat(EnumTextKey::common_count_more2, "a", "b"), "b of a, b!"},
        {LocaleManager::LFormat(EnumTextKey::common_all_wins, "1", "2", "3", "4"), "1 2 3 4"},
        // Too few arguments: the placeholders without one stay as written.
        {LocaleManager::LFormat(EnumTextKey::common_winx, "5"), "x5 and {1}"},
        {LocaleManager::LFormat(EnumTextKey::common_day, "7"), "{0:N0} {x} {} {7} {-1} 7"},
        {LocaleManager::LFormat(EnumTextKey::common_k, "7"), "{0"},
        // A missing key formats the not-found text, unchanged by the argument.
        {LocaleManager::LFormat(EnumTextKey::common_hour, 3), "common_hour is not found"},
        {LocaleManager::LFormat("map_coming_soon", 12), "Island 12"},
        // An argument that looks like a placeholder is not formatted again.
        {LocaleManager::LFormat(EnumTextKey::common_count_more2, "{1}", "z"), "z of {1}, z!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);
    EXPECT_EQ(Log::ErrorCount(), 1);  // only the text that asked for a second argument
}

TEST(EnumTextKeyTest, NamesAreTheKeys) {
    EXPECT_EQ(TextKeyCount(), 701);
    EXPECT_EQ(static_cast<int>(EnumTextKey::common_ok), 1);
    EXPECT_EQ(TextKeyName(EnumTextKey::common_ok), "common_ok");
    EXPECT_EQ(TextKeyName(EnumTextKey::error_popup_90001), "error_popup_90001");
    EXPECT_EQ(TextKeyName(EnumTextKey::battlepass_bank_reward), "battlepass_bank_reward");
    EXPECT_EQ(static_cast<int>(EnumTextKey::battlepass_bank_reward), 701);
    EXPECT_EQ(TextKeyName(EnumTextKey::None), "");
    // One past the last key, like None, gives an empty name and not a read beyond the names.
    EXPECT_EQ(TextKeyName(static_cast<EnumTextKey>(702)), "");
    // Going from number to name and back also proves the names unique: if two keys shared one, the
    // way back could return only one of them and the other would fail.
    for (int i = 1; i <= TextKeyCount(); ++i) {
        const auto key = static_cast<EnumTextKey>(i);
        ASSERT_EQ(TextKeyFromName(TextKeyName(key)), key) << i;
    }
    EXPECT_FALSE(TextKeyFromName("nope"));
}

TEST(SystemLanguageTest, LocaleNames) {
    struct Case {
        const char* name;
        int language;
    };
    // What follows "." or "@" does not matter, so "pt_BR@x" is 28. For Chinese the region decides:
    // "zh_CN" is 40, "zh_TW" is 41 and "zh" alone is 6. A null, empty, "C" or "POSIX" name gives
    // 42, which the manager resolves to English when nothing is stored.
    const Case cases[] = {{"en_US.UTF-8", 10}, {"de_DE", 15}, {"zh_CN.UTF-8", 40},
                          {"zh_TW", 41},       {"zh", 6},     {"ja_JP.UTF-8", 22},
                          {"C", 42},           {"POSIX", 42}, {"id_ID", 20},
                          {"pt_BR@x", 28},     {"", 42},      {nullptr, 42}};
    for (const Case& c : cases)
        EXPECT_EQ(SystemLanguage::FromLocaleName(c.name), c.language) << (c.name ? c.name : "null");
}

}  // namespace
}  // namespace tolvaro
