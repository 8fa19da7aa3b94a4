/*
 * Checks the social messages, along with a few debug, feedback and notification ones. Requests are
 * compared with a fixed route and JSON body, and replies are parsed from inline documents to show
 * which fields are read on success, on failure and for card gifts as opposed to other gifts. The
 * last test works on a logged-in fake connection: it sends requests that hold credentials,
 * collects the log lines through a sink, and then looks at the bodies the connection received.
 * That sink is global and has to be removed before the list it fills goes away.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "net/LogRedaction.h"
#include "net/messages/DebugMessages.h"
#include "net/messages/GeneralMessages.h"
#include "net/messages/MessageTestSupport.h"
#include "net/messages/SocialMessages.h"
#include "net/messages/StoreMessages.h"
#include "support/NetTestSupport.h"

namespace tolvaro {
namespace {

using testing::ExpectGolden;
using testing::GoldenRequest;
using testing::ParseAs;

// Unset optional fields are written as null, so an empty friends request still has both of its
// keys. The exception is "cardItems", which is in the body only when it is set: the coin gift has
// no such key.
TEST(SocialRequestsTest, GoldenBodiesInKeyOrder) {
    QKC2SBindFb bind;
    bind.fbToken = "EAAB";
    QKC2SClaimGifts claim;
    // The first id is 2^53 + 1, which a double cannot hold. It would come out as 9007199254740992
    // if ids passed through floating point on their way to the body.
    claim.giftIds = {9007199254740993, 4};
    QKC2SGetFanpageReward fanpage;
    fanpage.code = "FP-1";
    QKC2SGetFriends friends;
    friends.fbToken = "EAAB";
    friends.fbId = "10";
    QKC2SHandleNativeFriendReq handle;
    handle.nativeFriendRequestId = "p4";
    handle.handleType = 2;
    QKC2SInviteFbFriends invite;
    invite.fbIdList = {"11", "12"};
    QKC2SRemoveGifts remove;
    remove.giftIds = {5};
    QKC2SRemoveNativeFriend unfriend;
    unfriend.nativeFriendId = "p4";
    QKC2SRewardNativeInviter inviter;
    inviter.inviterId = "p1";
    inviter.inviteeName = "Bo";
    inviter.isOldUser = true;
    // Only the inviter is set, which pins the defaults: the name goes out as null and the old-user
    // flag as 0.
    QKC2SRewardNativeInviter newInvitee;
    newInvitee.inviterId = "p1";
    QKC2SSendGifts coins;
    // The values are positional, so their order must match the fields of HPlayer. The expected
    // body shows where each one lands, for example 3 as avatarId and 40 as stars.
    coins.sender = HPlayer{"me", "", "Me", 3, 1, 2, 40, 0};
    coins.receiverIds = {"a", "b"};
    coins.receiverLevels = {4, 5};
    coins.item = Item(ItemType::Coin, 10000);
    QKC2SSendGifts cards;
    cards.receiverIds = {"a"};
    cards.receiverLevels = {1};
    // The arguments are type, count and id, so this is one card with id 105. The coin item above
    // gives no id and is written with itemId 0.
    cards.cardItems = std::vector<Item>{Item(ItemType::Card, 1, 105)};
    QKC2SSetAvatarName avatar;
    avatar.name = "Ann";
    avatar.avatarId = 7;

    const GoldenRequest cases[] = {
        {bind, "logic.socialHandler.bindFb", R"({"fbToken":"EAAB"})"},
        {claim, "logic.socialHandler.claimGifts", R"({"giftIds":[9007199254740993,4]})"},
        {fanpage, "logic.socialHandler.getFanpageReward", R"({"code":"FP-1"})"},
        {friends, "logic.socialHandler.getFriends", R"({"fbToken":"EAAB","fbId":"10"})"},
        {QKC2SGetFriends{}, "logic.socialHandler.getFriends", R"({"fbToken":null,"fbId":null})"},
        {QKC2SGetGifts{}, "logic.socialHandler.getGifts", "{}"},
        {handle, "logic.socialHandler.handleNativeFriendReq",
         R"({"nativeFriendRequestId":"p4","handleType":2})"},
        {invite, "logic.socialHandler.inviteFbFriends", R"({"fbIdList":["11","12"]})"},
        {QKC2SLikeUs{}, "logic.socialHandler.likeUs", "{}"},
        {remove, "logic.socialHandler.removeGifts", R"({"giftIds":[5]})"},
        {unfriend, "logic.socialHandler.removeNativeFriend", R"({"nativeFriendId":"p4"})"},
        // The flag goes out as a number, never as true or false.
        {inviter, "logic.socialHandler.rewardNativeInviter",
         R"({"inviterId":"p1","inviteeName":"Bo","isOldUser":1})"},
        {newInvitee, "logic.socialHandler.rewardNativeInviter",
         R"({"inviterId":"p1","inviteeName":null,"isOldUser":0})"},
        {coins, "logic.socialHandler.sendGifts",
         R"({"sender":{"_id":"me","fbId":"","name":"Me","avatarId":3,"platform":1,"islandId":2,"stars":40,"socialType":0},"receiverIds":["a","b"],"receiverLevels":[4,5],"item":{"itemType":0,"itemCount":10000,"itemId":0}})"},
        {cards, "logic.socialHandler.sendGifts",
         R"({"sender":null,"receiverIds":["a"],"receiverLevels":[1],"item":null,"cardItems":[{"itemType":6,"itemCount":1,"itemId":105}]})"},
        {avatar, "logic.socialHandler.setAvatarName", R"({"name":"Ann","avatarId":7})"},
        {QKC2SShare{}, "logic.socialHandler.share", "{}"},
    };
    for (const GoldenRequest& c : cases)
        ExpectGolden(c);
}

// A claim is a card gift when one of its items has type 6, and that decides what else is read:
// stars and card pack rewards for cards, the daily counts for other gifts.
TEST(SocialRepliesTest, GiftClaimsAreCardGiftsWhenAnItemIsACard) {
    auto coins = ParseAs<QKS2CClaimGifts>(R"({"giftIds":[1,2],
        "items":[{"itemType":0,"itemCount":10000},{"itemType":2,"itemCount":1}],
        "dailyClaimedCounts":{"0":3,"2":"1","x":4},"stars":9})");
    EXPECT_EQ(coins.giftIds, (std::vector<int64_t>{1, 2}));
    EXPECT_FALSE(coins.isCardGift);
    // Keys arrive as text and become numbers, and a count may be text too: "0":3 and "2":"1" are
    // kept as 0 to 3 and 2 to 1, while "x":4 is dropped because its key is no number.
    EXPECT_EQ(coins.dailyClaimedCounts, (std::map<int, int>{{0, 3}, {2, 1}}));
    EXPECT_FALSE(coins.stars) << "read for card gifts only";

    auto cards = ParseAs<QKS2CClaimGifts>(R"({"giftIds":[3],
        "items":[{"itemType":6,"itemId":105,"itemCount":1}],"cardPackRewards":[{"reason":6}],
        "stars":12,"dailyClaimedCounts":{"0":3}})");
    EXPECT_TRUE(cards.isCardGift);
    ASSERT_TRUE(cards.cardPackRewards);
    EXPECT_EQ(cards.stars, 12);
    EXPECT_TRUE(cards.dailyClaimedCounts.empty());  // present but not read for cards
    // A null reward list on a card gift stays unset and does not become an empty list.
    EXPECT_FALSE(ParseAs<QKS2CClaimGifts>(R"({"items":[{"itemType":6}],"cardPackRewards":null})")
                     .cardPackRewards);

    // The item would make this a card gift, but the error code comes first: nothing is read, and
    // isCardGift stays false.
    auto failed = ParseAs<QKS2CClaimGifts>(R"({"errorCode":2,"giftIds":[3],
        "items":[{"itemType":6}],"stars":12,"dailyClaimedCounts":{"0":3}})");
    EXPECT_TRUE(failed.giftIds.empty());
    EXPECT_TRUE(failed.items.empty());
    EXPECT_FALSE(failed.isCardGift);
    EXPECT_FALSE(failed.stars);
    EXPECT_TRUE(failed.dailyClaimedCounts.empty());
}

// Covers the gift list and the reply to sending, which both use "cardSendInfo" but treat it
// differently: the list reads it beside sendInfos, while the send reply reads one or the other.
TEST(SocialRepliesTest, GiftListsAndSends) {
    auto gifts = ParseAs<QKS2CGetGifts>(R"({"gifts":[{"id":9007199254740993,
        "item":{"itemType":0,"itemCount":10000},"sender":{"_id":"a","name":"Ann"},
        "time":1767225600000},null],"sendInfos":{"a":[0,2],"b":[]},"sendCD":"86400000",
        "dailyClaimedCounts":{"2":1},"cardSendInfo":{"countSent":3}})");
    // The null entry after the gift is skipped, so one gift is left.
    ASSERT_EQ(gifts.gifts.size(), 1u);
    // The id must survive exactly; reading it through a double would give a value one lower.
    EXPECT_EQ(gifts.gifts[0].id, 9007199254740993);
    ASSERT_TRUE(gifts.gifts[0].sender);
    EXPECT_EQ(gifts.gifts[0].sender->name, "Ann");
    EXPECT_EQ(gifts.gifts[0].time, 1767225600000);
    EXPECT_EQ(gifts.sendInfos.at("a"), (std::vector<int>{0, 2}));
    EXPECT_TRUE(gifts.sendInfos.at("b").empty());
    // The wait is sent as text here and must still be read as a number.
    EXPECT_EQ(gifts.sendCD, 86400000);
    EXPECT_EQ(gifts.dailyClaimedCounts.at(2), 1);
    EXPECT_EQ(gifts.countSent, 3);
    // Absent and null parts give the same result, a count of 0 and empty containers, so callers
    // need no separate check for either.
    for (const char* doc : {R"({})", R"({"cardSendInfo":null,"sendInfos":null})"}) {
        auto bare = ParseAs<QKS2CGetGifts>(doc);
        EXPECT_EQ(bare.countSent, 0) << doc;
        EXPECT_TRUE(bare.sendInfos.empty()) << doc;
        EXPECT_TRUE(bare.gifts.empty()) << doc;
    }

    // An object in "cardSendInfo" marks the send as a card gift, and sendInfos is then left empty
    // although the document has an entry for "a".
    auto sentCards = ParseAs<QKS2CSendGifts>(
        R"({"cardSendInfo":{"countSent":2,"cards":{"105":3}},"sendInfos":{"a":[0]}})");
    EXPECT_TRUE(sentCards.isCardGift);
    EXPECT_EQ(sentCards.countSent, 2);
    ASSERT_TRUE(sentCards.cards);
    // The cards stay a JSON object, so they are looked up by the text "105", not by a number.
    EXPECT_EQ(sentCards.cards->at("105").as_int64(), 3);
    EXPECT_TRUE(sentCards.sendInfos.empty());
    EXPECT_FALSE(ParseAs<QKS2CSendGifts>(R"({"cardSendInfo":{"countSent":2,"cards":null}})").cards);
    // A null cardSendInfo counts as no card gift, so this time sendInfos is read.
    auto sentCoins = ParseAs<QKS2CSendGifts>(R"({"cardSendInfo":null,"sendInfos":{"a":[0]}})");
    EXPECT_FALSE(sentCoins.isCardGift);
    EXPECT_EQ(sentCoins.sendInfos.at("a"), std::vector<int>{0});
    // Even with cardSendInfo present, a failed reply is not marked as a card gift.
    EXPECT_FALSE(ParseAs<QKS2CSendGifts>(R"({"errorCode":1,"cardSendInfo":{}})").isCardGift);

    // The debug gift push reads the gift list whatever its code.
    auto debug = ParseAs<QKS2CDebugCommond>(R"({"errorCode":3,"sendCD":5,"gifts":[{"id":1}]})");
    EXPECT_EQ(debug.sendCD, 5);
    EXPECT_EQ(debug.gifts.size(), 1u);
    EXPECT_EQ(ParseAs<QKS2CDebug>(R"({"route":"gm.gmHandler.debugCommon"})").route,
              "gm.gmHandler.debugCommon");
}

TEST(SocialRepliesTest, FriendsRewardsAvatarAndShare) {
    auto friends = ParseAs<QKS2CGetFriends>(R"({"friends":[{"_id":"a"},{"_id":"b"},"c"],
        "nativeFriendRequests":[{"_id":"d"}]})");
    // The third entry is text where an object is expected, so it is dropped and two friends
    // remain.
    EXPECT_EQ(friends.friends.size(), 2u);
    EXPECT_EQ(friends.nativeFriendRequests.size(), 1u);
    EXPECT_TRUE(
        ParseAs<QKS2CGetFriends>(R"({"errorCode":1,"friends":[{"_id":"a"}]})").friends.empty());

    auto bind = ParseAs<QKS2CBindFb>(R"({"errorCode":4,"fbId":"10","name":"Ann","isNewBind":1})");
    EXPECT_EQ(bind.fbId, "10");  // read whatever the code
    EXPECT_EQ(bind.isNewBind, 1);
    // The name and avatar are also read despite the error code, and the avatar id is accepted as
    // text.
    auto avatar = ParseAs<QKS2CSetAvatarName>(R"({"errorCode":4,"name":"Ann","avatarId":"7"})");
    EXPECT_EQ(avatar.name, "Ann");
    EXPECT_EQ(avatar.avatarId, 7);

    auto fanpage = ParseAs<QKS2CGetFanpageReward>(
        R"({"reward":{"id":3,"reason":8,"items":[{"itemType":2,"itemCount":20}]}})");
    ASSERT_TRUE(fanpage.reward);
    EXPECT_EQ(fanpage.reward->reason, Reward::RewardReason::Fanpage);
    // A failed reply leaves the reward unset even though an object was sent.
    EXPECT_FALSE(ParseAs<QKS2CGetFanpageReward>(R"({"errorCode":1,"reward":{}})").reward);
    // The two rewards have the same reason and are both kept: entries are not merged.
    EXPECT_EQ(ParseAs<QKS2CLikeUs>(R"({"rewards":[{"reason":5},{"reason":5}]})").rewards.size(),
              2u);
    EXPECT_TRUE(ParseAs<QKS2CRewardNativeInviter>(R"({"nativeFriendRequest":{"_id":"p1"}})")
                    .nativeFriendRequest);
    EXPECT_FALSE(
        ParseAs<QKS2CRewardNativeInviter>(R"({"nativeFriendRequest":null})").nativeFriendRequest);

    for (const char* doc : {R"({})", R"({"activityData":null})", R"({"activityData":[]})"})
        EXPECT_TRUE(ParseAs<QKS2CShare>(doc).activityData.empty()) << doc;
    EXPECT_EQ(ParseAs<QKS2CShare>(R"({"activityData":[{"activityId":23}]})").activityData.size(),
              1u);
    // The expected outcome comes from the document itself: the one containing 17 must fail. Its
    // code is sent as text, which still has to count as an error.
    for (const char* doc : {R"({"errorCode":0})", R"({"errorCode":"17"})"}) {
        EXPECT_EQ(ParseAs<QKS2CHandleNativeFriendReq>(doc).Succeed(),
                  std::string_view(doc).find("17") == std::string_view::npos);
        // This reply and the next are compared with the invite reply, so the three must agree on
        // whether a document is a success.
        EXPECT_EQ(ParseAs<QKS2CRemoveNativeFriend>(doc).Succeed(),
                  ParseAs<QKS2CInviteFbFriends>(doc).Succeed());
        EXPECT_EQ(ParseAs<QKS2CRemoveGifts>(doc).Succeed(),
                  ParseAs<QKS2CInviteFbFriends>(doc).Succeed());
    }
}

// Bodies that carry a credential are sent in full but never logged in clear.
class CredentialLogTest : public testing::NetTest {};

// Each credential contains the word "secret", so one search over the log lines covers them all.
// The login comes first so that the requests go out over a live connection.
TEST_F(CredentialLogTest, RequestLogLinesHideCredentials) {
    testing::FakeNetConnection& c = LoginGuest();
    QKC2SBindFb bind;
    bind.fbToken = "EAAB-secret";
    QKC2SGetFriends friends;
    friends.fbToken = "EAAB-secret";
    friends.fbId = "10";
    QKC2SGetFanpageReward fanpage;
    fanpage.code = "FP-secret";
    QKC2SGiveFeedback feedback;
    feedback.content = "the store froze";
    feedback.email = "ann-secret@example.com";
    QKC2SUploadNotification token;
    token.token = "push-secret";
    // The requests are of different classes, so the list holds base pointers. They point at the
    // locals above, which outlive the loop.
    const QKC2S* requests[] = {&bind, &friends, &fanpage, &feedback, &token};

    std::vector<std::string> lines;
    // The sink holds a reference to lines, so it is installed only after lines exists and after
    // the login, whose output is not part of this check.
    Log::SetSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
    for (const QKC2S* request : requests)
        Net().Request(*request, "QKS2CGetRewards", [](const NetManager::S2CPtr&) {});
    // The sink must be removed while lines is still alive; a later log line would otherwise write
    // into a destroyed vector.
    Log::SetSink(nullptr);
    // Without any captured line the loop below would check nothing and still pass.
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    // The server still receives what it needs.
    EXPECT_EQ(c.Last("logic.socialHandler.getFanpageReward")->body.at("code"), "FP-secret");
    // The id is checked too, to show that the friends body arrives with its other fields as well.
    EXPECT_EQ(c.Last("logic.socialHandler.getFriends")->body.at("fbId"), "10");
}

}  // namespace
}  // namespace tolvaro
