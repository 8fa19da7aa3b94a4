#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/LocaleManager.h"
#include "data/ResUtil.h"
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
    EXPECT_EQ(TableManager::languageName()(), "de");
    locale.ResetTexts();
    EXPECT_EQ(LocaleManager::L(EnumTextKey::common_ok), "Gut");  // the first of the two
    EXPECT_EQ(locale.TextCount(), 3u);
    EXPECT_EQ(Log::ErrorCount(), 1);
    EXPECT_EQ(UIUtil::getItemCountValue(ItemType::Pet, 1, 1, true), "Papagei");
    EXPECT_EQ(UIUtil::getItemCountValue(ItemType::Pet, 1, 2, true), "1");
}

TEST_F(LocaleTablesTest, DownloadedTextsWin) {
    SystemLanguage::Set(22);  // not supported: English
    WriteCache("locale_en", R"([{"id":1,"key":"common_ok","value":"Okay"}])");
    LocaleManager::Instance().Init();
    LocaleManager::Instance().ResetTexts();
    EXPECT_EQ(LocaleManager::L("common_ok"), "Okay");
}

TEST_F(LocaleTablesTest, ALanguageWithoutTextsFindsNothing) {
    SystemLanguage::Set(14);  // no "locale_fr"
    LocaleManager::Instance().Init();
    LocaleManager::Instance().ResetTexts();
    EXPECT_EQ(LocaleManager::L("common_ok"), "common_ok is not found");
    EXPECT_EQ(LocaleManager::L("common_ok", "OK"), "OK");
    EXPECT_EQ(LocaleManager::Instance().TextCount(), 0u);
}

// The shipped English table: texts the screens fill in hold the place for what they fill in.
TEST(ShippedTextsTest, FormattedTextsHoldTheirPlaceholders) {
    const auto text = ResUtil::ReadFile(std::filesystem::path(TOLVARO_SOURCE_DIR) /
                                        "res/Config/configs.bdl/locale_en.json");
    ASSERT_TRUE(text);
    const auto rows = json::Parse(*text, "ShippedTextsTest");
    ASSERT_TRUE(rows && rows->is_array());
    std::map<std::string, std::string> texts;
    for (const auto& row : rows->as_array())
        texts[std::string(row.at("key").as_string())] = std::string(row.at("value").as_string());
    const std::pair<const char*, const char*> cases[] = {
        {"common_day", "Day 3"},  // the daily bonus's day cells
        {"common_winx", "WIN x3"},
        {"common_gift_desc", "A gift from 3"},
        {"ad_count_coins", "Watch a video and get 3 coins!"},  // the video offers
        {"ad_count_spins", "Watch a video and get 3 spins!"},
    };
    for (const auto& [key, formatted] : cases) {
        ASSERT_TRUE(texts.count(key)) << key;
        EXPECT_EQ(LocaleManager::FormatText(texts[key], {"3"}), formatted) << key;
    }
}

}  // namespace
}  // namespace tolvaro
