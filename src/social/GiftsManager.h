#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "model/Gift.h"
#include "model/HPlayer.h"
#include "model/Item.h"
#include "net/NetManager.h"
#include "net/StateRequest.h"

namespace tolvaro {

class QKS2CGetGifts;
class QKC2SSendGifts;
class QKS2CSendGifts;
class QKS2CClaimGifts;
class QKC2SRemoveGifts;

// Free gifts between friends: spins, coins and cards. Holds the server's gifts, what was sent to
// whom today and what was collected today as three row lists (spins, coins, cards), collects
// and sends, and keeps the red-dot count. Main thread only.
class GiftsManager : public Singleton<GiftsManager> {
  public:
    static constexpr int64_t kSpinsGiftCount = 1;
    static constexpr int64_t kCoinsGiftCount = 10000;
    static constexpr double kTimeoutSec = 10.0;
    // How long a send or a collection that timed out may still be answered, and is not asked
    // again.
    static constexpr double kLateWindowSec = 60;

    // One row of a gift list.
    struct giftItem {
        HPlayer friend_;  // for a card gift, its sender
        std::optional<Gift> gift;
        bool isSendSpin = false;
        bool isSendCoin = false;
        bool isTip = false;
        bool isCoupon = false;
    };
    using List = std::vector<giftItem>;
    // "success" or "error" for sends and collections; the empty text for a loaded list or
    // nothing to do, "error" for a list that could not be had. Each runs exactly once.
    using Callback = std::function<void(const std::string& result)>;

    void getGiftsList(Callback callback);
    void initGiftsRedCount();
    void initCardSentCount(std::function<void()> callback);
    void sendOneGift(ItemType type, const std::string& receiver, int level, Callback callback);
    void sendGifts(ItemType type, const std::vector<std::string>& receivers,
                   const std::vector<int>& receiverLevels, Callback callback);
    void sendCards(const std::vector<int>& cardIds, const std::string& receiver, Callback callback);
    // Collections go to the server one at a time, in the order asked: a new one waits for the
    // one under way, whose answer is still applied, so a gift the server collected is always
    // credited. Each callback runs once: "success", "error", or "error" after the time-out.
    void claimOneGift(int64_t giftId, Callback callback);
    void claimGifts(const std::vector<int64_t>& giftIds, Callback callback);
    // Collects every gift of the list and then sends to every friend still due one: one
    // collection and one send at most.
    void quickSend(ItemType type, Callback callback);
    bool isAllFinished(ItemType type) const;
    int getCollectedValue(ItemType type) const;

    const std::optional<List>& getSpinsShowList() const { return spinsGiftList; }
    const std::optional<List>& getCoinsShowList() const { return coinsGiftList; }
    const std::optional<List>& getCardsShowList() const { return cardsGiftList; }
    int GiftsCount() const { return _giftsCount; }
    int CardSentCount() const { return _cardSentCount; }
    bool sending() const { return sendingFlag; }

    static void Release();

  private:
    friend class Singleton<GiftsManager>;
    GiftsManager();

    void OnGifts(const std::shared_ptr<QKS2CGetGifts>& reply);
    List BuildList(ItemType type, const QKS2CGetGifts& reply) const;
    void RemoveForeignGifts(const QKS2CGetGifts& reply);
    // Every send ends once: the answer, or "error" after the time-out. A send that timed out
    // after going out is still applied when its reply comes late, and the same send (kind and
    // receivers) is refused meanwhile.
    void Send(std::shared_ptr<QKC2SSendGifts> request, Callback callback);
    static std::string SendKey(const QKC2SSendGifts& request);
    void OnSent(const StateRequest::Result& result, const Callback& callback);
    void OnLateSent(const std::string& key, const NetManager::S2CPtr& reply);
    void ApplySend(const QKS2CSendGifts& reply);
    void RemoveGifts(std::shared_ptr<QKC2SRemoveGifts> request);
    struct PendingClaim {
        std::vector<int64_t> giftIds;
        Callback callback;
    };
    // Sends the collection at the head; those whose gifts wait for a late answer leave the
    // queue first, and their callbacks are returned to be told "error" in order.
    [[nodiscard]] std::vector<Callback> SendNextClaim();
    void EndClaim(const std::string& result);
    void OnClaimDone(int64_t serial, const StateRequest::Result& result);
    void OnLateClaim(int64_t serial, const NetManager::S2CPtr& reply);
    // Books a successful collection; false for a refusal. Without `present` a card gift is
    // booked without its popup.
    bool ApplyClaim(const std::shared_ptr<QKS2CClaimGifts>& reply, bool present);
    // A gift of `giftIds` whose collection timed out and may still be answered.
    std::optional<int64_t> LateClaimOf(const std::vector<int64_t>& giftIds);
    void RefreshGiftsCount();
    void QuickSendPass(ItemType type, Callback callback, bool mayCollect);
    std::optional<List>& ListOf(ItemType type);
    const std::optional<List>& ListOf(ItemType type) const;
    void AnswerList(const std::string& result);

    bool sendingFlag = false;
    int64_t endTime = -1;
    std::map<int, int> dailyClaimedCounts;
    std::vector<HPlayer> friendsList;
    std::optional<List> spinsGiftList, coinsGiftList, cardsGiftList;
    int _cardSentCount = -1;
    int _giftsCount = 0;
    // Callers waiting for the list request under way.
    std::vector<Callback> _listCallbacks;
    // The collection under way first, then those waiting for it.
    std::deque<PendingClaim> _claims;
    // The list has one key; collections go by a number of their own, sends by SendKey().
    StateRequest _listRequest;
    StateRequest _claimRequest;
    StateRequest _sendRequest;
    StateRequest _removeRequest;
    // The gifts of collections that timed out and may still be answered, by their number.
    std::map<int64_t, std::vector<int64_t>> _lateClaimGifts;
    int64_t _claimSerial = 0;
    ScopedConnections _serverHandlers;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace tolvaro
