/*
 * Builds the JSON bodies of live-event requests and reads their replies into fields through the
 * msg helpers. Each Parse lets its base class read the reply first. Some then empty their own
 * fields and stop unless Succeed() holds, so a reused object keeps nothing from an earlier reply.
 * The claim replies without that check overwrite all their own fields each time, so they need no
 * clearing. Readers are built with ClassName(), a virtual call, so an inherited Parse carries the
 * derived class's name.
 */
#include "net/messages/ActivityMessages.h"

#include <utility>

#include "model/MessageReaders.h"

namespace tolvaro {
json::object QKC2SJoinActivity::ToJson() const {
    json::object body;
    body["activityIds"] = msg::Ints(activityIds);
    // Without items the guid map's key is left out altogether; an empty list counts as none.
    if (!activityItemList || activityItemList->empty())
        return body;
    json::object guidMap;
    for (const Item& item : *activityItemList) {
        // Other item types and items with guid 0 are passed over. If that drops every item, an
        // empty "activityItemGuidMap" object is still sent.
        if (item.itemType != ItemType::ItemToActivity || item.guid == 0)
            continue;
        // Groups guids by item id, written as text since JSON keys are strings. Items 7 (guid
        // 100), 7 (guid 101) and 9 (guid 200) give {"7":[100,101],"9":[200]}. A new key starts as
        // null, so it is made an array before its first guid is added.
        json::value& guids = guidMap[std::to_string(item.itemId)];
        if (!guids.is_array())
            guids = json::array();
        guids.get_array().emplace_back(item.guid);
    }
    body["activityItemGuidMap"] = std::move(guidMap);
    return body;
}

void QKS2CJoinActivity::Parse(const json::value& json) {
    QKS2C::Parse(json);
    activityConfig.reset();
    activityData.clear();
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    activityConfig = msg::ObjectOrAbsent(r, "activityConfig");
    activityData = ParseActivityList(r.Value("activityData"));
}

json::object QKC2SQueryActivityInfo::ToJson() const {
    return msg::SingleKeyBody("activityId", activityId);
}

void QKS2CQueryActivityInfo::Parse(const json::value& json) {
    QKS2C::Parse(json);
    activityData.reset();
    if (!Succeed())
        return;
    activityData = msg::ActivityInfo(json::Reader(json, ClassName()));
}

json::object QKC2SGetFutureOpenActivity::ToJson() const {
    return msg::SingleKeyBody("islandId", islandId);
}

void QKS2CGetFutureOpenActivity::Parse(const json::value& json) {
    QKS2C::Parse(json);
    futureActivityConfig.reset();
    superSaleStore.reset();
    multiTiersStore.reset();
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    futureActivityConfig = msg::ObjectOrAbsent(r, "activityConfig");
    superSaleStore = ParseProductSection(r.Value("superSaleStore"));
    multiTiersStore = ParseProductSection(r.Value("multiTiersStore"));
}

// The matching reply class adds no Parse of its own and is read by QKS2CQueryActivityInfo::Parse.
json::object QKC2SRefreshPassQuests::ToJson() const {
    return msg::SingleKeyBody("activityId", activityId);
}

json::object QKC2SClaimActivityReward::ToJson() const {
    return msg::SingleKeyBody("activityId", activityId);
}

void QKS2CClaimActivityReward::Parse(const json::value& json) {
    QKS2C::Parse(json);
    json::Reader r(json, ClassName());
    activityData = msg::ActivityInfo(r);
    items = msg::ItemsWhenNotEmpty(r, "items");
    cardPackRewards = msg::RewardsWhenNotEmpty(r, "cardPackRewards");
    boomItems = msg::ItemsWhenNotEmpty(r, "boomItems");
    coins = msg::OptTotal(r, "coins");
    spins = msg::OptTotal32(r, "spins");
}

json::object QKC2SClaimCollectActivityReward::ToJson() const {
    return msg::SingleKeyBody("activityId", activityId);
}

void QKS2CClaimCollectActivityReward::Parse(const json::value& json) {
    QKS2C::Parse(json);
    json::Reader r(json, ClassName());
    activityData = msg::ActivityInfo(r);
    items = msg::ItemsWhenNotEmpty(r, "items");
    cardPackRewards = msg::RewardsWhenNotEmpty(r, "cardPackRewards");
    coins = msg::OptTotal(r, "coins");
    spins = msg::OptTotal32(r, "spins");
}

json::object QKC2SClaimIslandRushReward::ToJson() const {
    return msg::SingleKeyBody("activityId", activityId);
}

void QKS2CClaimIslandRushReward::Parse(const json::value& json) {
    // Reads the fields shared with the collect reward. The Reader used there is local to that
    // call, so the next line builds another over the same JSON.
    QKS2CClaimCollectActivityReward::Parse(json);
    activityConfig = msg::ObjectOrAbsent(json::Reader(json, ClassName()), "activityConfig");
}

json::object QKC2SClaimActivityRankReward::ToJson() const {
    return msg::SingleKeyBody("activityId", activityId);
}

void QKS2CClaimActivityRankReward::Parse(const json::value& json) {
    QKS2C::Parse(json);
    json::Reader r(json, ClassName());
    // WhenSent rather than WhenNotEmpty: an empty array yields a present but empty list, where the
    // activity reward above leaves the field absent.
    items = msg::ItemsWhenSent(r, "items");
    cardPackRewards = msg::RewardsWhenSent(r, "cardPackRewards");
}

json::object QKC2SClaimBubbles::ToJson() const {
    return msg::SingleKeyBody("bubbles", ItemsToJson(bubbles));
}

void QKS2CClaimBubbles::Parse(const json::value& json) {
    QKS2C::Parse(json);
    bubbles.clear();
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    bubbles = msg::Items(r, "bubbles");
}

json::object QKC2SClaimPassReward::ToJson() const {
    // Names the step and its track only; no activityId is sent, unlike the bonus bank claim.
    json::object body;
    body["rewardIndex"] = rewardIndex;
    body["passActive"] = passActive;
    return body;
}

void QKS2CClaimPassReward::Parse(const json::value& json) {
    QKS2C::Parse(json);
    json::Reader r(json, ClassName());
    items = msg::ItemsWhenNotEmpty(r, "items");
    cardPackRewards = msg::RewardsWhenNotEmpty(r, "cardPackRewards");
    coins = msg::OptTotal(r, "coins");
    spins = msg::OptTotal32(r, "spins");
    rewardIndex = msg::Int32(r, "rewardIndex");
    passActive = msg::Int32(r, "passActive");
}

json::object QKC2SClaimPassBonusBank::ToJson() const {
    return msg::SingleKeyBody("activityId", activityId);
}

void QKS2CClaimPassBonusBank::Parse(const json::value& json) {
    QKS2C::Parse(json);
    items.clear();
    // Emptied so that a failed claim shows no totals, rather than those of an earlier reply.
    coins.reset();
    spins.reset();
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    items = msg::Items(r, "items");
    coins = msg::OptTotal(r, "coins");
    spins = msg::OptTotal32(r, "spins");
}

json::object QKC2SGetActivityRank::ToJson() const {
    return msg::SingleKeyBody("activityId", activityId);
}

void QKS2CGetActivityRank::Parse(const json::value& json) {
    QKS2C::Parse(json);
    rankInfoList.clear();
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    // The element's address is passed because ActivityRankInfo::Parse takes a pointer.
    rankInfoList = msg::RecordArray<ActivityRankInfo>(r, "rankInfoList", [](const json::value& v) {
        return ActivityRankInfo::Parse(&v, "QKS2CGetActivityRank.rankInfoList");
    });
}

}  // namespace tolvaro
