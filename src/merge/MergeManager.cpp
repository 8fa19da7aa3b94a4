/*
 * Lays out the player's equipment at login, then carries out moves, merges and placements on it.
 * The login path reads the tunables and the worn weapons, restores the saved board or rebuilds it
 * from the profile's list, and only then sends the queue. Moves, merges and placements end in
 * SaveMap, which refreshes the device copy and the profile's list together. Stacks that find no
 * cell wait in _bubbleDic, from which useBubble draws. Each layout reserves the guids it contains,
 * so that later merges number their pieces above them.
 */
#include "merge/MergeManager.h"

#include <boost/json.hpp>

#include <algorithm>
#include <cmath>

#include "core/DeviceHelper.h"
#include "core/EventManager.h"
#include "data/ConfigManager.h"
#include "data/TableManager.h"
#include "engine/Log.h"
#include "merge/EquipChestManager.h"
#include "net/LoginManager.h"
#include "net/NetErrorCode.h"
#include "net/messages/MergeMessages.h"
#include "profile/HProfileManager.h"
#include "store/ChestPurchases.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "MergeManager";

// Milliseconds, the unit that the guid generator and the pieces' upgradeTime both work in.
int64_t ServerTime() {
    return LoginManager::Instance().getServerTime();
}

// Overwrites the field only with a positive integer. A missing key is silent, a bad value is
// logged, and in both cases the field keeps what it held, so the caller must have put the default
// there first.
void ReadTunable(const json::object& config, std::string_view key, int32_t& field) {
    const json::value* v = config.if_contains(key);
    if (v == nullptr)
        return;
    const auto n = json::ReadInt32(*v);
    if (!n || *n <= 0) {
        Log::Error(kTag, "equipFuncConfig \"" + std::string(key) +
                             "\" is not a positive integer; it stays " + std::to_string(field));
        return;
    }
    field = *n;
}
}  // namespace

// Example: height 1136 and inset -44 leave 692, which is 7.68 tiles, so 7 rows; height 1400
// without an inset gives 11.1 and is capped at 10.
int32_t MergeManager::BoardRows(float uiHeight, float topInset, bool tablet) {
    if (tablet)
        return kTabletMapHeight;
    const double rows = std::floor((uiHeight - 400.0 - std::fabs(topInset)) / tileHeight);
    // Written as a negated comparison so that NaN also ends up as one row.
    if (!(rows >= 1))
        return 1;
    // The cap is applied before the cast, because converting a double too large for int32_t is
    // undefined.
    return rows > kMaxMapHeight ? kMaxMapHeight : static_cast<int32_t>(rows);
}

// Ids from 100 up are shovels and lose the 100: 7 gives icon_gun_7, 103 gives icon_shovel_3.
std::string MergeManager::getWeaponIconName(int32_t weaponId) {
    return weaponId < 100 ? "icon_gun_" + std::to_string(weaponId)
                          : "icon_shovel_" + std::to_string(weaponId - 100);
}

std::string MergeManager::getWeaponBigIconName(int32_t weaponId) {
    return getWeaponIconName(weaponId) + "_big";
}

// The row count is worked out once, while the board member is built, so DeviceHelper must already
// know the screen size when the instance is first used.
MergeManager::MergeManager()
    : _board([] {
          DeviceHelper& device = DeviceHelper::Instance();
          return BoardRows(device.getUIScreenSize().y, device.getSafeAreaOffset(1).y,
                           device.IsPad());
      }()) {
    // Requests that waited for the connection go out once the player is back.
    _connections += EventManager::Instance().AddListener(EventManager::Keys::OnReconnectSuccess,
                                                         [this](IEventParam*) {
                                                             // A head that has used up its sends would stay put
                                                             // without this reset.
                                                             _attempts = 0;
                                                             processCurrentRequest();
                                                         });
    // Equipment a box brought, credited by its presentation, goes onto the board.
    _connections += EventManager::Instance().AddListener(
        EventManager::Keys::InGameEquipObtained, [this](IEventParam*) { handleInGameObtain(); });
    // The chests' queue lasts as long as the client; the board, made at every login, hands it
    // the chests the store sold.
    _connections += EventManager::Instance().AddListener(
        EventManager::Keys::EquipChestBought, [](IEventParam* param) {
            // A parameter of another type, or none, gives a null cast and the event is ignored.
            if (auto* bought = dynamic_cast<EquipChestBoughtParam*>(param))
                EquipChestManager::Instance().OnGetEquipChest(bought->chest, Vector3{}, "purchase");
        });
}

