#pragma once

#include <string>
#include <vector>

#include "engine/ScopedConnection.h"
#include "store/ads/AdHelper.h"

namespace tolvaro {

// The adapter over the ad-mediation SDK: starts it with the app's key and the player's id,
// queues loads asked for before the SDK is up, and hands the SDK's rewarded-video callbacks to
// the ad service. A video that pays out is told as "reward received" (status 1) and then
// "hidden" (status 0); each hidden or failed video loads the next one for its unit.
class MediationAdHelper : public AdHelper {
  public:
    // The app's key at the ad-mediation SDK: a build setting, which TOLVARO_AD_SDK_KEY
    // overrides when the adapter is created. It is handed to the SDK only, never logged; a key
    // that is not 86 letters, digits, '-' or '_' keeps the SDK off.
    struct Settings {
        std::string appKey =
            "PtYgjmUhBel31iEl2hpChYgCfrL1spNxnyVmihA_2O76UMFxFkM_R5Kjp1vRt-1fjORS_"
            "6ilI8ihN5KXSc7Tvo";
    };
    // Read when the adapter is created; tests set it before.
    static Settings& DefaultSettings();
    static bool IsWellFormedKey(const std::string& key);

    MediationAdHelper();
    ~MediationAdHelper() override;

    void init(AdManager& manager) override;
    void onDestroy() override;
    bool isRewardVideoReady(const std::string& placementId) override;
    bool showRewardVideo(const std::string& placementId) override;
    void loadRewardVideo(const std::string& placementId) override;
    void showDebugView() override;

    bool inited() const { return _inited; }

  private:
    void OnSdkInitialised();

    std::string _appKey;
    AdManager* _manager = nullptr;
    std::vector<std::string> _adLoadList;
    bool _inited = false;
    bool _started = false;
    CallbackGuard _guard;
};

}  // namespace tolvaro
