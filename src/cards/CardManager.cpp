/*
 * Books what card gains and card trades bring into the player's profile and drives the popups that
 * present it. A gain is booked first, then shown, and the popup's finish callback goes on to the
 * set-complete rewards, one after another. Each kind of trade goes out through its own
 * StateRequest, and its reply reaches an Apply method marked InTime or Late. An in-time reply is
 * passed to the caller and, where there is something to show, presented; a late one changes the
 * profile without a popup. Card counts live in HProfileManager, while this class keeps the new
 * marks and the set rewards already shown.
 */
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
#include "net/messages/GeneralMessages.h"
#include "profile/HProfileManager.h"
#include "ui/EffectManager.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "CardManager";
constexpr int32_t kDefaultGoldCardId = 109;
constexpr int32_t kGoldenGrade = 5;
constexpr double kRecyclePresentDelay = 0.1;
// Every recycle draws on the same spare copies: one at a time, under one key.
constexpr const char* kRecycleKey = "spare copies";

// A trade waits under the overlay for up to 10 s and goes once; its reply is still booked for a
// minute after that.
RequestRules TradeRules() {
    RequestRules rules;
    rules.timeoutSec = 10;
    rules.overlay = RequestRules::Overlay::AtOnce;
    rules.lateWindowSec = 60;
    return rules;
}

// A trade that had no reply tells its caller with a null one; a trade refused here was never
// asked, so it tells nobody.
template <class Answer>
void TellUnanswered(const StateRequest::Result& result, const Answer& answered) {
    if (result.outcome != StateRequest::Outcome::Busy && answered)
        answered(nullptr);
}

// The set-complete rewards of a grant booked without its presentation: the server keeps them
// unclaimed, and the next login offers them.
void LogUnshownSetRewards(const std::optional<std::vector<Reward>>& rewards) {
    if (rewards && !rewards->empty())
        Log::Info(kTag, std::to_string(rewards->size()) +
                            " set-complete reward(s) of a late grant wait for the next login");
}

// Without a profile manager the island counts as 0, so callers treat the player as not having
// reached any later island.
int32_t IslandId() {
    return HProfileManager::HasInstance() ? HProfileManager::Instance().IslandId() : 0;
}

// Item counts are 64-bit and card counts 32-bit, so the value is clamped: -3 becomes 0 and
// 5000000000 becomes 2147483647.
int32_t CopiesOf(const Item& item) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(item.itemCount, 0, std::numeric_limits<int32_t>::max()));
}

std::vector<const TableCard*> SpareRows() {
    // Spare ids without a table row are dropped, so callers can use the pointers unchecked. The
    // rows belong to the card table and must not be kept past it.
    std::vector<const TableCard*> rows;
    for (int32_t id : HProfileManager::Instance().getSpareCardIdList())
        if (const TableCard* row = TableManager::GetCardById(id))
            rows.push_back(row);
    return rows;
}

}  // namespace

// Each trade kind has its own request object, so a running recycle doesn't hold up a claim. Within
// one object the key given to Send tells trades apart.
CardManager::CardManager()
    : _recycles("QKS2CRecycleCards", TradeRules()),
      _wildCards("QKS2CExchangeWildCard", TradeRules()),
      _skips("QKS2CSkipCdForChest", TradeRules()),
      _claims("QKS2CClaimRewards", TradeRules()) {}

int32_t CardManager::getCardSetBoostPercent() const {
    return CardSetBoostActivity::getCardSetBoostPercent();
}

std::optional<std::vector<int32_t>> CardManager::getTradableGoldenCards() const {
    const GoldenCardTradeActivity* trade = GoldenCardTradeActivity::getOpenGoldenTrade();
    // No open trade gives nullopt, which callers can tell from an open trade with an empty list.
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
    // The pack number is the card id without its last two digits: card 109 gives
    // "Card/card_pack_1/card_109.png".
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
    // A pack's cards are numbered from 1 to 9 after the pack id, so pack 3 clears 301 to 309.
    // Erasing an id that has no mark does nothing.
    for (int32_t place = 1; place <= 9; ++place)
        cardNewDic.erase(cardPackId * 100 + place);
}

