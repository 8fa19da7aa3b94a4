#include "cards/CardManager.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "cards/QKCardGetGiftController.h"
#include "cards/QKCardGetPopupController.h"
#include "cards/QKCardPackCompletePopupController.h"
#include "cards/QKCardRewardController.h"
#include "cards/QKWildCardController.h"
#include "cards/WildCardPopups.h"
#include "core/CallOnce.h"
#include "core/EventManager.h"
#include "core/LogManager.h"
#include "data/ConfigManager.h"
#include "data/TableManager.h"
#include "engine/Log.h"
#include "engine/Timer.h"
#include "events/BoostActivities.h"
#include "events/GoldenCardTradeActivity.h"
#include "model/ItemChangeReason.h"
#include "model/ItemSequence.h"
#include "net/LoginManager.h"
#include "net/messages/CardMessages.h"
#include "profile/HProfileManager.h"
#include "ui/EffectManager.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "CardManager";
constexpr int32_t kDefaultGoldCardId = 109;
constexpr int32_t kGoldenGrade = 5;
constexpr double kRecycleTimeout = 10;
constexpr double kRecyclePresentDelay = 0.1;
constexpr double kWildCardTimeout = 10;

int32_t IslandId() {
    return HProfileManager::HasInstance() ? HProfileManager::Instance().IslandId() : 0;
}

int32_t CopiesOf(const Item& item) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(item.itemCount, 0, std::numeric_limits<int32_t>::max()));
}

std::vector<const TableCard*> SpareRows() {
    std::vector<const TableCard*> rows;
    for (int32_t id : HProfileManager::Instance().getSpareCardIdList())
        if (const TableCard* row = TableManager::GetCardById(id))
            rows.push_back(row);
    return rows;
}

}  // namespace

CardManager::Services& CardManager::services() {
    static Services s;
    return s;
}

HookTable CardManager::Services::Hooks() const {
    return HookTable::Of("CardManager", *this)
        .Add("pushLogicScene", pushLogicScene)
        .Add("popLogicScene", popLogicScene)
        .Add("showShopChests", showShopChests)
        .Add("openStoreChests", openStoreChests)
        .Add("showCoinOffer", showCoinOffer);
}

int32_t CardManager::getCardSetBoostPercent() const {
    return CardSetBoostActivity::getCardSetBoostPercent();
}

std::optional<std::vector<int32_t>> CardManager::getTradableGoldenCards() const {
    const GoldenCardTradeActivity* trade = GoldenCardTradeActivity::getOpenGoldenTrade();
    if (!trade)
        return std::nullopt;
    return trade->getTradeCards();
}

void CardManager::Release() {
    Singleton<CardManager>::Release();
}

bool CardManager::Unlocked() const {
    return IslandId() >= ConfigManager::Instance().cardOpenIsland();
}

std::string CardManager::GetCardImageSubPath(int32_t cardId) {
    return "Card/card_pack_" + std::to_string(cardId / 100) + "/card_" + std::to_string(cardId) +
           ".png";
}

std::string CardManager::GetCardPackImageSubPath(int32_t cardPackId) {
    const std::string id = std::to_string(cardPackId);
    return "Card/card_pack_" + id + "/card_pack_" + id + ".png";
}

void CardManager::addCardNew(int32_t cardId) {
    cardNewDic[cardId] = true;
    ++cardNewCount;
}

bool CardManager::isCardNew(int32_t cardId) const {
    auto it = cardNewDic.find(cardId);
    return it != cardNewDic.end() && it->second;
}

void CardManager::clearCardNew(int32_t cardPackId) {
    for (int32_t place = 1; place <= 9; ++place)
        cardNewDic.erase(cardPackId * 100 + place);
}

void CardManager::addCardPackNew(int32_t cardPackId) {
    ++cardPackNewDic[cardPackId];
}

int32_t CardManager::getCardPackNew(int32_t cardPackId) const {
    auto it = cardPackNewDic.find(cardPackId);
    return it == cardPackNewDic.end() ? 0 : it->second;
}

