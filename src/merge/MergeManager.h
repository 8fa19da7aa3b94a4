#pragma once

#include <boost/json/fwd.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/IEventParam.h"
#include "core/LocalStorage.h"
#include "core/Singleton.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "merge/MergeBoard.h"
#include "merge/MergeBoardStorage.h"
#include "merge/MergeGuidGenerator.h"
#include "merge/WeaponTile.h"
#include "model/EquipInfo.h"
#include "net/NetManager.h"
#include "net/StateRequest.h"

namespace tolvaro {

class QKC2S;
class QKS2CEquipMerge;
class QKS2CEquipMergeConfirm;
class QKS2CEquipMergeCd;

// "MergeGetNewEquip": a finished piece better than the worn weapon lies on cell `index`.
struct mergeNewEquipParam : IEventParam {
    int32_t itemId = 0;
    std::string equipType;  // "attack" or "raid"
    int32_t index = 0;
};
// "MergeUpgradeEnd": the server finished the cool-downs of `guidList`; their new pieces lie on
// the cells `upgradeTileList` (guids found on no cell are left out).
struct mergeUpgradeParam : IEventParam {
    std::vector<int32_t> upgradeTileList;
    std::vector<int64_t> guidList;
};
// "MergeError": the board was rebuilt from the server's list after the server refused a request.
struct mergeErrorParam : IEventParam {
    int32_t errorCode = 0;
};
// "MergeSpeedEnd": a speed-up succeeded for the piece on `tileIndex`.
struct mergeSpeedUpParam : IEventParam {
    int32_t tileIndex = 0;
};

// The player's equipment: the merge board (seven columns, rows by screen height), the bubble
// reserve of pieces that found no cell, the equipment table, the placement and merge rules,
// the device's copy of the board, the detection of a new best weapon and the one queue of
// merge requests to the server.
//
// The board changes at once and the change is sent; the server owns the truth, so a refused
// request, or a saved board that no longer matches the server's equipment list at login, ends
// in the board being laid out again from the profile's list ("MergeError" tells the screen).
// Every change that moves pieces saves the board. Main thread only.
//
// Events raised on the bus: "GetNewEquip" (pieces from elsewhere were placed),
// "MergeGetNewEquip" (mergeNewEquipParam), "MergeUpgradeEnd" (mergeUpgradeParam),
// "MergeError" (mergeErrorParam). "MergeSpeedEnd" (mergeSpeedUpParam) is raised by the
// speed-up popup.
class MergeManager : public Singleton<MergeManager> {
  public:
    static constexpr int32_t MAP_WIDTH = kMergeMapWidth;
    static constexpr int32_t kDefaultMapHeight = 8;
    static constexpr int32_t kMaxMapHeight = 10;
    static constexpr int32_t kTabletMapHeight = 7;
    static constexpr float tileWidth = 90.0f;
    static constexpr float tileHeight = 90.0f;
    static constexpr int64_t GUID_MIN = MergeBoard::kGuidMin;
    static constexpr double REQUEST_TIMEOUT = 10.0;
    static constexpr std::string_view STORAGE_MAP_KEY = LocalStorage::Key::WeaponMapData;
    // Waits before the head of the queue goes out again: from the first, doubled per attempt up
    // to the last; after kMaxAttempts sends the head waits for the next login, reconnect or
    // queued request.
    static constexpr double kFirstRetrySeconds = 5.0;
    static constexpr double kMaxRetrySeconds = 60.0;
    static constexpr int kMaxAttempts = 6;

    // Cool-down seconds of the tap rules, replaced at login by "equipFuncConfig". A missing,
    // unreadable or non-positive value keeps its default.
    struct Tunables {
        int32_t freeSeconds = 60;      // at most this many left: a tap finishes it free
        int32_t autoFreeSeconds = 30;  // at most this many left: finished by itself
        int32_t secondPerGems = 900;   // seconds of cool-down one gem buys (never 0)
    };

    // The best finished piece of each line seen on the board, with its cell.
    struct MaxWeapon {
        int32_t attackWeaponId = 0;
        int32_t attackTileIndex = 0;
        int32_t raidWeaponId = 0;
        int32_t raidTileIndex = 0;
    };

    // One request of the queue. A speed-up carries the callback of whoever asked for it.
    using SpeedUpCallback = std::function<void(int32_t errorCode, int32_t tileIndex)>;
    struct MergeRequest {
        enum class requestType { Merge = 1, Confirm = 2, ReduceCD = 3, None = 10 };
        int32_t seq = 0;
        requestType rType = requestType::None;
        std::shared_ptr<QKC2S> request;
        SpeedUpCallback cutCDCallback;
    };