void CardManager::addCardPackNew(int32_t cardPackId) {
    // A pack seen for the first time starts at 0 and becomes 1; later calls count on from there.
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
    // The answer is the first unlocked golden card the player lacks. If the player owns all the
    // unlocked ones, the last of them remains; if none is unlocked or there is no table, the
    // default id is returned.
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
    // Golden spares, grade 5 and up, stay only while a golden trade is open and lists them. With
    // no open trade they all go; lower grades are kept either way.
    std::erase_if(rows, [&tradable](const TableCard* row) {
        return row->grade >= kGoldenGrade &&
               !(tradable &&
                 std::find(tradable->begin(), tradable->end(), row->id) != tradable->end());
    });
    return rows;
}

std::vector<const TableCard*> CardManager::getForChestSpareCards() const {
    std::vector<const TableCard*> rows = SpareRows();
    // Cheapest stars come first and equal levels go by id: a 1-star card 205 stands before a
    // 2-star card 101. Golden spares are included here, unlike in getSpareCards.
    std::stable_sort(rows.begin(), rows.end(), [](const TableCard* a, const TableCard* b) {
        return a->starLevel != b->starLevel ? a->starLevel < b->starLevel : a->id < b->id;
    });
    return rows;
}

int64_t CardManager::getSpareCardStar() const {
    int64_t stars = 0;
    // One copy of each card stays with the player: 3 copies of a 4-star card count 2 x 4 = 8
    // stars. The product is widened to 64 bits before it is taken.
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
    // A chest counts when the player's island lies in its range, both ends included, and the spare
    // stars cover its price: 40 spare stars leave out a chest that costs 50. The stars aren't
    // shared out between chests, so the same 40 may count for several.
    for (const TableCardsForChest& row : *chests) {
        if (island < row.islandStart || island > row.islandEnd || spareStars < row.costStars)
            continue;
        const CardsForChestInfo info = HProfileManager::Instance().getCardForChestInfo(row.boxId);
        // A chest still cooling down counts too if its wait may be skipped: with a maximum of 3
        // skips, 2 used ones still allow it and 3 don't.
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
    // The bag may be absent as a pointer or as an empty optional; both give an empty list.
    if (bag == nullptr || !*bag)
        return wild;
    const int64_t now = LoginManager::Instance().getServerTime();
    // A wild card whose expiry equals the server's present time is already left out. The items are
    // copies, so changing them doesn't change the bag.
    for (const Item& item : **bag)
        if (item.itemType == ItemType::WildCard && item.expiredTime > now)
            wild.push_back(item);
    return wild;
}

void CardManager::addWildCard(const Item& wildCardItem) {
    if (wildCardItem.itemType == ItemType::WildCard)
        HProfileManager::Instance().AddBagItem(wildCardItem);
}

void CardManager::removeWildCard(int64_t guid) {
    HProfileManager::Instance().RemoveBagItem(ItemType::WildCard, guid);
}

void CardManager::BookCard(const Item& cardItem) {
    // Items of another type are ignored, so callers may pass a reward without checking it first.
    if (cardItem.itemType == ItemType::Card)
        HProfileManager::Instance().AddCard(cardItem.itemId, CopiesOf(cardItem));
}

void CardManager::OnGetCardChest(const std::optional<Item>& chestData,
                                 const CardPackRewards& cardPackRewards,
                                 const std::string& fromWhere, Vector3 fromPos, Action onFinish) {
    // The popup and the fallback below share this callback. CallOnce makes sure the set rewards
    // and onFinish are started once, even if both should run it.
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
                // A zero holds the place of an item that isn't a card, so the logged list keeps
                // the order and length of the chest's contents.
                noted.push_back(0);
            }
        }
    }
    if (chestData) {
        LogManager::LogCardChest(chestData->itemId, noted);
        // When the popup doesn't open, nobody else would call finish, and the caller's chain would
        // stop here.
        if (!QKCardGetPopupController::createAndPopup(*chestData, fromWhere, fromPos, finish))
            finish();
        return;
    }
    Log::Info(kTag, "OnGetCardChest(): 0 cards from " + fromWhere + " booked");
    finish();
}

