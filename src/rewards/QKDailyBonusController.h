#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "model/Item.h"
#include "model/Reward.h"
#include "net/StateRequest.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class QKDailyBonusItemController;

// The daily bonus: a seven-day calendar of login rewards and, under it, an accumulative track
// of up to four milestone boxes. Collect claims today's reward, then the milestone box the new
// day count reaches (both through the daily bonus's claims service), and hands everything won
// to the reward presentation, which credits the player; what it was granted and could not
// present is booked by the service. The server decides every reward. Main thread only.
//
// Arguments by position: 0 dayCount (int), 1 dailyBonusList (vector of item lists),
// 2 expireTime (int64, ms), 3 accumulativeDayCount (int), 4 accumulativeClaimed (int),
// 5 accumulativeBonusDic (map day -> items), 6 close callback (std::function<void()>, may be
// empty), 7 todayClaimed (int).
class QKDailyBonusController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKDailyBonusController";
    using BonusDic = std::map<int32_t, std::vector<Item>>;
    using Callback = std::function<void()>;

    static constexpr int MAX_DAY = 7;
    static constexpr int kBoxCount = 4;
    static constexpr double kClickDelay = 1.0;
    static constexpr double kNoMilestoneDelay = 0.35;
    static constexpr int kTimeoutCode = -200;

    enum ClaimStatus {
        Idle = 0,
        DailyInFlight = 1,
        AccumulativeRetry = 2,
        AccumulativeInFlight = 3
    };

    // One milestone box of the track.
    struct Box {
        Handle<Node> root, marker;
        Handle<Button> button;
        Handle<Image> image, gotImage, gotBg, notGotBg;
        Handle<Text> dayLabel;
    };

    // Asks the server for the state and opens the popup with it (no close callback), whatever
    // today's claim state; a failure or time-out opens nothing.
    static void createAndPopup();
    static QKDailyBonusController* createAndPopup(int32_t dayCount,
                                                  std::vector<std::vector<Item>> dailyBonusList,
                                                  int64_t expireTime, int32_t accumulativeDayCount,
                                                  int32_t accumulativeClaimed,
                                                  BonusDic accumulativeBonusDic, Callback callback,
                                                  int32_t todayClaimed);

    // The fill of the milestone bar for day count D: exact on a milestone, a box width (1/M)
    // clear of the boxes between them, full past the last; 0 without milestones.
    static float MilestonePercent(const BonusDic& milestones, int32_t dayCount);
    // The box (0..3) of a claimed milestone day: its place among the days, or the number of
    // days when it is none of them, capped at 3.
    static int BoxIndexOf(const BonusDic& milestones, int32_t claimedDay);
    // The first milestone day in (claimed, dayCount], if any.
    static std::optional<int32_t> NextMilestone(const BonusDic& milestones, int32_t claimed,
                                                int32_t dayCount);

    int32_t dayCount = 0;
    std::vector<std::vector<Item>> dailyBonusList;
    int64_t expireTime = 0;
    int32_t accumulativeDayCount = 0;
    int32_t accumulativeClaimed = 0;
    BonusDic accumulativeBonusDic;
    int32_t todayClaimed = 0;
    int claimStatus = Idle;
    bool clickFlag = false;
    std::vector<int32_t> accumulativeDayList;
    int32_t maxClaimDay = 0;
    std::vector<Item> rewardList;
    std::vector<Reward> _cardPackRewards;
    std::vector<Item> giftBoxItems;

    std::array<Handle<QKDailyBonusItemController>, MAX_DAY> dayCells;
    Handle<QKDailyBonusItemController> currentBonusItemController;
    std::array<Box, kBoxCount> boxes;
    Handle<Text> expireLabel, textLabel;
    Handle<Image> progressImage, lightImage, markImage;
    Handle<Button> collectButton, tipButton;

    void Init(const Args& args) override;
    void Open(const Args& args) override;

    void onClickCollect();
    void onClickTip();
    void onClickBox(int index);
    // Shown in the expiry label: whole seconds left, never below zero.
    int64_t ExpireSecondsLeft() const { return expireTime / 1000; }
    // The presentation has been handed the rewards.
    bool Presented() const { return _presented; }

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    void RefreshExpire();
    void FillCells();
    void FillMilestones();
    void SendDailyClaim();
    // Each answers whether the popup presents the grant.
    bool OnDailyClaim(const StateRequest::Result& result);
    void MarkFlight();
    void AccumulativeClaim();
    bool OnAccumulativeClaim(const StateRequest::Result& result);
    void BoxAnimation(int32_t claimedDay);
    void PresentRewards();
    void ClaimTimedOut(int statusOnOk);

    Callback callback;
    double _timeElapsed = 0;
    bool _presented = false;
    TimerHandle _expireTimer;
    TimerHandles _timers;
};

}  // namespace tolvaro
