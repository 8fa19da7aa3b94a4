#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Node.h"
#include "engine/ui/Widgets.h"
#include "model/ActivityData.h"
#include "model/CollectItem.h"
#include "model/Item.h"
#include "ui/UIBase.h"

namespace tolvaro {

class ExternDownloadItem;

// A live event: its identity, window and opening conditions from its configuration, the
// player's record once joined, the progress gained since it was last shown, and the paths of
// its downloadable bundle and templates. The registry, the HUD, the check queues and the slot
// talk to every event through these operations; each event type derives and overrides what it
// needs. An event whose type has no class of its own yet keeps this base behaviour.
class ActivityBase {
  public:
    // The client version code that configurations compare with "appVersion".
    static constexpr int32_t kAppVersion = 50;

    virtual ~ActivityBase() = default;

    // ---- overridable ----
    // A reward popup is due (the check queue's reward list).
    virtual bool hasSectionReward() const { return false; }
    // The registry drops the event (replaced, removed, or the registry released).
    virtual void onDestroy() {}
    // Shows the due reward, then calls back once (with false here: nothing was shown).
    virtual void showRewardPopup(std::function<void(bool)> callback);
    // The event's symbols ride on the slot's reels.
    virtual bool useActivityReel() const { return false; }
    // After the join reply set the record.
    virtual void onJoinActivity() {}
    // After a reconnect login rebuilt the registry.
    virtual void handleReLogin() {}
    virtual std::string getDownloadGroup() const { return "Activity"; }
    // The section whose reward comes next; none for an event without sections.
    virtual const CollectItem* getCurrentSectionItem() const { return nullptr; }
    // Opens the reward of the reached section, flying in from `position`, then calls back once
    // with whether the claim failed (false at once here: there is nothing to claim).
    virtual void showTournamentRewardPopup(std::function<void(bool)> callback, Vector3 position);
    // "Finished" once the time is up, else "HH:MM:SS" of the time left.
    virtual std::string getLeftTimeInStr() const;
    // Shows a tournament's final reward, then calls back once (at once here).
    virtual void showFinalReward(std::function<void()> callback);
    virtual void showDescription(Vector3 position) { (void)position; }
    // Bundles the event shows as rewards: item-granted event art ("Extra/...") and boxes
    // ("Box/...").
    virtual std::optional<std::vector<std::string>> getItemToActivityPaths() const {
        return std::nullopt;
    }
    // The event's progress bar, large or small, opened from its own template; null when the
    // event has none.
    virtual UIBase* createTournamentProgress(bool isBig) {
        (void)isBig;
        return nullptr;
    }
    virtual std::optional<std::vector<std::string>> getBoxItemPaths() const { return std::nullopt; }
    virtual std::optional<std::vector<Item>> getTournamentNormalReward() const {
        return std::nullopt;
    }
    virtual std::optional<std::vector<int32_t>> getStageBoxList() const { return std::nullopt; }
    virtual std::optional<std::vector<std::vector<Item>>> getTournamentRewardItems() const {
        return std::nullopt;
    }
    // Whether the icon may show its red dot.
    virtual bool showRedDot() const { return false; }
    // The icon stands in the HUD's right-hand column (false: the offers column).
    virtual bool inRight() const { return true; }
    virtual std::string getCellPrefabPath() const { return {}; }
    // "Activity/<name lower case>.bdl" in the download cache; empty for a name that may not
    // become a path.
    virtual std::string getResPath() const;
    // A tap on the icon; here only the needs-update popup when the client is too old.
    virtual void onEntranceClicked();
    // The event's sections in the server's order (empty for an event without sections).
    virtual const std::vector<CollectItem>& getCollectItems() const;
    virtual bool isOpen() const;
    // Reached and version-compatible, but not joined or its bundles missing.
    virtual bool isLoading() const;
    // Raises "ActivityValueChanged" for the gain since the last showing; calls back at once
    // when there is none. The listener clears the gain before it calls back; when no listener
    // keeps or calls the callback, the gain is cleared and the callback runs at once.
    virtual void showValueChanged(std::function<void()> callback);
    // The event's own HUD icon under `parent`, bound to this event; null when it has none or
    // its template cannot be had.
    virtual Node* createEntrance(Node& parent);
    // The event's own icon once its bundles are in the cache. Until then null: the published
    // bundles are fetched, and "CreateNewActivity" asks the HUDs again once that download has
    // ended, so an icon of an open event does not load a bundle that is still on its way.
    Node* createEntranceWhenReady(Node& parent);
    // The event's bundles as one download: its own, its boxes' and its item-to-event art.
    ExternDownloadItem bundleDownload() const;
    // The loading icon (bundles still to come) and the needs-update icon.
    virtual Node* createLoadingEntrance(Node& parent);
    virtual Node* createDefaultEntrance(Node& parent);
    virtual void clearChangedValue() { _changedValue = 0; }
    virtual int32_t getRankMinCollect() const { return 0; }
    // Reads the configuration; may run again when a join reply brings a new one.
    virtual void onInit(const boost::json::object& config);
    virtual void updateActivityData(const ActivityData& record);
    virtual void setActivityData(const ActivityData& record);
    virtual bool isResExist() const;
    virtual bool isMeetVersion() const { return _openAppVersion <= kAppVersion; }
    // The player's island lies in the event's island range (the end counts once joined).
    virtual bool reachIsland() const;

