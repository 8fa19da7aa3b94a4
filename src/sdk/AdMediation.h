#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sdk/CallLog.h"

namespace tolvaro::sdk {

// Stand-in for the ad-mediation SDK's rewarded videos: start-up with the app's key, loading a
// video per ad unit, readiness, showing and the callbacks of a shown video. What the networks
// do is scripted: loads stay pending until a test delivers their answer (or fill is on), and a
// shown video delivers the callbacks queued for it, one per frame, or waits for a test to
// deliver them one by one in any order. Every video that loads gets its own impression id,
// which its callbacks carry. The call log never holds the app's key.
class AdMediation {
  public:
    // What the SDK tells about the video behind a callback.
    struct AdInfo {
        std::string adUnitId;
        std::string impressionId;  // empty when no video was loaded for the unit
        std::string networkName;
    };
    struct Listener {
        std::function<void(const AdInfo&)> loaded;
        std::function<void(const std::string& adUnitId, const std::string& error)> loadFailed;
        std::function<void(const AdInfo&)> displayed;
        std::function<void(const AdInfo&)> clicked;
        std::function<void(const AdInfo&)> revenuePaid;
        std::function<void(const AdInfo&)> hidden;
        std::function<void(const AdInfo&, const std::string& error)> displayFailed;
        std::function<void(const AdInfo&)> rewardReceived;
    };
    enum class Callback {
        Loaded,
        LoadFailed,
        Displayed,
        Clicked,
        RevenuePaid,
        RewardReceived,
        Hidden,
        DisplayFailed
    };
    // A video watched to its reward, in the order the SDK usually tells it.
    static std::vector<Callback> WatchedToTheEnd();

    static AdMediation& Instance();

    // Records "AdMediation"/"Initialize" with the user id and whether a key was given; the
    // initialised callback comes on a later frame, or at FinishInitialization while held.
    void Initialize(const std::string& sdkKey, const std::string& userId,
                    std::function<void()> initialized);
    void SetVerboseLogging(bool on);
    // The rewarded-video callbacks; replaced by the next listener, dropped by Clear.
    void SetRewardedListener(Listener listener);
    void ClearRewardedListener();
    // Records "AdMediation"/"LoadRewardedAd" with the unit.
    void LoadRewardedAd(const std::string& adUnitId);
    bool IsRewardedAdReady(const std::string& adUnitId) const;
    // Records "AdMediation"/"ShowRewardedAd" with the unit. A unit with no video ready answers
    // with a display failure on a later frame.
    void ShowRewardedAd(const std::string& adUnitId);
    // Records "AdMediation"/"ShowMediationDebugger".
    void ShowMediationDebugger();
    bool Initialized() const { return _initialized; }

    // ---- scripted by tests and the demo session ----
    void SetHoldInitialization(bool hold) { _holdInitialization = hold; }
    void FinishInitialization();
    // With fill on, every load answers "loaded" on a later frame.
    void SetFillLoads(bool fill) { _fillLoads = fill; }
    // The callbacks the next shown video delivers, one per frame.
    void QueueShow(std::vector<Callback> order) { _shows.push_back(std::move(order)); }
    // Delivers one callback for the unit now. Loaded makes a fresh video ready; the others
    // carry the impression of the unit's last loaded video.
    void Deliver(Callback callback, const std::string& adUnitId, const std::string& error = {});
    // The impression id of the unit's last loaded video; empty when none loaded.
    std::string Impression(const std::string& adUnitId) const;

    const CallLog& Calls() const { return _calls; }
    void Reset();

  private:
    void PlayShow(std::string adUnitId, std::deque<Callback> rest);

    Listener _listener;
    bool _hasListener = false;
    bool _initialized = false;
    bool _holdInitialization = false;
    bool _fillLoads = false;
    std::function<void()> _onInitialized;
    std::map<std::string, bool, std::less<>> _ready;
    std::map<std::string, std::string, std::less<>> _impressions;
    std::deque<std::vector<Callback>> _shows;
    int _loads = 0;
    // Bumped by Reset, so that callbacks still posted from before it are dropped.
    int _generation = 0;
    CallLog _calls;
};

}  // namespace tolvaro::sdk