void CardManager::OnGetOneCardReward(const Item& cardItem, const CardPackRewards& cardPackRewards,
                                     Action onFinish) {
    // Booking comes before the popup, so the card is the player's even if the popup can't open.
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
    // No popup shows this card; a missing item still lets the set rewards and onFinished run.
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
        // insert reports true just for an id not seen before, so a reward id that arrives twice is
        // queued once. The id is marked here, before its popup opens, and a reward whose popup
        // fails isn't offered again through this path.
        for (const Reward& reward : *cardPackRewards)
            if (_shownCardPackRewards.insert(reward.id).second)
                unshown->push_back(reward);
    }
    // Each reward hands its continuation to the set popup, so the next one starts when the present
    // one is finished. onFinished closes the chain.
    RewardSequence::Start(
        unshown,
        [](const Reward& reward, RewardSequence::Continuation next) {
            CardManager::Instance().ShowCardPackReward(reward, std::move(next));
        },
        CallOnce(std::move(onFinished)));
}

void CardManager::ShowCardPackReward(const Reward& cardPackReward, Action onFinished) {
    // Wrapped because both the popup and the failure branch below may call it; a second call would
    // push the sequence on twice.
    Action next = CallOnce(std::move(onFinished));
    if (!QKCardPackCompletePopupController::createAndPopup(cardPackReward, next)) {
        Log::Error(kTag, "ShowCardPackReward(): the set-complete popup could not open; reward " +
                             std::to_string(cardPackReward.id) + " stays unclaimed");
        next();
    }
}

bool CardManager::RecycleCards(RecycleOrder order, RecycleAnswer answered, Action presented) {
    // The request takes its copies of the order before the order is moved into the shared one; the
    // other way round it would send an empty card map. Sharing lets the in-time and the late
    // handler book from the same order.
    auto request = std::make_shared<QKC2SRecycleCards>();
    request->boxId = order.boxId;
    request->cardMap = order.cardMap;
    auto shared = std::make_shared<const RecycleOrder>(std::move(order));
    return _recycles.Send(
        kRecycleKey, request,
        [this, shared, answered = std::move(answered),
         presented = std::move(presented)](const StateRequest::Result& result) {
            // Only this path knows the caller's callbacks. The late handler passes null ones,
            // since the caller was already told of the timeout.
            if (result.reply)
                ApplyRecycle(result.reply, *shared, Arrival::InTime, answered, presented);
            else
                TellUnanswered(result, answered);
        },
        [this, shared](const NetManager::S2CPtr& reply) {
            ApplyRecycle(reply, *shared, Arrival::Late, nullptr, nullptr);
        });
}

bool CardManager::Recycling() const {
    return _recycles.InFlight(kRecycleKey);
}

// The spending is capped by the present count: an order for 3 copies with 3 owned takes 2, and
// with 1 or 0 owned it takes none. The inner max keeps a count of 0 from turning into -1.
void CardManager::BookRecycle(const QKS2CRecycleCards& reply, const RecycleOrder& order) {
    HProfileManager& profiles = HProfileManager::Instance();
    profiles.updateCardsForChestInfo(reply.boxId, reply.cardsForChestInfo);
    // Never the last copy: copies that left the collection while the trade was under way are
    // not spent twice.
    for (const auto& [cardId, copies] : order.cardMap)
        profiles.CostCard(cardId, std::min(copies, std::max(0, profiles.GetCardCount(cardId) - 1)));
    LogManager::logCardRecycleTrade(order.boxId, order.helpSelect, order.starOverflow);
}

