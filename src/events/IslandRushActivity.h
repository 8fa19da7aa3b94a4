#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <functional>
#include <vector>

#include "events/ActivityBase.h"
#include "model/Item.h"
#include "net/StateRequest.h"

namespace tolvaro {

class QKS2CClaimIslandRushReward;

// The island rush (type 22): reaching listed islands while the event runs pays each island's
// rewards. The record's "rewardIslandId" is the island up to which rewards are settled; a
// reward is due while it lies below the player's island. The introduction popup shows the
// track of listed islands and, while a reward is due, runs the claim loop: animate to the
// newly reached island, claim its rewards, present them, reopen on the new record.
class IslandRushActivity : public ActivityBase {
  public:
    // The registry's open island rush, or null.
    static IslandRushActivity* getIslandRushActivity();
    // The new-island check: on island 2 the introduction, with a reward due its claim loop;
    // `next` runs once, when the popup goes, or at once with nothing to show (also without an
    // open event).
    static void checkIslandRushReward(int32_t islandId, std::function<void()> next);
    // A claim reply's renewed configuration reaches the running event.
    static void updateActivityConfig(const boost::json::object* config);

    static constexpr double kClaimTimeout = 10.0;
    // Told once how the claim ended (never Busy); returns whether the asker presents a grant
    // itself.
    using ClaimAnswer = std::function<bool(const StateRequest::Result& result)>;
    IslandRushActivity();
    // Claims the rewards of the island reached. A grant moves the event's record and
    // configuration on here, whatever became of the popup that asked: its goods go to the popup
    // to present, or are booked without a popup when the popup has gone or the grant came after
    // the time-out. A refusal's spins and coins are taken over here. False, with nothing sent
    // and no answer, while the claim is under way or may still be answered, or without a
    // connection.
    bool claimReward(ClaimAnswer answer);
    bool claimInFlight() const;

    bool hasSectionReward() const override;
    void showRewardPopup(std::function<void(bool)> callback) override;
    bool showRedDot() const override { return true; }
    void onEntranceClicked() override;
    void onInit(const boost::json::object& config) override;

    // "islandRushReward": island id (decimal) -> rewards; kept in ascending island order.
    void setIslandRushReward(const boost::json::object& config);
    const std::vector<int32_t>& getIslandIdList() const { return islandIdList; }
    // The rewards of the island at `index` of the list; none out of range.
    std::vector<Item> getIslandRushReward(int32_t index) const;
    int32_t getRewardIslandId() const;
    // The introduction popup whether or not a reward is due (the first island's check).
    void firstShowPop(std::function<void(bool)> callback);

  private:
    void onClaim(const StateRequest::Result& result, const ClaimAnswer& answer);
    void onLateClaim(const NetManager::S2CPtr& reply);
    // Hands the reply's record and configuration on.
    static void applyGrant(const QKS2CClaimIslandRushReward& reply);

    std::vector<int32_t> islandIdList;
    std::vector<std::vector<Item>> islandRushRewardList;
    StateRequest _claims;
};

// Where the introduction's track stands for a record: how many positions are reached, the
// fill and cursor height that go with that, and the position a due reward finishes (none when
// nothing is due or the position lies outside the track).
struct IslandRushTrack {
    static constexpr float kFill[] = {0, 0.15f, 0.35f, 0.55f, 0.75f};

    int reached = 0;
    std::optional<int> target;

    float fill() const { return fillAt(reached); }
    static float fillAt(int reached);
    static IslandRushTrack For(const std::vector<int32_t>& ids, int positions,
                               int32_t rewardIslandId, int32_t currentIsland);
};

}  // namespace tolvaro
