/*
 * Drives the mediation SDK in two stages and turns its callbacks into calls on the manager. init()
 * checks the key and sets `_started`, from which point loads are queued; the SDK's answer installs
 * the listener, sets `_inited` and sends the queue. Showing and readiness need the second stage.
 * onDestroy() takes the listener away and cuts the guarded callbacks, which otherwise use
 * `_manager` without a check.
 */
#include "store/ads/MediationAdHelper.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/Log.h"
#include "profile/HProfileManager.h"
#include "sdk/AdMediation.h"
#include "store/ads/AdManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "MediationAdHelper";
constexpr size_t kKeyLength = 86;

sdk::AdMediation& Sdk() {
    return sdk::AdMediation::Instance();
}

}  // namespace

// The constructor copies the key out of this one shared object, so a later change reaches only
// adapters created after it.
MediationAdHelper::Settings& MediationAdHelper::DefaultSettings() {
    static Settings settings;
    return settings;
}

bool MediationAdHelper::IsWellFormedKey(const std::string& key) {
    // The parameter is unsigned because std::isalnum() is undefined for negative values, which a
    // plain char can hold.
    return key.size() == kKeyLength && std::all_of(key.begin(), key.end(), [](unsigned char c) {
               return std::isalnum(c) || c == '-' || c == '_';
           });
}

MediationAdHelper::MediationAdHelper() : _appKey(DefaultSettings().appKey) {
    // An empty variable counts as unset and leaves the built-in setting in force.
    if (const char* key = std::getenv("TOLVARO_AD_SDK_KEY"); key && *key)
        _appKey = key;
}

MediationAdHelper::~MediationAdHelper() {
    onDestroy();
}

void MediationAdHelper::init(AdManager& manager) {
    if (_started)
        return;
    // Must be set before Initialize(), because OnSdkInitialised() gives up without a manager.
    _manager = &manager;
    _adLoadList.clear();
    if (!IsWellFormedKey(_appKey)) {
        // The key itself stays out of the log.
        Log::Error(kTag,
                   "init(): the ad SDK key setting is not 86 letters, digits, '-' or '_'; "
                   "rewarded videos stay off");
        // `_started` stays false here, so later loads are dropped instead of piling up in a queue
        // that nothing would send.
        return;
    }
    _started = true;
    Log::Info(kTag, "init(): the ad-mediation adapter starts");
    const std::string userId =
        HProfileManager::HasInstance() ? HProfileManager::Instance().UserId() : std::string();
    Sdk().Initialize(_appKey, userId, _guard.Guard([this] { OnSdkInitialised(); }));
    Sdk().SetVerboseLogging(false);
}

void MediationAdHelper::OnSdkInitialised() {
    if (!_manager)
        return;
    auto debug = [](const char* name, const std::string& unit) {
        Log::Info(kTag, std::string(name) + ": " + unit);
    };
    sdk::AdMediation::Listener l;
    l.loaded = _guard.Guard([this, debug](const sdk::AdMediation::AdInfo& info) {
        debug("loaded", info.adUnitId);
        _manager->onRewardVideoLoadSuccess(info.adUnitId);
    });
    l.loadFailed = _guard.Guard([this, debug](const std::string& unit, const std::string&) {
        debug("load failed", unit);
        _manager->onRewardVideoLoadFail(unit);
    });
    l.displayed = _guard.Guard([this, debug](const sdk::AdMediation::AdInfo& info) {
        debug("displayed", info.adUnitId);
        _manager->onRewardVideoShowSuccess(info.adUnitId);
    });
    l.clicked = _guard.Guard([this, debug](const sdk::AdMediation::AdInfo& info) {
        debug("clicked", info.adUnitId);
        _manager->onRewardVideoClick(info.adUnitId);
    });
    // Needs no guard: it captures only the stateless log helper and not the adapter.
    l.revenuePaid = [debug](const sdk::AdMediation::AdInfo& info) {
        debug("revenue paid", info.adUnitId);
    };
    l.hidden = _guard.Guard([this, debug](const sdk::AdMediation::AdInfo& info) {
        debug("hidden", info.adUnitId);
        // The next load is asked for before the manager is told, as the manager may run a close
        // action that does anything, even show another video.
        loadRewardVideo(info.adUnitId);
        _manager->onRewardVideoClose(info.adUnitId, 0, info.impressionId);
    });
    l.displayFailed =
        _guard.Guard([this, debug](const sdk::AdMediation::AdInfo& info, const std::string& error) {
            debug("display failed", info.adUnitId);
            loadRewardVideo(info.adUnitId);
            _manager->onRewardVideoShowFail(info.adUnitId, error);
        });
    l.rewardReceived = _guard.Guard([this, debug](const sdk::AdMediation::AdInfo& info) {
        debug("reward received", info.adUnitId);
        _manager->onRewardVideoClose(info.adUnitId, 1, info.impressionId);
    });
    Sdk().SetRewardedListener(std::move(l));
    // The listener is in place before the queued loads go out, so none of their results is missed.
    // From here on loadRewardVideo() goes straight to the SDK.
    _inited = true;
    for (const std::string& unit : std::exchange(_adLoadList, {}))
        Sdk().LoadRewardedAd(unit);
}

// Runs twice when the manager is released, once directly and once from the destructor; the second
// run finds `_inited` false and leaves the SDK alone. `_started` stays set, so an ended adapter
// cannot be started again.
void MediationAdHelper::onDestroy() {
    if (_inited)
        Sdk().ClearRewardedListener();
    _guard.Disconnect();
    _inited = false;
    _manager = nullptr;
}

bool MediationAdHelper::isRewardVideoReady(const std::string& placementId) {
    return _inited && Sdk().IsRewardedAdReady(placementId);
}

bool MediationAdHelper::showRewardVideo(const std::string& placementId) {
    if (!isRewardVideoReady(placementId))
        return false;
    Sdk().ShowRewardedAd(placementId);
    // True means only that the show was asked for; whether the video appeared comes later through
    // the displayed or display-failed callback.
    return true;
}

void MediationAdHelper::loadRewardVideo(const std::string& placementId) {
    if (!_started)
        return;
    if (!_inited) {
        // A unit waits in the queue once, however often it is asked for before the SDK is up.
        if (std::find(_adLoadList.begin(), _adLoadList.end(), placementId) == _adLoadList.end())
            _adLoadList.push_back(placementId);
        return;
    }
    Sdk().LoadRewardedAd(placementId);
}

void MediationAdHelper::showDebugView() {
    if (_inited)
        Sdk().ShowMediationDebugger();
}

}  // namespace tolvaro
