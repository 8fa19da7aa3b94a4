/*
 * Checks the texts as they come from tables. The first group writes small tables, chooses a
 * language through the device setting and Init, then has TableManager load that language's texts
 * into LocaleManager. The second group reads the shipped English table directly and compares it
 * with the keys named in the program's own sources, so a key added in code without its text fails
 * here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>

#include "core/LocaleManager.h"
#include "data/ResUtil.h"
#include "data/TableManager.h"
#include "engine/Json.h"
#include "engine/SettingsStore.h"
#include "engine/SystemLanguage.h"
#include "support/ConfigFixture.h"
#include "ui/UIUtil.h"

namespace tolvaro {
namespace {

// The texts come from the text table of the current language, through the configuration
// services, packaged or downloaded.
class LocaleTablesTest : public testing::ConfigFixture {
  protected:
    // The base fixture is set up first and torn down last, so the clean-up of this class still
    // runs inside it. The German table repeats "common_ok" on purpose.
    void SetUp() override {
        ConfigFixture::SetUp();
        SettingsStore::Instance().DeleteAll();
        LocaleManager::Release();
        WritePackaged({
            {"locale_en", R"([{"id":1,"key":"common_ok","value":"OK"},
                              {"id":2,"key":"pet_parrot_name","value":"Parrot"}])"},
            {"locale_de", R"([{"id":1,"key":"common_ok","value":"Gut"},
                              {"id":2,"key":"pet_parrot_name","value":"Papagei"},
                              {"id":3,"key":"common_ok","value":"Zweimal"}])"},
            {"pet_des", R"([{"petId":1,"petName":"pet_parrot_name"}])"},
        });
    }
    void TearDown() override {
        LocaleManager::Release();
        SystemLanguage::Reset();
        SettingsStore::Instance().DeleteAll();
        ConfigFixture::TearDown();
    }
};

TEST_F(LocaleTablesTest, TextsOfTheCurrentLanguage) {
    SystemLanguage::Set(15);
    LocaleManager& locale = LocaleManager::Instance();
    locale.Init();
    EXPECT_EQ(locale.CurrentLanguageName(), "de");
    EXPECT_EQ(TableManager::languageName(), "de");
    // Init has to come first, because the chosen language decides which table is loaded here.
    TableManager::ResetLocaleTexts();
    EXPECT_EQ(LocaleManager::L(EnumTextKey::common_ok), "Gut");  // the first of the two
    // The count is of records, so the repeated key is included, and it causes the one error
    // checked next.
    EXPECT_EQ(locale.TextCount(), 3u);
    EXPECT_EQ(Log::ErrorCount(), 1);
    // The pet's row names the text key "pet_parrot_name", which is then looked up in German. With
    // 2 as the third argument the result is "1" and not the name.
    EXPECT_EQ(UIUtil::getItemCountValue(ItemType::Pet, 1, 1, true), "Papagei");
    EXPECT_EQ(UIUtil::getItemCountValue(ItemType::Pet, 1, 2, true), "1");
}

TEST_F(LocaleTablesTest, DownloadedTextsWin) {
    SystemLanguage::Set(22);  // not supported: English
    // The packaged English table says "OK", so "Okay" can only come from this copy in the cache.
    WriteCache("locale_en", R"([{"id":1,"key":"common_ok","value":"Okay"}])");
    LocaleManager::Instance().Init();
    TableManager::ResetLocaleTexts();
    EXPECT_EQ(LocaleManager::L("common_ok"), "Okay");
}

TEST_F(LocaleTablesTest, ALanguageWithoutTextsFindsNothing) {
    SystemLanguage::Set(14);  // no "locale_fr"
    LocaleManager::Instance().Init();
    TableManager::ResetLocaleTexts();
    // There is no fall back to English: the packaged English table has this key, yet it is not
    // found.
    EXPECT_EQ(LocaleManager::L("common_ok"), "common_ok is not found");
    EXPECT_EQ(LocaleManager::L("common_ok", "OK"), "OK");
    EXPECT_EQ(LocaleManager::Instance().TextCount(), 0u);
}

// Returns an empty map when the file is missing, cannot be parsed or is not an array, so callers
// first assert that it is not empty. If a key is repeated the last text wins here, unlike in
// LocaleManager, which keeps the first.
std::map<std::string, std::string> ShippedEnglishTexts() {
    std::map<std::string, std::string> texts;
    const auto text = ResUtil::ReadFile(std::filesystem::path(TOLVARO_SOURCE_DIR) /
                                        "res/Config/configs.bdl/locale_en.json");
    const auto rows = text ? json::Parse(*text, "ShippedTextsTest") : std::nullopt;
    if (!rows || !rows->is_array())
        return texts;
    for (const auto& row : rows->as_array())
        texts[std::string(row.at("key").as_string())] = std::string(row.at("value").as_string());
    return texts;
}

// The shipped English table: texts the screens fill in hold the place for what they fill in.
TEST(ShippedTextsTest, FormattedTextsHoldTheirPlaceholders) {
    auto texts = ShippedEnglishTexts();
    ASSERT_FALSE(texts.empty());
    const std::pair<const char*, const char*> cases[] = {
        {"common_day", "Day 3"},  // the daily bonus's day cells
        {"common_winx", "WIN x3"},
        {"common_gift_desc", "A gift from 3"},
        {"ad_count_coins", "Watch a video and get 3 coins!"},  // the video offers
        {"ad_count_spins", "Watch a video and get 3 spins!"},
    };
    for (const auto& [key, formatted] : cases) {
        // Tested before the lookup below, because operator[] would quietly insert an empty text
        // for a missing key.
        ASSERT_TRUE(texts.count(key)) << key;
        EXPECT_EQ(LocaleManager::FormatText(texts[key], {"3"}), formatted) << key;
    }
}

// Every text the code names by a literal key ships in the English table, and a text the code
// formats holds the place of its value: a missing one shows "... is not found" to the player.
TEST(ShippedTextsTest, EveryKeyTheCodeNamesIsShipped) {
    const auto texts = ShippedEnglishTexts();
    ASSERT_FALSE(texts.empty());
    // The groups hold the function, the literal key and a comma if one follows the key.
    // LFormat("map_coming_soon", 12) gives "LFormat", "map_coming_soon" and ",". The key may stand
    // on the next line, but calls that pass an enum value or a variable do not match.
    const std::regex call(R"re(LocaleManager::(L|LFormat)\(\s*"([A-Za-z0-9_]+)"\s*(,?))re");
    std::size_t calls = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(TOLVARO_SOURCE_DIR) / "src")) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
            continue;
        const auto source = ResUtil::ReadFile(entry.path());
        ASSERT_TRUE(source) << entry.path();
        for (std::sregex_iterator m(source->begin(), source->end(), call), end; m != end; ++m) {
            const std::string key = (*m)[2];
            // The pattern needs at least one character in the key, so back() has something to
            // read.
            if (key.back() == '_')  // a prefix the code completes at run time
                continue;
            ++calls;
            const auto found = texts.find(key);
            if (found == texts.end()) {
                // Records the failure and goes on, so that one run names all the missing keys.
                ADD_FAILURE() << key << " (" << entry.path().filename() << ") is not shipped";
                continue;
            }
            // After L a comma introduces a default text and not a value to fill in, so only
            // LFormat calls need "{0}".
            if ((*m)[1] == "LFormat" && (*m)[3] == ",") {
                EXPECT_NE(found->second.find("{0}"), std::string::npos)
                    << key << " (" << entry.path().filename() << ") is formatted but has no {0}";
            }
        }
    }
    // Guards the scan itself: if the pattern stopped matching the way calls are written, the loop
    // would find nothing to fail on and the test would pass.
    EXPECT_GT(calls, 100u);
}

}  // namespace
}  // namespace tolvaro
