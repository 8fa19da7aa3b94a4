/*
 * Loads the client's configuration tables on first use and keeps them, so later lookups read
 * memory. A typical getter passes Lazy a loader that fetches a document, checks its kind and
 * parses it; most lookups by id then go through an IdIndex built from the loaded rows. Islands,
 * pet levels and the island list come instead from callers, through the add, load and set
 * functions. The state lives in T(), FunctionSwitch() and LocaleRows(), without locks, so calls
 * must not overlap across threads. Pointers into T() end with Release; the text rows outlive it.
 */
#include "data/TableManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "core/LocaleManager.h"
#include "data/ConfigManager.h"
#include "data/ResManager.h"
#include "data/ResUtil.h"
#include "engine/Log.h"

namespace tolvaro {
namespace {

constexpr std::string_view kTag = "TableManager";

// The rows of a table by id, for the tables looked up by id: the first row of an id wins, as a
// scan from the top would find it. Built on the first lookup after its table loaded and dropped
// with the table. Ids that run close together (the usual table) index an array from the
// lowest, one read per lookup whatever the table's size; scattered ones go through a hash map.
struct IdIndex {
    std::vector<uint32_t> denseRow;  // row + 1 by id - lowest; 0: no row
    int64_t lowest = 0;
    std::unordered_map<int32_t, size_t> rowOf;
    bool built = false;
};

template <typename Row, typename IdOf>
void BuildIndex(IdIndex& index, const std::vector<Row>& rows, IdOf idOf) {
    index.built = true;
    if (rows.empty())
        return;
    const auto [low, high] = std::minmax_element(
        rows.begin(), rows.end(), [&](const Row& a, const Row& b) { return idOf(a) < idOf(b); });
    // Counts both ends, so ids 5 to 8 give 4. Widening first keeps the subtraction from
    // overflowing when one id is very low and the other very high.
    const int64_t span = int64_t{idOf(*high)} - idOf(*low) + 1;
    // The array may hold up to four slots per row plus 64. Ten rows with ids 1 to 100 have span
    // 100 against a limit of 104 and use it; two rows with ids 1 and 1000 exceed their limit of 72
    // and use the map. The row limit keeps row + 1 within uint32_t.
    if (span <= 4 * static_cast<int64_t>(rows.size()) + 64 &&
        rows.size() < std::numeric_limits<uint32_t>::max()) {
        index.lowest = idOf(*low);
        index.denseRow.assign(static_cast<size_t>(span), 0);
        // Runs from the last row to the first, so for a repeated id the earliest row is written
        // last and stays.
        for (size_t i = rows.size(); i-- > 0;)
            index.denseRow[static_cast<size_t>(idOf(rows[i]) - index.lowest)] =
                static_cast<uint32_t>(i + 1);
        return;
    }
    index.rowOf.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        index.rowOf.emplace(idOf(rows[i]), i);
}

// The index holds positions in rows, so both must come from the same load. For ids 5, 7 and 8
// denseRow is 1, 0, 2, 3: id 7 reads slot 2, finds 2 and gives rows[1], while id 6 finds 0 and
// gives null.
template <typename Row, typename IdOf>
const Row* RowById(IdIndex& index, const std::vector<Row>* rows, int32_t id, IdOf idOf) {
    if (rows == nullptr)
        return nullptr;
    if (!index.built)
        BuildIndex(index, *rows, idOf);
    // An empty denseRow means scattered ids or an empty table; in the second case the map is empty
    // too and the lookup gives null.
    if (!index.denseRow.empty()) {
        const int64_t at = int64_t{id} - index.lowest;
        if (at < 0 || at >= static_cast<int64_t>(index.denseRow.size()))
            return nullptr;
        const uint32_t row = index.denseRow[static_cast<size_t>(at)];
        return row == 0 ? nullptr : &(*rows)[row - 1];
    }
    auto it = index.rowOf.find(id);
    return it == index.rowOf.end() ? nullptr : &(*rows)[it->second];
}

// An empty optional means the table is not loaded, which Lazy takes as the sign to load. The
// indexes sit beside their tables so that Release drops both in one assignment.
struct Tables {
    std::optional<std::vector<TableIsland>> islands;
    std::optional<std::vector<TableIslandExtra>> islandExtras;
    std::optional<std::vector<TableGuideDialog>> guideDialogs;
    std::optional<std::vector<TableCardPack>> cardPacks;
    std::optional<std::vector<TableCard>> cards;
    // The texts were read since the last Release (their rows are LocaleRows()).
    bool localesRead = false;
    std::optional<std::vector<TableCardSpecial>> cardSpecials;
    std::optional<TablePetFun> petFun;
    std::optional<std::vector<TablePetDes>> petDes;
    std::optional<std::map<int32_t, std::vector<ServerTablePetData>>> petDatas;
    std::optional<TableShop> shop;
    std::optional<TableFBIDs> fbids;
    std::optional<TableEquip> equip;
    std::optional<TableThreshold> threshold;
    std::optional<std::vector<TableCardsForChest>> cardsForChest;
    std::optional<TableRareCardList> rareCardList;
    std::optional<TableQuestBonusWheel> questBonusWheel;
    std::optional<std::vector<std::string>> islandList;
    IdIndex cardIndex, cardSpecialIndex, cardPackIndex, guideDialogIndex, islandExtraIndex,
        petDesIndex;
};

Tables& T() {
    static Tables tables;
    return tables;
}

std::optional<TableFunctionSwitch>& FunctionSwitch() {
    static std::optional<TableFunctionSwitch> switches;
    return switches;
}

// The last parsed text rows: kept across failed reloads and across Release, so the client
// keeps its texts when a reload of the texts fails. The localisation service shares them.
std::optional<TextTable>& LocaleRows() {
    static std::optional<TextTable> rows;
    return rows;
}

std::string Localised(std::string_view configName) {
    return std::string(configName) + "_" + TableManager::languageName();
}

const json::value* Document(const std::string& name) {
    return ConfigManager::Instance().LoadConfigByName(name);
}

// A null document passes through without a log here; only one of the wrong kind is reported. In
// both cases the caller gets null.
const json::array* ArrayDocument(const json::value* doc, const std::string& name) {
    if (doc == nullptr)
        return nullptr;
    if (const auto* arr = doc->if_array())
        return arr;
    Log::Error(kTag, "table \"" + name + "\": expected an array, found " +
                         std::string(json::KindName(*doc)));
    return nullptr;
}

const json::object* ObjectDocument(const json::value* doc, const std::string& name) {
    if (doc == nullptr)
        return nullptr;
    if (const auto* obj = doc->if_object())
        return obj;
    Log::Error(kTag, "table \"" + name + "\": expected an object, found " +
                         std::string(json::KindName(*doc)));
    return nullptr;
}

// One row per object element; other elements are logged and left out.
template <typename Row>
std::vector<Row> ParseRows(const json::array& arr, const std::string& name) {
    std::vector<Row> rows;
    rows.reserve(arr.size());
    for (const auto& element : arr) {
        if (!element.is_object()) {
            Log::Error(kTag, "table \"" + name + "\": row is not an object but " +
                                 std::string(json::KindName(element)));
            continue;
        }
        rows.push_back(Row::Parse(json::Reader(element.get_object(), name)));
    }
    return rows;
}

// A failed document gives nullopt and is tried again later, while an empty array gives a loaded
// table with no rows.
template <typename Row>
std::optional<std::vector<Row>> RowTable(const std::string& name) {
    const json::array* arr = ArrayDocument(Document(name), name);
    if (arr == nullptr)
        return std::nullopt;
    return ParseRows<Row>(*arr, name);
}

// Rows under one member of an object document.
template <typename Row>
std::optional<std::vector<Row>> MemberRowTable(const std::string& name, std::string_view member) {
    const json::object* obj = ObjectDocument(Document(name), name);
    if (obj == nullptr)
        return std::nullopt;
    json::Reader r(*obj, name);
    const json::array* arr = r.Array(member);
    // A member that gives no array counts as a failed load, not as an empty table, so the next
    // call tries again.
    if (arr == nullptr) {
        Log::Error(kTag, "table \"" + name + "\": key \"" + std::string(member) + "\" missing");
        return std::nullopt;
    }
    return ParseRows<Row>(*arr, name);
}

template <typename Table>
std::optional<Table> WholeObjectTable(const std::string& name) {
    const json::object* obj = ObjectDocument(Document(name), name);
    if (obj == nullptr)
        return std::nullopt;
    return Table{*obj};
}

// Runs load only while the slot is empty. A failed load leaves it empty, so a later call tries
// again and null reaches the caller meanwhile. The pointer leads into the slot and holds until the
// slot is reset.
template <typename Slot, typename Load>
auto* Lazy(std::optional<Slot>& slot, Load load) {
    if (!slot)
        slot = load();
    return slot ? &*slot : nullptr;
}

// A level record without experience or with no level would divide the experience bar and the
// skill replay by zero or walk them backwards: such records are refused here, where the bad
// data is still known by its source.
bool UsablePetRow(const ServerTablePetData& row) {
    if (row.level > 0 && row.exp > 0)
        return true;
    Log::Error(kTag, "pet level rows of pet " + std::to_string(row.petId) + ": refused level " +
                         std::to_string(row.level) + " with exp " + std::to_string(row.exp));
    return false;
}

// Adds the usable records of `arr` to `list`; a record replaces the one of the same level, so
// lists sent again by later replies do not pile up.
void MergePetList(int32_t petId, const json::array& arr, std::vector<ServerTablePetData>& list) {
    for (const auto& element : arr) {
        if (!element.is_object()) {
            Log::Error(kTag,
                       "pet level rows of pet " + std::to_string(petId) + ": row is not an object");
            continue;
        }
        ServerTablePetData row = ServerTablePetData::Parse(petId, element, "petLevelConfig");
        if (!UsablePetRow(row))
            continue;
        // Keeps one record per level. With levels 1, 2, 3 stored, a new record for 2 takes the old
        // one's place and 3 stays last; getPetData relies on that order for its default.
        auto same = std::find_if(list.begin(), list.end(),
                                 [&](const ServerTablePetData& r) { return r.level == row.level; });
        if (same != list.end())
            *same = std::move(row);
        else
            list.push_back(std::move(row));
    }
}

}  // namespace

// Falls back to the default language while no LocaleManager exists, so table names can be built
// before it does.
std::string TableManager::languageName() {
    return LocaleManager::HasInstance() ? LocaleManager::Instance().CurrentLanguageName()
                                        : LocaleManager::DefaultLanguageName();
}

void TableManager::ResetLocaleTexts() {
    LocaleManager& texts = LocaleManager::Instance();
    // A non-null list means LocaleRows() holds a value, which makes the dereference valid; the
    // call also triggers the read. With no texts ever read, the service gets an empty table.
    texts.ResetTexts(GetLocaleList() != nullptr ? *LocaleRows() : TextTable{});
}

// Ids below 100 belong to the special cards, the rest to the localised card table: 99 goes to
// GetCardSpecialById, 100 to GetCardList.
const TableCard* TableManager::GetCardById(int32_t id) {
    if (id < 100)
        return GetCardSpecialById(id);
    return RowById(T().cardIndex, GetCardList(), id, [](const TableCard& c) { return c.id; });
}

const TableCardSpecial* TableManager::GetCardSpecialById(int32_t id) {
    if (id > 99)
        return nullptr;
    const auto* rows = Lazy(T().cardSpecials, [] {
        return MemberRowTable<TableCardSpecial>("special_cards", "wildCards");
    });
    return RowById(T().cardSpecialIndex, rows, id, [](const TableCardSpecial& c) { return c.id; });
}

// The language is read when the load runs. Once loaded, the rows keep that language until Release,
// even if the current language changes; the same holds for the card packs and guide dialogs.
const std::vector<TableCard>* TableManager::GetCardList() {
    return Lazy(T().cards, [] { return RowTable<TableCard>(Localised(TableCard::CONFIG_NAME)); });
}

const std::vector<TableCardPack>* TableManager::GetCardPacks() {
    return Lazy(T().cardPacks,
                [] { return RowTable<TableCardPack>(Localised(TableCardPack::CONFIG_NAME)); });
}

const TableCardPack* TableManager::GetCardPackById(int32_t id) {
    return RowById(T().cardPackIndex, GetCardPacks(), id,
                   [](const TableCardPack& p) { return p.id; });
}

bool TableManager::isRareCard(int32_t cardId) {
    const auto* table = Lazy(T().rareCardList, []() -> std::optional<TableRareCardList> {
        const std::string name = "rareCardIdList";
        const json::value* doc = Document(name);
        if (doc == nullptr)
            return std::nullopt;
        TableRareCardList list;
        // Both document forms end here; of an object the values count and the keys are ignored, so
        // {"a": 12} marks card 12. A bad id is skipped without losing the others.
        auto add = [&](const json::value& v) {
            if (auto id = json::ReadInt32(v))
                list.cardMap.insert(*id);
            else
                Log::Error(kTag, "table \"" + name + "\": card id is not an integer");
        };
        if (const auto* arr = doc->if_array()) {
            for (const auto& v : *arr)
                add(v);
        } else if (const auto* obj = doc->if_object()) {
            for (const auto& entry : *obj)
                add(entry.value());
        } else {
            Log::Error(kTag, "table \"" + name + "\": expected an array or object, found " +
                                 std::string(json::KindName(*doc)));
            return std::nullopt;
        }
        return list;
    });
    return table != nullptr && table->isRareCard(cardId);
}

const std::vector<TableCardsForChest>* TableManager::getCardForChestCfg() {
    return Lazy(T().cardsForChest,
                [] { return MemberRowTable<TableCardsForChest>("cards_for_chests", "chests"); });
}

bool TableManager::isFunctionOpen(std::string_view functionName) {
    const auto* table = Lazy(FunctionSwitch(), []() -> std::optional<TableFunctionSwitch> {
        const std::string name = "systemBool";
        const json::object* obj = ObjectDocument(Document(name), name);
        if (obj == nullptr)
            return std::nullopt;
        TableFunctionSwitch switches;
        json::Reader r(*obj, name);
        for (const auto& entry : *obj) {
            auto n = r.OptInt(entry.key());
            // Only a value read as 1 opens a function; anything else is stored as closed.
            switches.functionMap[std::string(entry.key())] = n && *n == 1;
        }
        return switches;
    });
    return table != nullptr && table->isFunctionOpen(functionName);
}

const TableGuideDialog* TableManager::GetGuideDialogById(int32_t id) {
    const auto* rows = Lazy(T().guideDialogs, [] {
        return RowTable<TableGuideDialog>(Localised(TableGuideDialog::CONFIG_NAME));
    });
    return RowById(T().guideDialogIndex, rows, id, [](const TableGuideDialog& d) { return d.id; });
}

const std::vector<TableLocale>* TableManager::GetLocaleList() {
    // The rows are kept in one place, LocaleRows(), and handed out from there: a copy of tens
    // of thousands of texts would cost as much as reading them. The rows parsed view the
    // document; their texts go into the table's one buffer at once before the document goes.
    // A read that fails is tried again on the next call while no texts were ever read.
    auto& rows = LocaleRows();
    // Release clears this flag but not the rows, so the next call reads the document again, in the
    // language current by then.
    if (!T().localesRead) {
        // Texts bypass the configuration cache and its master-document fallback.
        const std::string name = Localised(TableLocale::CONFIG_NAME);
        std::optional<json::value> doc;
        // The name ends in the language name and goes on to the resource loader, so it is checked
        // first; a refused name is logged as missing.
        if (ResUtil::IsSafeName(name))
            doc = ResManager::Instance().LoadJsonConfig(name);
        if (doc) {
            if (const json::array* arr = ArrayDocument(&*doc, name))
                rows = TextTable(ParseRows<TableLocale>(*arr, name));
        } else {
            Log::Error(kTag, "table \"" + name + "\" missing");
        }
        // Tells whether rows exist, not whether this read worked: after a failed reload the old
        // rows stay and no new read is tried until Release.
        T().localesRead = rows.has_value();
    }
    return rows ? &rows->Rows() : nullptr;
}

const std::vector<TableIslandExtra>* TableManager::GetIslandExtras() {
    return Lazy(T().islandExtras, []() -> std::optional<std::vector<TableIslandExtra>> {
        const std::string name = Localised(TableIslandExtra::CONFIG_NAME);
        const json::array* arr = ArrayDocument(Document(name), name);
        // Stays empty when the document is missing, which is no failure yet: the login's list
        // alone is enough to build rows.
        std::vector<TableIslandExtra> docRows;
        if (arr != nullptr)
            docRows = ParseRows<TableIslandExtra>(*arr, name);
        // The list in force when the rows are built decides what is kept; one set later has no
        // effect until ClearIslandExtra.
        const auto& islandList = T().islandList;
        if (islandList && !islandList->empty()) {
            // With the login's island list, ids are the 1-based positions in that list. The
            // document's rows are found by name through one index rather than a scan per
            // island; the first row of a name wins, as a scan from the top would find it.
            std::unordered_map<std::string_view, const TableIslandExtra*> byName;
            // The map's pointers lead into docRows, so docRows must stay unchanged while the map
            // is in use.
            byName.reserve(docRows.size());
            for (const TableIslandExtra& e : docRows)
                byName.emplace(e.name, &e);
            std::vector<TableIslandExtra> rows;
            rows.reserve(islandList->size());
            for (size_t i = 0; i < islandList->size(); ++i) {
                const std::string& island = (*islandList)[i];
                TableIslandExtra row;
                // In the list {"a", "b"}, "b" gets id 2, whatever id its document row has.
                row.id = static_cast<int32_t>(i + 1);
                row.name = island;
                if (auto match = byName.find(island); match != byName.end()) {
                    row.displayName = match->second->displayName;
                    row.front = match->second->front;
                    row.background = match->second->background;
                } else {
                    // An island the document does not know still gets a row, with its list name
                    // for display and the common pictures.
                    row.displayName = island;
                    row.front = "common_front";
                    row.background = "common_background";
                }
                rows.push_back(std::move(row));
            }
            return rows;
        }
        if (arr == nullptr)
            return std::nullopt;
        return docRows;
    });
}

const TableIslandExtra* TableManager::GetIslandExtraById(int32_t id) {
    return RowById(T().islandExtraIndex, GetIslandExtras(), id,
                   [](const TableIslandExtra& e) { return e.id; });
}

void TableManager::ClearIslandExtra() {
    T().islandExtras.reset();
    // The index goes with its rows; kept, it would point at positions in the old table.
    T().islandExtraIndex = {};
}

const TablePetDes* TableManager::getPetDesCfg(int32_t petId) {
    const auto* rows = Lazy(T().petDes, [] { return RowTable<TablePetDes>("pet_des"); });
    return RowById(T().petDesIndex, rows, petId, [](const TablePetDes& d) { return d.petId; });
}

const TablePetFun* TableManager::getPetFunCfg() {
    return Lazy(T().petFun, []() -> std::optional<TablePetFun> {
        const std::string name = "pet_func";
        const json::object* obj = ObjectDocument(Document(name), name);
        if (obj == nullptr)
            return std::nullopt;
        return TablePetFun::Parse(json::Reader(*obj, name));
    });
}

const TableShop* TableManager::getShopCfg() {
    return Lazy(T().shop, [] { return WholeObjectTable<TableShop>("shop"); });
}

const TableThreshold* TableManager::getThresholdCfg() {
    return Lazy(T().threshold, [] { return WholeObjectTable<TableThreshold>("game_threshold"); });
}

const TableEquip* TableManager::getEquipCfg() {
    return Lazy(T().equip, [] { return WholeObjectTable<TableEquip>("equip"); });
}

const TableFBIDs* TableManager::getFBIDCfg() {
    return Lazy(T().fbids, []() -> std::optional<TableFBIDs> {
        const std::string name = "fbIds";
        const json::object* obj = ObjectDocument(Document(name), name);
        if (obj == nullptr)
            return std::nullopt;
        return TableFBIDs{ReadStringArray(json::Reader(*obj, name), "fbIds")};
    });
}

const std::vector<int32_t>* TableManager::getQuestBonusWheelWinRates() {
    const auto* table = Lazy(T().questBonusWheel, []() -> std::optional<TableQuestBonusWheel> {
        const std::string name = "quest_bonus_wheel";
        const json::object* obj = ObjectDocument(Document(name), name);
        if (obj == nullptr)
            return std::nullopt;
        return TableQuestBonusWheel{ReadInt32Array(json::Reader(*obj, name), "winRates")};
    });
    return table != nullptr && table->winRates ? &*table->winRates : nullptr;
}

const TableIsland* TableManager::GetIslandById(int32_t id) {
    const auto& islands = T().islands;
    if (!islands)
        return nullptr;
    // Searches from the back: AddTableIsland appends without replacing, so after two rows for
    // island 3 the later one is found.
    auto it = std::find_if(islands->rbegin(), islands->rend(),
                           [id](const TableIsland& i) { return i.id == id; });
    return it == islands->rend() ? nullptr : &*it;
}

void TableManager::AddTableIsland(const std::optional<TableIsland>& tableIsland) {
    if (!tableIsland)
        return;
    if (!T().islands)
        T().islands.emplace();
    // Growth may move the rows, so pointers from GetIslandById must not be kept across this call.
    T().islands->push_back(*tableIsland);
}

const std::optional<std::vector<std::string>>& TableManager::getIslandList() {
    return T().islandList;
}

// Does not touch rows already built by GetIslandExtras; call ClearIslandExtra for them to follow
// the new list.
void TableManager::setIslandList(std::optional<std::vector<std::string>> list) {
    T().islandList = std::move(list);
}

void TableManager::loadServerPetData(const json::value* petDataMap) {
    if (petDataMap == nullptr || petDataMap->is_null())
        return;
    const auto* obj = petDataMap->if_object();
    if (obj == nullptr) {
        Log::Error(kTag, "loadServerPetData(): \"petLevelConfigMap\" is not an object");
        return;
    }
    if (!T().petDatas)
        T().petDatas.emplace();
    for (const auto& entry : *obj) {
        // Object keys are text, so the pet id is parsed: "12" gives 12. A bad member is skipped
        // and the rest still load.
        auto petId = json::ParseIntKey(entry.key());
        const auto* arr = entry.value().if_array();
        if (!petId || arr == nullptr) {
            Log::Error(kTag,
                       "loadServerPetData(): bad member \"" + std::string(entry.key()) + "\"");
            continue;
        }
        // Each list in this map replaces the pet's earlier one, hence the clear; pets the map does
        // not name keep theirs.
        auto& list = (*T().petDatas)[*petId];
        list.clear();
        MergePetList(*petId, *arr, list);
    }
}

void TableManager::loadServerPetDataByPet(int32_t petId, const json::value* petConfigList) {
    if (petConfigList == nullptr || petConfigList->is_null())
        return;
    const auto* arr = petConfigList->if_array();
    if (arr == nullptr) {
        Log::Error(kTag, "loadServerPetDataByPet(): \"petLevelConfigList\" is not an array");
        return;
    }
    if (!T().petDatas)
        T().petDatas.emplace();
    // Merges without clearing, unlike loadServerPetData, so levels that the reply leaves out stay
    // as they were.
    MergePetList(petId, *arr, (*T().petDatas)[petId]);
}

const ServerTablePetData* TableManager::getPetData(int32_t petId, int32_t level, bool needDefault) {
    if (level <= 0 || !T().petDatas)
        return nullptr;
    auto it = T().petDatas->find(petId);
    if (it == T().petDatas->end())
        return nullptr;
    const auto& list = it->second;
    for (const auto& row : list) {
        if (row.level == level)
            return &row;
    }
    if (!needDefault || list.empty())
        return nullptr;
    // The default is the last record in the list, not the highest level as such. With levels 1, 2,
    // 3 added in order, asking for 5 gives level 3 if needDefault is set and null otherwise.
    return &list.back();
}

void TableManager::Release() {
    // Tables and indexes go together, and pointers handed out from them end here. localesRead
    // returns to false, so the texts are read again at the next GetLocaleList.
    T() = Tables{};
    // The switches go too: a restart may bring another account or newer tables, and switches
    // kept from before would open or hide features against them.
    FunctionSwitch().reset();
}

void TableManager::ReleaseForTests() {
    Release();
    // Drops the texts as well, which Release keeps, so one test's texts do not reach the next.
    LocaleRows().reset();
}

}  // namespace tolvaro
