/*
 * Writes the bodies of the island requests and fills the replies and pushes from JSON. The reply
 * parsers run the base Parse first, then read their keys through a Reader labelled with ClassName,
 * and hand nested objects to the model types with labels such as "QKS2CAttack.boomReward". Apart
 * from QKS2CExchangeRandomBuilding, they do so without asking Succeed, so a filled field does not
 * prove that the request worked.
 */
#include "net/messages/IslandMessages.h"

#include "engine/Log.h"
#include "model/MessageReaders.h"

namespace tolvaro {
namespace {

using msg::ObjectOrAbsent;
using msg::StringOrNull;
using msg::Strings;

}  // namespace

json::object QKC2SBuildOrFix::ToJson() const {
    json::object body;
    body["islandId"] = islandId;
    body["buildingType"] = buildingType;
    body["buildingLevel"] = buildingLevel;
    body["fixFlag"] = fixFlag;
    // The key is written even when there is no extra info; its value is then null.
    body["extraInfo"] = StringOrNull(extraInfo);
    return body;
}

void QKS2CBuildOrFix::Parse(const json::value& json) {
    QKS2C::Parse(json);
    json::Reader r(json, ClassName());
    islandId = msg::Int32(r, "islandId");
    buildingType = msg::Int32(r, "buildingType");
    buildingLevel = msg::Int32(r, "buildingLevel");
    fixFlag = msg::Int32(r, "fixFlag");
    // Coin amounts are held in 64 bits, because a cost above 2147483647 would not fit the 32-bit
    // fields around it.
    costCoins = r.Int("costCoins");
    addedStars = msg::Int32(r, "addedStars");
    nextIslandId = msg::Int32(r, "nextIslandId");
    nextIslandConfig =
        TableIsland::Parse(r.Value("nextIslandConfig"), "QKS2CBuildOrFix.nextIslandConfig");
    // "nextIslandConfig" is read twice: TableIsland::Parse builds the record, and the version is
    // then taken from the raw object. Setting 0 first keeps an earlier reply's version from
    // staying when there is no such object.
    newIslandResVersion = 0;
    if (const json::object* next = r.Object("nextIslandConfig"))
        newIslandResVersion =
            json::Reader(*next, "QKS2CBuildOrFix.nextIslandConfig").Int32("resVersion");
    newIslandReward = Reward::Parse(r.Value("newIslandReward"), "QKS2CBuildOrFix.newIslandReward");
    reachedMaxIsland = msg::Int32(r, "reachedMaxIsland");
    extraInfo = r.OptString("extraInfo");
    // Both totals are optional, so a total of 0 can be told apart from a reply that carries no
    // total.
    coins = msg::OptTotal(r, "coins");
    stars = msg::OptTotal32(r, "stars");
    cardPackRewards = msg::RewardsWhenSent(r, "cardPackRewards");
    activityList = ParseActivityList(r.Value("activityData"));
    activityConfig = ObjectOrAbsent(r, "activityConfig");
    futureActivityConfig = ObjectOrAbsent(r, "futureActivityConfig");
    equipChest = Item::Parse(r.Value("equipChest"), "QKS2CBuildOrFix.equipChest");
    lastIslandCosttime = r.Int("lastIslandCosttime");
    islandMasterReward =
        Reward::Parse(r.Value("islandMasterReward"), "QKS2CBuildOrFix.islandMasterReward");
    superSaleStore = ParseProductSection(r.Value("superSaleStore"));
    multiTiersStore = ParseProductSection(r.Value("multiTiersStore"));
    // An empty object counts as no ladders: with "betList": {} the block is skipped, and a newly
    // created message keeps all three lists absent. When the block runs the three are set
    // together, so a test of one answers for the others.
    if (const json::object* bets = r.Object("betList"); bets && !bets->empty()) {
        json::Reader betReader(*bets, "QKS2CBuildOrFix.betList");
        spin_section = msg::IntArray(betReader, "spin_section");
        bet_section = msg::IntArrays(betReader, "bet_section");
        bet_craze_section = msg::IntArrays(betReader, "bet_craze_section");
    }
    recoverSpinThreshold = msg::Int32(r, "recoverSpinThreshold");
}

json::object QKC2SAttack::ToJson() const {
    json::object body;
    body["targetId"] = StringOrNull(targetId);
    body["buildingType"] = buildingType;
    body["islandId"] = islandId;
    body["bet"] = bet;
    body["seq"] = seq;
    body["revenge"] = revenge;
    return body;
}

void QKS2CAttack::Parse(const json::value& json) {
    QKS2C::Parse(json);
    json::Reader r(json, ClassName());
    targetId = r.OptString("targetId");
    islandId = msg::Int32(r, "islandId");
    buildingType = msg::Int32(r, "buildingType");
    buildingLevel = msg::Int32(r, "buildingLevel");
    attackResult = msg::Int32(r, "attackResult");
    bet = msg::Int32(r, "bet");
    seq = msg::Int32(r, "seq");
    attackReward = Item::Parse(r.Value("attackReward"), "QKS2CAttack.attackReward");
    attackRewardExtra = Item::Parse(r.Value("attackRewardExtra"), "QKS2CAttack.attackRewardExtra");
    petSkillRet = PetSkillRet::Parse(r.Value("petSkillRet"), "QKS2CAttack.petSkillRet");
    // Cleared first because the read below depends on petSkillRet. Without this, a reply with no
    // pet skill would keep the reward of an earlier one.
    petAttackReward.reset();
    if (petSkillRet)
        petAttackReward = Item::Parse(r.Value("petAttackReward"), "QKS2CAttack.petAttackReward");
    boomReward = Item::Parse(r.Value("boomReward"), "QKS2CAttack.boomReward");
    shieldByPet = msg::Int32(r, "shieldByPet");
    activityList = ParseActivityList(r.Value("activityData"));
}

json::object QKC2SRaid::ToJson() const {
    json::object body;
    // With no target the key is still sent, as null. Both branches are wrapped in json::value
    // because the conditional operator needs one common type for an object and a null.
    body["raidTarget"] = raidTarget ? json::value(raidTarget->ToJson()) : json::value(nullptr);
    body["bet"] = bet;
    body["seq"] = seq;
    return body;
}

void QKS2CRaid::Parse(const json::value& json) {
    QKS2C::Parse(json);
    json::Reader r(json, ClassName());
    raidRewards = msg::Items(r, "raidRewards");
    petRaidReward = Item::Parse(r.Value("petRaidReward"), "QKS2CRaid.petRaidReward");
    petSkillRet = PetSkillRet::Parse(r.Value("petSkillRet"), "QKS2CRaid.petSkillRet");
    raidRewardsExtra = msg::Items(r, "raidRewardsExtra");
    // Replaced on each parse, so a reply without a next target ends with none and not with the
    // previous target.
    nextRaidTarget = TargetInfo::Parse(r.Value("nextRaidTarget"), "QKS2CRaid.nextRaidTarget");
    bet = msg::Int32(r, "bet");
    seq = msg::Int32(r, "seq");
    cardPackRewards = msg::RewardsWhenSent(r, "cardPackRewards");
    activityList = ParseActivityList(r.Value("activityData"));
    stars = msg::OptTotal32(r, "stars");
    boomReward = Item::Parse(r.Value("boomReward"), "QKS2CRaid.boomReward");
}

json::object QKC2SRandomAttackTargetInfo::ToJson() const {
    json::object body;
    body["excludeIds"] = Strings(excludeIds);
    return body;
}

void QKS2CRandomAttackTargetInfo::Parse(const json::value& json) {
    QKS2C::Parse(json);
    json::Reader r(json, ClassName());
    targetInfo = TargetInfo::Parse(r.Value("targetInfo"), "QKS2CRandomAttackTargetInfo.targetInfo");
}

void QKS2CGetEnemies::Parse(const json::value& json) {
    QKS2C::Parse(json);
    json::Reader r(json, ClassName());
    // Cleared before the early returns, so each of them leaves an empty list. An absent or null
    // list is accepted silently as no enemies; any other value that is not an array is logged.
    enemies.clear();
    const json::value* list = r.Value("enemies");
    if (!list || list->is_null())
        return;
    if (!list->is_array()) {
        Log::Error(ClassName(), "enemies is not a list");
        return;
    }
    // An entry that HPlayer::Parse cannot turn into a player is left out, and the rest are kept in
    // order. If the second of three entries fails, enemies holds the first and third, so an index
    // here need not match the index in the server's list.
    for (const json::value& v : list->get_array())
        if (auto player = HPlayer::Parse(&v, "QKS2CGetEnemies.enemies"))
            enemies.push_back(std::move(*player));
}

json::object QKC2SQueryTargetInfo::ToJson() const {
    json::object body;
    body["targetId"] = targetId;
    return body;
}

void QKS2CQueryTargetInfo::Parse(const json::value& json) {
    QKS2C::Parse(json);
    json::Reader r(json, ClassName());
    targetInfo = TargetInfo::Parse(r.Value("targetInfo"), "QKS2CQueryTargetInfo.targetInfo");
}

void QKS2CGetIslandMessages::Parse(const json::value& json) {
    QKS2C::Parse(json);
    json::Reader r(json, ClassName());
    // The lambda passes the address of each element because IslandMessage::Parse takes a node
    // pointer, the same form that the push message below uses for its single record.
    islandMessages = msg::RecordArray<IslandMessage>(r, "islandMessages", [](const json::value& v) {
        return IslandMessage::Parse(&v, "QKS2CGetIslandMessages.islandMessages");
    });
}

json::object QKC2SExchangeRandomBuilding::ToJson() const {
    return msg::SingleKeyBody("guid", guid);
}

void QKS2CExchangeRandomBuilding::Parse(const json::value& json) {
    QKS2C::Parse(json);
    // Zeroed before the Succeed test, so a failed reply shows zeros and not the building of an
    // earlier exchange.
    buildingType = buildingLevel = addedStars = 0;
    attackProtectionTime = 0;
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    buildingType = msg::Int32(r, "buildingType");
    buildingLevel = msg::Int32(r, "buildingLevel");
    addedStars = msg::Int32(r, "addedStars");
    attackProtectionTime = r.Int("attackProtectionTime");
}

json::object QKC2SRandomAttackTarget::ToJson() const {
    json::object body;
    body["excludeIds"] = Strings(excludeIds);
    return body;
}

void QKS2CRandomAttackTarget::Parse(const json::value& json) {
    QKS2C::Parse(json);
    json::Reader r(json, ClassName());
    player = HPlayer::Parse(r.Value("player"), "QKS2CRandomAttackTarget.player");
}

void QKS2CPushIslandMessage::Parse(const json::value& json) {
    QKS2C::Parse(json);
    json::Reader r(json, ClassName());
    islandMessage = IslandMessage::Parse(r.Value("islandMessage"), "QKS2CPushIslandMessage");
}

// Builds one record from a node. A missing player does not reject the record: the message is still
// returned with its type and time, so callers must test player before using it.
std::optional<GameMessage> GameMessage::Parse(const json::value* node) {
    const json::object* obj = json::RecordObject(node, "GameMessage");
    if (obj == nullptr)
        return std::nullopt;
    json::Reader r(*obj, "GameMessage");
    GameMessage m;
    m.player = HPlayer::Parse(r.Value("player"), "GameMessage.player");
    // The number is stored without a check against GameMessageType, so a type that has no
    // enumerator still reaches the caller.
    m.type = r.Int32("type");
    m.time = r.Int("time");
    return m;
}

void QKS2CPushGameMessage::Parse(const json::value& json) {
    QKS2C::Parse(json);
    json::Reader r(json, ClassName());
    // Assigned whole, so a push without a usable record also removes one left from an earlier
    // parse.
    gameMessage = GameMessage::Parse(r.Value("gameMessage"));
}

}  // namespace tolvaro
