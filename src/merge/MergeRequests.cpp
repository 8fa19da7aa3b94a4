// The queue of merge requests of MergeManager: one request on its way at a time, in the order
// of their sequence numbers, each reply matched to the head by its "seq".
#include <boost/json.hpp>

#include <algorithm>

#include "core/EventManager.h"
#include "core/LogManager.h"
#include "engine/Log.h"
#include "merge/MergeManager.h"
#include "net/LoginManager.h"
#include "net/NetErrorCode.h"
#include "net/messages/MergeMessages.h"
#include "profile/HProfileManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "MergeManager";
using Kind = MergeManager::MergeRequest::requestType;
using Equip = NetErrorCode::EquipError;

// The queue entry keeps this kind so that Send can choose the reply type. A request of another
// class gives None, which Send drops instead of sending.
Kind KindOf(const QKC2S& request) {
    if (dynamic_cast<const QKC2SEquipMerge*>(&request))
        return Kind::Merge;
    if (dynamic_cast<const QKC2SEquipMergeConfirm*>(&request))
        return Kind::Confirm;
    if (dynamic_cast<const QKC2SEquipMergeCd*>(&request))
        return Kind::ReduceCD;
    return Kind::None;
}

// The number goes into the message itself, because the reply is matched by it later. A request of
// another class is left as it is.
void StampSeq(QKC2S& request, int32_t seq) {
    if (auto* merge = dynamic_cast<QKC2SEquipMerge*>(&request))
        merge->seq = seq;
    else if (auto* confirm = dynamic_cast<QKC2SEquipMergeConfirm*>(&request))
        confirm->seq = seq;
    else if (auto* cd = dynamic_cast<QKC2SEquipMergeCd*>(&request))
        cd->seq = seq;
}

// Merge refusals whose code says the client's board is wrong; any other code is not expected.
bool IsListedMergeRefusal(int code) {
    // 705 is excluded by number even when it lies between the two bounds. onEquipMerge then keeps
    // the board and the waiting merge for it, as for an unlisted code.
    return code >= Equip::MERGE_ITEM_COUNT_WRONG && code <= Equip::MERGE_NEW_EQUIP_WRONG &&
           code != 705;
}
}  // namespace

void MergeManager::equipUpgrade(const std::vector<int64_t>& guidList) {
    if (guidList.empty())
        return;
    auto request = std::make_shared<QKC2SEquipMergeConfirm>();
    request->guidList = guidList;
    // The guids stay marked until PopHead takes this confirmation off the queue or ClearQueue
    // empties the whole set. They are marked before queuing, since addToRequestList may send at
    // once.
    _upgradeRequested.insert(guidList.begin(), guidList.end());
    addToRequestList(request);
}

void MergeManager::speedUp(int64_t guid, int32_t opType, int32_t cdTime, SpeedUpCallback callback) {
    auto request = std::make_shared<QKC2SEquipMergeCd>();
    request->guid = guid;
    request->opType = opType;
    // With opType 1 the time is sent as 0 whatever the caller passed: a cdTime of 300 goes out as
    // 0, while with another opType it goes out as 300.
    request->cdTime = opType == 1 ? 0 : cdTime;
    addToRequestList(request, std::move(callback));
}

void MergeManager::addToRequestList(std::shared_ptr<QKC2S> request, SpeedUpCallback callback) {
    if (!request)
        return;
    // The profile, the message and the queue entry all get this one number. IsHead compares the
    // reply with the entry's copy, so the two must not differ.
    ++_mergeSeqId;
    HProfileManager::Instance().SetMergeSeqId(_mergeSeqId);
    StampSeq(*request, _mergeSeqId);
    // A braced list is evaluated from left to right, so KindOf still reads the request before
    // std::move empties the pointer. Keep the kind ahead of the pointer in MergeRequest.
    _requests.push_back(
        MergeRequest{_mergeSeqId, KindOf(*request), std::move(request), std::move(callback)});
    // A head that gave up waiting goes out again with the new request behind it.
    if (!_netFlag && !_retry.IsActive())
        _attempts = 0;
    // While a retry timer runs, this sends the head at once instead of waiting, but its count of
    // tries is kept. With a send on its way the new entry just waits its turn.
    processCurrentRequest();
}

