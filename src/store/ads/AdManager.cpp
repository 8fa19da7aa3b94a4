/*
 * Runs the rewarded videos from configuration to payment. The server's answer becomes slots keyed
 * by placement, with a second map leading from slot id to placement; then the adapter starts and
 * the slots' videos load. Showing a video leaves one pending close action in `_show`, which the
 * adapter's callbacks end through FinishShow(). A rewarded video raises its slot's stored count
 * and leaves its impression behind before the close action runs, because the claim that follows is
 * built from both. `_guard` wraps the callbacks that use the instance, so that Release() can cut
 * them all at once.
 */
#include "store/ads/AdManager.h"

#include <boost/json.hpp>
#include <utility>

#include "cards/CardManager.h"
#include "core/EventManager.h"
#include "core/LocalStorage.h"
#include "core/LogManager.h"
#include "engine/Log.h"
#include "net/LoginManager.h"
#include "net/NetManager.h"
#include "net/messages/StoreMessages.h"
#include "profile/HProfileManager.h"
#include "store/ads/MediationAdHelper.h"
#include "ui/AudioManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "AdManager";
constexpr int64_t kDayMs = 86'400'000;
constexpr const char* kRewardReason = "ad_reward";

// A claim may be sent again after a relogin because it names its impression, which the server pays
// only once.
RequestRules ClaimRules() {
    RequestRules rules;
    rules.timeoutSec = AdManager::kClaimTimeout;
    rules.reloginResends = 1;
    return rules;
}

void PauseMusic(bool pause) {
    if (!AudioManager::HasInstance())
        return;
    if (pause)
        AudioManager::Instance().pauseMusic();
    else
        AudioManager::Instance().resumeMusic();
}

}  // namespace

AdManager::AdManager()
    : adHelper(std::make_unique<MediationAdHelper>()),
      _claims("QKS2CClaimAdReward", ClaimRules()) {}

AdManager::~AdManager() = default;

// The guard goes first, so that no reply or timer reaches the manager while it is taken apart. The
// adapter is told to end before it is destroyed, and the base drops the instance last.
void AdManager::Release() {
    if (HasInstance()) {
        AdManager& self = Instance();
        self._guard.Disconnect();
        self._configPush.Disconnect();
        self.reloadAdDic.clear();
        if (self._show)
            self._show->grace.Cancel();
        if (self.adHelper)
            self.adHelper->onDestroy();
        self.adHelper.reset();
    }
    Singleton<AdManager>::Release();
}

// ---- configuration ----

void AdManager::init() {
    // HUDs call this repeatedly, so an open request or an applied configuration makes it a no-op.
    // A refusal or a time-out clears `_requesting`, and the next call asks again.
    if (_isInit || _requesting)
        return;
    if (!NetManager::HasInstance()) {
        Log::Warning(kTag, "init(): no connection; the next HUD asks again");
        return;
    }
    _requesting = true;
    NetManager& net = NetManager::Instance();
    // One handler serves both the push and the reply. Whichever comes first clears `_requesting`,
    // and onGetAdConfig() then ignores the other.
    auto onReply = _guard.Guard([this](const NetManager::S2CPtr& message) {
        if (auto reply = std::dynamic_pointer_cast<QKS2CGetAdConfigNew>(message))
            onGetAdConfig(*reply);
    });
    // The server may push the configuration instead of answering the request.
    _configPush = net.RegisterS2C("QKS2CGetAdConfigNew", onReply);
    QKC2SGetAdConfigNew request;
    request.islandId = HProfileManager::HasInstance() ? HProfileManager::Instance().IslandId() : 0;
    net.Request(request, "QKS2CGetAdConfigNew", onReply,
                _guard.Guard([this](NetManager::TimeoutReason) {
                    Log::Warning(kTag, "init(): no ad configuration in time");
                    // With the push disconnected and `_requesting` cleared, a configuration that
                    // arrives after the time-out is not applied; the next init() starts over.
                    _configPush.Disconnect();
                    _requesting = false;
                }),
                kConfigTimeout);
}

