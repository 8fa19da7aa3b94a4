/*
 * Loads the gifts friends sent, sends gifts and cards, and collects them, keeping a spins, a coins
 * and a cards list in step with the server's replies. A load fetches the friends first, then the
 * gifts, and builds rows from both; callers who ask meanwhile share its answer. Sends are told
 * apart by a key of kind and receivers, while collections wait in a queue and go out one after
 * another. A send or collection that timed out can still be booked by a late reply, and until that
 * is settled the same one is held back.
 */
#include "social/GiftsManager.h"

#include <algorithm>
#include <set>

#include "core/EventManager.h"
#include "core/LogManager.h"
#include "engine/Log.h"
#include "engine/TextBytes.h"
#include "net/NetUi.h"
#include "net/messages/SocialMessages.h"
#include "profile/HProfileManager.h"
#include "social/FacebookManager.h"
#include "social/SocialServices.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "GiftsManager";

bool HoldsGiftOf(const GiftsManager::giftItem& row, ItemType type) {
    return row.gift && row.gift->item && row.gift->item->itemType == type;
}

// Types other than Spins read the coin flag, so callers that may be given Card have to rule it
// out, as isAllFinished and QuickSendPass do.
bool AlreadySent(const GiftsManager::giftItem& row, ItemType type) {
    return type == ItemType::Spins ? row.isSendSpin : row.isSendCoin;
}

GiftsManager::giftItem TipRow() {
    GiftsManager::giftItem tip;
    tip.isTip = true;
    return tip;
}

RequestRules ClaimRules() {
    RequestRules rules;
    rules.timeoutSec = GiftsManager::kTimeoutSec;
    rules.overlay = RequestRules::Overlay::AtOnce;
    rules.lateWindowSec = GiftsManager::kLateWindowSec;
    // A gift is collected once on the server, so a collection the connection took goes again.
    rules.reloginResends = 1;
    return rules;
}

// The late window is what lets OnLateSent book a send that is answered after its time-out.
RequestRules SendRules() {
    RequestRules rules;
    rules.timeoutSec = GiftsManager::kTimeoutSec;
    rules.lateWindowSec = GiftsManager::kLateWindowSec;
    return rules;
}

// Nothing to book: a list or a removal that is lost is asked again with the next list.
RequestRules ListRules() {
    RequestRules rules;
    rules.timeoutSec = GiftsManager::kTimeoutSec;
    rules.lateWindowSec = 0;
    return rules;
}

RequestRules RemoveRules() {
    RequestRules rules;
    rules.lateWindowSec = 0;
    return rules;
}

}  // namespace

GiftsManager::GiftsManager()
    : _listRequest("QKS2CGetGifts", ListRules()),
      _claimRequest("QKS2CClaimGifts", ClaimRules()),
      _sendRequest("QKS2CSendGifts", SendRules()),
      _removeRequest("QKS2CRemoveGifts", RemoveRules()) {
    NetManager& net = NetManager::Instance();
    // A list arriving here takes the same path as a requested one, so it also ends a load under
    // way and answers its waiters.
    _serverHandlers += net.RegisterS2C("QKS2CGetGifts", [this](const NetManager::S2CPtr& reply) {
        OnGifts(std::dynamic_pointer_cast<QKS2CGetGifts>(reply));
    });
    // A pushed send result changes the lists; it answers no send of this client.
    _serverHandlers += net.RegisterS2C("QKS2CSendGifts", [this](const NetManager::S2CPtr& reply) {
        if (auto send = std::dynamic_pointer_cast<QKS2CSendGifts>(reply); send && send->Succeed())
            ApplySend(*send);
    });
    _serverHandlers += net.RegisterS2C("QKS2CDebugCommond", [](const NetManager::S2CPtr&) {});
}

void GiftsManager::Release() {
    Singleton<GiftsManager>::Release();
}

// Types other than Spins and Card get the coins list; the optional is empty until a list has been
// loaded.
std::optional<GiftsManager::List>& GiftsManager::ListOf(ItemType type) {
    return type == ItemType::Spins  ? spinsGiftList
           : type == ItemType::Card ? cardsGiftList
                                    : coinsGiftList;
}