MergeManager::~MergeManager() {
    // The guard goes first, so that callbacks bound to it are cut off before the queue is taken
    // apart.
    _guard.Disconnect();
    // Askers of a speed-up are promised exactly one call, so the queue is cleared with an error
    // code instead of just being destroyed.
    ClearQueue(NetErrorCode::TimeOut::NO_INTERNET);
}

void MergeManager::Release() {
    Singleton<MergeManager>::Release();
}

// ---- login ----------------------------------------------------------------------------------

void MergeManager::init() {
    HProfileManager& profile = HProfileManager::Instance();
    _mergeSeqId = profile.MergeSeqId();
    ReadTunables();
    _maxGunId = 10;
    _maxShovelId = 110;
    // Starting from the worn weapons means that checkNewEquip records only pieces better than
    // these. The cell indexes of 0 are placeholders until such a piece is found.
    _maxWeapon = MaxWeapon{profile.AttackWeapon(), 0, profile.RaidWeapon(), 0};
    ListenToPushes();
    // Must come before the queue is sent, since a rebuild empties the queue.
    RestoreOrRebuild();
    _attempts = 0;
    processCurrentRequest();
}

void MergeManager::ReadTunables() {
    // Back to the defaults first, so that a value from an earlier login does not survive a
    // configuration that no longer has it.
    _tunables = Tunables{};
    const json::value* config = ConfigManager::Instance().getConfigByName("equipFuncConfig");
    if (config == nullptr)
        return;
    if (!config->is_object()) {
        Log::Error(kTag, "equipFuncConfig is not an object; the defaults stay");
        return;
    }
    ReadTunable(config->get_object(), "freeSeconds", _tunables.freeSeconds);
    ReadTunable(config->get_object(), "autoFreeSeconds", _tunables.autoFreeSeconds);
    ReadTunable(config->get_object(), "secondPerGems", _tunables.secondPerGems);
}

void MergeManager::RestoreOrRebuild() {
    _board.Clear();
    _bubbleDic.clear();
    SavedBoard saved;
    if (isSameWithLocalMap(saved)) {
        // All cells are checked before any is set, so a board that does not fit is never half
        // restored. With 7 rows of seven columns the cells are 0 to 48, and a piece saved on 50
        // fails the test.
        const bool fits = std::all_of(saved.cells.begin(), saved.cells.end(),
                                      [this](const auto& c) { return _board.Contains(c.first); });
        if (fits) {
            for (const auto& [index, piece] : saved.cells) {
                _board.Set(WeaponTile::FromIndex(index), piece);
                // Without this a merge could hand out a guid that a restored piece already
                // carries, for instance when the server clock has gone back.
                _guids.Reserve(piece.guid);
            }
            for (const auto& [guid, stack] : saved.bubbles) {
                _bubbleDic[guid] = stack;
                _guids.Reserve(guid);
            }
            return;
        }
        Log::Debug(kTag, "resolution changed: the saved board has more rows than " +
                             std::to_string(_board.rows()) + "; it is laid out again");
        _board.Clear();
    }
    // The waiting requests belong to the layout that is being given up. A successful restore
    // returns earlier and keeps them.
    ClearQueue(NetErrorCode::TimeOut::NO_INTERNET);
    if (LocalStorage::PlayerId())
        LocalStorage::DeleteKey(STORAGE_MAP_KEY, LocalStorage::Scope::Player);
    initFromServer();
}

// Fills `saved` only when it returns true; on every other path the caller's object stays
// untouched.
bool MergeManager::isSameWithLocalMap(SavedBoard& saved) const {
    if (!LocalStorage::HasKey(STORAGE_MAP_KEY, LocalStorage::Scope::Player))
        return false;
    auto parsed =
        ParseSavedBoard(LocalStorage::GetString(STORAGE_MAP_KEY, "", LocalStorage::Scope::Player));
    if (!parsed)
        return false;
    const auto* list = HProfileManager::Instance().getEquipInfoList();
    static const std::vector<EquipInfo> kNone;
    // A profile without a list counts as an empty list, so only a saved board without pieces can
    // match it.
    if (!MatchesServerList(*parsed, list && *list ? **list : kNone))
        return false;
    saved = std::move(*parsed);
    return true;
}

// ---- queries --------------------------------------------------------------------------------

