#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/ServiceHooks.h"
#include "core/Singleton.h"
#include "engine/Node.h"
#include "model/Item.h"
#include "model/Reward.h"

namespace tolvaro {

struct TableCard;

// The card service: the new-card marks since login, the card queries of the album and the
// exchange screens, and the arrival of cards from chests and single rewards with the
// set-complete rewards the server grants for them. The collection itself is the profile's
// CardData; nothing here is stored or sent. Main thread only.
class CardManager : public Singleton<CardManager> {
  public:
    using Action = std::function<void()>;
    using CardPackRewards = std::optional<std::vector<Reward>>;

    // What the album asks of the store, which lies beside the cards and which they may not
    // include. Unset: the step is skipped (a button that would open a missing screen does
    // nothing).
    struct Services {
        // The store's logic-scene stack (StoreManager): push the album's scene, pop it.
        std::function<void(int32_t logicScene)> pushLogicScene;
        std::function<void()> popLogicScene;
        // The store: the shop panel scrolled to its card chests, or the store popup on them
        // with the action to run once it has opened.
        std::function<void()> showShopChests;
        std::function<void(Action onOpened)> openStoreChests;
        // The store's coin offer for a purchase the player's `coins` fall short of, ordered
        // from `orderScene`.
        std::function<void(int64_t coins, const std::string& orderScene)> showCoinOffer;
        HookTable Hooks() const;
    };
    static Services& services();

    static void Release();

    std::map<int32_t, bool> cardNewDic;
    int32_t cardNewCount = 0;
    std::map<int32_t, int32_t> cardPackNewDic;
    bool showChestOnce = false;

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
    void OnGetCardChest(const std::optional<Item>& chestData, const CardPackRewards& cardPackRewards,
                        const std::string& fromWhere, Vector3 fromPos, Action onFinish);
    void OnGetOneCardReward(const Item& cardItem, const CardPackRewards& cardPackRewards,
                            Action onFinish);
    void OnAddOneCard(const std::optional<Item>& cardItem, const CardPackRewards& cardPackRewards,
                      Action onFinish);
    // A card a friend sent: booked, shown in the gift popup, then its set rewards.
    void OnGetOneCardAsGift(const Item& cardItem, const CardPackRewards& cardPackRewards,
                            Action onFinish);
    // Set-complete rewards one after another, each popup after the previous one closed.
    void ShowCardPackRewards(const CardPackRewards& cardPackRewards, Action onFinished);
    void ShowCardPackReward(const Reward& cardPackReward, Action onFinished);

  private:
    friend class Singleton<CardManager>;
    CardManager() = default;
    static void BookCard(const Item& cardItem);
};

}  // namespace tolvaro