// Each send of the queue starts here. New requests, retries and PopHead may call it freely,
// because it returns when there is nothing to send or the head may not go out yet.
void MergeManager::processCurrentRequest() {
    if (_requests.empty() || _netFlag)
        return;
    if (!LoginManager::HasInstance() || !LoginManager::Instance().IsLogin())
        return;  // sent on the next login or reconnect
    if (_attempts >= kMaxAttempts)
        return;  // given up until the next login, reconnect or request
    // When a new request gets here ahead of the timer, the timer must go, or it could fire later
    // and send the head before its next delay has passed.
    _retry.Cancel();
    ++_attempts;
    // The flag is raised before Send because the branch for an unknown kind lowers it again and
    // moves on to the next entry, which comes back into this method.
    _netFlag = true;
    Send(_requests.front());
}

void MergeManager::Send(const MergeRequest& head) {
    // Each send has its own id, even for the same request. If send 5 times out and the retry goes
    // out as 6, a late answer to 5 no longer equals _sendId and is ignored.
    const uint64_t sendId = ++_sendId;
    // ClearQueue and the reply handlers lower _netFlag, so this also turns false once the wait has
    // ended in another way, and a timeout after that does nothing.
    auto answered = [this, sendId]() { return _netFlag && sendId == _sendId; };
    NetManager::ResponseHandler onReply;
    std::string replyName;
    switch (head.rType) {
        case Kind::Merge:
            replyName = "QKS2CEquipMerge";
            onReply = [this, answered](const NetManager::S2CPtr& reply) {
                auto typed = std::dynamic_pointer_cast<QKS2CEquipMerge>(reply);
                if (answered() && typed)
                    onEquipMerge(*typed);
            };
            break;
        case Kind::Confirm:
            replyName = "QKS2CEquipMergeConfirm";
            onReply = [this, answered](const NetManager::S2CPtr& reply) {
                auto typed = std::dynamic_pointer_cast<QKS2CEquipMergeConfirm>(reply);
                if (answered() && typed)
                    onEquipMergeConfirm(*typed);
            };
            break;
        case Kind::ReduceCD:
            replyName = "QKS2CEquipMergeCd";
            onReply = [this, answered](const NetManager::S2CPtr& reply) {
                auto typed = std::dynamic_pointer_cast<QKS2CEquipMergeCd>(reply);
                if (answered() && typed)
                    onSpeedupMerge(*typed);
            };
            break;
        case Kind::None:
            Log::Error(kTag, "processCurrentRequest(): a request of an unknown kind is dropped");
            _netFlag = false;
            // PopHead destroys the entry that `head` refers to, so nothing may read `head` after
            // this call. The flag is lowered first, or the next entry would not be sent.
            PopHead();
            return;
    }
    NetManager::Instance().Request(*head.request, replyName, _guard.Guard(std::move(onReply)),
                                   _guard.Guard([this, answered](NetManager::TimeoutReason reason) {
                                       if (answered())
                                           onRequestTimeOut(reason);
                                   }),
                                   REQUEST_TIMEOUT);
}

bool MergeManager::IsHead(int32_t seq) const {
    return !_requests.empty() && _requests.front().seq == seq;
}

void MergeManager::PopHead() {
    if (_requests.empty())
        return;
    // The entry is moved out before it is removed, so the guids and the callback below outlive it,
    // and a callback that queues a request finds this one already gone.
    MergeRequest head = std::move(_requests.front());
    _requests.pop_front();
    if (head.rType == Kind::Confirm)
        if (auto* confirm = dynamic_cast<QKC2SEquipMergeConfirm*>(head.request.get()))
            for (int64_t guid : confirm->guidList)
                _upgradeRequested.erase(guid);
    // A speed-up whose reply did not call back (it was dropped) still ends for its asker.
    Finish(head.cutCDCallback, NetErrorCode::TimeOut::TIMEOUT, -1);
    // The count belongs to the head, so the next request starts with its full number of tries.
    _attempts = 0;
    processCurrentRequest();
}