const std::optional<GiftsManager::List>& GiftsManager::ListOf(ItemType type) const {
    // The other overload just picks a member, so the cast writes nothing and the choice is kept in
    // one place.
    return const_cast<GiftsManager*>(this)->ListOf(type);
}

// ---- loading -----------------------------------------------------------------------------------

void GiftsManager::getGiftsList(Callback callback) {
    // Queued before the flag is tested, so a caller who arrives during a load is answered by that
    // load.
    if (callback)
        _listCallbacks.push_back(std::move(callback));
    if (sendingFlag)
        return;
    // Raised before the friends are asked for, because a cached friend list calls back inside
    // getFriendList itself.
    sendingFlag = true;
    FacebookManager::Instance().getFriendList(
        [this, alive = std::weak_ptr<int>(_alive)](const std::vector<HPlayer>* friends) {
            // The friend list may answer after this service is gone; the weak pointer has then
            // expired and no member may be touched.
            if (alive.expired())
                return;
            if (!friends) {
                // Lowered before the waiters run, so that a callback can start a new load from
                // inside its answer.
                sendingFlag = false;
                AnswerList("error");
                return;
            }
            // Copied because the vector belongs to FacebookManager, while the rows are built
            // later, when the gift reply arrives.
            friendsList = *friends;
            _listRequest.Send("list", std::make_shared<QKC2SGetGifts>(),
                              [this](const StateRequest::Result& result) {
                                  if (auto reply = result.As<QKS2CGetGifts>()) {
                                      OnGifts(reply);
                                      return;
                                  }
                                  Log::Error(kTag, std::string("getGiftsList(): no gift list, ") +
                                                       ToString(result.outcome));
                                  sendingFlag = false;
                                  AnswerList("error");
                              });
        });
}

void GiftsManager::AnswerList(const std::string& result) {
    // Taken out first, so a callback that calls getGiftsList again queues for the next load and
    // does not change the vector being walked.
    std::vector<Callback> waiting = std::move(_listCallbacks);
    _listCallbacks.clear();
    for (auto& callback : waiting)
        callback(result);
}

void GiftsManager::OnGifts(const std::shared_ptr<QKS2CGetGifts>& reply) {
    if (!reply)
        return;
    if (!reply->Succeed()) {
        sendingFlag = false;
        NetUi::Current().ShowNoticeText(reply->showErrorMsg(), nullptr, 0);
        AnswerList("error");
        return;
    }
    sendingFlag = false;
    // Counters and lists are replaced before AnswerList runs, so the waiting callbacks read the
    // new state; the gift total is recounted after them.
    endTime = reply->sendCD;
    _cardSentCount = reply->countSent;
    dailyClaimedCounts = reply->dailyClaimedCounts;
    spinsGiftList = BuildList(ItemType::Spins, *reply);
    coinsGiftList = BuildList(ItemType::Coin, *reply);
    // Card rows come from the gifts and not from the friends, so a card from a stranger is kept.
    // The tip row leads here, while BuildList puts it last.
    List cards{TipRow()};
    for (const Gift& gift : reply->gifts) {
        if (!gift.item || gift.item->itemType != ItemType::Card || gift.item->itemId == 0)
            continue;
        giftItem row;
        // A card without a sender still gets its row, with an empty player as the friend.
        row.friend_ = gift.sender.value_or(HPlayer{});
        row.gift = gift;
        cards.push_back(std::move(row));
    }
    cardsGiftList = std::move(cards);
    AnswerList("");
    RefreshGiftsCount();
    RemoveForeignGifts(*reply);
}

