#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/TableLocale.h"
#include "data/TableIsland.h"
#include "engine/Json.h"
#include "model/ServerTablePetData.h"
#include "model/TableRows.h"

namespace tolvaro {

// The game's configuration tables as typed rows. Each file table loads on the first call of
// its getter through ConfigManager and is kept until Release; a table that could not be loaded
// (missing document or wrong shape, both logged with the table's name) reads as null and is
// tried again on the next call. Island rows and pet level rows come from server replies.
// Pointers handed out stay valid until the table is dropped (Release, ClearIslandExtra) or, for
// island rows, until the next AddTableIsland. Main thread only.
class TableManager {
  public:
    // The current language's file-name code ("en", "de", ...); per-language tables are named
    // after it. "en" while there is no localisation service.
    static std::string languageName();
    // Hands the current language's text table to the localisation service (all its texts are
    // replaced); without that table it is left with no texts.
    static void ResetLocaleTexts();

    static const TableCard* GetCardById(int32_t id);
    static const TableCardSpecial* GetCardSpecialById(int32_t id);
    static const std::vector<TableCard>* GetCardList();
    static const std::vector<TableCardPack>* GetCardPacks();
    static const TableCardPack* GetCardPackById(int32_t id);
    static bool isRareCard(int32_t cardId);
    static const std::vector<TableCardsForChest>* getCardForChestCfg();
    static bool isFunctionOpen(std::string_view functionName);
    static const TableGuideDialog* GetGuideDialogById(int32_t id);
    static const std::vector<TableLocale>* GetLocaleList();
    static const std::vector<TableIslandExtra>* GetIslandExtras();
    static const TableIslandExtra* GetIslandExtraById(int32_t id);
    static void ClearIslandExtra();
    static const TablePetDes* getPetDesCfg(int32_t petId);
    static const TablePetFun* getPetFunCfg();
    static const TableShop* getShopCfg();
    static const TableThreshold* getThresholdCfg();
    static const TableEquip* getEquipCfg();
    static const TableFBIDs* getFBIDCfg();
    static const std::vector<int32_t>* getQuestBonusWheelWinRates();

    // Island rows from the server: the last added row of an id wins.
    static const TableIsland* GetIslandById(int32_t id);
    static void AddTableIsland(const std::optional<TableIsland>& tableIsland);
    static const std::optional<std::vector<std::string>>& getIslandList();
    static void setIslandList(std::optional<std::vector<std::string>> list);

    // Pet level records refuse a level or an experience of 0 or less (logged), and a record
    // replaces the one of the same level in its pet's list.
    // The login's "petLevelConfigMap": each named pet's list is replaced.
    static void loadServerPetData(const json::value* petDataMap);
    // A reply's "petLevelConfigList" for one pet: merged into its list, new levels at the end.
    static void loadServerPetDataByPet(int32_t petId, const json::value* petConfigList);
    static const ServerTablePetData* getPetData(int32_t petId, int32_t level, bool needDefault);

    // Drops every table, the function switches included.
    static void Release();
    // Also drops the text rows kept across Release (tests).
    static void ReleaseForTests();
};

}  // namespace tolvaro
