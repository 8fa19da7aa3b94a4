/*
 * Implements the timed boosts as events that other game code queries through static functions.
 * Those queries go through one typed registry lookup and fall back to 0, false or null when it
 * finds nothing. Configuration is read in onInit, where missing sections become neutral values.
 * The high bet ladder differs: it reacts to its event record being set or updated, and switches
 * the profile's ladder and sends events on the bus. A tap on an icon opens the matching introduce
 * popup once the app version check passes.
 */
#include "events/BoostActivities.h"

#include <algorithm>

#include "core/EventManager.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "events/ActivityManager.h"
#include "events/ActivityType.h"
#include "events/BoostIntroduceControllers.h"
#include "profile/HProfileManager.h"

namespace tolvaro {
namespace {

// Null covers three cases alike: no registry, no event of this type, or an event whose class is
// not T. Callers therefore need a single null test.
template <class T>
T* OpenOfType(int32_t type) {
    if (!ActivityManager::HasInstance())
        return nullptr;
    return dynamic_cast<T*>(ActivityManager::Instance().getActivityByType(type));
}

// A null list gives an empty result. A bad entry is logged and dropped while the rest keep their
// order, so one wrong value does not lose the whole list.
std::vector<int32_t> Ints(const json::array* list, const char* owner) {
    std::vector<int32_t> out;
    if (!list)
        return out;
    for (const json::value& v : *list) {
        if (std::optional<int32_t> n = json::ReadInt32(v))
            out.push_back(*n);
        else
            Log::Error(owner, "onInit(): skipped an entry that is no integer");
    }
    return out;
}

// The empty object is static because the function returns a reference, which has to stay valid
// after the call.
const json::object& OrEmpty(const json::object* obj) {
    static const json::object empty;
    return obj ? *obj : empty;
}

// A percent from configuration stays within what a price or reward can take.
int32_t Percent(int32_t value) {
    // For example 130 becomes 100 and -5 becomes 0.
    return std::clamp(value, 0, 100);
}

}  // namespace

// ---- coin boom ----

CoinBoomActivity* CoinBoomActivity::getOpenCoinBoomActivity() {
    return OpenOfType<CoinBoomActivity>(ActivityType::COIN_BOOM);
}

// Both fields are assigned on each call, so a configuration without "boomConfig" clears what an
// earlier one had set.
void CoinBoomActivity::onInit(const boost::json::object& config) {
    ActivityBase::onInit(config);
    json::Reader r(config, "CoinBoomActivity");
    const json::object* boom = r.Object("boomConfig");
    json::Reader b(OrEmpty(boom), "CoinBoomActivity");
    boomPercent = boom ? b.Int32("boomPercent") : 0;
    boomTypes = boom ? Ints(b.Array("boomTypes"), "CoinBoomActivity") : std::vector<int32_t>{};
}

std::optional<std::string> CoinBoomActivity::getActivitySpriteByName(
    const std::string& spriteName) const {
    return getSpriteByName(_activityName + "_" + spriteName);
}

void CoinBoomActivity::onEntranceClicked() {
    if (checkAppVersion())
        ActivityIntroducePopup::Open<CoinBoomIntroduceController>(_introducePrefabPath,
                                                                  _activityId);
}

// ---- card-set boost ----

int32_t CardSetBoostActivity::getCardSetBoostPercent() {
    // The 0 for a missing event is a neutral value: a caller can add it without asking first
    // whether the boost is on.
    const CardSetBoostActivity* event =
        OpenOfType<CardSetBoostActivity>(ActivityType::CARD_SET_BOOST);
    return event ? event->extraPercent : 0;
}

void CardSetBoostActivity::onInit(const boost::json::object& config) {
    ActivityBase::onInit(config);
    extraPercent = Percent(json::Reader(config, "CardSetBoostActivity").Int32("extraPercent"));
}

void CardSetBoostActivity::onEntranceClicked() {
    if (checkAppVersion())
        ActivityIntroducePopup::Open<CardSetBoostIntroduceController>(_introducePrefabPath,
                                                                      _activityId);
}

// ---- cards boom ----

bool CardsBoomActivity::isCardBoomAvaliable() {
    // This boost reads no configuration of its own, so finding the event is the whole answer.
    return OpenOfType<CardsBoomActivity>(ActivityType::CARDS_BOOM) != nullptr;
}

void CardsBoomActivity::onEntranceClicked() {
    if (checkAppVersion())
        ActivityIntroducePopup::Open<CardsBoomIntroduceController>(_introducePrefabPath,
                                                                   _activityId);
}

// ---- island mania ----

bool IslandManiaActivity::isIslandManiaOpen() {
    return OpenOfType<IslandManiaActivity>(ActivityType::ISLAND_MANIA) != nullptr;
}

int32_t IslandManiaActivity::getIslandManiaPercent(int32_t buildingType) {
    const IslandManiaActivity* event = OpenOfType<IslandManiaActivity>(ActivityType::ISLAND_MANIA);
    return event ? event->getBuildingDiscount(buildingType) : 0;
}

void IslandManiaActivity::onInit(const boost::json::object& config) {
    ActivityBase::onInit(config);
    json::Reader r(config, "IslandManiaActivity");
    const json::object* discount = r.Object("discountConfig");
    json::Reader d(OrEmpty(discount), "IslandManiaActivity");
    // The discount is clamped and, like the list below, falls back to a neutral value when
    // "discountConfig" is absent: 0 percent and no building types.
    discountPercent = discount ? Percent(d.Int32("discountPercent")) : 0;
    buildingTypes =
        discount ? Ints(d.Array("buildingTypes"), "IslandManiaActivity") : std::vector<int32_t>{};
}

// An empty list matches nothing, so a discount without building types applies to no building.
bool IslandManiaActivity::isBuildingTypeDiscount(int32_t buildingType) const {
    return std::find(buildingTypes.begin(), buildingTypes.end(), buildingType) !=
           buildingTypes.end();
}

// With a discount of 30 and types 1 and 3, type 3 gives 30 and type 2 gives 0.
int32_t IslandManiaActivity::getBuildingDiscount(int32_t buildingType) const {
    return isBuildingTypeDiscount(buildingType) ? discountPercent : 0;
}

void IslandManiaActivity::onEntranceClicked() {
    if (checkAppVersion())
        ActivityIntroducePopup::Open<IslandManiaIntroduceController>(_introducePrefabPath,
                                                                     _activityId);
}

// ---- bet blast ----

bool BetBlastActivity::isBetBlastOpen() {
    return OpenOfType<BetBlastActivity>(ActivityType::BET_BLAST) != nullptr;
}

// There is no comparison with the previous record here: each call with an open record enables the
// ladder and announces it again.
void BetBlastActivity::setActivityData(const ActivityData& record) {
    ActivityBase::setActivityData(record);
    if (!record.isOpen)
        return;
    if (HProfileManager::HasInstance())
        HProfileManager::Instance().enableBetCrazeSection(true);
    // The ladder is enabled before these events go out, so a listener that reads the profile finds
    // it already switched.
    EventManager& bus = EventManager::Instance();
    bus.TriggerEvent(EventManager::Keys::SuperBet);
    bus.TriggerEvent(EventManager::Keys::BetBlastStart);
}

void BetBlastActivity::updateActivityData(const ActivityData& record) {
    // Read before the base call, which is handed the new record; afterwards the old state could no
    // longer be relied on.
    const bool wasOpen = _activityData && _activityData->isOpen;
    ActivityBase::updateActivityData(record);
    // Only the step from open to closed continues. Open to open, closed to closed and closed to
    // open all stop here, so a repeated closed record does not announce the end twice.
    if (!wasOpen || record.isOpen)
        return;
    if (HProfileManager::HasInstance())
        HProfileManager::Instance().enableBetCrazeSection(false);
    EventManager::Instance().TriggerEvent(EventManager::Keys::BetBlastEnd);
}

void BetBlastActivity::onEntranceClicked() {
    if (checkAppVersion())
        ActivityIntroducePopup::Open<BetBlastIntroduceController>(_introducePrefabPath,
                                                                  _activityId);
}

}  // namespace tolvaro