const json::object* MergeManager::getEquipConfigById(int32_t equipId) const {
    // The table is keyed by the id as decimal text. Null means no table, no such id, or an entry
    // that is not an object; otherwise the pointer leads into the table's own JSON and must not
    // outlive it.
    const TableEquip* table = TableManager::getEquipCfg();
    if (table == nullptr)
        return nullptr;
    const json::value* entry = table->configObject.if_contains(std::to_string(equipId));
    return entry ? entry->if_object() : nullptr;
}

const json::object* MergeManager::getNextEquipConfigById(int32_t equipId) const {
    const json::object* entry = getEquipConfigById(equipId);
    if (entry == nullptr)
        return nullptr;
    // An entry without "upgradeId" has no next level, which is how mergeWeapon learns that a piece
    // cannot be merged further.
    const auto next = json::Reader(*entry, kTag).OptInt32("upgradeId");
    return next ? getEquipConfigById(*next) : nullptr;
}

std::optional<EquipInfo> MergeManager::getMapEquipInfo(int32_t row, int32_t col) const {
    return _board.At(WeaponTile(row, col));
}

// The pointer leads into the reserve itself and dangles once the stack is erased, as useBubble
// does when it places the last piece.
const EquipInfo* MergeManager::getOneBubbleInfo(int64_t guid) const {
    auto it = _bubbleDic.find(guid);
    return it == _bubbleDic.end() ? nullptr : &it->second;
}

bool MergeManager::hasNewTip() {
    if (_obtainNewEquip || _isEquipTimeUp)
        return true;
    const int64_t now = ServerTime();
    for (int32_t i = 0; i < _board.cellCount(); ++i) {
        const auto& piece = _board.At(WeaponTile::FromIndex(i));
        // The end time itself counts as ended. Zero and negative times are no running cool-down
        // and raise no tip.
        if (piece && piece->upgradeTime > 0 && piece->upgradeTime <= now) {
            // Remembered, so that later calls answer without a scan until clearNewTip().
            _isEquipTimeUp = true;
            return true;
        }
    }
    return false;
}

std::vector<WeaponTile> MergeManager::getAccessNeighbor(const WeaponTile& fromTile,
                                                        const WeaponTile& toTile) const {
    return _board.AccessNeighbors(fromTile, toTile, _maxGunId, _maxShovelId);
}

std::optional<WeaponTile> MergeManager::getEmptyTile(const WeaponTile& fromTile,
                                                     const WeaponTile& toTile) const {
    return _board.EmptyTile(fromTile, toTile);
}

std::optional<WeaponTile> MergeManager::getSelfOrEmptyTile(const WeaponTile& destTile) const {
    return _board.SelfOrEmptyTile(destTile);
}

// ---- changes --------------------------------------------------------------------------------

void MergeManager::setMapEquipInfo(int32_t row, int32_t col, std::optional<EquipInfo> info) {
    // A wrong count is only reported here and still goes onto the board; the next save sets it to
    // 1.
    if (info && info->itemCount != 1 && Log::Level() <= LogLevel::Debug)
        Log::Debug(kTag, "error count = " + std::to_string(row) + "," + std::to_string(col) +
                             " = " + std::to_string(info->itemCount));
    _board.Set(WeaponTile(row, col), std::move(info));
}

void MergeManager::swapMapData(const WeaponTile& fromTile, const WeaponTile& toTile) {
    // Both pieces are copied before either cell is written, since the first Set would otherwise
    // destroy one of them. Empty cells swap like any other.
    std::optional<EquipInfo> from = _board.At(fromTile), to = _board.At(toTile);
    _board.Set(fromTile, std::move(to));
    _board.Set(toTile, std::move(from));
    SaveMap();
}

void MergeManager::swapMapData(const WeaponTile& fromTile, const WeaponTile& toTile,
                               const WeaponTile& emptyTile) {
    std::optional<EquipInfo> from = _board.At(fromTile), to = _board.At(toTile);
    // Emptied first, so `emptyTile` may be `fromTile` itself; the call then amounts to a plain
    // exchange.
    _board.Set(fromTile, std::nullopt);
    _board.Set(toTile, std::move(from));
    _board.Set(emptyTile, std::move(to));
    SaveMap();
}