void AdManager::onGetAdConfig(const QKS2CGetAdConfigNew& reply) {
    if (!_requesting)
        return;
    _configPush.Disconnect();
    _requesting = false;
    if (!reply.Succeed() || !reply.clientConfig) {
        Log::Error(kTag, "onGetAdConfig(): the ad configuration failed, code " +
                             std::to_string(reply.errorCode) + "; no videos until it comes");
        _isInit = false;
        return;
    }
    // Set before initConfig(), whose "LoadAdOver" event may make listeners ask for slots:
    // getRewardAdSlot() answers null while this is false.
    _isInit = true;
    initConfig(*reply.clientConfig);
    // The adapter must be started before loadAllVideos(), since it drops loads asked for before
    // its own init(). It starts after the first good configuration only.
    if (!_helperStarted && adHelper) {
        _helperStarted = true;
        adHelper->init(*this);
    }
    loadAllVideos();
}

void AdManager::initConfig(const json::object& clientConfig) {
    _islandId = HProfileManager::HasInstance() ? HProfileManager::Instance().IslandId() : 0;
    const int64_t now = LoginManager::HasInstance() ? LoginManager::Instance().getServerTime() : 0;
    // Whole days since the epoch, so the day turns at 00:00 UTC whatever the device's time zone.
    // For example, 1,700,000,000,000 ms / 86,400,000 gives day 19675.
    const int64_t day = now / kDayMs;
    bool needReset = false;
    // The comparison is for any difference, not only for a later day. The new day is stored at
    // once, so a second configuration on the same day reads the counts back instead of clearing
    // them.
    if (day !=
        LocalStorage::GetInt(LocalStorage::Key::watchVideoDay, 0, LocalStorage::Scope::Player)) {
        LocalStorage::SetInt(LocalStorage::Key::watchVideoDay, day, LocalStorage::Scope::Player);
        needReset = true;
    }
    // Clearing the map ends every AdSlot pointer handed out before, so callers must look a slot up
    // again after a configuration.
    rewardVideoDic.clear();
    id2PlacementDic.clear();
    json::Reader r(clientConfig, "QKS2CGetAdConfigNew.clientConfig");
    if (const json::array* slots = r.Array("configRewardAd")) {
        for (const json::value& v : *slots) {
            const json::object* o = v.if_object();
            if (!o) {
                Log::Error(kTag, "initConfig(): a slot that is not an object is left out");
                continue;
            }
            AdSlot slot(*o, needReset);
            if (slot.placementId.empty()) {
                Log::Error(kTag, "initConfig(): slot " + std::to_string(slot.slotId) +
                                     " has no placement; it is left out");
                continue;
            }
            id2PlacementDic[slot.slotId] = slot.placementId;
            // The key is copied first because the slot it comes from is moved into the map in the
            // same call.
            std::string key = slot.placementId;
            rewardVideoDic.insert_or_assign(std::move(key), std::move(slot));
        }
    }
    EventManager::Instance().TriggerEvent(EventManager::Keys::LoadAdOver);
}

AdSlot* AdManager::getRewardAdSlot(RewardAdType type) {
    return getRewardAdSlot(static_cast<int32_t>(type));
}

// Goes from id to placement to slot. If slots 1 and 2 both name placement "p", the map keeps slot
// 2 under "p"; asking for 1 then finds a slot whose id is 2 and answers null, so slot 1 never
// counts or pays as slot 2.
AdSlot* AdManager::getRewardAdSlot(int32_t slotId) {
    if (!_isInit)
        return nullptr;
    auto id = id2PlacementDic.find(slotId);
    if (id == id2PlacementDic.end())
        return nullptr;
    AdSlot* slot = SlotOfPlacement(id->second);
    // A later slot may have taken the placement over.
    return slot && slot->slotId == slotId ? slot : nullptr;
}

// The pointer leads into a map node, which inserting other slots does not move; it holds until
// initConfig() clears the map or replaces that placement's slot.
AdSlot* AdManager::SlotOfPlacement(const std::string& placementId) {
    auto it = rewardVideoDic.find(placementId);
    return it == rewardVideoDic.end() ? nullptr : &it->second;
}

bool AdManager::isRVReady(RewardAdType type) {
    const AdSlot* slot = getRewardAdSlot(type);
    // The daily limit counts before the SDK is asked, so a loaded video is not offered for a
    // used-up slot.
    return slot && !slot->isReachLimit() && adHelper &&
           adHelper->isRewardVideoReady(slot->placementId);
}