void CardManager::removeCardPackNew(int32_t cardPackId) {
    cardPackNewDic.erase(cardPackId);
}

int32_t CardManager::getFirstGoldCardId() const {
    int32_t answer = kDefaultGoldCardId;
    const auto* cards = TableManager::GetCardList();
    if (cards == nullptr)
        return answer;
    const int32_t island = IslandId();
    for (const TableCard& row : *cards) {
        if (row.grade < kGoldenGrade || row.unlockIslandId > island)
            continue;
        answer = row.id;
        if (!HProfileManager::Instance().HasCard(row.id))
            break;
    }
    return answer;
}

std::vector<const TableCard*> CardManager::getSpareCards() const {
    std::vector<const TableCard*> rows = SpareRows();
    const auto tradable = getTradableGoldenCards();
    std::erase_if(rows, [&tradable](const TableCard* row) {
        return row->grade >= kGoldenGrade &&
               !(tradable &&
                 std::find(tradable->begin(), tradable->end(), row->id) != tradable->end());
    });
    return rows;
}

std::vector<const TableCard*> CardManager::getForChestSpareCards() const {
    std::vector<const TableCard*> rows = SpareRows();
    std::stable_sort(rows.begin(), rows.end(), [](const TableCard* a, const TableCard* b) {
        return a->starLevel != b->starLevel ? a->starLevel < b->starLevel : a->id < b->id;
    });
    return rows;
}

int64_t CardManager::getSpareCardStar() const {
    int64_t stars = 0;
    for (const TableCard* row : SpareRows())
        stars += static_cast<int64_t>(row->starLevel) *
                 (HProfileManager::Instance().GetCardCount(row->id) - 1);
    return stars;
}

int32_t CardManager::getCardChestRedDot() const {
    if (!TableManager::isFunctionOpen("card_for_chest"))
        return 0;
    const auto* chests = TableManager::getCardForChestCfg();
    if (chests == nullptr)
        return 0;
    const int32_t island = IslandId();
    const int64_t now = LoginManager::Instance().getServerTime();
    const int64_t spareStars = getSpareCardStar();
    int32_t count = 0;
    for (const TableCardsForChest& row : *chests) {
        if (island < row.islandStart || island > row.islandEnd || spareStars < row.costStars)
            continue;
        const CardsForChestInfo info = HProfileManager::Instance().getCardForChestInfo(row.boxId);
        const bool cooled = now >= info.cd;
        const bool skippable = info.skipFlag == 1 && info.skipCount < row.maxSkipCDCount;
        if (cooled || skippable)
            ++count;
    }
    return count;
}

std::vector<Item> CardManager::getWildCardList() const {
    std::vector<Item> wild;
    const auto* bag = HProfileManager::Instance().getBagItemList();
    if (bag == nullptr || !*bag)
        return wild;
    const int64_t now = LoginManager::Instance().getServerTime();
    for (const Item& item : **bag)
        if (item.itemType == ItemType::WildCard && item.expiredTime > now)
            wild.push_back(item);
    return wild;
}

void CardManager::addWildCard(const Item& wildCardItem) {
    HProfileManager& profiles = HProfileManager::Instance();
    if (wildCardItem.itemType != ItemType::WildCard || !profiles.profile)
        return;
    auto& bag = profiles.profile->bagItem;
    if (!bag)
        bag.emplace();
    bag->push_back(wildCardItem);
}

void CardManager::removeWildCard(int64_t guid) {
    HProfileManager& profiles = HProfileManager::Instance();
    if (!profiles.profile || !profiles.profile->bagItem)
        return;
    auto& bag = *profiles.profile->bagItem;
    auto it = std::find_if(bag.begin(), bag.end(), [guid](const Item& item) {
        return item.itemType == ItemType::WildCard && item.guid == guid;
    });
    if (it != bag.end())
        bag.erase(it);
}

void CardManager::BookCard(const Item& cardItem) {
    if (cardItem.itemType == ItemType::Card)
        HProfileManager::Instance().AddCard(cardItem.itemId, CopiesOf(cardItem));
}

