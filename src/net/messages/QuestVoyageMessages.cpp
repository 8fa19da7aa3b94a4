/*
 * Converts the quest and voyage messages. The quest replies read their keys whatever the error
 * code, whereas the dice cup and quit replies clear their fields and fill them only on success.
 * The revive reply shares the dice cup's stage fields through ClearStage and ReadStage, but adds
 * data that a refusal may carry.
 */
#include "net/messages/QuestVoyageMessages.h"

#include "model/MessageReaders.h"

namespace tolvaro {
json::object QKC2SQuestSpin::ToJson() const {
    json::object body;
    body["bet"] = bet;
    body["questIndex"] = questIndex;
    body["seq"] = seq;
    return body;
}

void QKS2CQuestSpin::Parse(const json::value& json) {
    QKS2C::Parse(json);
    json::Reader r(json, ClassName());
    coins = msg::OptTotal(r, "coins");
    spinResult = QuestSpinResult::Parse(r.Value("spinResult"), "QKS2CQuestSpin.spinResult");
    seq = msg::Int32(r, "seq");
    activityData = msg::ActivityInfo(r);
}

json::object QKC2SClaimQuestReward::ToJson() const {
    return msg::SingleKeyBody("questIndex", questIndex);
}

void QKS2CClaimQuestReward::Parse(const json::value& json) {
    QKS2C::Parse(json);
    json::Reader r(json, ClassName());
    spins = msg::OptTotal32(r, "spins");
    coins = msg::OptTotal(r, "coins");
    items = msg::Items(r, "items");
    activityData = msg::ActivityInfo(r);
    cardPackRewards = msg::RewardsWhenNotEmpty(r, "cardPackRewards");
}

void QKS2CClaimQuestFreeItems::Parse(const json::value& json) {
    QKS2C::Parse(json);
    json::Reader r(json, ClassName());
    items = msg::Items(r, "items");
    activityData = msg::ActivityInfo(r);
}

json::object QKC2SOpenDiceCup::ToJson() const {
    return msg::SingleKeyBody("stage", stage);
}

// Must reset each field that ReadStage fills; one left out would survive a refusal in a reused
// reply.
void QKS2COpenDiceCup::ClearStage() {
    stage = bestRewardIndex = 0;
    item.reset();
    items.clear();
    reviveCoins = 0;
}

void QKS2COpenDiceCup::ReadStage(const json::Reader& r) {
    stage = msg::Int32(r, "stage");
    // ClassName() is virtual, so a revive reply passes "QKS2CReviveVoyage.item" as the owner here.
    item = Item::Parse(r.Value("item"), std::string(ClassName()) + ".item");
    items = msg::Items(r, "items");
    reviveCoins = r.Int("reviveCoins");
    bestRewardIndex = msg::Int32(r, "bestRewardIndex");
}

void QKS2COpenDiceCup::Parse(const json::value& json) {
    QKS2C::Parse(json);
    ClearStage();
    if (Succeed())
        ReadStage(json::Reader(json, ClassName()));
}

json::object QKC2SReviveVoyage::ToJson() const {
    return msg::SingleKeyBody("stage", stage);
}

// Calls the base QKS2C parse rather than the dice cup's, then does the stage steps itself, because
// coins and the refusal price lie outside the success branch.
void QKS2CReviveVoyage::Parse(const json::value& json) {
    QKS2C::Parse(json);
    json::Reader r(json, ClassName());
    coins = msg::OptTotal(r, "coins");
    refusedReviveCoins.reset();
    ClearStage();
    if (Succeed())
        ReadStage(r);
    else
        refusedReviveCoins = msg::OptTotal(r, "reviveCoins");
}

json::object QKC2SQuitVoyage::ToJson() const {
    json::object body;
    body["reason"] = reason;
    body["stage"] = stage;
    return body;
}

void QKS2CQuitVoyage::Parse(const json::value& json) {
    QKS2C::Parse(json);
    // Emptied before the result is tested, so a refused quit lists no items.
    items.clear();
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    items = msg::Items(r, "items");
}

}  // namespace tolvaro
