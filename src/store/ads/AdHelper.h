#pragma once

#include <string>

namespace tolvaro {

class AdManager;

// The ad service's adapter to an ad-mediation SDK. This base shows nothing: never ready, and a
// show it cannot make answers false, so no caller waits for a video that never comes.
class AdHelper {
  public:
    virtual ~AdHelper() = default;
    virtual void init(AdManager& manager);
    virtual void onDestroy() {}
    virtual bool isRewardVideoReady(const std::string& placementId);
    virtual bool showRewardVideo(const std::string& placementId);
    virtual void onApplicationPause(bool paused);
    virtual void loadRewardVideo(const std::string& placementId);
    virtual void showDebugView() {}
};

}  // namespace tolvaro