    // Rows of a board for a UI height (at a UI width of 640) and the top safe-area inset (its
    // size, whatever its sign): (height - 400 - inset) / 90, from 1 to 10; 7 on a tablet.
    static int32_t BoardRows(float uiHeight, float topInset, bool tablet);
    // "icon_gun_7", "icon_shovel_3"; the big icon adds "_big". Sprites of "equip_atlas".
    static std::string getWeaponIconName(int32_t weaponId);
    static std::string getWeaponBigIconName(int32_t weaponId);

    // Unregisters from the connection and drops the instance; the next use builds an empty one.
    static void Release();
    ~MergeManager();

    // ---- login ----
    // At each full login: the sequence number, the equipment table, the tunables and the worn
    // weapons from the profile; then the saved board when it matches the profile's list, else
    // the list laid out afresh. Sends what the queue holds.
    void init();

    // ---- queries ----
    int32_t MAP_HEIGHT() const { return _board.rows(); }
    const Tunables& tunables() const { return _tunables; }
    const MaxWeapon& maxWeapon() const { return _maxWeapon; }
    int64_t maxGunId() const { return _maxGunId; }
    int64_t maxShovelId() const { return _maxShovelId; }
    // The table entry of an equipment id, or none.
    const boost::json::object* getEquipConfigById(int32_t equipId) const;
    // The entry named by the id's "upgradeId", or none.
    const boost::json::object* getNextEquipConfigById(int32_t equipId) const;
    bool isSuperlative(int64_t itemId) const {
        return itemId == _maxGunId || itemId == _maxShovelId;
    }
    std::optional<EquipInfo> getMapEquipInfo(int32_t row, int32_t col) const;
    const MergeBoard& getMapData() const { return _board; }
    const BubbleDic& getBubbleDic() const { return _bubbleDic; }
    const EquipInfo* getOneBubbleInfo(int64_t guid) const;
    static int32_t tileToIndex(int32_t row, int32_t col) { return WeaponTile(row, col).index; }
    static WeaponTile indexToTile(int32_t index) { return WeaponTile::FromIndex(index); }
    // Equipment placed, or a cool-down seen to end, since the board screen last opened; scans
    // the board for an ended cool-down when neither is known yet.
    bool hasNewTip();
    bool obtainNewEquip() const { return _obtainNewEquip; }
    bool isEquipTimeUp() const { return _isEquipTimeUp; }

    // ---- placement rules ----
    // See MergeBoard: the group a drop makes, the nearest free cell, the drop cell or a free one.
    std::vector<WeaponTile> getAccessNeighbor(const WeaponTile& fromTile,
                                              const WeaponTile& toTile) const;
    std::optional<WeaponTile> getEmptyTile(const WeaponTile& fromTile,
                                           const WeaponTile& toTile) const;
    std::optional<WeaponTile> getSelfOrEmptyTile(const WeaponTile& destTile) const;

    // ---- changes (all but setMapEquipInfo save the board) ----
    void setMapEquipInfo(int32_t row, int32_t col, std::optional<EquipInfo> info);
    // Exchanges two cells.
    void swapMapData(const WeaponTile& fromTile, const WeaponTile& toTile);
    // Empties `fromTile`, puts its piece on `toTile` and `toTile`'s piece on `emptyTile`.
    void swapMapData(const WeaponTile& fromTile, const WeaponTile& toTile,
                     const WeaponTile& emptyTile);
    // Merges a group of getAccessNeighbor (3 cells or more): pieces of the next level on the
    // drop cell and the free cells nearest to it, the rest given back, and the merge queued for
    // the server. Returns the cells that received pieces; empty when nothing was merged.
    std::vector<WeaponTile> mergeWeapon(const std::vector<WeaponTile>& tileList);
    // Moves pieces of one reserve stack onto the empty cells; the cells that received them.
    std::vector<WeaponTile> useBubble(int64_t guid);
    // Places the equipment the profile holds as obtained in play (a reward, a chest); also when
    // a box's equipment has been credited ("InGameEquipObtained"). A chest the store sold
    // ("EquipChestBought") goes to the equipment chests' queue.
    void handleInGameObtain();
    // Places stacks on the empty cells row by row; what finds no cell goes to the reserve.
    void addToMapData(const std::vector<EquipInfo>& newEquipList);
    // Lays out the profile's equipment list.
    void initFromServer();