void CardManager::ApplyRecycle(const NetManager::S2CPtr& s2c, const RecycleOrder& order,
                               Arrival arrival, const RecycleAnswer& answered, Action presented) {
    const bool late = arrival == Arrival::Late;
    auto reply = std::dynamic_pointer_cast<QKS2CRecycleCards>(s2c);
    // A reply of the wrong type books nothing. The caller gets null, the same answer as for a
    // trade without a reply.
    if (!reply) {
        Log::Error(kTag, "RecycleCards(): the reply is not a recycle reply");
        if (answered)
            answered(nullptr);
        return;
    }
    // On a refusal the caller receives the reply itself and can read the reason from it; presented
    // isn't called, as nothing will be shown.
    if (!reply->Succeed()) {
        if (late)
            Log::Info(kTag,
                      "RecycleCards(): the trade that timed out was refused; nothing changes");
        if (answered)
            answered(reply);
        return;
    }
    // The spares are spent before the caller or an event listener hears of the trade, so counts
    // they read are already the new ones.
    BookRecycle(*reply, order);
    if (late) {
        Log::Info(kTag,
                  "RecycleCards(): the trade that timed out was made; booked without a popup");
        // No presentation follows a late reply, so the gained items are booked here. The in-time
        // path below hands them to showRewardAnim instead and must not book them in this function
        // as well.
        BookQuietly(reply->items, ItemChangeReason::CARD_FOR_CHEST);
        LogUnshownSetRewards(reply->cardPackRewards);
        EventManager::Instance().TriggerEvent(EventManager::Keys::CardRefresh);
        return;
    }
    if (answered)
        answered(reply);
    EventManager::Instance().TriggerEvent(EventManager::Keys::CardTradeOver);
    // The lambda copies the items and set rewards, because it runs 0.1 s later, when the reply may
    // be gone.
    Timer::Post(kRecyclePresentDelay, [items = reply->items, packs = reply->cardPackRewards,
                                       presented = std::move(presented)] {
        EffectManager::Instance().showRewardAnim(items, presented, ItemChangeReason::CARD_FOR_CHEST,
                                                 packs);
    });
}

void CardManager::BookQuietly(const std::vector<Item>& items, const std::string& reason) {
    HProfileManager& profiles = HProfileManager::Instance();
    for (const Item& item : items) {
        switch (item.itemType) {
            case ItemType::Card:
                BookCard(item);
                break;
            case ItemType::WildCard:
                addWildCard(item);
                break;
            case ItemType::RandomCard:
                // A random card carries the drawn card as its first inner item; without one there
                // is nothing to book.
                if (item.items && !item.items->empty())
                    BookCard(item.items->front());
                break;
            default:
                // Anything that is neither a card kind nor a container goes to the profile as a
                // list of one, under the given reason. Boxes and chests go on to the loop below,
                // which books their inner cards and equips.
                if (!IsBoxOrChest(item.itemType)) {
                    profiles.addRewardItems(std::vector<Item>{item}, reason);
                    break;
                }
                if (!item.items)
                    break;
                for (const Item& inner : *item.items) {
                    if (inner.itemType == ItemType::Card)
                        BookCard(inner);
                    else if (inner.itemType == ItemType::Equip)
                        profiles.AddEquip(inner.itemId, CopiesOf(inner));
                }
                break;
        }
    }
}

bool CardManager::ExchangeWildCard(const Item& wildCard, int32_t cardId, WildCardAnswer answered) {
    // A wild card that has left the bag, spent by a late reply for example, is stopped before
    // sending. The caller learns it from the false result alone; answered isn't called.
    const auto* bag = HProfileManager::Instance().getBagItemList();
    const bool inBag =
        bag && *bag && std::any_of((*bag)->begin(), (*bag)->end(), [&wildCard](const Item& item) {
            return item.itemType == ItemType::WildCard && item.guid == wildCard.guid;
        });
    if (!inBag) {
        Log::Error(kTag, "ExchangeWildCard(): wild card " + std::to_string(wildCard.guid) +
                             " is not in the bag; not sent");
        return false;
    }
    auto request = std::make_shared<QKC2SExchangeWildCard>();
    request->guid = wildCard.guid;
    request->normalCardId = cardId;
    // The guid is the key, so two different wild cards can be exchanged side by side while the
    // same one can't be sent twice at once.
    return _wildCards.Send(
        std::to_string(wildCard.guid), request,
        [this, wildCard, cardId,
         answered = std::move(answered)](const StateRequest::Result& result) {
            if (result.reply)
                ApplyWildCardExchange(result.reply, wildCard, cardId, Arrival::InTime, answered);
            else
                TellUnanswered(result, answered);
        },
        [this, wildCard, cardId](const NetManager::S2CPtr& reply) {
            ApplyWildCardExchange(reply, wildCard, cardId, Arrival::Late, nullptr);
        });
}

