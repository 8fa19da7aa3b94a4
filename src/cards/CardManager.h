#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/Node.h"
#include "model/Item.h"
#include "model/Reward.h"
#include "net/StateRequest.h"

namespace tolvaro {

struct TableCard;
class QKS2CRecycleCards;
class QKS2CExchangeWildCard;
class QKS2CSkipCdForChest;
class QKS2CClaimRewards;

// The card service: the new-card marks since login, the card queries of the album and the
// exchange screens, and the arrival of cards from chests and single rewards with the
// set-complete rewards the server grants for them, and the trades that change the collection
// or pay for it (spare copies into a card chest, a wild card into a card, coins for a chest's
// cool-down), whose grants it books itself. A trade whose request timed out may still have been
// made: its reply, if it still comes, is booked once without any popup, and the same trade is
// not asked again meanwhile. The collection itself is the profile's CardData; nothing here is
// stored. Main thread only.
class CardManager : public Singleton<CardManager> {
  public:
    // Goods whose presentation is left out (a popup that closed, a reply after its time-out),
    // booked as the presentation would book them: cards, wild and random cards, the cards and
    // equipment of boxes and chests, and anything else to the profile under `reason`.
    void BookQuietly(const std::vector<Item>& items, const std::string& reason);
    using Action = std::function<void()>;
    using CardPackRewards = std::optional<std::vector<Reward>>;

    static void Release();

    // The player's island has reached the album's opening island.
    bool Unlocked() const;
    static std::string GetCardImageSubPath(int32_t cardId);
    static std::string GetCardPackImageSubPath(int32_t cardPackId);

    // New marks.
    void addCardNew(int32_t cardId);
    bool isCardNew(int32_t cardId) const;
    void clearCardNew(int32_t cardPackId);
    int32_t getNewCardCount() const { return cardNewCount; }
    void clearNewCardCount() { cardNewCount = 0; }
    void addCardPackNew(int32_t cardPackId);
    int32_t getCardPackNew(int32_t cardPackId) const;
    void removeCardPackNew(int32_t cardPackId);
    // The album has shown its chests' count since login: the entrance leaves it out after.
    void markChestsSeen() { _chestsSeen = true; }
    bool chestsSeen() const { return _chestsSeen; }

    // Queries.
    int32_t getCardSetBoostPercent() const;
    // The open golden-trade event's cards; nullopt while none is open.
    std::optional<std::vector<int32_t>> getTradableGoldenCards() const;
    int32_t getFirstGoldCardId() const;
    std::vector<const TableCard*> getSpareCards() const;
    std::vector<const TableCard*> getForChestSpareCards() const;
    int64_t getSpareCardStar() const;
    int32_t getCardChestRedDot() const;

    // Wild cards in the bag.
    std::vector<Item> getWildCardList() const;
    void addWildCard(const Item& wildCardItem);
    void removeWildCard(int64_t guid);

    // Arrivals. Each runs `onFinish` exactly once, after the set-complete rewards.
    void OnGetCardChest(const std::optional<Item>& chestData,
                        const CardPackRewards& cardPackRewards, const std::string& fromWhere,
                        Vector3 fromPos, Action onFinish);
    void OnGetOneCardReward(const Item& cardItem, const CardPackRewards& cardPackRewards,
                            Action onFinish);
    void OnAddOneCard(const std::optional<Item>& cardItem, const CardPackRewards& cardPackRewards,
                      Action onFinish);
    // A card a friend sent: booked, shown in the gift popup, then its set rewards.
    void OnGetOneCardAsGift(const Item& cardItem, const CardPackRewards& cardPackRewards,
                            Action onFinish);
    // Set-complete rewards one after another, each popup after the previous one closed. A
    // reward already handed to a popup since login is left out: one grant can reach here from
    // several card items of one reward run, and its claim must be offered once.
    void ShowCardPackRewards(const CardPackRewards& cardPackRewards, Action onFinished);
    void ShowCardPackReward(const Reward& cardPackReward, Action onFinished);

    // One recycle trade: the spare copies given for the chest `boxId`, and what the trade's
    // analytics report.
    struct RecycleOrder {
        int32_t boxId = 0;
        std::map<int32_t, int32_t> cardMap;
        bool helpSelect = false;
        bool starOverflow = false;
    };
    // Each trade below tells its caller once: the server's reply (granted or refused), or null
    // when none came (the time-out, or the connection lost while it waited; a cut trade may be
    // asked again at once). A trade refused here, with false and nothing sent, calls nobody.
    // A grant that comes after the time-out, within a minute, is booked once without any popup
    // and tells no caller; the same trade is refused here until then.

