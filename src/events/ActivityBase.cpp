/*
 * Holds the common behaviour of a timed event: it reads the config, keeps the server's record, and
 * decides from the player's island, the app version and the downloaded bundles whether the event
 * is loading or can show its entrance. onInit comes first, since the id, name and paths it sets
 * feed the other methods. A local helper fills reward slots and may fetch a missing picture.
 * Downloads that finish later find their event by id and their widgets by handle, as either may be
 * gone by then.
 */
#include "events/ActivityBase.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

#include "core/EventManager.h"
#include "core/TimeUtil.h"
#include "data/AtlasLoader.h"
#include "data/DownloadManager.h"
#include "data/ResManager.h"
#include "data/ResUtil.h"
#include "data/SingleDownloader.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/TextBytes.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/ActivityEntranceController.h"
#include "events/ActivityLoadingEntranceController.h"
#include "events/ActivityManager.h"
#include "events/ActivityParams.h"
#include "events/ActivityType.h"
#include "events/ItemEventArt.h"
#include "events/UnknownActivityEntranceController.h"
#include "net/LoginManager.h"
#include "profile/HProfileManager.h"
#include "ui/EffectManager.h"
#include "ui/RewardLoadingController.h"
#include "ui/UIUtil.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "ActivityBase";
constexpr int32_t kNoIsland = 99999;
constexpr const char* kBuiltInFlyIcon = "Effect/Prefab/flyActivityIcon";

int64_t ServerNow() {
    return LoginManager::Instance().getServerTime();
}

// Without a profile the island counts as 0, so an event that opens at a later one is not reached
// yet.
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

constexpr const char* kBannerName = "spinAnim";

// The loaded atlases, and the running event of an event item for its pictures.
ItemSpriteCatalog EventItemCatalog() {
    ItemSpriteCatalog catalog = UIUtil::AtlasCatalog();
    // Looked up at each call, so the answer follows whichever event holds the item at that moment.
    catalog.hasActivityItemSprite = [](int32_t itemId, std::string_view name) {
        return ActivityManager::HasInstance() &&
               ItemEventSprite(ActivityManager::Instance().getItemToActivityConfig(itemId),
                               std::string(name));
    };
    return catalog;
}

// The banner under a slot's icon, unless it is on its way out.
Node* Banner(Node& icon) {
    // A destroyed node can still be found by name for a while. Skipping it lets the fill after a
    // download build a fresh banner although the old one was only just told to go.
    Node* banner = icon.Find(kBannerName);
    return banner && !banner->IsDestroying() ? banner : nullptr;
}

// Fills the slot with what is on hand, then fetches what is missing. mayDownload is true on the
// first pass and false on the one run by the download's callback, so a request leads to one
// download at most.
void FillRewardSmallIcon(const Item& item, Image* icon, Text* label, bool mayDownload) {
    if (label)
        label->text.clear();
    if (!icon)
        return;
    const ItemSpriteCatalog catalog = EventItemCatalog();
    auto sprite = UIUtil::getItemSpriteRef(item.itemType, false, item.itemId, catalog);
    // For an event item the catalog gives only a name, which the item's event turns into its
    // sprite; without a match the sprite name is left empty.
    if (sprite && sprite->source == ItemSpriteRef::Source::ActivityItem)
        icon->sprite =
            ItemEventSprite(ActivityManager::Instance().getItemToActivityConfig(item.itemId),
                            sprite->sprite)
                .value_or(std::string());
    else
        icon->sprite = sprite ? sprite->sprite : std::string();
    if (label) {
        label->text =
            UIUtil::getActivityItemCountValue(item.itemType, item.itemCount, item.itemId, true);
        const UIColorValue c = UIUtil::getItemColor(item.itemType);
        label->color = {c.R(), c.G(), c.B(), c.A()};
    }
    Node& iconNode = icon->node();
    TemplatePtr banner =
        item.itemType == ItemType::ItemToActivity && ActivityManager::HasInstance()
            ? ItemEventAnimPrefab(ActivityManager::Instance().getItemToActivityConfig(item.itemId))
            : nullptr;
    Node* shown = Banner(iconNode);
    if (banner) {
        // A slot filled twice keeps its banner instead of gaining a second. The image turns
        // transparent because the banner takes its place.
        if (!shown) {
            icon->color.a = 0;
            Node& made = ScreenTemplate::Instantiate(*banner, &iconNode);
            made.SetName(kBannerName);
            made.transform().scale = {1, 1, 1};
            made.SetAsFirstSibling();
        }
    } else {
        // The slot may have shown an event item before, so its banner goes and the image becomes
        // visible again.
        if (shown)
            Node::Destroy(*shown);
        icon->color.a = 1;
    }
    if (!UIUtil::needLoading(item.itemType, item.itemId, catalog))
        return;
    if (!mayDownload) {
        // The bundle came without the picture: the slot keeps what it has rather than fetch
        // the same bundle again and again.
        Log::Error(kTag, "showRewardSmallIcon(): item " + std::to_string(item.itemId) +
                             " of type " + std::to_string(static_cast<int>(item.itemType)) +
                             " has no picture after its download");
        return;
    }
    icon->color.a = 0;
    Handle<RewardLoadingController> spinner(RewardLoadingController::createRewardLoading(iconNode));
    if (spinner)
        spinner->startLoading();
    // The slot can be destroyed before the download ends; the handles then read as null. hadLabel
    // tells a label that was never given from one that has gone: the first slot is still filled,
    // the second is not.
    Handle<Image> iconHandle(icon);
    Handle<Text> labelHandle(label);
    const bool hadLabel = label != nullptr;
    DownloadManager::Instance().downloadItemResInGame(
        item, [item, iconHandle, labelHandle, hadLabel, spinner] {
            if (spinner)
                spinner->stopLoading();
            Image* slot = iconHandle.Get();
            if (!slot)
                return;
            // The old banner goes first, so the second fill starts from a plain, visible icon.
            if (Node* left = Banner(slot->node()))
                Node::Destroy(*left);
            slot->color.a = 1;
            if (hadLabel && !labelHandle)
                return;
            FillRewardSmallIcon(item, slot, labelHandle.Get(), false);
        });
}

}  // namespace