bool CardManager::Exchanging(int64_t wildCardGuid) const {
    return _wildCards.InFlight(std::to_string(wildCardGuid));
}

int32_t CardManager::BookWildCardExchange(const QKS2CExchangeWildCard& reply, const Item& wildCard,
                                          int32_t cardId) {
    // The card named in the reply wins over the one asked for, and the asked one is the fallback
    // for the popup and the log. A reply that names a card with count 0 still books 1 copy,
    // through the max.
    int32_t gained = cardId;
    if (reply.normalCard && reply.normalCard->itemType == ItemType::Card) {
        gained = reply.normalCard->itemId;
        HProfileManager::Instance().AddCard(gained, std::max(1, CopiesOf(*reply.normalCard)));
    }
    // The wild card is spent on success, whether or not the reply named the gained card.
    removeWildCard(wildCard.guid);
    return gained;
}

void CardManager::ApplyWildCardExchange(const NetManager::S2CPtr& s2c, const Item& wildCard,
                                        int32_t cardId, Arrival arrival,
                                        const WildCardAnswer& answered) {
    const bool late = arrival == Arrival::Late;
    const std::string exchange = "ExchangeWildCard(): the exchange of wild card " +
                                 std::to_string(wildCard.guid) + " that timed out was ";
    auto reply = std::dynamic_pointer_cast<QKS2CExchangeWildCard>(s2c);
    if (!reply) {
        Log::Error(kTag, "ExchangeWildCard(): the reply is not an exchange reply");
        if (answered)
            answered(nullptr);
        return;
    }
    // A refusal leaves both the wild card and the collection untouched.
    if (!reply->Succeed()) {
        if (late)
            Log::Info(kTag, exchange + "refused; nothing changes");
        if (answered)
            answered(reply);
        return;
    }
    const int32_t gained = BookWildCardExchange(*reply, wildCard, cardId);
    if (late) {
        Log::Info(kTag,
                  exchange + "made; card " + std::to_string(gained) + " booked without a popup");
        LogUnshownSetRewards(reply->cardPackRewards);
        // A choosing screen still open on the spent wild card could only offer it again.
        if (auto* screen = UIManager::Instance().FindUI<QKWildCardController>();
            screen && screen->wildCardItem.guid == wildCard.guid)
            screen->Close();
        // Sent after the booking and the closing, so listeners that read the bag no longer find
        // the spent wild card.
        EventManager::Instance().TriggerEvent(EventManager::Keys::OnWildCardEvent);
        return;
    }
    // The caller is told before the choosing screen closes, so it can still act on an open screen.
    if (answered)
        answered(reply);
    if (auto* screen = UIManager::Instance().FindUI<QKWildCardController>())
        screen->Close();
    // The set rewards wait for the choose-over popup's callback, so a completed set is presented
    // after the gained card and not over it.
    QKWildCardChooseOverController::createAndPopup(gained, [packs = reply->cardPackRewards] {
        CardManager::Instance().ShowCardPackRewards(packs, [] {});
    });
}

bool CardManager::SkipChestCooldown(int32_t boxId, int64_t costCoins, SkipAnswer answered) {
    auto request = std::make_shared<QKC2SSkipCdForChest>();
    request->boxId = boxId;
    // The price is captured with the request, so even a late reply charges what the player agreed
    // to when sending. The key is the chest, so other chests can be skipped meanwhile.
    return _skips.Send(
        std::to_string(boxId), request,
        [boxId, costCoins, answered = std::move(answered)](const StateRequest::Result& result) {
            if (result.reply)
                ApplySkip(result.reply, boxId, costCoins, Arrival::InTime, answered);
            else
                TellUnanswered(result, answered);
        },
        [boxId, costCoins](const NetManager::S2CPtr& reply) {
            ApplySkip(reply, boxId, costCoins, Arrival::Late, nullptr);
        });
}

bool CardManager::Skipping(int32_t boxId) const {
    return _skips.InFlight(std::to_string(boxId));
}