// The first tile must be the drop cell: its piece decides the item id, the next level and what is
// given back. Everything that can refuse the merge is checked before the first cell is emptied, so
// an empty result means an unchanged board.
std::vector<WeaponTile> MergeManager::mergeWeapon(const std::vector<WeaponTile>& tileList) {
    if (tileList.size() <= 2)
        return {};
    const WeaponTile drop = tileList.front();
    const std::optional<EquipInfo> source = _board.At(drop);
    if (!source) {
        Log::Error(kTag, "mergeWeapon(): the drop cell is empty; nothing is merged");
        return {};
    }
    const json::object* next = getNextEquipConfigById(source->itemId);
    if (next == nullptr) {
        Log::Error(kTag, "mergeWeapon(): equipment " + std::to_string(source->itemId) +
                             " has no next level in the table; nothing is merged");
        return {};
    }
    const json::Reader nextLevel(*next, kTag);
    const int32_t nextId = nextLevel.Int32("id");
    // The table gives seconds: a "cd" of 90 becomes 90000, added to the current server time below.
    const int64_t cdMs = nextLevel.Int("cd") * 1000;
    // The whole group is lifted before anything is put down, so the drop cell is free for the
    // first new piece and the group's other cells can take the rest.
    for (const WeaponTile& tile : tileList)
        _board.Set(tile, std::nullopt);

    const MergeCounts counts = MergeCountsFor(static_cast<int32_t>(tileList.size()));
    const int64_t now = ServerTime();
    std::vector<WeaponTile> placed;
    auto put = [&](const EquipInfo& piece) {
        if (auto cell = _board.SelfOrEmptyTile(drop)) {
            _board.Set(*cell, piece);
            placed.push_back(*cell);
            return;
        }
        // The group's own cells are free again, so this does not happen; a piece is never lost.
        Log::Error(kTag, "mergeWeapon(): no free cell; the piece goes to the reserve");
        // A stack already in the reserve under this guid grows instead of being replaced.
        auto [it, inserted] = _bubbleDic.try_emplace(piece.guid, piece);
        if (!inserted)
            it->second.itemCount += piece.itemCount;
    };
    auto request = std::make_shared<QKC2SEquipMerge>();
    request->itemId = source->itemId;
    request->count = counts.consumed;
    for (int32_t k = 0; k < counts.newPieces; ++k) {
        // The client picks the guids and sends them along, so both sides know the new pieces by
        // the same numbers. At now = 5000, with nothing higher handed out, two pieces get 500000
        // and 500001.
        EquipInfo piece(_guids.Next(now), nextId, 1, now + cdMs);
        request->equipList.push_back(piece);
        put(piece);
    }
    // Returned pieces all take the guid and cool-down of the drop cell's piece, so several cells
    // can share one guid; the equipment list sums them by guid.
    for (int32_t k = 0; k < counts.givenBack; ++k)
        put(EquipInfo(source->guid, source->itemId, 1, source->upgradeTime));
    addToRequestList(request);
    SaveMap();
    return placed;
}

std::vector<WeaponTile> MergeManager::useBubble(int64_t guid) {
    auto it = _bubbleDic.find(guid);
    if (it == _bubbleDic.end())
        return {};
    // A stack without pieces is removed from the reserve, and saved so that it does not come back.
    if (it->second.itemCount < 1) {
        _bubbleDic.erase(it);
        SaveMap();
        return {};
    }
    MergeBoard::Fill fill = _board.FillEmptyCells({it->second});
    // With no free cell nothing has changed, so there is nothing to save.
    if (fill.placed.empty())
        return {};
    // Example: a stack of 5 with 3 free cells places 3 and stays in the reserve with 2.
    if (fill.left.empty())
        _bubbleDic.erase(it);
    else
        it->second.itemCount = fill.left.front().itemCount;
    // One cell is enough, because all the placed pieces come from the same stack and have the same
    // item id.
    checkNewEquip({fill.placed.front().index});
    SaveMap();
    return fill.placed;
}

void MergeManager::handleInGameObtain() {
    HProfileManager& profile = HProfileManager::Instance();
    if (profile.InGameObtained().empty())
        return;
    // Taken from the profile before placing, because SaveMap adds what InGameObtained() still
    // holds to the equipment list, and a stack left there would count twice.
    const std::vector<EquipInfo> obtained = profile.TakeInGameObtained();
    addToMapData(obtained);
    _obtainNewEquip = true;
    EventManager::Instance().TriggerEvent(EventManager::Keys::GetNewEquip);
}

void MergeManager::addToMapData(const std::vector<EquipInfo>& newEquipList) {
    MergeBoard::Fill fill = _board.FillEmptyCells(newEquipList);
    for (const EquipInfo& rest : fill.left) {
        // Stacks are joined by guid: 3 pieces left over for a guid that already has 2 in the
        // reserve make 5.
        auto [it, inserted] = _bubbleDic.try_emplace(rest.guid, rest);
        if (!inserted)
            it->second.itemCount += rest.itemCount;
    }
    SaveMap();
}