    // ---- the best weapon ----
    // Looks at the finished pieces of the cells for a new best of a line and offers at most one
    // piece better than the worn one ("MergeGetNewEquip"), the gun line first.
    void checkNewEquip(const std::vector<int32_t>& upgradeList);
    // Raises "MergeGetNewEquip" once per item id until clearUseEquipDic().
    void useNewEquip(int32_t itemId, const std::string& equipType, int32_t index);
    void clearUseEquipDic() { _useEquipDic.clear(); }
    // The server accepted the wearing of the piece: it becomes the profile's weapon of its line.
    void updateMaxWeaponId(int32_t weaponId);
    // Asks the server to wear the piece and books its answer: the piece becomes the worn weapon
    // of its line and the stars are the server's. `done` runs once: Succeeded once booked, else
    // how it failed (an unusable answer is Refused). An answer after the time-out is booked
    // quietly, and the same piece is refused meanwhile; a cut request is not sent again.
    static constexpr double kUseEquipTimeout = 20.0;
    using UseEquipDone = std::function<void(const StateRequest::Result&)>;
    void useEquip(int32_t itemId, const std::string& equipType, int32_t index, UseEquipDone done);
    void clearNewTip();
    int32_t weaponTab = 0;  // the board screen's last tab: 0 guns, 1 shovels

    // ---- the request queue ----
    // Asks the server to finish the cool-downs of these pieces.
    void equipUpgrade(const std::vector<int64_t>& guidList);
    // Asks the server to cut a piece's cool-down with gems (opType 1) or a video (2, cdTime
    // seconds). `callback` runs exactly once: (0, the piece's cell or -1) on success, else
    // (the error code, -1), also when the queue is dropped. A request that gets no answer keeps
    // its asker waiting: it goes out again at the next login, reconnect or request.
    void speedUp(int64_t guid, int32_t opType, int32_t cdTime, SpeedUpCallback callback);
    // Stamps the request with the next sequence number, queues it and sends when it can.
    void addToRequestList(std::shared_ptr<QKC2S> request, SpeedUpCallback callback = nullptr);
    // Sends the head of the queue unless one is on its way or the player is not logged in.
    void processCurrentRequest();
    int32_t MergeSeqId() const { return _mergeSeqId; }
    const std::deque<MergeRequest>& cacheMergeRequestList() const { return _requests; }
    bool netFlag() const { return _netFlag; }
    // Guids whose confirmation is queued or on its way; emptied by a rebuild.
    const std::set<int64_t>& upgradeRequested() const { return _upgradeRequested; }

    // Reply handlers; a reply whose "seq" is not the head's makes the head go out again. The
    // server may also push these replies: a push is taken as the head's answer only while the
    // head is not on its way and carries its "seq"; any other push is ignored.
    void onEquipMerge(const QKS2CEquipMerge& reply);
    void onEquipMergeConfirm(const QKS2CEquipMergeConfirm& reply);
    void onSpeedupMerge(const QKS2CEquipMergeCd& reply);
    void onRequestTimeOut(NetManager::TimeoutReason reason);
    // Drops the local view: takes `bagData` as the profile's list when given, empties the
    // board, the reserve, the queue and the saved copy, lays the list out again and raises
    // "MergeError" with the code.
    void handleErrorMsg(const std::optional<std::vector<EquipInfo>>& bagData, int32_t errorCode);

  private:
    friend class Singleton<MergeManager>;
    MergeManager();

    static RequestRules UseEquipRules();
    bool BookUseEquip(int32_t itemId, const NetManager::S2CPtr& reply);
    void ListenToPushes();
    void OnPush(const NetManager::S2CPtr& push);
    void ReadTunables();
    void RestoreOrRebuild();
    bool isSameWithLocalMap(SavedBoard& saved) const;
    void SaveMap();
    void ClearQueue(int32_t errorCode);
    bool IsHead(int32_t seq) const;
    void PopHead();
    void RetryLater();
    void Send(const MergeRequest& head);
    static void Finish(SpeedUpCallback& callback, int32_t errorCode, int32_t tileIndex);
    int32_t FindCell(int64_t guid) const;

    MergeBoard _board;
    BubbleDic _bubbleDic;
    Tunables _tunables;
    bool _obtainNewEquip = false;
    bool _isEquipTimeUp = false;
    std::set<int32_t> _useEquipDic;
    int64_t _maxGunId = 10;
    int64_t _maxShovelId = 110;
    MaxWeapon _maxWeapon;
    MergeGuidGenerator _guids;

    int32_t _mergeSeqId = 0;
    std::deque<MergeRequest> _requests;
    bool _netFlag = false;
    int _attempts = 0;     // sends of the current head
    uint64_t _sendId = 0;  // tells the reply of the send under way from stale ones
    std::set<int64_t> _upgradeRequested;
    TimerHandle _retry;
    ScopedConnections _connections;
    ScopedConnections _pushes;
    StateRequest _useEquip{"QKS2CUseEquip", UseEquipRules()};
    CallbackGuard _guard;
};

}  // namespace tolvaro