void CardManager::ApplySkip(const NetManager::S2CPtr& s2c, int32_t boxId, int64_t costCoins,
                            Arrival arrival, const SkipAnswer& answered) {
    // A failed cast leaves null, which BookSkip logs and refuses. The caller then gets that null,
    // so one call covers a wrong type, a refusal and a success.
    auto skip = std::dynamic_pointer_cast<QKS2CSkipCdForChest>(s2c);
    const bool booked = BookSkip(skip, costCoins);
    if (arrival == Arrival::Late && skip)
        Log::Info(kTag, "SkipChestCooldown(): the skip of chest " + std::to_string(boxId) +
                            " that timed out was " +
                            (booked ? "made; booked without a popup" : "refused; nothing changes"));
    if (answered)
        answered(skip);
}

bool CardManager::BookSkip(const std::shared_ptr<QKS2CSkipCdForChest>& reply, int64_t costCoins) {
    if (!reply) {
        Log::Error(kTag, "SkipChestCooldown(): the reply is not a skip reply");
        return false;
    }
    // A refused skip changes neither the chest's state nor the coins.
    if (!reply->Succeed())
        return false;
    HProfileManager& profiles = HProfileManager::Instance();
    profiles.updateCardsForChestInfo(reply->boxId, reply->cardsForChestInfo);
    // The reply carries no coin total: the price the player agreed to is taken here, so the
    // balance shown is the one the server now holds.
    if (!profiles.CostCoins(costCoins, ItemChangeReason::CARD_FOR_CHEST))
        Log::Error(kTag, "SkipChestCooldown(): the skip of chest " + std::to_string(reply->boxId) +
                             " cost " + std::to_string(costCoins) +
                             " coins the player no longer has");
    // True even when the coins couldn't be taken: the server has made the skip, and the chest's
    // new state is already stored.
    return true;
}

bool CardManager::ClaimCardPackReward(int64_t rewardId, ClaimAnswer answered, Action presented) {
    auto request = std::make_shared<QKC2SClaimRewards>();
    request->rewardIds = {rewardId};
    // The reward id is the key, so several set rewards can be claimed at the same time, but one
    // reward isn't claimed twice at once.
    return _claims.Send(
        std::to_string(rewardId), request,
        [this, rewardId, answered = std::move(answered),
         presented = std::move(presented)](const StateRequest::Result& result) {
            if (result.reply)
                ApplyClaim(result.reply, rewardId, Arrival::InTime, answered, presented);
            else
                TellUnanswered(result, answered);
        },
        [this, rewardId](const NetManager::S2CPtr& reply) {
            ApplyClaim(reply, rewardId, Arrival::Late, nullptr, nullptr);
        });
}

bool CardManager::Claiming(int64_t rewardId) const {
    return _claims.InFlight(std::to_string(rewardId));
}

void CardManager::ApplyClaim(const NetManager::S2CPtr& s2c, int64_t rewardId, Arrival arrival,
                             const ClaimAnswer& answered, Action presented) {
    auto claim = std::dynamic_pointer_cast<QKS2CClaimRewards>(s2c);
    if (!claim)
        Log::Error(kTag, "ClaimCardPackReward(): the reply is not a claim reply");
    // One null stands for a wrong reply type, a refusal and a reply without items for this reward,
    // so the code below needs a single check for "nothing granted".
    const std::vector<Item>* items = claim && claim->Succeed() ? claim->ItemsOf(rewardId) : nullptr;
    if (arrival == Arrival::Late) {
        const std::string reward =
            "ClaimCardPackReward(): the claim of reward " + std::to_string(rewardId);
        if (!items) {
            Log::Info(kTag, reward + " that timed out granted nothing");
            return;
        }
        Log::Info(kTag, reward + " that timed out was granted; booked without a popup");
        // Booked directly, since no reward animation runs for a late claim.
        BookQuietly(*items, ItemChangeReason::CARD_PACK_COMPLETED);
        return;
    }
    // The caller hears the result before the animation starts, whatever it is. presented is passed
    // on only when items were granted, so a caller that waits for it must also handle a failed
    // answer.
    if (answered)
        answered(claim);
    if (items)
        EffectManager::Instance().showRewardAnim(*items, presented,
                                                 ItemChangeReason::CARD_PACK_COMPLETED);
}

}  // namespace tolvaro
