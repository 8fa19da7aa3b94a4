// Feeds arbitrary bytes to the parsers of outside input that the configuration and profile code
// own: the login profile and player records, items and rewards, island rows, pet level rows and
// every configuration table (through the cache folder, as a download would leave them).
// Run: build/fuzz/fuzz/config_profile_fuzz -max_total_time=60 fuzz/corpus/config_profile
#include <boost/json.hpp>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "data/ConfigManager.h"
#include "data/ResManager.h"
#include "data/ResUtil.h"
#include "data/TableManager.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "model/HProfile.h"
#include "model/Reward.h"
#include "profile/HProfileManager.h"

using namespace tolvaro;

namespace {

// File names, without ".json", of the tables a fuzz input can stand for. The selector byte picks
// one by remainder, so adding, removing or moving an entry changes which table the inputs already
// in a corpus reach.
constexpr std::string_view kTables[] = {
    "cards_en",        "cardpacks_en",
    "special_cards",   "cards_for_chests",
    "guide_dialog_en", "island_extra_en",
    "locale_en",       "pet_des",
    "pet_func",        "rareCardIdList",
    "systemBool",      "quest_bonus_wheel",
    "fbIds",           "shop",
    "game_threshold",  "equip",
    "game_config",
};

// Results are dropped on purpose: a lookup fails here only by crashing or throwing, whatever the
// table held.
void ExerciseTables() {
    TableManager::GetCardById(99);
    TableManager::GetCardById(101);
    TableManager::GetCardPackById(1);
    TableManager::isRareCard(5);
    TableManager::getCardForChestCfg();
    TableManager::isFunctionOpen("equip");
    TableManager::GetGuideDialogById(1);
    TableManager::GetLocaleList();
    TableManager::GetIslandExtraById(1);
    TableManager::getPetDesCfg(1);
    TableManager::getPetFunCfg();
    TableManager::getShopCfg();
    TableManager::getFBIDCfg();
    TableManager::getQuestBonusWheelWinRates();
    ConfigManager::Instance().initConfig(nullptr);
    // The shield code runs only when a threshold table is there, on a profile made here, and the
    // manager is released so that the profile does not carry over to the next input.
    if (TableManager::getThresholdCfg() != nullptr) {
        HProfile p;
        p.island = Island{3, "isle", 0, std::nullopt};
        HProfileManager::Instance().SetProfile(p, 40);
        HProfileManager::Instance().AddShields(4, HProfileManager::Anim::None, "fuzz");
        HProfileManager::Release();
    }
}

}  // namespace

// Runs once before the first input, so both folder variables are set before any table is read. The
// process id in the name keeps fuzzers running side by side out of each other's files.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static std::string dir =
        (std::filesystem::temp_directory_path() / ("tolvaro-fuzz-" + std::to_string(getpid())))
            .string();
    std::filesystem::create_directories(dir);
    setenv("TOLVARO_DATA_DIR", dir.c_str(), 1);
    setenv("TOLVARO_PACKAGED_DIR", (dir + "/packaged").c_str(), 1);
    Log::SetLevel(LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // Values below 0x80 send the rest to the JSON record parsers, the others to a table file. A
    // one-byte input is valid and gives an empty text.
    const uint8_t selector = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    if (selector < 0x80) {
        auto doc = json::Parse(text, "fuzz");
        if (!doc)
            return 0;
        if (auto profile = HProfile::Parse(&*doc)) {
            json::value written = profile->ToJson();
            auto back = HProfile::Parse(&written);
            if (!back || !(*back == *profile))
                std::abort();  // what is written must parse back the same
            profile->profileToPlayer().ToJson();
        }
        // The same document goes to each parser in turn, whether or not it made a profile.
        HPlayer::Parse(&*doc);
        if (auto item = Item::Parse(*doc))
            item->ToJson();
        if (auto reward = Reward::Parse(*doc))
            reward->toJson();
        TableIsland::Parse(&*doc);
        TableManager::loadServerPetData(&*doc);
        TableManager::loadServerPetDataByPet(1, &*doc);
        TableManager::getPetData(1, 1, true);
        TableManager::Release();
        return 0;
    }

    // A table file as the cache would hold it.
    const std::string_view name = kTables[selector % std::size(kTables)];
    // For example, selector 0x80 is 128, and 128 % 17 is 9, so the text becomes
    // Config/rareCardIdList.json.
    const std::filesystem::path file = std::filesystem::path(ResUtil::PersistDataPath()) /
                                       "Config" / (std::string(name) + ".json");
    ResUtil::SaveFile(file, text);
    ExerciseTables();
    // The managers outlive a call, so they are released and the file removed; otherwise a result
    // could depend on earlier inputs and a crash might not repeat from its input alone.
    TableManager::Release();
    ConfigManager::Release();
    ResManager::Release();
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return 0;
}