// Makes one row per friend, with or without a gift, because the row also offers that friend as a
// receiver. Gifts from senders outside friendsList get no row here.
GiftsManager::List GiftsManager::BuildList(ItemType type, const QKS2CGetGifts& reply) const {
    List rows;
    for (const HPlayer& f : friendsList) {
        giftItem row;
        row.friend_ = f;
        // The loop does not stop at a match, so of several gifts of this type from one friend the
        // row holds the last in the reply.
        for (const Gift& gift : reply.gifts)
            if (gift.sender && gift.sender->_id == f._id && gift.item &&
                gift.item->itemType == type)
                row.gift = gift;
        if (auto it = reply.sendInfos.find(f._id); it != reply.sendInfos.end()) {
            // Both flags are filled whichever list is being built, just as ApplySend later updates
            // both flags in both lists.
            for (int sent : it->second) {
                if (sent == static_cast<int>(ItemType::Coin))
                    row.isSendCoin = true;
                else if (sent == static_cast<int>(ItemType::Spins))
                    row.isSendSpin = true;
            }
        }
        rows.push_back(std::move(row));
    }
    // Friends still due a gift first; within each group, rows holding a gift first.
    std::stable_sort(rows.begin(), rows.end(), [type](const giftItem& a, const giftItem& b) {
        // With A sent and holding a gift, B unsent without one and C unsent with one, the order is
        // C, B, A. Equal rows keep the friend list's order because the sort is stable.
        const bool sentA = AlreadySent(a, type), sentB = AlreadySent(b, type);
        if (sentA != sentB)
            return !sentA;
        return a.gift.has_value() && !b.gift.has_value();
    });
    // Added after the sort so that it stays last; its unset sent flags would otherwise place it
    // among the friends still due a gift.
    rows.push_back(TipRow());
    return rows;
}

void GiftsManager::RemoveForeignGifts(const QKS2CGetGifts& reply) {
    // Only a friend list that no friend event has outdated may decide that a sender is no
    // longer a friend: a gift deleted on the server is lost for good.
    if (FacebookManager::Instance().needRequest())
        return;
    std::set<std::string> friendIds;
    for (const HPlayer& f : friendsList)
        friendIds.insert(f._id);
    auto request = std::make_shared<QKC2SRemoveGifts>();
    for (const Gift& gift : reply.gifts) {
        // Cards stay because their list accepts any sender, and a gift without an item is passed
        // over.
        if (!gift.item || gift.item->itemType == ItemType::Card)
            continue;
        // A gift with no sender counts as foreign too.
        if (!gift.sender || !friendIds.contains(gift.sender->_id))
            request->giftIds.push_back(gift.id);
    }
    if (request->giftIds.empty())
        return;
    RemoveGifts(std::move(request));
}

void GiftsManager::RemoveGifts(std::shared_ptr<QKC2SRemoveGifts> request) {
    // Built while the request is still held here, since the call below moves it away; the callback
    // keeps its own copy for the log.
    const std::string key = text::CommaJoined<int64_t>(request->giftIds);
    _removeRequest.Send(key, std::move(request), [key](const StateRequest::Result& result) {
        if (!result.Succeeded())
            Log::Info(kTag, "removeGifts (" + key + ") " + ToString(result.outcome));
    });
}

// Counts rows that hold a gift, and a list not yet loaded adds 0: 2 spins gifts, 1 coin gift and 3
// cards give 6. The event is raised even when the total is unchanged.
void GiftsManager::RefreshGiftsCount() {
    int count = 0;
    for (const auto* list : {&spinsGiftList, &coinsGiftList, &cardsGiftList})
        if (*list)
            count += static_cast<int>(
                std::count_if((*list)->begin(), (*list)->end(),
                              [](const giftItem& r) { return r.gift.has_value(); }));
    _giftsCount = count;
    EventManager::Instance().TriggerEvent(EventManager::Keys::GiftsCountRefresh);
}

void GiftsManager::initGiftsRedCount() {
    // The callback does nothing because OnGifts refreshes the count itself; a failed load keeps
    // the old count and raises no event.
    getGiftsList([](const std::string&) {});
}

void GiftsManager::initCardSentCount(std::function<void()> callback) {
    // -1 stands for a count not yet received; any other value is answered at once without a
    // request.
    if (_cardSentCount != -1) {
        if (callback)
            callback();
        return;
    }
    // The result is ignored, so the callback runs after a failed load as well, and the count may
    // then still be -1.
    getGiftsList([callback = std::move(callback)](const std::string&) {
        if (callback)
            callback();
    });
}

// ---- sending -----------------------------------------------------------------------------------

void GiftsManager::sendOneGift(ItemType type, const std::string& receiver, int level,
                               Callback callback) {
    sendGifts(type, {receiver}, {level}, std::move(callback));
}