bool AdManager::showRewardVideo(RewardAdType type, CloseCallback closeCB, std::string from) {
    if (!isRVReady(type))
        return false;
    const std::string placement = getRewardAdSlot(type)->placementId;
    // One video at a time: a video the SDK never ended hears that it brought nothing.
    if (_show)
        FinishShow(_show->placementId, false);
    // Stored before the SDK is called, so that a callback raised from inside that call already
    // finds its video.
    _show = PendingShow{placement, std::move(closeCB), {}};
    _adFrom = std::move(from);
    if (!adHelper->showRewardVideo(placement)) {
        Log::Warning(kTag, "showRewardVideo(): the SDK showed nothing for " + placement);
        // The pending show is dropped without running its close action: the false result is the
        // caller's only answer.
        _show.reset();
        _adFrom.clear();
        return false;
    }
    return true;
}

std::string AdManager::rewardedImpression(RewardAdType type) const {
    auto it = _rewardedImpressions.find(static_cast<int32_t>(type));
    return it == _rewardedImpressions.end() ? std::string() : it->second;
}

// Sends one claim per video. The third video of slot 2 with impression "abc" has the key
// "2/3/abc", so a repeated tap on it meets the claim still open, while the next video makes a new
// key.
bool AdManager::claimReward(RewardAdType type, const std::string& impressionId,
                            ClaimAnswer answered, std::function<void()> answeredLate) {
    const AdSlot* slot = getRewardAdSlot(type);
    if (!slot)
        return false;
    auto request = std::make_shared<QKC2SClaimAdReward>();
    request->islandId = _islandId;
    request->adId = slot->slotId;
    // Already includes the video being claimed, because onRewardVideoClose() counts it before it
    // runs the close action.
    request->count = slot->getWatchCount();
    request->impressionId = impressionId;
    const std::string key =
        std::to_string(slot->slotId) + "/" + std::to_string(request->count) + "/" + impressionId;
    _claims.Send(
        key, request,
        [answered = std::move(answered)](const StateRequest::Result& result) {
            // The screen's return value decides who credits the items: true leaves them to the
            // screen, while false, or no callback at all, books them here. Neither callback uses
            // the instance, as BookQuietly() is static.
            const bool presented = answered && answered(result);
            if (!presented && result.Succeeded())
                BookQuietly(result.reply);
        },
        [answeredLate = std::move(answeredLate)](const NetManager::S2CPtr& reply) {
            BookQuietly(reply);
            if (answeredLate)
                answeredLate();
        });
    return true;
}

// A missing reply is logged as code -1; a refused one with its own code. Neither books anything.
void AdManager::BookQuietly(const NetManager::S2CPtr& base) {
    auto reply = std::dynamic_pointer_cast<QKS2CClaimAdReward>(base);
    if (!reply || !reply->Succeed()) {
        Log::Info(kTag, "claimReward(): the claim was refused, code " +
                            std::to_string(base ? base->errorCode : -1) + "; nothing is booked");
        return;
    }
    Log::Info(kTag, "claimReward(): the reward is booked without a popup");
    // Cards and boxes too: nothing presents them later.
    CardManager::Instance().BookQuietly(reply->items, kRewardReason);
}

void AdManager::logAdButtonShow(RewardAdType type) {
    if (const AdSlot* slot = getRewardAdSlot(type))
        Log::Info(kTag, "the video button of " + slot->getSlotName() + " shows (" +
                            std::to_string(slot->getWatchCount()) + "/" +
                            std::to_string(slot->getLimitCount()) + " today)");
}

// ---- loading ----

void AdManager::loadAllVideos() {
    for (const auto& [placement, slot] : rewardVideoDic)
        if (!slot.isReachLimit())
            loadSingleVideo(placement);
}

void AdManager::loadSingleVideo(const std::string& placementId) {
    if (placementId.empty() || !adHelper)
        return;
    adHelper->loadRewardVideo(placementId);
}