// Callers lower _netFlag first; with the flag still up, the timer's call to processCurrentRequest
// would return without sending.
void MergeManager::RetryLater() {
    if (_requests.empty())
        return;
    // No timer is started at the limit and the count stays there, so processCurrentRequest keeps
    // refusing the head until the count is reset.
    if (_attempts >= kMaxAttempts) {
        Log::Error(kTag, "request " + std::to_string(_requests.front().seq) + " got no answer in " +
                             std::to_string(_attempts) +
                             " tries; it waits for the next login, reconnect or request");
        // A speed-up's asker keeps waiting: the server may yet take the request and charge
        // for it, and its popup must not have said that nothing happened.
        return;
    }
    // The wait doubles with each try after the first: kFirstRetrySeconds after try 1, twice that
    // after try 2, four times after try 3. The loop stops once the limit is reached, and the
    // std::min below cuts off what went past it.
    double delay = kFirstRetrySeconds;
    for (int i = 1; i < _attempts && delay < kMaxRetrySeconds; ++i)
        delay *= 2;
    _retry = Timer::Delay(std::min(delay, kMaxRetrySeconds), [this] { processCurrentRequest(); });
}

// The callback is emptied before it is called, so it runs at most once per entry. That lets
// onSpeedupMerge report the real result while the later call in PopHead finds nothing left to do.
void MergeManager::Finish(SpeedUpCallback& callback, int32_t errorCode, int32_t tileIndex) {
    if (auto cb = std::exchange(callback, nullptr))
        cb(errorCode, tileIndex);
}

// The queue is swapped out and the state reset before the callbacks run. A callback that queues a
// new request therefore adds it to the fresh queue, and it is not dropped with the old ones.
void MergeManager::ClearQueue(int32_t errorCode) {
    std::deque<MergeRequest> dropped = std::exchange(_requests, {});
    _retry.Cancel();
    _netFlag = false;
    _attempts = 0;
    _upgradeRequested.clear();
    for (MergeRequest& request : dropped)
        Finish(request.cutCDCallback, errorCode, -1);
}

// Gives the index of the first cell holding the guid, or -1 when the piece is not on the board.
// Callers must test for -1 before they build a WeaponTile from it.
int32_t MergeManager::FindCell(int64_t guid) const {
    for (int32_t i = 0; i < _board.cellCount(); ++i) {
        const auto& piece = _board.At(WeaponTile::FromIndex(i));
        if (piece && piece->guid == guid)
            return i;
    }
    return -1;
}

// ---- replies --------------------------------------------------------------------------------

void MergeManager::ListenToPushes() {
    // Earlier registrations are cleared first, so that a repeated call does not leave two handlers
    // for one push.
    _pushes.Clear();
    for (const char* name : {"QKS2CEquipMerge", "QKS2CEquipMergeConfirm", "QKS2CEquipMergeCd"})
        _pushes += NetManager::Instance().RegisterS2C(
            name, _guard.Guard([this](const NetManager::S2CPtr& push) { OnPush(push); }));
}

void MergeManager::OnPush(const NetManager::S2CPtr& push) {
    // The answer of a send under way comes through its request; a push then would end the
    // wait twice.
    if (_netFlag || _requests.empty())
        return;
    // Here the head is waiting without a send under way, for instance between a timeout and its
    // retry. The push must fit it in type, kind and number to count as its answer.
    const MergeRequest& head = _requests.front();
    if (auto merge = std::dynamic_pointer_cast<QKS2CEquipMerge>(push);
        merge && head.rType == Kind::Merge && IsHead(merge->sequenceId)) {
        // A merge refused with an unlisted code stays at the head without a timer. If the old
        // timer were left running, it would send that merge again on its own.
        _retry.Cancel();
        onEquipMerge(*merge);
    } else if (auto confirm = std::dynamic_pointer_cast<QKS2CEquipMergeConfirm>(push);
               confirm && head.rType == Kind::Confirm && IsHead(confirm->seq)) {
        _retry.Cancel();
        onEquipMergeConfirm(*confirm);
    } else if (auto cd = std::dynamic_pointer_cast<QKS2CEquipMergeCd>(push);
               cd && head.rType == Kind::ReduceCD && IsHead(cd->seq)) {
        _retry.Cancel();
        onSpeedupMerge(*cd);
    } else {
        Log::Info(kTag, "a pushed merge reply that does not answer the waiting head is ignored");
    }
}

