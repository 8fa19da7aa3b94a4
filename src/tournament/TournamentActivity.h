#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/ActivityBase.h"
#include "events/RewardBundlePaths.h"
#include "model/ActivityRankInfo.h"
#include "model/CollectItem.h"
#include "net/NetManager.h"
#include "net/StateRequest.h"
#include "tournament/TournamentRankRewards.h"

namespace tolvaro {

// The tournament (activity type 3): the server gives points for play; the points reach a row
// of sections, each paid by one claim, and past a minimum the player is ranked in a group whose
// final place pays a rank reward when the tournament ends. The server decides every point,
// section and place; this class keeps the configuration and the latest record, turns each
// newer record into the points gained and the first placing, and runs the section, standings
// and final-reward flows its screens start.
class TournamentActivity : public ActivityBase {
  public:
    static constexpr int32_t kEventSymbolId = 200;
    static constexpr int32_t kDefaultRankMinCollect = 5;
    static constexpr double kRankTimeout = 10;
    static constexpr double kRankClaimTimeout = 30;

    // Told once how the rank claim ended (never Busy); returns whether the asker presents a
    // grant itself.
    using RankClaimAnswer = std::function<bool(const StateRequest::Result& result)>;

    TournamentActivity();
    ~TournamentActivity() override;

    bool hasSectionReward() const override;
    void showRewardPopup(std::function<void(bool)> callback) override;
    bool useActivityReel() const override { return _collectSymbolId == kEventSymbolId; }
    // None while the record is not open or every section is claimed.
    const CollectItem* getCurrentSectionItem() const override;
    // `callback(false)` at once when the points do not reach the section, `callback(true)` when
    // the record is closed or the popup cannot open; else the popup answers when it goes.
    void showTournamentRewardPopup(std::function<void(bool)> callback, Vector3 position) override;
    // The final standings, then the rank reward. Every path ends in `callback`, once: a
    // standings request that times out or fails goes on to the reward without the board.
    void showFinalReward(std::function<void()> callback) override;
    void showDescription(Vector3 position) override;
    std::optional<std::vector<std::string>> getItemToActivityPaths() const override;
    UIBase* createTournamentProgress(bool isBig) override;
    std::optional<std::vector<std::string>> getBoxItemPaths() const override;
    std::optional<std::vector<Item>> getTournamentNormalReward() const override {
        return _rankRewards.normalReward();
    }
    std::optional<std::vector<int32_t>> getStageBoxList() const override { return _stageBox; }
    std::string getCellPrefabPath() const override { return cellTemplatePath; }
    void onEntranceClicked() override;
    const std::vector<CollectItem>& getCollectItems() const override { return _collectItems; }
    std::optional<std::vector<std::vector<Item>>> getTournamentRewardItems() const override {
        return _rankRewards.rows();
    }
    void showValueChanged(std::function<void()> callback) override;
    Node* createEntrance(Node& parent) override;
    void clearChangedValue() override;
    int32_t getRankMinCollect() const override { return _rankMinCollect; }
    void onInit(const boost::json::object& config) override;
    void updateActivityData(const ActivityData& record) override;
    void onDestroy() override;

    bool isFirstInRank() const { return _firstInRank; }
    const boost::json::object& getCollectPayout() const { return _collectPayout; }
    int32_t getCollectSymbolId() const { return _collectSymbolId; }
    const TournamentRankRewards& rankRewards() const { return _rankRewards; }
    // The reward of the record's place: its rank row, or the normal reward past the rows (also
    // for a player without a place); none when neither exists.
    std::optional<std::vector<Item>> rewardOfRank(int32_t rank) const;
    // The record's next unclaimed section (r), its points and its open state, 0/false without a
    // record.
    int32_t sectionIndex() const;
    int32_t collectCount() const;
    // Opens the ranking board with `rankList`; false (nothing opened) without its template.
    bool openTournamentMain(const std::vector<ActivityRankInfo>& rankList, bool animFlag,
                            std::function<void()> callback);
    bool finalRewardPending() const;
    // Claims the rank reward ("logic.activityHandler.claimActivityRankReward"). A grant marks
    // the record claimed (status 2, so no queue offers it again) here, whatever became of the
    // popup that asked: its goods go to the popup to present, or are booked without a popup
    // when the popup has gone or the grant came after the time-out. False, with nothing sent
    // and no answer, while the claim is under way or may still be answered, or without a
    // connection.
    bool claimRankReward(RankClaimAnswer answer);
    bool rankClaimInFlight() const;

    std::string finalRewardTemplatePath;
    std::string tournamentMainTemplatePath;
    std::string tournamentEndTemplatePath;
    std::string progressTemplatePath;
    std::string progressSmallTemplatePath;
    std::string cellTemplatePath;
    const std::string& sectionRewardPrefabPath() const { return _sectionRewardPrefabPath; }

  private:
    const RewardBundlePaths& bundlePaths() const;
    void onFinalRank(const NetManager::S2CPtr& reply);
    void onRankClaim(const StateRequest::Result& result, const RankClaimAnswer& answer);
    void onLateRankClaim(const NetManager::S2CPtr& reply);
    // Marks the record claimed and logs the place.
    void applyRankGrant();
    void finalRewardStep();

    int32_t _collectSymbolId = 0;
    int32_t _rankMinCollect = kDefaultRankMinCollect;
    std::vector<CollectItem> _collectItems;
    TournamentRankRewards _rankRewards;
    std::vector<int32_t> _stageBox;
    boost::json::object _collectPayout;
    bool _firstInRank = false;
    mutable std::optional<RewardBundlePaths> _bundlePaths;
    std::function<void()> _finalCallback;
    StateRequest _standings;
    StateRequest _rankClaims;
};

}  // namespace tolvaro
