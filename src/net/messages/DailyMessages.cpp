/*
 * Writes the requests for the daily bonus, the accumulative bonus and the daily wheel, and reads
 * their replies. The replies run the base Parse, then reset their fields and go on only if
 * Succeed() holds. The accumulative claim is the exception: it reads its fields whatever the
 * result. Nested parts get a Reader of their own, labelled with the path to that part.
 */
#include "net/messages/DailyMessages.h"

#include "engine/Log.h"
#include "model/MessageReaders.h"

namespace tolvaro {
json::object QKC2SGetDailyBonus::ToJson() const {
    return msg::SingleKeyBody("islandId", islandId);
}

void QKS2CGetDailyBonus::Parse(const json::value& json) {
    QKS2C::Parse(json);
    // Every field is reset before the check, because the early returns below leave the rest
    // untouched.
    todayClaimed = dayCount = accumulativeDayCount = accumulativeClaimed = 0;
    expireTime = 0;
    dailyBonusList.clear();
    accumulativeBonusDic.clear();
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    todayClaimed = msg::Int32(r, "todayClaimed");
    dayCount = msg::Int32(r, "dayCount");
    expireTime = r.Int("expireTime");
    dailyBonusList = msg::ItemLists(r, "dailyBonusList");
    accumulativeDayCount = msg::Int32(r, "accumulativeDayCount");
    accumulativeClaimed = msg::Int32(r, "accumulativeClaimed");
    const json::array* list = r.Array("accumulativeBonusList");
    // Without the list the reply still counts: the daily fields read above stay filled and only
    // accumulativeBonusDic is empty.
    if (list == nullptr)
        return;
    for (const json::value& element : *list) {
        // One malformed element costs only its own threshold; it is logged and the loop goes on to
        // the next.
        if (!element.is_object()) {
            Log::Error(ClassName(), "accumulativeBonusList element has kind " +
                                        std::string(json::KindName(element)) + ", skipped");
            continue;
        }
        json::Reader e(element.get_object(), "QKS2CGetDailyBonus.accumulativeBonusList");
        // Assigns rather than inserts, so the last entry for a day wins: two entries with dayCount
        // 7 leave one key, 7, holding the second entry's items.
        accumulativeBonusDic[msg::Int32(e, "dayCount")] = msg::Items(e, "rewards");
    }
}

json::object QKC2SClaimDailyBonus::ToJson() const {
    return msg::SingleKeyBody("accumulativeDayFlag", accumulativeDayFlag);
}

void QKS2CClaimDailyBonus::Parse(const json::value& json) {
    QKS2C::Parse(json);
    items.clear();
    cardPackRewards.reset();
    accumulativeDayCount = accumulativeClaimed = 0;
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    items = msg::Items(r, "items");
    cardPackRewards = msg::RewardsWhenSent(r, "cardPackRewards");
    accumulativeDayCount = msg::Int32(r, "accumulativeDayCount");
    accumulativeClaimed = msg::Int32(r, "accumulativeClaimed");
}

json::object QKC2SClaimAccumulativeBonus::ToJson() const {
    return msg::SingleKeyBody("bonusDay", bonusDay);
}

void QKS2CClaimAccumulativeBonus::Parse(const json::value& json) {
    QKS2C::Parse(json);
    // No reset is needed, as the four assignments below cover every field this class adds.
    json::Reader r(json, ClassName());
    items = msg::ItemsWhenSent(r, "items");
    cardPackRewards = msg::RewardsWhenSent(r, "cardPackRewards");
    accumulativeDayCount = msg::Int32(r, "accumulativeDayCount");
    accumulativeClaimed = msg::Int32(r, "accumulativeClaimed");
}

json::object QKC2SGetDailyWheelConfig::ToJson() const {
    return msg::SingleKeyBody("islandId", islandId);
}

void QKS2CGetDailyWheelConfig::Parse(const json::value& json) {
    QKS2C::Parse(json);
    common.reset();
    coins.reset();
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    // Both sections are kept as JSON objects rather than parsed into fields, so their contents are
    // not checked here.
    common = msg::ObjectOrAbsent(r, "common");
    coins = msg::ObjectOrAbsent(r, "coins");
}

json::object QKC2SRunWheel::ToJson() const {
    return msg::SingleKeyBody("wheelType", wheelType);
}

void QKS2CRunWheel::Parse(const json::value& json) {
    QKS2C::Parse(json);
    // These zeros are also the values that stay when a successful reply has no "dailyWheel"
    // object.
    gridIndex = buyCountDay = 0;
    coins = runCDTime = lastBuyTime = 0;
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    gridIndex = msg::Int32(r, "gridIndex");
    coins = msg::Total(r, "coins");
    // The wheel's state is one level down, so it is read through its own Reader, while gridIndex
    // and coins come from the top level.
    if (const json::object* wheel = r.Object("dailyWheel")) {
        json::Reader w(*wheel, "QKS2CRunWheel.dailyWheel");
        runCDTime = w.Int("runCDTime");
        buyCountDay = msg::Int32(w, "buyCountDay");
        lastBuyTime = w.Int("lastBuyTime");
    }
}

}  // namespace tolvaro
