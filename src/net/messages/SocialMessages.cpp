/*
 * Writes the bodies of the social requests (account binding, friends, gifts, invites, avatar) and
 * fills the replies that carry data. Each Parse starts with QKS2C::Parse. The replies that depend
 * on success then reset their own fields and leave if Succeed() is false, so a reused object holds
 * nothing from an earlier reply; QKS2CBindFb and QKS2CSetAvatarName read their fields without that
 * check. The claim and send replies take different fields for card gifts than for other gifts.
 */
#include "net/messages/SocialMessages.h"

#include <algorithm>

#include "model/MessageReaders.h"

namespace tolvaro {
namespace {

std::vector<HPlayer> Players(const json::Reader& r, std::string_view key) {
    // Labels the records with their place in the message: owner "QKS2CGetFriends" and key
    // "friends" give "QKS2CGetFriends.friends".
    const std::string owner = std::string(r.Owner()) + "." + std::string(key);
    // The lambda borrows owner, a local of this function, so it must not be kept beyond this call.
    return msg::RecordArray<HPlayer>(
        r, key, [&](const json::value& v) { return HPlayer::Parse(&v, owner); });
}

// "cardSendInfo" when it is sent and not null.
const json::object* CardSendInfo(const json::Reader& r) {
    return r.Object("cardSendInfo");
}

}  // namespace

json::object QKC2SBindFb::ToJson() const {
    return msg::SingleKeyBody("fbToken", msg::StringOrNull(fbToken));
}

void QKS2CBindFb::Parse(const json::value& json) {
    QKS2C::Parse(json);
    json::Reader r(json, ClassName());
    fbId = r.OptString("fbId");
    name = r.OptString("name");
    isNewBind = msg::Int32(r, "isNewBind");
}

json::object QKC2SClaimGifts::ToJson() const {
    return msg::SingleKeyBody("giftIds", msg::Int64s(giftIds));
}

void QKS2CClaimGifts::Parse(const json::value& json) {
    QKS2C::Parse(json);
    giftIds.clear();
    items.clear();
    isCardGift = false;
    cardPackRewards.reset();
    stars.reset();
    dailyClaimedCounts.clear();
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    giftIds = msg::Int64Array(r, "giftIds");
    items = msg::Items(r, "items");
    // One card is enough: a coin item and a card item together make a card gift, and an empty list
    // leaves this false.
    isCardGift = std::any_of(items.begin(), items.end(),
                             [](const Item& item) { return item.itemType == ItemType::Card; });
    // After a card gift an empty dailyClaimedCounts means it was not read, rather than that
    // nothing was collected today; check isCardGift before using it.
    if (isCardGift) {
        cardPackRewards = msg::RewardsWhenSent(r, "cardPackRewards");
        stars = msg::OptTotal32(r, "stars");
        return;
    }
    dailyClaimedCounts = msg::IntKeyedInts(r, "dailyClaimedCounts");
}

json::object QKC2SGetFanpageReward::ToJson() const {
    return msg::SingleKeyBody("code", msg::StringOrNull(code));
}

void QKS2CGetFanpageReward::Parse(const json::value& json) {
    QKS2C::Parse(json);
    reward.reset();
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    reward = Reward::Parse(r.Value("reward"), "QKS2CGetFanpageReward.reward");
}

json::object QKC2SGetFriends::ToJson() const {
    json::object body;
    body["fbToken"] = msg::StringOrNull(fbToken);
    body["fbId"] = msg::StringOrNull(fbId);
    return body;
}

void QKS2CGetFriends::Parse(const json::value& json) {
    QKS2C::Parse(json);
    friends.clear();
    nativeFriendRequests.clear();
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    friends = Players(r, "friends");
    nativeFriendRequests = Players(r, "nativeFriendRequests");
}

// Parse calls this after it has reset the fields and Succeed() has held.
void QKS2CGetGifts::ReadGiftList(const json::Reader& r) {
    gifts = msg::RecordArray<Gift>(
        r, "gifts", [](const json::value& v) { return Gift::Parse(&v, "QKS2CGetGifts.gifts"); });
    sendInfos = msg::IntListsByKey(r, "sendInfos");
    sendCD = r.Int("sendCD");
    dailyClaimedCounts = msg::IntKeyedInts(r, "dailyClaimedCounts");
    // Stays 0 unless "cardSendInfo" is there; the count sits inside that object, not at the top
    // level of the reply.
    countSent = 0;
    if (const json::object* cardInfo = CardSendInfo(r))
        countSent = msg::Int32(json::Reader(*cardInfo, "QKS2CGetGifts.cardSendInfo"), "countSent");
}

void QKS2CGetGifts::Parse(const json::value& json) {
    QKS2C::Parse(json);
    gifts.clear();
    sendInfos.clear();
    sendCD = 0;
    dailyClaimedCounts.clear();
    countSent = 0;
    if (Succeed())
        ReadGiftList(json::Reader(json, ClassName()));
}

json::object QKC2SHandleNativeFriendReq::ToJson() const {
    json::object body;
    body["nativeFriendRequestId"] = msg::StringOrNull(nativeFriendRequestId);
    body["handleType"] = handleType;
    return body;
}

json::object QKC2SInviteFbFriends::ToJson() const {
    return msg::SingleKeyBody("fbIdList", msg::Strings(fbIdList));
}

void QKS2CLikeUs::Parse(const json::value& json) {
    QKS2C::Parse(json);
    rewards.clear();
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    rewards = msg::Rewards(r, "rewards");
}

json::object QKC2SRemoveGifts::ToJson() const {
    return msg::SingleKeyBody("giftIds", msg::Int64s(giftIds));
}

json::object QKC2SRemoveNativeFriend::ToJson() const {
    return msg::SingleKeyBody("nativeFriendId", msg::StringOrNull(nativeFriendId));
}

json::object QKC2SRewardNativeInviter::ToJson() const {
    json::object body;
    body["inviterId"] = msg::StringOrNull(inviterId);
    body["inviteeName"] = msg::StringOrNull(inviteeName);
    body["isOldUser"] = isOldUser ? 1 : 0;
    return body;
}

void QKS2CRewardNativeInviter::Parse(const json::value& json) {
    QKS2C::Parse(json);
    nativeFriendRequest.reset();
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    nativeFriendRequest = HPlayer::Parse(r.Value("nativeFriendRequest"),
                                         "QKS2CRewardNativeInviter.nativeFriendRequest");
}

json::object QKC2SSendGifts::ToJson() const {
    json::object body;
    // Both branches are wrapped in json::value because the conditional needs one common type for
    // an object and a null. A missing sender or item keeps its key, with null as the value.
    body["sender"] = sender ? json::value(sender->ToJson()) : json::value(nullptr);
    // These two arrays run in parallel: the level at index 1 belongs to the receiver at index 1.
    // They are written as they stand, so the caller must fill both in the same order and to the
    // same length.
    body["receiverIds"] = msg::Strings(receiverIds);
    body["receiverLevels"] = msg::Ints(receiverLevels);
    body["item"] = item ? json::value(item->ToJson()) : json::value(nullptr);
    // Unlike sender and item, an unset cardItems leaves its key out altogether, while a set but
    // empty list goes out as an empty array.
    if (cardItems) {
        json::array cards;
        for (const Item& card : *cardItems)
            cards.emplace_back(card.ToJson());
        body["cardItems"] = std::move(cards);
    }
    return body;
}

void QKS2CSendGifts::Parse(const json::value& json) {
    QKS2C::Parse(json);
    isCardGift = false;
    countSent = 0;
    cards.reset();
    sendInfos.clear();
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    // The presence of "cardSendInfo" alone decides the kind of send, whatever it contains. In that
    // case sendInfos stays empty because the method returns before reading it.
    if (const json::object* cardInfo = CardSendInfo(r)) {
        isCardGift = true;
        // A second reader is needed because "countSent" and "cards" are keys of the nested object,
        // while r looks at the top level.
        json::Reader info(*cardInfo, "QKS2CSendGifts.cardSendInfo");
        countSent = msg::Int32(info, "countSent");
        cards = msg::ObjectOrAbsent(info, "cards");
        return;
    }
    sendInfos = msg::IntListsByKey(r, "sendInfos");
}

json::object QKC2SSetAvatarName::ToJson() const {
    json::object body;
    body["name"] = msg::StringOrNull(name);
    body["avatarId"] = avatarId;
    return body;
}

void QKS2CSetAvatarName::Parse(const json::value& json) {
    QKS2C::Parse(json);
    // Reads on without asking Succeed(), so a name or avatarId found here does not show that the
    // save went through.
    json::Reader r(json, ClassName());
    name = r.OptString("name");
    avatarId = msg::Int32(r, "avatarId");
}

void QKS2CShare::Parse(const json::value& json) {
    QKS2C::Parse(json);
    activityData.clear();
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    // The list was cleared before the check, so a failed share leaves it empty.
    activityData = ParseActivityList(r.Value("activityData"));
}

}  // namespace tolvaro