// The two vectors run in parallel: the level at an index belongs to the receiver at the same
// index.
void GiftsManager::sendGifts(ItemType type, const std::vector<std::string>& receivers,
                             const std::vector<int>& receiverLevels, Callback callback) {
    auto request = std::make_shared<QKC2SSendGifts>();
    request->sender = HProfileManager::Instance().getSelfInfo();
    request->receiverIds = receivers;
    request->receiverLevels = receiverLevels;
    // Any type but Spins takes the coin amount, so cards have to go through sendCards.
    request->item = Item(type, type == ItemType::Spins ? kSpinsGiftCount : kCoinsGiftCount);
    Send(std::move(request), std::move(callback));
}

void GiftsManager::sendCards(const std::vector<int>& cardIds, const std::string& receiver,
                             Callback callback) {
    auto request = std::make_shared<QKC2SSendGifts>();
    request->sender = HProfileManager::Instance().getSelfInfo();
    request->receiverIds = {receiver};
    request->receiverLevels = {1};
    std::vector<Item> cards;
    // Each id becomes its own item with a count of 1, so {7, 7} sends two entries.
    for (int id : cardIds)
        cards.emplace_back(ItemType::Card, 1, id);
    request->cardItems = std::move(cards);
    Send(std::move(request), std::move(callback));
}

// A spins gift to a and b gives "gift", the type's number, "a" and "b", separated by spaces. Card
// ids are not part of the key, so a second card send to the same friend is refused while the first
// is open.
std::string GiftsManager::SendKey(const QKC2SSendGifts& request) {
    std::string key = request.cardItems ? "cards" : "gift";
    if (request.item)
        key += " " + std::to_string(static_cast<int>(request.item->itemType));
    for (const std::string& receiver : request.receiverIds)
        key += " " + receiver;
    return key;
}

void GiftsManager::Send(std::shared_ptr<QKC2SSendGifts> request, Callback callback) {
    const std::string key = SendKey(*request);
    // Repeating a send that the server may yet accept could make it twice, so the caller gets
    // "error" and has to try later.
    if (_sendRequest.Busy(key)) {
        Log::Error(kTag, "Send(): the send (" + key +
                             ") is under way or timed out and may still be answered; not sent "
                             "again");
        if (callback)
            callback("error");
        return;
    }
    _sendRequest.Send(
        key, std::move(request),
        [this, callback = std::move(callback)](const StateRequest::Result& result) {
            OnSent(result, callback);
        },
        [this, key](const NetManager::S2CPtr& reply) { OnLateSent(key, reply); });
}

// A refusal shows the server's own text, other failures a notice for their error code. The
// callback comes last, so it sees rows that ApplySend has already updated.
void GiftsManager::OnSent(const StateRequest::Result& result, const Callback& callback) {
    auto send = result.As<QKS2CSendGifts>();
    const bool ok = result.Succeeded() && send;
    if (ok)
        ApplySend(*send);
    else if (result.outcome == StateRequest::Outcome::Refused)
        NetUi::Current().ShowNoticeText(result.Message(), nullptr, 0);
    else
        NetUi::Current().ShowNotice(result.ErrorCode(), nullptr, 0);
    if (callback)
        callback(ok ? "success" : "error");
}

// The caller was told "error" at the time-out, so a late success changes the lists without a
// notice or a second callback.
void GiftsManager::OnLateSent(const std::string& key, const NetManager::S2CPtr& reply) {
    auto send = std::dynamic_pointer_cast<QKS2CSendGifts>(reply);
    if (!send || !send->Succeed()) {
        Log::Info(kTag, "Send(): the send (" + key + ") that timed out was refused");
        return;
    }
    Log::Info(kTag, "Send(): the send (" + key + ") that timed out was made; booked");
    ApplySend(*send);
}

