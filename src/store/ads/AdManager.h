#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/IEventParam.h"
#include "core/Singleton.h"
#include "engine/Json.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "net/NetManager.h"
#include "net/StateRequest.h"
#include "store/ads/AdHelper.h"
#include "store/ads/AdSlot.h"

namespace tolvaro {

class QKS2CGetAdConfigNew;

// "AdReachLimit": the slot that reached its daily limit.
struct adParam : IEventParam {
    int32_t adType = 0;
};

// The rewarded videos: the slots the server configures per island (each with its daily limit
// and bonus tiers), the videos loaded through the ad-mediation adapter, and the showing of a
// video with its one close action. A video counts when the SDK reports its reward; the close
// action hears true then, or false once for a video that failed or closed without a reward.
// The reward itself is claimed from the server here, for the reward popup, with the slot and
// the video's impression; the server decides what it pays, and its grant is credited whatever
// became of the popup. Main thread only.
class AdManager : public Singleton<AdManager> {
  public:
    using CloseCallback = std::function<void(bool rewarded)>;
    // Told once how a reward claim ended; returns whether the asking screen presents the
    // granted items now (it is still open). Granted items nobody presents are booked without a
    // popup.
    using ClaimAnswer = std::function<bool(const StateRequest::Result&)>;

    static constexpr double kConfigTimeout = 10;
    // Delay before a failed load is tried again, and how often in a row.
    static constexpr double interval = 10;
    static constexpr int kMaxReloads = 5;
    // How long a hidden video waits for a reward the SDK tells after it.
    static constexpr double kRewardGraceSeconds = 1;
    static constexpr double kClaimTimeout = 10;

    // Cancels the reload timers, ends the adapter and drops the instance.
    static void Release();

    // Asks the server for the ad configuration of the player's island once per login (again
    // after a failed answer); called whenever the HUD initialises.
    void init();
    void onGetAdConfig(const QKS2CGetAdConfigNew& reply);
    // Applies the "configRewardAd" list of a configuration; a new UTC day starts every slot's
    // count again. Raises "LoadAdOver".
    void initConfig(const json::object& clientConfig);

    // None while not initialised or when no slot has that id.
    AdSlot* getRewardAdSlot(RewardAdType type);
    AdSlot* getRewardAdSlot(int32_t slotId);
    bool isRVReady(RewardAdType type);
    // Shows a video of the slot. False, and `closeCB` is not called, when the slot is unknown,
    // at its limit or has no video ready; otherwise `closeCB` runs exactly once.
    bool showRewardVideo(RewardAdType type, CloseCallback closeCB, std::string from);
    // The impression of the slot's last rewarded video, which its claim names; empty for none.
    std::string rewardedImpression(RewardAdType type) const;
    // Claims the reward of the slot's video `impressionId`, naming the slot's count of videos
    // today. False, with nothing sent and no answer, when the slot is not configured. The
    // server pays an impression once, so a claim cut with its connection goes again after the
    // relogin. A claim answered after its time-out is booked without a popup, and then
    // `answeredLate` runs; while that answer may still come, the same claim is refused (Busy).
    bool claimReward(RewardAdType type, const std::string& impressionId, ClaimAnswer answered,
                     std::function<void()> answeredLate = nullptr);
    // A debug line: a video button of the slot is shown.
    void logAdButtonShow(RewardAdType type);

    void loadAllVideos();
    void loadSingleVideo(const std::string& placementId);
    void checkReloadAd(const std::string& placementId);

    // ---- adapter callbacks ----
    void onRewardVideoLoadSuccess(const std::string& placementId);
    void onRewardVideoLoadFail(const std::string& placementId);
    void onRewardVideoShowSuccess(const std::string& placementId);
    void onRewardVideoShowFail(const std::string& placementId, const std::string& error);
    void onRewardVideoClick(const std::string&) {}
    // Status 1: the video's reward (with its impression); 0: the video went away.
    void onRewardVideoClose(const std::string& placementId, int rewardStatus,
                            const std::string& impressionId = {});

    void onApplicationPause(bool paused);
    void showAdDebugView();

    void setGroup(std::string group) { _group = std::move(group); }
    bool isGroup(std::string_view group) const { return _group == group; }
    bool isInit() const { return _isInit; }
    int32_t islandId() const { return _islandId; }
    const std::string& adFrom() const { return _adFrom; }
    bool showing() const { return _show.has_value(); }

  private:
    friend class Singleton<AdManager>;
    AdManager();
    ~AdManager();

    // The video on screen and its close action, which runs once.
    struct PendingShow {
        std::string placementId;
        CloseCallback closeCB;
        TimerHandle grace;
    };
    AdSlot* SlotOfPlacement(const std::string& placementId);
    // Ends the video on screen, if it is `placementId`'s, with `rewarded`.
    void FinishShow(const std::string& placementId, bool rewarded);
    static void BookQuietly(const NetManager::S2CPtr& reply);

    std::map<std::string, AdSlot, std::less<>> rewardVideoDic;
    std::map<int32_t, std::string> id2PlacementDic;
    std::map<std::string, TimerHandle, std::less<>> reloadAdDic;
    std::map<std::string, int, std::less<>> _reloads;
    std::map<int32_t, std::string> _rewardedImpressions;
    std::unique_ptr<AdHelper> adHelper;
    std::optional<PendingShow> _show;
    std::string _group = "a";
    std::string _adFrom;
    int32_t _islandId = 0;
    bool _isInit = false;
    bool _requesting = false;
    bool _helperStarted = false;
    ScopedConnection _configPush;
    CallbackGuard _guard;
    // Keyed by slot, count and impression: one claim per video.
    StateRequest _claims;
};

}  // namespace tolvaro