void MergeManager::onRequestTimeOut(NetManager::TimeoutReason reason) {
    Log::Info(kTag, "request " + std::to_string(_requests.empty() ? 0 : _requests.front().seq) +
                        " not answered (reason " + std::to_string(static_cast<int>(reason)) + ")");
    _netFlag = false;
    RetryLater();
}

void MergeManager::onEquipMerge(const QKS2CEquipMerge& reply) {
    _netFlag = false;
    if (!reply.Succeed()) {
        // A listed code says the board the merge was made on is not the server's. Any other
        // (a passing one, or one not known) leaves the board and the merge at the head, sent
        // again with the next request.
        if (IsListedMergeRefusal(reply.errorCode)) {
            // This drops the whole queue, the refused merge included, since the requests behind it
            // were made on the same board.
            handleErrorMsg(reply.bagData, reply.errorCode);
            return;
        }
        Log::Error(kTag, "merge " + std::to_string(reply.sequenceId) + " refused with the code " +
                             std::to_string(reply.errorCode) +
                             "; it waits at the head for the next request");
        return;
    }
    // A success for another number says nothing about the head, so the head stays and goes out
    // again after the usual delay, within the limit of tries.
    if (!IsHead(reply.sequenceId)) {
        Log::Error(kTag, "merge reply " + std::to_string(reply.sequenceId) +
                             " is not for the head; the head goes out again");
        RetryLater();
        return;
    }
    LogManager::logEquipMerge(reply.count, reply.itemId,
                              static_cast<int>(reply.newEquipList.size()),
                              reply.newEquipList.empty() ? 0 : reply.newEquipList.front().itemId);
    PopHead();
}

void MergeManager::onEquipMergeConfirm(const QKS2CEquipMergeConfirm& reply) {
    _netFlag = false;
    if (!reply.Succeed()) {
        // With this code the confirmation stays at the head and is tried again later. Other
        // refusals rebuild the board and empty the queue.
        if (reply.errorCode == Equip::MERGE_CONFIRM_TIME_WRONG)
            RetryLater();
        else
            handleErrorMsg(reply.bagData, reply.errorCode);
        return;
    }
    if (!IsHead(reply.seq)) {
        Log::Error(kTag, "confirmation reply " + std::to_string(reply.seq) +
                             " is not for the head; the head goes out again");
        RetryLater();
        return;
    }
    std::vector<int32_t> cells;
    json::object finished;
    // Guids and pieces are paired by index, so only the common length is used. With 3 guids and 2
    // pieces the first two are booked and the third cell stays as it is.
    const size_t n = std::min(reply.guidList.size(), reply.newEquipList.size());
    if (n < reply.guidList.size())
        Log::Error(kTag, "the confirmation reply has fewer pieces than guids");
    for (size_t i = 0; i < n; ++i) {
        const int32_t cell = FindCell(reply.guidList[i]);
        // A piece that is no longer on the board is skipped, and it does not count in the log
        // either.
        if (cell < 0)
            continue;
        const EquipInfo& piece = reply.newEquipList[i];
        _board.Set(WeaponTile::FromIndex(cell), piece);
        cells.push_back(cell);
        // Sums the pieces per item id for the log. A new key starts as null and counts as 0, so
        // two pieces of one id with an itemCount of 1 each give 2.
        auto& count = finished[std::to_string(piece.itemId)];
        count = (count.is_int64() ? count.as_int64() : 0) + piece.itemCount;
    }
    mergeUpgradeParam param;
    // These are just the cells that were found, while guidList is the reply's whole list. The two
    // may differ in length, so handlers must not pair them by index.
    param.upgradeTileList = cells;
    param.guidList = reply.guidList;
    // The parameter lives on this stack frame; a handler may not keep the pointer after this
    // method returns.
    EventManager::Instance().TriggerEvent(EventManager::Keys::MergeUpgradeEnd, &param);
    SaveMap();
    checkNewEquip(cells);
    PopHead();
    LogManager::logEquipConfirm(json::Serialize(finished));
}