// Shared by direct replies, late replies and pushes. A card reply updates the sent count and the
// profile's cards; other replies set the sent flags on the friends' rows.
void GiftsManager::ApplySend(const QKS2CSendGifts& reply) {
    if (reply.isCardGift) {
        _cardSentCount = reply.countSent;
        if (reply.cards) {
            for (const auto& [key, value] : *reply.cards) {
                int cardId = 0;
                // std::stoi throws on text without a leading number and on one too big for int;
                // that entry is skipped and the rest are still applied.
                try {
                    cardId = std::stoi(std::string(key));
                } catch (const std::exception&) {
                    Log::Error(kTag, "sendGifts: a card id that is not a number");
                    continue;
                }
                // An entry "12": 3 calls UpdateCard(12, 3), while a value that is not a signed
                // integer is passed over.
                if (value.is_int64())
                    HProfileManager::Instance().UpdateCard(cardId,
                                                           static_cast<int>(value.get_int64()));
            }
        }
        return;
    }
    // Flags are set and not cleared, so applying the same reply twice changes nothing more. The
    // rows are not sorted again and keep their places until the next load.
    for (const auto& [friendId, kinds] : reply.sendInfos) {
        for (auto* list : {&spinsGiftList, &coinsGiftList}) {
            if (!*list)
                continue;
            for (giftItem& row : **list) {
                if (row.isTip || row.friend_._id != friendId)
                    continue;
                for (int kind : kinds) {
                    if (kind == static_cast<int>(ItemType::Coin))
                        row.isSendCoin = true;
                    else if (kind == static_cast<int>(ItemType::Spins))
                        row.isSendSpin = true;
                }
            }
        }
    }
}

// ---- collecting --------------------------------------------------------------------------------

void GiftsManager::claimOneGift(int64_t giftId, Callback callback) {
    claimGifts({giftId}, std::move(callback));
}

void GiftsManager::claimGifts(const std::vector<int64_t>& giftIds, Callback callback) {
    _claims.push_back({giftIds, std::move(callback)});
    // A size above 1 means that an earlier collection is still at the head, and EndClaim will send
    // this one in its turn. With the first pending, a second call makes the size 2 and returns
    // here.
    if (_claims.size() != 1)
        return;
    // Last thing: a refused caller may release this service.
    for (Callback& refused : SendNextClaim())
        if (refused)
            refused("error");
}

// Sends the first collection in the queue that may go and leaves it at the head until EndClaim.
// The callbacks of those dropped on the way are returned, not run, so that the caller can run them
// after its last use of this object.
std::vector<GiftsManager::Callback> GiftsManager::SendNextClaim() {
    std::vector<Callback> refused;
    while (!_claims.empty()) {
        const std::optional<int64_t> held = LateClaimOf(_claims.front().giftIds);
        if (!held)
            break;
        Log::Error(kTag, "claimGifts: gift " + std::to_string(*held) +
                             " of a collection that timed out may still be answered; not "
                             "collected again");
        refused.push_back(std::move(_claims.front().callback));
        _claims.pop_front();
    }
    if (_claims.empty())
        return refused;
    auto request = std::make_shared<QKC2SClaimGifts>();
    request->giftIds = _claims.front().giftIds;
    // A fresh number per request keeps two collections of the same gifts apart, so a late reply is
    // matched to its own one.
    const int64_t serial = ++_claimSerial;
    _claimRequest.Send(
        std::to_string(serial), std::move(request),
        [this, serial](const StateRequest::Result& result) { OnClaimDone(serial, result); },
        [this, serial](const NetManager::S2CPtr& reply) { OnLateClaim(serial, reply); });
    return refused;
}

void GiftsManager::OnClaimDone(int64_t serial, const StateRequest::Result& result) {
    switch (result.outcome) {
        case StateRequest::Outcome::Succeeded:
        case StateRequest::Outcome::Refused:
            // A refused reply makes ApplyClaim return false as well, so both outcomes share this
            // test and a refusal shows the server's text.
            if (auto claim = result.As<QKS2CClaimGifts>(); !ApplyClaim(claim, true)) {
                NetUi::Current().ShowNoticeText(claim ? claim->showErrorMsg() : std::string(),
                                                nullptr, 0);
                EndClaim("error");
                return;
            }
            EndClaim("success");
            return;
        default:
            // Has to come before EndClaim, which pops the head and checks the next collection
            // against these ids. They are noted only while a late reply can still come.
            if (_claimRequest.AwaitingLateReply(std::to_string(serial)) && !_claims.empty())
                _lateClaimGifts[serial] = _claims.front().giftIds;
            NetUi::Current().ShowNotice(result.ErrorCode(), nullptr, 0);
            EndClaim("error");
            return;
    }
}