void ActivityBase::showRewardSmallIcon(const Item& item, Image* icon, Text* label) {
    FillRewardSmallIcon(item, icon, label, true);
}

void ActivityBase::showRewardPopup(std::function<void(bool)> callback) {
    // Only an event with a reward popup is asked; any other ends the caller's step at once.
    if (callback)
        callback(false);
}

void ActivityBase::showTournamentRewardPopup(std::function<void(bool)> callback, Vector3 position) {
    (void)position;
    if (callback)
        callback(false);
}

const std::vector<CollectItem>& ActivityBase::getCollectItems() const {
    // Static because the caller gets a reference, which must outlive the call.
    static const std::vector<CollectItem> none;
    return none;
}

void ActivityBase::showFinalReward(std::function<void()> callback) {
    if (callback)
        callback();
}

std::string ActivityBase::getLeftTimeInStr() const {
    const int64_t left = getLeftTime();
    if (left <= 0)
        return "Finished";
    // The time left is in milliseconds: 90500 gives 90 seconds. The cap keeps a distant end from
    // overflowing the 32-bit argument.
    const int64_t seconds = std::min<int64_t>(left / 1000, INT32_MAX);
    return TimeUtil::getLetterTime(static_cast<int32_t>(seconds), true);
}

// The name becomes part of bundle and prefab paths, so getResPath, createEntrance, getSpriteByName
// and getFlyIconPrefab ask this before they use it.
bool ActivityBase::hasSafeName() const {
    return !_activityName.empty() && ResUtil::IsSafeName(_activityName);
}

// Only the name and suffix are lowercased, not the folder. isResExist takes an empty path as not
// downloaded.
std::string ActivityBase::getResPath() const {
    if (!hasSafeName())
        return {};
    return ResManager::ActivityPath + text::AsciiLower(_activityName + ResManager::ABPattern);
}

void ActivityBase::onEntranceClicked() {
    checkAppVersion();
}

// More than a test: when the version does not meet the event's demand it also opens a popup. Code
// that only wants the answer calls isMeetVersion, as isLoading does.
bool ActivityBase::checkAppVersion() const {
    if (isMeetVersion())
        return true;
    UnknownActivityIntroduceController::createAndPopup(_activityId);
    return false;
}

bool ActivityBase::isOpen() const {
    return _activityData && _activityData->isOpen;
}

// An event out of the player's reach or version is not loading, since no download would open it.
// Any other is loading until its record and all its bundles are there.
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
    // A screen that shows the gain keeps the callback until its animation ends (or calls it at
    // once). When no listener kept or called it, no screen of this event exists: the gain
    // counts as shown, so the check queue and the slot's settle never wait for ever.
    auto pending = std::make_shared<std::function<void()>>(std::move(callback));
    {
        // The inner block destroys param, and with it param's own copy of the lambda, before
        // use_count is read below.
        ActivityParam param;
        param.activity = this;
        param.onAnimFinish = [pending] {
            // Emptied before it runs, so the callback runs once even if several listeners call it.
            if (std::function<void()> run = std::exchange(*pending, nullptr))
                run();
        };
        EventManager::Instance().TriggerEvent(EventManager::Keys::ActivityValueChanged, &param);
    }
    // A count above 1 means a listener kept a copy and can finish later; an empty function means
    // it has already run or none was given.
    if (pending.use_count() > 1 || !*pending)
        return;
    Log::Info(kTag, "showValueChanged(): no screen shows the gain of event " +
                        std::to_string(_activityId) + "; it counts as shown");
    clearChangedValue();
    std::exchange(*pending, nullptr)();
}

