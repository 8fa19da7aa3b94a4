#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "events/ActivityBase.h"
#include "events/BoomSchedule.h"
#include "events/RewardBundlePaths.h"
#include "model/CollectItem.h"

namespace tolvaro {

// The symbol-collect events (types 1 and 2): the player gathers the event's symbol from spins
// and other outcomes, towards an ordered list of reward sections. The server counts every
// symbol; this class turns each newer record into the gain the slot's bar animates, tells
// which sections the record's count completes, lists their rewards for the reward popup, and
// knows the reward-boom window that adds an extra item to some sections.
//
// Two section indexes meet here: the server's ("activityRewardIndex", the first section whose
// reward is not claimed) and the client's, the section whose progress the bar shows. The
// client's moves ahead of the server's while the bar plays and while the reward popup is open;
// the claim's record brings them together again. The client's never passes the last section.
class CollectActivity : public ActivityBase {
  public:
    // The event's own reel symbol: while such an event is open the slot spins the event reels.
    static constexpr int32_t kEventSymbolId = 200;
    // How long the reward-boom tip stays when it opens by itself.
    static constexpr double kAutoTipSeconds = 0.8;

    bool hasSectionReward() const override;
    // Moves the client index past the sections the record's count completes and opens the
    // reward popup with their rewards; `callback(true)` at once when nothing can be claimed.
    void showRewardPopup(std::function<void(bool)> callback) override;
    bool useActivityReel() const override { return _collectSymbolId == kEventSymbolId; }
    std::optional<std::vector<std::string>> getItemToActivityPaths() const override;
    std::optional<std::vector<std::string>> getBoxItemPaths() const override;
    void onEntranceClicked() override;
    void onInit(const boost::json::object& config) override;
    void updateActivityData(const ActivityData& record) override;
    void setActivityData(const ActivityData& record) override;

    // The section at the client index; none without sections.
    const CollectItem* getCurrentSectionItem() const override;
    const std::vector<CollectItem>& getCollectItems() const override { return _collectItems; }
    const boost::json::object& getCollectPayout() const { return _collectPayout; }
    int32_t getCollectSymbolId() const { return _collectSymbolId; }
    // Symbols counted into section `index` (the client's for a negative index): the record's
    // count less the needs of the sections from the server's index up to it, at least 0.
    int32_t getCollectLeftCount(int32_t index = -1) const;
    // The need of section `index` (the client's for a negative index); 0 past the list.
    int32_t getCollectMax(int32_t index = -1) const;
    // One section on; false (and nothing changed) at the last section.
    bool addCollectIndex();
    // The rewards of the sections from the server's index up to the client's, each followed by
    // its boom item when the record's schedule lists one (whether or not the window is open).
    std::vector<Item> getRewardItems() const;
    // Analytics of the sections the reward popup claimed.
    void logActivityCollect() const;

    const std::optional<BoomSchedule>& getBoomSchedule() const { return _boomSchedule; }
    bool isRewardsBoomOpen() const;
    // The boom item of the client section while the window is open.
    std::optional<Item> getRewardsBoomItem() const;
    int64_t getRewardsBoomEndTime() const;
    // Opens the reward-boom tip at `position` for `closeTime` seconds (0: until tapped).
    void showRewardsBoomTip(Vector3 position, double closeTime) const;
    // Opens the tip by itself once for every new boom claim count of the record; the count
    // found when the bar is built after login only counts as seen.
    void autoShowRewardsBoomTip(Vector3 position, bool isLogin);
    int32_t autoShowTipIndex() const { return _autoShowTipIndex; }

  private:
    const RewardBundlePaths& bundlePaths() const;
    int32_t lastSection() const { return static_cast<int32_t>(_collectItems.size()) - 1; }
    int32_t serverIndex() const;
    int32_t boundedIndex(int32_t index) const;

    int32_t _collectSymbolId = 0;
    std::vector<CollectItem> _collectItems;
    boost::json::object _collectPayout;
    std::optional<BoomSchedule> _boomSchedule;
    int32_t _autoShowTipIndex = -1;
    mutable std::optional<RewardBundlePaths> _bundlePaths;
};

}  // namespace tolvaro