void GiftsManager::OnLateClaim(int64_t serial, const NetManager::S2CPtr& reply) {
    // The server has now answered, so these gifts no longer hold back a new collection, whether
    // this one was made or refused.
    _lateClaimGifts.erase(serial);
    if (ApplyClaim(std::dynamic_pointer_cast<QKS2CClaimGifts>(reply), false))
        Log::Info(kTag,
                  "claimGifts: the collection that timed out was made; booked without a popup");
    else
        Log::Info(kTag, "claimGifts: the collection that timed out was refused");
}

// Sends the next collection before answering the one at the head, so a collection the callback
// asks for queues behind those already waiting. Last thing of an answer: the callback may
// release this service.
void GiftsManager::EndClaim(const std::string& result) {
    if (_claims.empty())
        return;
    Callback callback = std::move(_claims.front().callback);
    _claims.pop_front();
    // If A ends while B is held back and C is free, C is sent here, then A gets its result, and B
    // gets "error". From here on only local variables are used.
    std::vector<Callback> refused = SendNextClaim();
    if (callback)
        callback(result);
    for (Callback& next : refused)
        if (next)
            next("error");
}

std::optional<int64_t> GiftsManager::LateClaimOf(const std::vector<int64_t>& giftIds) {
    for (auto it = _lateClaimGifts.begin(); it != _lateClaimGifts.end();) {
        // Entries whose late window is over are dropped during the search, which frees their gifts
        // to be collected again.
        if (!_claimRequest.AwaitingLateReply(std::to_string(it->first))) {
            it = _lateClaimGifts.erase(it);
            continue;
        }
        // One shared gift is enough: with 4 and 5 awaiting a late reply, a collection of 5 and 6
        // is held because of 5.
        for (int64_t id : giftIds)
            if (std::find(it->second.begin(), it->second.end(), id) != it->second.end())
                return id;
        ++it;
    }
    return std::nullopt;
}

// Books an accepted collection and returns false, with nothing changed, for a null or refused
// reply. `present` is false for a late reply, which then adds a card without showing it.
bool GiftsManager::ApplyClaim(const std::shared_ptr<QKS2CClaimGifts>& reply, bool present) {
    if (!reply || !reply->Succeed())
        return false;
    auto& pm = HProfileManager::Instance();
    if (reply->isCardGift) {
        if (!reply->items.empty()) {
            const Item& card = reply->items.front();
            // The installed handler is given the card and the pack rewards in place of the direct
            // AddCard call, so the card is not added here as well.
            if (auto& presentCard = socialServices().onGetOneCardAsGift; present && presentCard)
                presentCard(card, reply->cardPackRewards, nullptr);
            else
                pm.AddCard(card.itemId, static_cast<int32_t>(card.itemCount));
        }
        // A collected card's whole row goes, whereas the other lists just clear the gift, because
        // a friend's row is still needed for sending.
        if (cardsGiftList && !reply->giftIds.empty()) {
            auto it =
                std::find_if(cardsGiftList->begin(), cardsGiftList->end(), [&](const giftItem& r) {
                    return !r.isTip && r.gift && r.gift->id == reply->giftIds[0];
                });
            if (it != cardsGiftList->end())
                cardsGiftList->erase(it);
        }
        // The reply holds the new star total and not an increase; a missing or zero value leaves
        // the profile's stars alone.
        if (reply->stars && *reply->stars > 0)
            pm.SetStars(*reply->stars, HProfileManager::Notify::Quiet);
    } else {
        pm.addRewardItems(reply->items, "gifts");
        for (int64_t id : reply->giftIds) {
            for (auto* list : {&spinsGiftList, &coinsGiftList}) {
                if (!*list)
                    continue;
                auto it = std::find_if((*list)->begin(), (*list)->end(), [&](const giftItem& r) {
                    return r.gift && r.gift->id == id;
                });
                if (it != (*list)->end())
                    it->gift.reset();
            }
        }
        // Counts in a claim reply are added to those held, while a gift list replaces them: 3 held
        // and 2 in the reply give 5.
        for (const auto& [kind, count] : reply->dailyClaimedCounts)
            dailyClaimedCounts[kind] += count;
    }
    int64_t coins = 0, spins = 0;
    // Amounts are summed per kind for the log: 100 coins, 50 coins and 5 spins are logged as coin
    // 150 and spin 5.
    for (const Item& item : reply->items) {
        if (item.itemType == ItemType::Coin)
            coins += item.itemCount;
        else if (item.itemType == ItemType::Spins)
            spins += item.itemCount;
    }
    const int friends = static_cast<int>(friendsList.size());
    if (coins > 0)
        LogManager::logFreePropGet("coin", friends, static_cast<int>(coins));
    if (spins > 0)
        LogManager::logFreePropGet("spin", friends, static_cast<int>(spins));
    RefreshGiftsCount();
    return true;
}

