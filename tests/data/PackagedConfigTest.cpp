/*
 * Reads the packaged configuration and the English texts through the client's managers and
 * compares a sample with fixed values. Settings, the LocaleManager and the system language are
 * shared by the whole process, so the fixture resets them before and after a test. The three tests
 * that read the real bundle end with an error count of 0, which also catches a document that loads
 * with complaints. The last one points the packaged folder at an empty one and counts error lines
 * instead.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/LocaleManager.h"
#include "data/ConfigManager.h"
#include "data/ResManager.h"
#include "data/TableManager.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/SystemLanguage.h"
#include "net/NetErrorCode.h"
#include "support/ConfigFixture.h"

namespace tolvaro {
namespace {

// The configuration shipped with the client (res/Config/configs.bdl, packed at build time),
// read the way the start-up and the first login read it. A fresh cache, so nothing downloaded
// hides a gap in the packaged documents.
class PackagedConfigTest : public testing::ConfigFixture {
  protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        unsetenv("TOLVARO_PACKAGED_DIR");  // the build tree's packaged folder
        // Saved settings are wiped and the old LocaleManager dropped, so the next Instance()
        // starts without a language kept from an earlier test.
        SettingsStore::Instance().DeleteAll();
        LocaleManager::Release();
        SystemLanguage::Set(LocaleManager::English);
    }
    void TearDown() override {
        // The state this fixture added goes first and the base TearDown comes last.
        LocaleManager::Release();
        SystemLanguage::Reset();
        SettingsStore::Instance().DeleteAll();
        ConfigFixture::TearDown();
    }
};

TEST_F(PackagedConfigTest, FirstLoginReadsGameConfigWithoutErrors) {
    ConfigManager& config = ConfigManager::Instance();
    // The null argument hands over no settings, so the values below have to come from the package.
    config.initConfig(nullptr);
    EXPECT_EQ(config.quickBuildOpenIsland(), 1);
    EXPECT_EQ(config.cardOpenIsland(), 1);
    EXPECT_EQ(config.betOpenIsland(), 3);
    EXPECT_EQ(config.dailyBonusOpenIsland(), 1);
    EXPECT_EQ(config.autoSpinOpen(), 2);
    EXPECT_EQ(config.adOpen(), 1);
    const json::value* game = config.LoadConfigByName("game_config");
    ASSERT_NE(game, nullptr);
    // at throws when a key is absent, which fails the test as well.
    EXPECT_TRUE(game->at("generalConfig").at("log").is_object());
    EXPECT_NE(config.getConfigByName("fbLoginReward"), nullptr);
    EXPECT_NE(config.getConfigByName("newIslandReward"), nullptr);

    const TableThreshold* threshold = TableManager::getThresholdCfg();
    ASSERT_NE(threshold, nullptr);
    EXPECT_TRUE(threshold->configObject.contains("shield"));
    ASSERT_NE(TableManager::getPetFunCfg(), nullptr);
    EXPECT_EQ(TableManager::getPetFunCfg()->petUnlockDic.size(), 3u);
    EXPECT_NE(TableManager::getPetDesCfg(1), nullptr);
    EXPECT_NE(TableManager::GetCardSpecialById(1), nullptr);
    EXPECT_NE(TableManager::getCardForChestCfg(), nullptr);
    EXPECT_NE(TableManager::getQuestBonusWheelWinRates(), nullptr);
    EXPECT_TRUE(TableManager::isFunctionOpen("equip"));
    EXPECT_NE(TableManager::GetIslandExtraById(1), nullptr);
    EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST_F(PackagedConfigTest, EnglishTextsLoadWithoutErrors) {
    LocaleManager& locale = LocaleManager::Instance();
    // Init settles the language before a text is looked up; the reset after it keeps texts read
    // for an earlier test from answering here.
    locale.Init();
    TableManager::ResetLocaleTexts();
    EXPECT_EQ(locale.CurrentLanguageName(), "en");
    EXPECT_GT(locale.TextCount(), 100u);
    EXPECT_EQ(LocaleManager::L(EnumTextKey::common_ok), "OK");
    EXPECT_EQ(LocaleManager::L(EnumTextKey::common_notice), "Notice");
    EXPECT_EQ(LocaleManager::LFormat("slot_bet_button", 5), "BET x5");
    EXPECT_EQ(Log::ErrorCount(), 0);  // a repeated key would have been logged
}

// Texts the client looks up by key: the notices, the loading screen, the slot and the HUD.
TEST_F(PackagedConfigTest, KnownTextsResolve) {
    LocaleManager::Instance().Init();
    TableManager::ResetLocaleTexts();
    const std::vector<std::string> keys = {
        "error_popup_timeout",
        "error_popup_no_internet",
        "error_popup_unknown",
        "error_popup_90001",
        "error_popup_90008",
        "error_popup_100",
        "progress_loading_res",
        "loading_tips_1",
        "loading_tips_10",
        "slot_result_attack",
        "slot_result_raid",
        "slot_result_spins",
        "slot_spins",
        "slot_spins_regen",
        "slot_full",
        "betmulti_on",
        "common_sign_guest",
        "menu_settings",
        "settings_language",
        "common_hour",
        "common_min",
        "common_sec",
        "update_desc",
    };
    // L answers an unknown key with the key and a suffix, such as "slot_full is not found", so a
    // result that differs from that string means a text exists. The wording itself is not checked.
    for (const std::string& key : keys)
        EXPECT_NE(LocaleManager::L(key), key + " is not found") << key;

    struct Case {
        int code;
        const char* text;
    };
    // The first three codes have texts of their own. The last two share a general text that
    // carries the number, 3 and 420 here.
    const Case cases[] = {
        {NetErrorCode::TimeOut::TIMEOUT, "The server did not answer in time. Please try again."},
        {NetErrorCode::TimeOut::NO_INTERNET, "No internet connection. Please check your network."},
        {NetErrorCode::ClientErrorCode::SERVER_DISCONNECTED,
         "The connection to the server was lost."},
        {NetErrorCode::Common::MONGO_QUERY_ERROR, "Something went wrong (error 3)."},
        {NetErrorCode::ActivityError::WRONG_QUEST, "Something went wrong (error 420)."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NetErrorCode::getDescription(c.code), c.text) << c.code;
    EXPECT_EQ(Log::ErrorCount(), 0);
}

// Without a packaged bundle every lookup fails, but the bundle is looked for and reported once.
TEST_F(PackagedConfigTest, MissingBundleIsReportedOnce) {
    setenv("TOLVARO_PACKAGED_DIR", packaged.c_str(), 1);  // an empty folder
    std::vector<std::string> lines;
    // The sink writes to a local vector by reference, so it is replaced before the test returns.
    Log::SetSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error)
            lines.push_back(line);
    });
    // Together with the LoadConfigByName call below this makes seven failing lookups, 3 x 2 + 1,
    // through two managers.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(ResManager::Instance().LoadJsonConfig("locale_en"));
        EXPECT_FALSE(ResManager::Instance().LoadJsonConfig("shop"));
    }
    EXPECT_EQ(ConfigManager::Instance().LoadConfigByName("cards_en"), nullptr);
    Log::SetSink({});
    int bundleErrors = 0;
    // Only lines that name the bundle count, because a failed lookup may log other errors too.
    for (const std::string& line : lines)
        bundleErrors += line.find("configs.bdl") != std::string::npos ? 1 : 0;
    EXPECT_EQ(bundleErrors, 1);
}

}  // namespace
}  // namespace tolvaro