    // ---- fixed ----
    int32_t getActivityId() const { return _activityId; }
    const std::string& getActivityName() const { return _activityName; }
    int32_t getActivityType() const { return _activityType; }
    int64_t getStartTime() const { return _startTime; }
    int64_t getEndTime() const { return _endTime; }
    int32_t getStartIsland() const { return _openIsland; }
    int32_t getEndIsland() const { return _endIsland; }
    int32_t getOpenAppVersion() const { return _openAppVersion; }
    int32_t getChangedValue() const { return _changedValue; }
    int32_t getCollectRewardIndex() const { return _collectRewardIndex; }
    const std::string& getEntrancePrefabPath() const { return _entrancePrefabPath; }
    const std::string& getIntroducePrefabPath() const { return _introducePrefabPath; }
    const std::optional<ActivityData>& getActivityData() const { return _activityData; }
    // The record itself, for the icon's end query that closes it locally.
    std::optional<ActivityData>& activityData() { return _activityData; }
    bool isItemToActivity() const { return _isItemToActivity; }
    bool isJoinActivity() const { return _activityData.has_value(); }
    bool isPermanentActivity() const { return _endTime < 0; }
    // 1 for a permanent event, else the end minus the server time (may be negative).
    int64_t getLeftTime() const;
    // False (and the needs-update popup opened) when the client is too old for the event.
    bool checkAppVersion() const;
    // The sprite of that name in the event's atlas, or none without the atlas or the sprite.
    std::optional<std::string> getSpriteByName(const std::string& name) const;
    TemplatePtr getFlyIconPrefab() const;
    void reloginSetChangeValue(int32_t v) { _changedValue = v; }
    void reloginSetCollectRewardIndex(int32_t v) { _collectRewardIndex = v; }
    // The event's name may name a bundle and a template folder.
    bool hasSafeName() const;
    // Fills a small reward slot of the event screens: the item's picture, its count and its
    // type's colour. An event item with an animated banner shows the banner ("spinAnim", the
    // icon's first child) over the hidden picture. A picture still to come hides behind a
    // spinner while its bundle downloads, once; the slot is then filled again if it is still
    // there. A slot without an icon only has its label emptied.
    static void showRewardSmallIcon(const Item& item, Image* icon, Text* label);

    std::string activityResPath = "Activity";
    std::string flyIconName = "flyActivityIcon";
    std::string iconBackName = "iconBack";
    std::string activityIconName = "activityIcon";
    std::string progressBackName = "progressBack";
    std::string progressName = "progress";

  protected:
    int32_t _activityId = 0;
    std::string _activityName;
    int64_t _startTime = 0;
    int64_t _endTime = 0;
    int32_t _activityType = 0;
    bool _isItemToActivity = false;
    int32_t _openIsland = 99999;
    int32_t _endIsland = 99999;
    int32_t _openAppVersion = 0;
    std::string _introducePrefabPath;
    std::string _entrancePrefabPath;
    std::string _sectionRewardPrefabPath;
    std::optional<ActivityData> _activityData;
    int32_t _changedValue = 0;
    int32_t _collectRewardIndex = 0;

  private:
    // createEntranceWhenReady asked for the bundles, and that download is under way.
    bool _bundlesAsked = false;
    bool _fetchingBundles = false;
};

}  // namespace tolvaro