void CardManager::OnGetCardChest(const std::optional<Item>& chestData,
                                 const CardPackRewards& cardPackRewards,
                                 const std::string& fromWhere, Vector3 fromPos, Action onFinish) {
    Action finish = CallOnce([cardPackRewards, onFinish = std::move(onFinish)]() mutable {
        CardManager::Instance().ShowCardPackRewards(cardPackRewards, std::move(onFinish));
    });
    // The cards are booked before anything shows them, so a popup tells new from repeats by
    // the counts.
    std::vector<int> noted;
    if (chestData && chestData->items) {
        for (const Item& inner : *chestData->items) {
            if (inner.itemType == ItemType::Card) {
                BookCard(inner);
                noted.push_back(inner.itemId);
            } else {
                noted.push_back(0);
            }
        }
    }
    if (chestData) {
        LogManager::LogCardChest(chestData->itemId, noted);
        if (!QKCardGetPopupController::createAndPopup(*chestData, fromWhere, fromPos, finish))
            finish();
        return;
    }
    Log::Info(kTag, "OnGetCardChest(): 0 cards from " + fromWhere + " booked");
    finish();
}

void CardManager::OnGetOneCardReward(const Item& cardItem, const CardPackRewards& cardPackRewards,
                                     Action onFinish) {
    BookCard(cardItem);
    Action finish = CallOnce([cardPackRewards, onFinish = std::move(onFinish)]() mutable {
        CardManager::Instance().ShowCardPackRewards(cardPackRewards, std::move(onFinish));
    });
    if (!QKCardRewardController::createAndPopup(cardItem, finish)) {
        Log::Error(kTag, "OnGetOneCardReward(): the card reward popup could not open");
        finish();
    }
}

void CardManager::OnAddOneCard(const std::optional<Item>& cardItem,
                               const CardPackRewards& cardPackRewards, Action onFinish) {
    if (cardItem)
        BookCard(*cardItem);
    ShowCardPackRewards(cardPackRewards, std::move(onFinish));
}

void CardManager::OnGetOneCardAsGift(const Item& cardItem, const CardPackRewards& cardPackRewards,
                                     Action onFinish) {
    BookCard(cardItem);
    Action finish = CallOnce([cardPackRewards, onFinish = std::move(onFinish)]() mutable {
        CardManager::Instance().ShowCardPackRewards(cardPackRewards, std::move(onFinish));
    });
    if (!QKCardGetGiftController::createAndPopup(cardItem, finish)) {
        Log::Error(kTag, "OnGetOneCardAsGift(): the gift popup could not open");
        finish();
    }
}

void CardManager::ShowCardPackRewards(const CardPackRewards& cardPackRewards, Action onFinished) {
    CardPackRewards unshown;
    if (cardPackRewards) {
        unshown.emplace();
        for (const Reward& reward : *cardPackRewards)
            if (_shownCardPackRewards.insert(reward.id).second)
                unshown->push_back(reward);
    }
    RewardSequence::Start(
        unshown,
        [](const Reward& reward, RewardSequence::Continuation next) {
            CardManager::Instance().ShowCardPackReward(reward, std::move(next));
        },
        CallOnce(std::move(onFinished)));
}

void CardManager::ShowCardPackReward(const Reward& cardPackReward, Action onFinished) {
    Action next = CallOnce(std::move(onFinished));
    if (!QKCardPackCompletePopupController::createAndPopup(cardPackReward, next)) {
        Log::Error(kTag, "ShowCardPackReward(): the set-complete popup could not open; reward " +
                             std::to_string(cardPackReward.id) + " stays unclaimed");
        next();
    }
}