    // The reply (granted or refused), or null when none came.
    using RecycleAnswer = std::function<void(const std::shared_ptr<QKS2CRecycleCards>& reply)>;
    // Sends the trade; false, with nothing sent, while one is under way or one that timed out
    // may still be answered (every trade spends the same spare copies). A grant is booked here
    // whether or not the screen that asked is still open: the chest's new record and the spent
    // copies at once, then "CardTradeOver", and 0.1 s later the granted goods through the
    // reward presentation. `answered` runs before "CardTradeOver"; `presented` runs after a
    // grant's presentation. A late grant is booked without either: the record, the copies and
    // the goods, then "CardRefresh".
    bool RecycleCards(RecycleOrder order, RecycleAnswer answered, Action presented);
    bool Recycling() const;

    // The reply (granted or refused), or null when none came.
    using WildCardAnswer = std::function<void(const std::shared_ptr<QKS2CExchangeWildCard>& reply)>;
    // Exchanges the bag's wild card for `cardId`; false, with nothing sent, while an exchange
    // of the same wild card is under way or may still be answered, or when the wild card is no
    // longer in the bag. A grant is booked here whether or not the confirmation that asked is
    // still open: the card joins the collection, the wild card leaves the bag, the choosing
    // screen closes and the result popup shows the card, then its set-complete rewards. A late
    // grant books the card and the bag only, then raises "OnWildCardEvent".
    bool ExchangeWildCard(const Item& wildCard, int32_t cardId, WildCardAnswer answered);
    bool Exchanging(int64_t wildCardGuid) const;

    // The reply (granted or refused), or null when none came.
    using SkipAnswer = std::function<void(const std::shared_ptr<QKS2CSkipCdForChest>& reply)>;
    // Buys off the cool-down of chest `boxId` for the `costCoins` the player agreed to; false,
    // with nothing sent, while a skip of the same chest is under way or may still be answered.
    // When the server agrees, the chest's new record and the coins are booked here, late or
    // not.
    bool SkipChestCooldown(int32_t boxId, int64_t costCoins, SkipAnswer answered);
    bool Skipping(int32_t boxId) const;

    // The reply (granted or refused), or null when none came.
    using ClaimAnswer = std::function<void(const std::shared_ptr<QKS2CClaimRewards>& reply)>;
    // Claims the completed set's reward `rewardId`; false, with nothing sent, while a claim of
    // the same reward is under way or may still be answered. A grant is presented here,
    // crediting the goods as they land, whether or not the popup that asked is still open.
    // `answered` runs before the presentation; `presented` runs after it. A late grant is
    // credited without either.
    bool ClaimCardPackReward(int64_t rewardId, ClaimAnswer answered, Action presented);
    bool Claiming(int64_t rewardId) const;

  private:
    friend class Singleton<CardManager>;
    CardManager();

    // A reply in time is presented and tells its caller; a late one is booked quietly. Both go
    // through the same Apply, so a grant is booked alike either way.
    enum class Arrival { InTime, Late };
    void ApplyRecycle(const NetManager::S2CPtr& s2c, const RecycleOrder& order, Arrival arrival,
                      const RecycleAnswer& answered, Action presented);
    static void BookRecycle(const QKS2CRecycleCards& reply, const RecycleOrder& order);

    void ApplyWildCardExchange(const NetManager::S2CPtr& s2c, const Item& wildCard, int32_t cardId,
                               Arrival arrival, const WildCardAnswer& answered);
    // The card gained.
    int32_t BookWildCardExchange(const QKS2CExchangeWildCard& reply, const Item& wildCard,
                                 int32_t cardId);

    static void ApplySkip(const NetManager::S2CPtr& s2c, int32_t boxId, int64_t costCoins,
                          Arrival arrival, const SkipAnswer& answered);
    static bool BookSkip(const std::shared_ptr<QKS2CSkipCdForChest>& reply, int64_t costCoins);

    void ApplyClaim(const NetManager::S2CPtr& s2c, int64_t rewardId, Arrival arrival,
                    const ClaimAnswer& answered, Action presented);

    static void BookCard(const Item& cardItem);

    std::map<int32_t, bool> cardNewDic;
    int32_t cardNewCount = 0;
    std::map<int32_t, int32_t> cardPackNewDic;
    bool _chestsSeen = false;
    std::set<int64_t> _shownCardPackRewards;
    // Keyed by what each asks for: the wild card's guid, the chest, the reward; all recycles
    // under one key. Last, so they end, silently, before what their replies would book into.
    StateRequest _recycles;
    StateRequest _wildCards;
    StateRequest _skips;
    StateRequest _claims;
};

}  // namespace tolvaro