Node* ActivityBase::createEntrance(Node& parent) {
    if (!hasSafeName())
        return nullptr;
    return Bound(ActivityEntranceController::createActivityIcon(_entrancePrefabPath), _activityId,
                 parent);
}

ExternDownloadItem ActivityBase::bundleDownload() const {
    ExternDownloadItem files;
    // These are the same three sources isResExist checks. Keep both in step, or an event could
    // wait for a file this list does not name.
    files.addDownloadItem(getDownloadGroup(), getResPath());
    if (auto boxes = getBoxItemPaths())
        for (const std::string& p : *boxes)
            files.addDownloadItem("Box", p);
    if (auto extras = getItemToActivityPaths())
        for (const std::string& p : *extras)
            files.addDownloadItem("Extra", p);
    return files;
}

Node* ActivityBase::createEntranceWhenReady(Node& parent) {
    // Once a request has ended, the entrance is built without checking the files again. Before
    // that, files already present are enough, and a running request is not repeated.
    if (_bundlesAsked && !_fetchingBundles)
        return createEntrance(parent);  // what the content server publishes is there
    if (isResExist())
        return createEntrance(parent);
    if (_fetchingBundles)
        return nullptr;
    // Set before the request, so a callback that runs at once can clear _fetchingBundles without
    // its being set again afterwards.
    _bundlesAsked = _fetchingBundles = true;
    Log::Info(kTag, "createEntranceWhenReady(): event " + std::to_string(_activityId) +
                        " waits for its bundles");
    // The silent in-game download brings the published bundles of every reached event, and
    // only those: a bundle the content server does not publish is not waited for again.
    const int32_t id = _activityId;
    DownloadManager::Instance().checkUpdateInGame(
        [id](DownloadResult result, const std::string& error) {
            ActivityBase* event = ActivityManager::HasInstance()
                                      ? ActivityManager::Instance().getActivity(id)
                                      : nullptr;
            if (!event)
                return;
            // Cleared on failure too, so the next call tries the entrance with what is there. The
            // event triggered below tells listeners that the wait is over.
            event->_fetchingBundles = false;
            if (result != DownloadResult::Succeed)
                Log::Error(kTag, "the bundles of event " + std::to_string(id) +
                                     " could not be had: " + error);
            EventManager::Instance().TriggerEvent(EventManager::Keys::CreateNewActivity);
        },
        nullptr);
    return nullptr;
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
    // Without the key the flag keeps the value it already had.
    if (r.Has("activityItem"))
        _isItemToActivity = r.Bool("activityItem");
    if (r.Has("openCondition")) {
        const boost::json::object* open = r.Object("openCondition");
        const boost::json::array* conditions =
            open ? json::Reader(*open, kTag).Array("conditions") : nullptr;
        // The conditional yields a copy of the array, or an empty one, which lives as long as the
        // loop.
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
                // [5, -1] opens at island 5 and ends at 99999, as a negative end lifts the limit.
                // An unreadable start also becomes 99999, which shuts out lower islands.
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
    // An event item takes its times from the record, over those of the config; updateActivityData
    // swaps the record and leaves the times alone.
    if (_isItemToActivity) {
        _startTime = record.startTime;
        _endTime = record.endTime;
    }
}

int64_t ActivityBase::getLeftTime() const {
    // A negative end time means no end, and 1 keeps such an event from reading as finished.
    // Otherwise the result is zero or less once the event is over.
    if (_endTime < 0)
        return 1;
    return _endTime - ServerNow();
}

bool ActivityBase::reachIsland() const {
    const int32_t island = PlayerIsland();
    if (island < _openIsland)
        return false;
    // The upper end counts only once there is a record: with the range [5, 10], island 12 is in
    // reach before the record arrives and out of reach after.
    return !_activityData || island <= _endIsland;
}

bool ActivityBase::isResExist() const {
    const std::string bundle = getResPath();
    if (bundle.empty())
        return false;
    ResManager& res = ResManager::Instance();
    if (!res.IsDownloadResExist(bundle))
        return false;
    // An absent list holds nothing up, while one missing file in either list fails the whole
    // check.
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
    // The result is the name itself, confirmed to be in the event's atlas, not the picture.
    return name;
}

TemplatePtr ActivityBase::getFlyIconPrefab() const {
    // The event's own icon comes first; a missing prefab or an unusable name falls back to the
    // built-in effect.
    if (hasSafeName())
        if (TemplatePtr own = ResManager::Instance().LoadActivityPrefab(_activityName, flyIconName))
            return own;
    return EffectManager::Instance().LoadEffectTemplate(kBuiltInFlyIcon);
}

}  // namespace tolvaro
