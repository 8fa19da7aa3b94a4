/*
 * Answers board and visit requests through callbacks, which run at once or after a reply. A server
 * board is looked up in the cache first; otherwise the caller joins the waiters of its kind, and
 * only the first of them starts a request, whose outcome goes to them all. The friends board skips
 * cache and waiters and is built anew on each call. Visits share one flag that admits a single
 * request at a time. After a failed or timed-out request the callbacks run with none once the
 * notice is acknowledged.
 */
#include "social/LeaderboardManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "net/NetErrorCode.h"
#include "net/NetUi.h"
#include "net/messages/RankMessages.h"
#include "profile/HProfileManager.h"
#include "social/FacebookManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "LeaderboardManager";
}  // namespace

// The handlers held by these processors capture this manager, so the processors are released
// before its members are destroyed.
LeaderboardManager::~LeaderboardManager() {
    for (auto& [kind, processor] : _boardProcessors)
        if (processor)
            processor->Release();
    if (_visitProcessor)
        _visitProcessor->Release();
}

void LeaderboardManager::Release() {
    Singleton<LeaderboardManager>::Release();
}

// Ranks count from 0, taken from the board's size before each row is added. Three friends and the
// player get ranks 0 to 3, and three invitation rows without a player follow with ranks 4 to 6.
std::vector<RankInfo> LeaderboardManager::FriendBoard(std::vector<HPlayer> friends,
                                                      const std::optional<HPlayer>& self) {
    if (self)
        friends.push_back(*self);
    // The stable sort keeps friends with equal stars in list order; the player, appended last,
    // comes after friends with the same stars.
    std::stable_sort(friends.begin(), friends.end(),
                     [](const HPlayer& a, const HPlayer& b) { return a.stars > b.stars; });
    std::vector<RankInfo> board;
    for (HPlayer& player : friends)
        board.push_back(RankInfo{static_cast<int32_t>(board.size()), std::move(player), false});
    while (board.size() < kMinFriendBoardSize)
        board.push_back(RankInfo{static_cast<int32_t>(board.size()), std::nullopt, true});
    return board;
}

void LeaderboardManager::getLeaderboardByType(const std::string& rankType, BoardCallback callback) {
    if (auto it = leaderboardDic.find(rankType); it != leaderboardDic.end()) {
        if (callback)
            callback(it->second);
        return;
    }
    if (rankType == frinedType) {
        FacebookManager::Instance().getFriendList(
            [callback = std::move(callback)](const std::vector<HPlayer>* friends) {
                if (!callback)
                    return;
                // A null list means failure and yields none, while an empty list still yields a
                // padded board.
                if (!friends) {
                    callback(std::nullopt);
                    return;
                }
                callback(FriendBoard(*friends, HProfileManager::Instance().getSelfInfo()));
            });
        return;
    }
    auto& waiting = _boardWaiters[rankType];
    // An empty callback is queued too, since the size of this list tells whether a request is
    // already under way.
    waiting.push_back(std::move(callback));
    if (waiting.size() > 1)
        return;
    auto request = std::make_shared<QKC2SGetRank>();
    request->rankType = rankType;
    auto& pm = HProfileManager::Instance();
    request->country = pm.Profile().country;
    auto answer = [this, rankType](const std::optional<std::vector<RankInfo>>& board) {
        if (auto it = _boardProcessors.find(rankType); it != _boardProcessors.end())
            it->second->Release();
        // The waiters are taken out before any of them runs, so a callback that asks for the same
        // board again after a failure starts a new request instead of joining a finished one.
        std::vector<BoardCallback> callbacks = std::move(_boardWaiters[rankType]);
        _boardWaiters.erase(rankType);
        for (auto& cb : callbacks)
            if (cb)
                cb(board);
    };
    auto& processor = _boardProcessors[rankType];
    if (processor)
        processor->Release();
    processor = NetRequestProcessor::Create(
        request,
        [answer](const std::string&) {
            NetUi::Current().ShowNotice(
                NetErrorCode::TimeOut::TIMEOUT, [answer] { answer(std::nullopt); }, 0);
        },
        "QKS2CGetRank",
        [this, answer, rankType](const NetManager::S2CPtr& reply) {
            auto rank = std::dynamic_pointer_cast<QKS2CGetRank>(reply);
            if (!rank || !rank->Succeed()) {
                Log::Error(kTag, "getLeaderboardByType(): error code=" +
                                     std::to_string(reply->getErrorCode()));
                NetUi::Current().ShowNoticeText(
                    reply->showErrorMsg(), [answer] { answer(std::nullopt); }, 0);
                return;
            }
            // Stored before the waiters are answered, so a callback asking again is served from
            // the cache. Failures are not stored, and a later call asks the server again.
            leaderboardDic[rankType] = rank->rankInfoList;
            answer(rank->rankInfoList);
        },
        WaitingOverlay::AfterDelay, kTimeoutSec);
    processor->Process();
}

void LeaderboardManager::getPlayerIslandData(const std::string& uid, VisitCallback callback) {
    if (netFlag) {
        if (callback)
            callback(std::nullopt);
        return;
    }
    netFlag = true;
    auto request = std::make_shared<QKC2SVisitPlayerIsland>();
    request->uid = uid;
    // Both handlers share this one callback; the exchange empties it before the call, so it runs
    // at most once.
    auto done = std::make_shared<VisitCallback>(std::move(callback));
    auto answer = [done](const std::optional<TargetInfo>& target) {
        if (VisitCallback cb = std::exchange(*done, nullptr))
            cb(target);
    };
    if (_visitProcessor)
        _visitProcessor->Release();
    _visitProcessor = NetRequestProcessor::Create(
        request,
        [this, answer](const std::string&) {
            // Cleared before the notice appears, so another visit can be requested while this
            // one's callback still waits for the acknowledgement.
            netFlag = false;
            _visitProcessor->Release();
            NetUi::Current().ShowNotice(
                NetErrorCode::TimeOut::TIMEOUT, [answer] { answer(std::nullopt); }, 0);
        },
        "QKS2CVisitPlayerIsland",
        [this, answer](const NetManager::S2CPtr& reply) {
            netFlag = false;
            _visitProcessor->Release();
            auto visit = std::dynamic_pointer_cast<QKS2CVisitPlayerIsland>(reply);
            if (!visit || !visit->Succeed() || !visit->visitTarget) {
                NetUi::Current().ShowNoticeText(
                    reply->showErrorMsg(), [answer] { answer(std::nullopt); }, 0);
                return;
            }
            answer(visit->visitTarget);
        },
        WaitingOverlay::None, kTimeoutSec);
    // Started only once the member is set, because both handlers release the processor through it.
    _visitProcessor->Process();
}

}  // namespace tolvaro