void MergeManager::onSpeedupMerge(const QKS2CEquipMergeCd& reply) {
    _netFlag = false;
    if (_requests.empty())
        return;
    MergeRequest& head = _requests.front();
    if (reply.Succeed() && IsHead(reply.seq)) {
        HProfileManager& profile = HProfileManager::Instance();
        // The reply carries the new total of gems, not the price. With 100 in the profile and 80
        // in the reply the change is -20, booked as a cost of 20; without a total nothing is
        // booked.
        const int64_t change = reply.gems ? int64_t{*reply.gems} - profile.Gems() : 0;
        if (change < 0)
            profile.CostGems(-change, "weapon_upgrade_cut_cd");
        else if (change > 0)
            profile.AddGems(change, "weapon_upgrade_cut_cd");
        const int32_t cell = FindCell(reply.guid);
        if (cell >= 0 && reply.equipInfo)
            _board.Set(WeaponTile::FromIndex(cell), *reply.equipInfo);
        // This must come before PopHead, which would otherwise report a timeout to the asker. The
        // cell is -1 when the piece has left the board, though the code is still 0.
        Finish(head.cutCDCallback, 0, cell);
        SaveMap();
        if (cell >= 0)
            checkNewEquip({cell});
        PopHead();
        return;
    }
    // A success that gets this far has another number, as the matching one returned above. A gem
    // refusal for another number does not end the head either. Other refusals go on below whatever
    // their number, because they reset the whole queue.
    if (reply.Succeed() ||
        (!IsHead(reply.seq) && (reply.errorCode == Equip::MERGE_CD_GEM_NOT_ENOUGH ||
                                reply.errorCode == Equip::MERGE_CD_GEM_WRONG))) {
        Log::Error(kTag, "speed-up reply " + std::to_string(reply.seq) +
                             " is not for the head; the head goes out again");
        RetryLater();
        return;
    }
    Finish(head.cutCDCallback, reply.errorCode, -1);
    if (reply.errorCode == Equip::MERGE_CD_GEM_NOT_ENOUGH ||
        reply.errorCode == Equip::MERGE_CD_GEM_WRONG) {
        // A gem refusal ends this speed-up alone; the board and the requests behind it stay.
        PopHead();
        return;
    }
    handleErrorMsg(reply.bagData, reply.errorCode);
}

void MergeManager::handleErrorMsg(const std::optional<std::vector<EquipInfo>>& bagData,
                                  int32_t errorCode) {
    // Without bag data the profile keeps its list, while a list that is present but empty replaces
    // it with an empty one.
    if (bagData)
        HProfileManager::Instance().setEquipList(*bagData);
    _bubbleDic.clear();
    _board.Clear();
    // The board is already empty when the callbacks of the dropped speed-ups run from here.
    ClearQueue(errorCode);
    if (LocalStorage::PlayerId())
        LocalStorage::DeleteKey(STORAGE_MAP_KEY, LocalStorage::Scope::Player);
    // The saved map of a known player is deleted before this call, so the refused layout is no
    // longer stored when the board is set up again. The event follows last, so its handlers run
    // after the new setup.
    initFromServer();
    mergeErrorParam param;
    param.errorCode = errorCode;
    EventManager::Instance().TriggerEvent(EventManager::Keys::MergeError, &param);
}

}  // namespace tolvaro