// Plans another load after a failure, unless the slot is unknown, at its limit or already has a
// video. Failures one to five each wait 10 seconds and raise the tries from 0 to 5; the sixth
// finds 5 and only logs.
void AdManager::checkReloadAd(const std::string& placementId) {
    const AdSlot* slot = SlotOfPlacement(placementId);
    if (!slot || slot->isReachLimit() || !adHelper || adHelper->isRewardVideoReady(placementId))
        return;
    int& tries = _reloads[placementId];
    if (tries >= kMaxReloads) {
        Log::Warning(kTag, "checkReloadAd(): " + placementId + " failed " + std::to_string(tries) +
                               " loads in a row; the next video asks again");
        return;
    }
    ++tries;
    // One handle per placement, held here because Release() ends the waiting loads by clearing
    // this map.
    reloadAdDic[placementId] =
        Timer::Delay(interval, _guard.Guard([this, placementId] { loadSingleVideo(placementId); }));
}

// ---- adapter callbacks ----

void AdManager::onRewardVideoLoadSuccess(const std::string& placementId) {
    // Only failures in a row count, so one good load gives the placement its five tries back.
    _reloads.erase(placementId);
}

void AdManager::onRewardVideoLoadFail(const std::string& placementId) {
    checkReloadAd(placementId);
}

void AdManager::onRewardVideoShowSuccess(const std::string& placementId) {
    PauseMusic(true);
    LogManager::logAdStart(_adFrom, "", "", placementId);
}

void AdManager::onRewardVideoShowFail(const std::string& placementId, const std::string& error) {
    PauseMusic(false);
    LogManager::logAdClose("null", "null", placementId, _adFrom, 0, error);
    // Cleared before FinishShow(), because the close action may start another video, which sets
    // its own origin.
    _adFrom.clear();
    FinishShow(placementId, false);
}

// Can run twice for one video. Normally status 1 comes first, counts the video and ends the show,
// and the following status 0 finds nothing pending. If status 0 comes first, the close action
// waits one second: a reward within it still pays, and otherwise the action hears false.
void AdManager::onRewardVideoClose(const std::string& placementId, int rewardStatus,
                                   const std::string& impressionId) {
    PauseMusic(false);
    LogManager::logAdClose(_adFrom, "", placementId, placementId, rewardStatus, "null");
    _adFrom.clear();
    if (!_show || _show->placementId != placementId) {
        if (rewardStatus == 1)
            Log::Warning(kTag, "onRewardVideoClose(): a reward for " + placementId +
                                   " with no video of it on screen pays nothing");
        return;
    }
    if (rewardStatus != 1) {
        // Some networks tell the reward after the video went: it still counts a moment later.
        if (!_show->grace.IsActive())
            _show->grace =
                Timer::Delay(kRewardGraceSeconds,
                             _guard.Guard([this, placementId] { FinishShow(placementId, false); }));
        return;
    }
    AdSlot* slot = SlotOfPlacement(placementId);
    if (!slot) {
        FinishShow(placementId, false);
        return;
    }
    // Count and impression must both be in place before FinishShow(), since the close action may
    // open the reward popup, which reads them.
    slot->addWatchCount();
    _rewardedImpressions[slot->slotId] = impressionId;
    // Copied out now because the event and the close action below run outside code, after which
    // `slot` is not used again.
    const int32_t slotId = slot->slotId;
    const bool reachLimit = slot->isReachLimit();
    EventManager::Instance().TriggerEvent(EventManager::Keys::LoadAdOver);
    FinishShow(placementId, true);
    if (!reachLimit) {
        loadSingleVideo(placementId);
        return;
    }
    adParam param;
    // `param` lives on the stack, so listeners may read it during the event but must not keep its
    // address.
    param.adType = slotId;
    EventManager::Instance().TriggerEvent(EventManager::Keys::AdReachLimit, &param);
}

void AdManager::FinishShow(const std::string& placementId, bool rewarded) {
    if (!_show || _show->placementId != placementId)
        return;
    // The action is moved out and `_show` emptied before the call. The action may therefore start
    // a new video without having it wiped afterwards, and a second end of the same video finds
    // nothing to run. `placementId` may refer to the string inside `_show`, so it must not be read
    // after the reset.
    CloseCallback callback = std::move(_show->closeCB);
    _show.reset();
    if (callback)
        callback(rewarded);
}

void AdManager::onApplicationPause(bool paused) {
    if (adHelper)
        adHelper->onApplicationPause(paused);
}

void AdManager::showAdDebugView() {
    if (adHelper)
        adHelper->showDebugView();
}

}  // namespace tolvaro