bool CardManager::RecycleCards(RecycleOrder order, RecycleAnswer answered, Action presented) {
    if (_recycleRequest)
        return false;
    auto request = std::make_shared<QKC2SRecycleCards>();
    request->boxId = order.boxId;
    request->cardMap = order.cardMap;
    auto shared = std::make_shared<RecycleOrder>(std::move(order));
    _recycleRequest = NetRequestProcessor::Create(
        request,
        [this, answered](const std::string&) {
            _recycleRequest.reset();
            if (answered)
                answered(nullptr);
        },
        "QKS2CRecycleCards",
        [this, shared, answered, presented](const NetManager::S2CPtr& reply) {
            _recycleRequest.reset();
            OnRecycled(std::dynamic_pointer_cast<QKS2CRecycleCards>(reply), *shared, answered,
                       presented);
        },
        true, kRecycleTimeout, true);
    _recycleRequest->Process();
    return true;
}

void CardManager::OnRecycled(const std::shared_ptr<QKS2CRecycleCards>& reply,
                             const RecycleOrder& order, const RecycleAnswer& answered,
                             Action presented) {
    if (!reply) {
        Log::Error(kTag, "RecycleCards(): the reply is not a recycle reply");
        if (answered)
            answered(nullptr);
        return;
    }
    if (!reply->Succeed()) {
        if (answered)
            answered(reply);
        return;
    }
    HProfileManager& profiles = HProfileManager::Instance();
    profiles.updateCardsForChestInfo(reply->boxId, reply->cardsForChestInfo);
    // Never the last copy: copies that left the collection while the trade was under way are
    // not spent twice.
    for (const auto& [cardId, copies] : order.cardMap)
        profiles.CostCard(cardId, std::min(copies, std::max(0, profiles.GetCardCount(cardId) - 1)));
    if (answered)
        answered(reply);
    EventManager::Instance().TriggerEvent(EventManager::Keys::CardTradeOver);
    LogManager::logCardRecycleTrade(order.boxId, order.helpSelect, order.starOverflow);
    Timer::Post(kRecyclePresentDelay, [items = reply->items, packs = reply->cardPackRewards,
                                       presented = std::move(presented)] {
        EffectManager::Instance().showRewardAnim(items, presented, ItemChangeReason::CARD_FOR_CHEST,
                                                 packs);
    });
}

bool CardManager::ExchangeWildCard(const Item& wildCard, int32_t cardId, WildCardAnswer answered) {
    if (_wildCardRequest)
        return false;
    auto request = std::make_shared<QKC2SExchangeWildCard>();
    request->guid = wildCard.guid;
    request->normalCardId = cardId;
    _wildCardRequest = NetRequestProcessor::Create(
        request,
        [this, answered](const std::string&) {
            _wildCardRequest.reset();
            if (answered)
                answered(nullptr);
        },
        "QKS2CExchangeWildCard",
        [this, wildCard, cardId, answered](const NetManager::S2CPtr& reply) {
            _wildCardRequest.reset();
            OnWildCardExchanged(std::dynamic_pointer_cast<QKS2CExchangeWildCard>(reply), wildCard,
                                cardId, answered);
        },
        true, kWildCardTimeout, true);
    _wildCardRequest->Process();
    return true;
}

void CardManager::OnWildCardExchanged(const std::shared_ptr<QKS2CExchangeWildCard>& reply,
                                      const Item& wildCard, int32_t cardId,
                                      const WildCardAnswer& answered) {
    if (!reply)
        Log::Error(kTag, "ExchangeWildCard(): the reply is not an exchange reply");
    if (!reply || !reply->Succeed()) {
        if (answered)
            answered(reply);
        return;
    }
    int32_t gained = cardId;
    if (reply->normalCard && reply->normalCard->itemType == ItemType::Card) {
        gained = reply->normalCard->itemId;
        HProfileManager::Instance().AddCard(gained, std::max(1, CopiesOf(*reply->normalCard)));
    }
    removeWildCard(wildCard.guid);
    if (answered)
        answered(reply);
    if (auto* screen = UIManager::Instance().FindUI<QKWildCardController>())
        screen->Close();
    QKWildCardChooseOverController::createAndPopup(gained, [packs = reply->cardPackRewards] {
        CardManager::Instance().ShowCardPackRewards(packs, [] {});
    });
}

}  // namespace tolvaro