// ---- the quick button --------------------------------------------------------------------------

void GiftsManager::quickSend(ItemType type, Callback callback) {
    // Works in up to two passes: the first collects what is waiting, and the second sends to the
    // friends still due a gift.
    QuickSendPass(type, std::move(callback), true);
}

void GiftsManager::QuickSendPass(ItemType type, Callback callback, bool mayCollect) {
    if (type == ItemType::Card) {
        if (callback)
            callback("error");
        return;
    }
    const std::optional<List>& list = ListOf(type);
    std::vector<int64_t> ids;
    std::vector<std::string> receivers;
    std::vector<int> levels;
    auto& pm = HProfileManager::Instance();
    // With the spins already at their maximum, spins gifts are left uncollected, but sending goes
    // on.
    const bool spinsRoom = pm.Spins() < pm.MaxSpinCount();
    if (list) {
        for (const giftItem& row : *list) {
            // One walk fills both sets, so a friend can be in both: a row with a gift that has not
            // been sent one is collected from and then sent to.
            if (HoldsGiftOf(row, type) && (type != ItemType::Spins || spinsRoom))
                ids.push_back(row.gift->id);
            if (!row.isTip && !AlreadySent(row, type)) {
                receivers.push_back(row.friend_._id);
                levels.push_back(row.friend_.islandId);
            }
        }
    }
    // The second pass only sends: a collection the server cut short (a daily limit) is not
    // asked again.
    if (mayCollect && !ids.empty()) {
        // The lambda is mutable because it moves the stored callback on to the second pass.
        claimGifts(ids, [this, alive = std::weak_ptr<int>(_alive), type,
                         callback = std::move(callback)](const std::string& result) mutable {
            // A failed collection ends the whole action without sending, and the caller gets that
            // result.
            if (result == "error" || alive.expired()) {
                if (callback)
                    callback(result);
                return;
            }
            // The rows are read afresh, since they may have changed while the collection was under
            // way.
            QuickSendPass(type, std::move(callback), false);
        });
        return;
    }
    if (!receivers.empty()) {
        sendGifts(type, receivers, levels, std::move(callback));
        return;
    }
    // The empty text tells the caller that there was nothing to send, unlike "success" or "error"
    // from a send.
    if (callback)
        callback("");
}

// A list that is not loaded counts as finished. Otherwise one gift left to collect, or one friend
// left to send to, is enough for false.
bool GiftsManager::isAllFinished(ItemType type) const {
    const std::optional<List>& list = ListOf(type);
    if (!list)
        return true;
    return std::none_of(list->begin(), list->end(), [type](const giftItem& row) {
        if (HoldsGiftOf(row, type))
            return true;
        // Cards have no sending duty here, and the tip row is no friend, so neither keeps the list
        // unfinished.
        return type != ItemType::Card && !row.isTip && !AlreadySent(row, type);
    });
}

// A kind the server has not reported counts as 0, and the lookup adds no entry to the map.
int GiftsManager::getCollectedValue(ItemType type) const {
    auto it = dailyClaimedCounts.find(static_cast<int>(type));
    return it == dailyClaimedCounts.end() ? 0 : it->second;
}

}  // namespace tolvaro
