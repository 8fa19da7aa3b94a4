#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "island/TargetIslandManagerBase.h"
#include "model/Item.h"
#include "model/PetSkillRet.h"
#include "model/Reward.h"

namespace tolvaro {

class QKS2CRaid;
class RaidAnimManager;
class RaidController;
class RaidPanelController;

// One raid of another player's island: asks the server for the rewards at once, credits all
// coins when they arrive, and then lets the player dig the raid spots one after the other while
// the panel counts the coins up; a pet may dig the last untouched spot by itself. A time-out
// offers the request again; a reply that brings no raid leads back to the slot.
class RaidIslandManager : public TargetIslandManagerBase {
  public:
    static constexpr int kSpotCount = 4;  // one more than the digs a player gets
    static constexpr double MIN_RAID_DURATION = 1.7;
    static constexpr double kPetDigSeconds = 1.5;
    static constexpr int kNoticeTimeout = 90008;

    // A raid spot of the island template (without one, as many plain spots as the template's
    // layout has by default).
    struct RaidSpot {
        int32_t Index = 0;
        bool Raided = false;
        bool Processing = false;
        Handle<RaidController> controller;
    };

    RaidIslandManager();
    ~RaidIslandManager() override;

    void initWithTarget(const std::optional<TargetInfo>& target,
                        std::function<void()> callback) override;
    void OnShow() override;
    void OnExit() override;
    void Release() override;
    void RequestRaidRewards();
    // A tap on a raid spot.
    void OnRaid(int32_t index);

    const std::vector<RaidSpot>& Spots() const { return _spots; }
    bool isRaiding() const { return _isRaiding; }
    int raidedCnt() const { return _raidedCnt; }
    int totalRaidCount() const { return _totalRaidCount; }
    // The digs the player makes: one per reward (the pet's is not the player's).
    int rewardCount() const { return _raidRewards ? static_cast<int>(_raidRewards->size()) : 0; }
    bool raidRewardResponded() const { return _raidRewards.has_value(); }
    // The panel's totals per bet unit and whether every dig found coins.
    int64_t raidedCoinNum() const { return _raidedCoinNum; }
    int64_t totalExtraCoinNum() const { return _totalExtraCoinNum; }
    bool perfectRaid() const { return _perfectRaid; }
    int64_t CreditedCoins() const { return _credited; }
    bool ResultShown() const { return _resultShown; }
    RaidPanelController* raidPanel() const { return _raidPanel.Get(); }
    const RaidAnimManager& raidAnimManager() const { return *_raidAnimManager; }
    // The raid lesson runs in this scene.
    bool guiding() const { return _guiding; }

  protected:
    void InitIsland() override;

  private:
    void ResponseRaidRewards(const std::shared_ptr<QKS2CRaid>& reply);
    void OnRaidTimeout();
    // The reply brought no raid: there is nothing to dig, so the player goes back at once.
    void LeaveWithoutRaid();
    void BeginRaid(int32_t index);
    void ScheduleDigEnd();
    void EndRaid(bool succeeded);
    void PresentDig(const Item& item, const std::optional<Item>& extra, bool petDig);
    void OnDigFinished();
    void RaidOver();
    void ShowResult();
    RaidSpot* FindSpot(int32_t index);
    void InitRaidButtons();
    void ClearSpots();
    bool PetDigNext() const;
    // The raid lesson: the hand points at the first spot, once per player.
    void CheckGuide();

    std::vector<RaidSpot> _spots;
    bool _isRaiding = false;
    int _raidedCnt = 0;
    std::optional<std::vector<Item>> _raidRewards;
    std::vector<Item> _raidRewardsExtra;
    std::optional<std::vector<Reward>> _cardPackRewards;
    // The server's star total after the raid; it already counts the stars of the cards the
    // raid's chests hold.
    std::optional<int32_t> _raidStars;
    std::optional<Item> _petRaidReward;
    std::optional<Item> _boomReward;
    std::optional<PetSkillRet> _petSkillRet;
    int _totalRaidCount = 0;
    int32_t _raidIndexSum = 0;
    int32_t _remainingRaidIndex = 0;
    int _finishedRaidCallbackCount = 0;
    int32_t _bet = 1;
    int32_t _currRaidingIdx = -1;
    double _currRaidingBeginTime = -1;
    int64_t _boomCoins = 0;
    int64_t _credited = 0;
    int64_t _raidedCoinNum = 0;
    int64_t _totalExtraCoinNum = 0;
    bool _perfectRaid = true;
    bool _resultShown = false;
    bool _shown = false;
    bool _leaveWhenShown = false;
    bool _guiding = false;
    uint64_t _digToken = 0;  // the dig whose end timer may still fire
    Handle<RaidPanelController> _raidPanel;
    std::unique_ptr<RaidAnimManager> _raidAnimManager;
};

}  // namespace tolvaro
