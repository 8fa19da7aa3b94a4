#include "events/ActivityBase.h"

#include <algorithm>
#include <cctype>

#include "core/EventManager.h"
#include "core/TimeUtil.h"
#include "data/AtlasLoader.h"
#include "data/ResManager.h"
#include "data/ResUtil.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "events/ActivityEntranceController.h"
#include "events/ActivityLoadingEntranceController.h"
#include "events/ActivityParams.h"
#include "events/ActivityType.h"
#include "events/UnknownActivityEntranceController.h"
#include "net/LoginManager.h"
#include "profile/HProfileManager.h"
#include "ui/EffectManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "ActivityBase";
constexpr int32_t kNoIsland = 99999;
constexpr const char* kBuiltInFlyIcon = "Effect/Prefab/flyActivityIcon";

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

int64_t ServerNow() {
    return LoginManager::Instance().getServerTime();
}

int32_t PlayerIsland() {
    return HProfileManager::HasInstance() ? HProfileManager::Instance().IslandId() : 0;
}

// An icon opened by the UI manager is bound to its event and moves under the column the HUD
// keeps it in.
template <class Icon>
Node* Bound(Icon* icon, int32_t activityId, Node& parent) {
    if (!icon)
        return nullptr;
    icon->setActivity(activityId);
    icon->node().SetParent(&parent);
    return &icon->node();
}

}  // namespace

void ActivityBase::showRewardPopup(std::function<void(bool)> callback) {
    // Only an event with a reward popup is asked; any other ends the caller's step at once.
    if (callback)
        callback(false);
}

void ActivityBase::showFinalReward(std::function<void()> callback) {
    if (callback)
        callback();
}

std::string ActivityBase::getLeftTimeInStr() const {
    const int64_t left = getLeftTime();
    if (left <= 0)
        return "Finished";
    const int64_t seconds = std::min<int64_t>(left / 1000, INT32_MAX);
    return TimeUtil::getLetterTime(static_cast<int32_t>(seconds), true);
}

bool ActivityBase::hasSafeName() const {
    return !_activityName.empty() && ResUtil::IsSafeName(_activityName);
}

std::string ActivityBase::getResPath() const {
    if (!hasSafeName())
        return {};
    return ResManager::ActivityPath + Lower(_activityName + ResManager::ABPattern);
}

void ActivityBase::onEntranceClicked() {
    checkAppVersion();
}

bool ActivityBase::checkAppVersion() const {
    if (isMeetVersion())
        return true;
    UnknownActivityIntroduceController::createAndPopup(_activityId);
    return false;
}

bool ActivityBase::isOpen() const {
    return _activityData && _activityData->isOpen;
}

bool ActivityBase::isLoading() const {
    if (!reachIsland() || !isMeetVersion())
        return false;
    if (!_activityData)
        return true;
    return !isResExist();
}

void ActivityBase::showValueChanged(std::function<void()> callback) {
    if (_changedValue == 0) {
        if (callback)
            callback();
        return;
    }
    ActivityParam param;
    param.activity = this;
    param.onAnimFinish = std::move(callback);
    EventManager::Instance().TriggerEvent(EventManager::Keys::ActivityValueChanged, &param);
}

Node* ActivityBase::createEntrance(Node& parent) {
    if (_activityType == ActivityType::VoyageTreasure || !hasSafeName())
        return nullptr;
    return Bound(ActivityEntranceController::createActivityIcon(_entrancePrefabPath), _activityId,
                 parent);
}

Node* ActivityBase::createLoadingEntrance(Node& parent) {
    return Bound(ActivityLoadingEntranceController::createActivityIcon(), _activityId, parent);
}

Node* ActivityBase::createDefaultEntrance(Node& parent) {
    return Bound(UnknownActivityEntranceController::createActivityIcon(), _activityId, parent);
}

void ActivityBase::onInit(const boost::json::object& config) {
    json::Reader r(config, kTag);
    _activityId = r.Int32("activityId");
    _activityName = r.String("activityName");
    _startTime = r.Int("startTime");
    _endTime = r.Int("endTime");
    _activityType = r.Int32("activityType");
    if (r.Has("activityItem"))
        _isItemToActivity = r.Bool("activityItem");
    if (r.Has("openCondition")) {
        const boost::json::object* open = r.Object("openCondition");
        const boost::json::array* conditions =
            open ? json::Reader(*open, kTag).Array("conditions") : nullptr;
        for (const boost::json::value& c : conditions ? *conditions : boost::json::array{}) {
            if (!c.is_object())
                continue;
            json::Reader cr(c.get_object(), kTag);
            const std::string type = cr.String("conditionType");
            if (type == "appVersion") {
                _openAppVersion = cr.Int32("conditionParam");
            } else if (type == "islandRange") {
                const boost::json::array* range = cr.Array("conditionParam");
                if (!range || range->size() < 2) {
                    Log::Error(kTag, "onInit(): event " + std::to_string(_activityId) +
                                         " has an island range without two islands");
                    continue;
                }
                _openIsland = json::ReadInt32((*range)[0]).value_or(kNoIsland);
                const int32_t end = json::ReadInt32((*range)[1]).value_or(kNoIsland);
                _endIsland = end < 0 ? kNoIsland : end;
            }
        }
    }
    if (!_activityName.empty() && !hasSafeName())
        Log::Error(kTag, "onInit(): event " + std::to_string(_activityId) +
                             " has a name that cannot name its bundle: \"" + _activityName + "\"");
    _introducePrefabPath = activityResPath + "/" + _activityName + "/IntroductionPopup";
    _entrancePrefabPath = activityResPath + "/" + _activityName + "/EntranceIcon";
}

void ActivityBase::updateActivityData(const ActivityData& record) {
    _activityData = record;
}

void ActivityBase::setActivityData(const ActivityData& record) {
    _activityData = record;
    if (_isItemToActivity) {
        _startTime = record.startTime;
        _endTime = record.endTime;
    }
}

int64_t ActivityBase::getLeftTime() const {
    if (_endTime < 0)
        return 1;
    return _endTime - ServerNow();
}

bool ActivityBase::reachIsland() const {
    const int32_t island = PlayerIsland();
    if (island < _openIsland)
        return false;
    return !_activityData || island <= _endIsland;
}

bool ActivityBase::isResExist() const {
    const std::string bundle = getResPath();
    if (bundle.empty())
        return false;
    ResManager& res = ResManager::Instance();
    if (!res.IsDownloadResExist(bundle))
        return false;
    for (const auto& paths : {getBoxItemPaths(), getItemToActivityPaths()})
        if (paths)
            for (const std::string& p : *paths)
                if (!res.IsDownloadResExist(p))
                    return false;
    return true;
}

std::optional<std::string> ActivityBase::getSpriteByName(const std::string& name) const {
    if (!hasSafeName())
        return std::nullopt;
    SpriteAtlasPtr atlas = AtlasLoader::Instance().getActivityAtlas(_activityName);
    if (!atlas || !atlas->HasSprite(name))
        return std::nullopt;
    return name;
}

TemplatePtr ActivityBase::getFlyIconPrefab() const {
    if (hasSafeName())
        if (TemplatePtr own = ResManager::Instance().LoadActivityPrefab(_activityName, flyIconName))
            return own;
    return EffectManager::Instance().LoadEffectTemplate(kBuiltInFlyIcon);
}

}  // namespace tolvaro