void MergeManager::initFromServer() {
    // Placing adds to what is already there, so the board and the reserve must be empty by now, or
    // the pieces would be doubled.
    const auto* list = HProfileManager::Instance().getEquipInfoList();
    addToMapData(list && *list ? **list : std::vector<EquipInfo>{});
    // Guids are reserved after placing, from the cells and the reserve together, which covers
    // every stack wherever it ended up.
    for (int32_t i = 0; i < _board.cellCount(); ++i)
        if (const auto& piece = _board.At(WeaponTile::FromIndex(i)))
            _guids.Reserve(piece->guid);
    for (const auto& [guid, stack] : _bubbleDic)
        _guids.Reserve(guid);
}

void MergeManager::SaveMap() {
    // Comes before the equipment list is built, because it sets wrong counts on the board to 1 and
    // the list sums those counts.
    const std::string text = SavedBoardText(_board, _bubbleDic);
    // Without a player id there is no per-player place to write to, but the profile's list below
    // is still brought up to date.
    if (LocalStorage::PlayerId())
        LocalStorage::SetString(STORAGE_MAP_KEY, text, LocalStorage::Scope::Player);
    // The profile's list follows the board, so that a rebuild without the server's list lays
    // out what the player holds now rather than what the login brought.
    HProfileManager& profile = HProfileManager::Instance();
    profile.setEquipList(BoardEquipList(_board, _bubbleDic, profile.InGameObtained()));
    // The whole board on every change is for a developer's eyes only.
    if (Log::Level() <= LogLevel::Debug)
        Log::Debug(kTag, "storageValue == " + text + "\n" + BoardPicture(_board));
}

// ---- the best weapon ------------------------------------------------------------------------

void MergeManager::checkNewEquip(const std::vector<int32_t>& upgradeList) {
    for (int32_t index : upgradeList) {
        if (!_board.Contains(index))
            continue;
        const auto& piece = _board.At(WeaponTile::FromIndex(index));
        // Only a negative upgradeTime marks a finished piece here; zero or a positive time is
        // passed over, even when that time has gone by.
        if (!piece || piece->upgradeTime >= 0)
            continue;
        if (IsGunLine(piece->itemId)) {
            // Within a line the higher id is the better weapon. The comparison is strict, so of
            // equal pieces the first cell seen is kept.
            if (piece->itemId > _maxWeapon.attackWeaponId) {
                _maxWeapon.attackWeaponId = piece->itemId;
                _maxWeapon.attackTileIndex = index;
            }
        } else if (piece->itemId > _maxWeapon.raidWeaponId) {
            _maxWeapon.raidWeaponId = piece->itemId;
            _maxWeapon.raidTileIndex = index;
        }
    }
    HProfileManager& profile = HProfileManager::Instance();
    // Compares with what is worn now, so a better piece found by an earlier call is still
    // considered. With a gun of 4 worn and finished guns 5 and 6 on the cells, only 6 is offered.
    if (profile.AttackWeapon() < _maxWeapon.attackWeaponId)
        useNewEquip(_maxWeapon.attackWeaponId, "attack", _maxWeapon.attackTileIndex);
    else if (profile.RaidWeapon() < _maxWeapon.raidWeaponId)
        useNewEquip(_maxWeapon.raidWeaponId, "raid", _maxWeapon.raidTileIndex);
}

void MergeManager::useNewEquip(int32_t itemId, const std::string& equipType, int32_t index) {
    // The id is entered before the event is raised, so a listener that leads back here with the
    // same id does not raise it again.
    if (!_useEquipDic.insert(itemId).second)
        return;
    // Lives on the stack for this call only; a listener that needs the values later must copy
    // them.
    mergeNewEquipParam param;
    param.itemId = itemId;
    param.equipType = equipType;
    param.index = index;
    EventManager::Instance().TriggerEvent(EventManager::Keys::MergeGetNewEquip, &param);
}

void MergeManager::updateMaxWeaponId(int32_t weaponId) {
    // Only the profile changes. Once its weapon has caught up with _maxWeapon, checkNewEquip has
    // nothing left to offer for that line.
    HProfileManager& profile = HProfileManager::Instance();
    if (IsGunLine(weaponId))
        profile.SetAttackWeapon(weaponId);
    else
        profile.SetRaidWeapon(weaponId);
}

void MergeManager::clearNewTip() {
    // A piece still on the board with a positive, elapsed upgradeTime turns the tip on again at
    // the next hasNewTip().
    _obtainNewEquip = false;
    _isEquipTimeUp = false;
}

}  // namespace tolvaro
