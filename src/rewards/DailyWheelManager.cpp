/*
 * Loads the wheel's configuration for an island, answers whether the wheel is open, free or
 * golden, and sends spins one at a time. A spin's answer goes to OnRunWheel(), its time-out to
 * OnRunWheelTimeout() and an answer after that to OnLateRun(); all three work on the receiver held
 * in _processorCallback. A bought spin goes out only after the purchase event, waits in
 * _paidRunQueued while another spin is unsettled, and is marked by _boughtRunWaiting when it times
 * out, so that the OK on its notice can send it again. Once a spin's receiver has been told,
 * SendQueuedPaidRun() lets a waiting purchase go next.
 */
#include "rewards/DailyWheelManager.h"

#include <algorithm>
#include <utility>

#include "core/EventManager.h"
#include "core/EventParams.h"
#include "core/SceneSwitcher.h"
#include "data/TableManager.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "model/Product.h"
#include "net/LoginManager.h"
#include "net/NetErrorCode.h"
#include "net/messages/DailyMessages.h"
#include "profile/HProfileManager.h"
#include "store/StoreManager.h"
#include "ui/GuideUtil.h"
#include "ui/NoticeController.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "DailyWheelManager";
constexpr const char* kConfigReply = "QKS2CGetDailyWheelConfig";
constexpr double kRequestTimeout = 10.0;
constexpr int kTimeoutCode = -200;

const HProfile* Profile() {
    // Null while no profile is loaded; the queries below then answer not free, limit not reached
    // and not golden.
    if (!HProfileManager::HasInstance() || !HProfileManager::Instance().HasProfile())
        return nullptr;
    return &HProfileManager::Instance().Profile();
}

int64_t ServerNow() {
    return LoginManager::Instance().getServerTime();
}

}  // namespace

DailyWheelManager::DailyWheelManager() {
    auto& events = EventManager::Instance();
    using K = EventManager::Keys;
    _connections +=
        events.AddListener(K::OnPurchaseSuccess, this, &DailyWheelManager::OnPurchaseSuccess);
    _connections +=
        events.AddListener(K::OnGoToNextIsland, this, &DailyWheelManager::OnGoToNextIsland);
    // A configuration the server pushes is taken like an answer.
    _connections += NetManager::Instance().RegisterS2C(
        kConfigReply, [this](const NetManager::S2CPtr& reply) { OnGetConfig(reply); });
}

DailyWheelManager::~DailyWheelManager() {
    // Cuts off the store's purchase callback while the members it touches still exist.
    _guard.Disconnect();
}

void DailyWheelManager::Release() {
    Singleton<DailyWheelManager>::Release();
}

void DailyWheelManager::init(int32_t islandId) {
    // Moving from island 3 to 4 gives up the held configuration, which locks the wheel until the
    // new answer arrives. While a configuration is held, a repeated or lower island id sends
    // nothing.
    if (_islandId > 0 && _islandId < islandId) {
        isInit = false;
        _configPending = false;
    } else if (isInit || (_configPending && _islandId == islandId)) {
        return;
    }
    _islandId = islandId;
    _configPending = true;
    auto request = std::make_shared<QKC2SGetDailyWheelConfig>();
    request->islandId = islandId;
    _config.Send("island " + std::to_string(islandId), std::move(request),
                 [this, islandId](const StateRequest::Result& result) {
                     // An answer for an island the player has since left must not clear
                     // _configPending, which by now belongs to the newer request.
                     if (islandId != _islandId)
                         return;
                     if (!result.reply) {
                         OnConfigTimeout(result.outcome);
                         return;
                     }
                     _configPending = false;
                     OnGetConfig(result.reply);
                 });
}

RequestRules DailyWheelManager::configRules() {
    // A query: a late answer is dropped and the next login or island change asks again.
    RequestRules rules;
    rules.timeoutSec = kRequestTimeout;
    rules.lateWindowSec = 0;
    return rules;
}

void DailyWheelManager::OnConfigTimeout(StateRequest::Outcome outcome) {
    // The wheel stays locked; the next login or island change asks again.
    _configPending = false;
    isInit = false;
    Log::Error(kTag, "init(): the configuration request for island " + std::to_string(_islandId) +
                         " got no answer (" + ToString(outcome) + ")");
}

void DailyWheelManager::OnGetConfig(const NetManager::S2CPtr& reply) {
    auto config = std::dynamic_pointer_cast<QKS2CGetDailyWheelConfig>(reply);
    // A failed reply locks the wheel even if it was open before, whether the reply was asked for
    // or pushed.
    if (!config || !config->Succeed()) {
        isInit = false;
        Log::Error(kTag, "OnGetConfig(): error code=" +
                             std::to_string(config ? config->getErrorCode() : -1));
        return;
    }
    // Both parts are checked before the first field is written, so a reply lacking one cannot
    // leave old and new settings mixed.
    if (!config->common || !config->coins) {
        isInit = false;
        Log::Error(kTag,
                   "OnGetConfig(): the reply lacks \"common\" or \"coins\"; the wheel "
                   "stays locked");
        return;
    }
    json::Reader common(*config->common, "QKS2CGetDailyWheelConfig.common");
    json::Reader coins(*config->coins, "QKS2CGetDailyWheelConfig.coins");
    openIsland = common.Int32("openIsland");
    cdTime = common.Int32("cdTime");
    buyLimitDay = common.Int32("buyLimitDay");
    buyBet = common.Int32("buyBet");
    storeItem = coins.String("storeItem");
    // The server counts from 1: "coins_1" goes to index 0 and "coins_8" to index 7, the mapping
    // getGridCoins() relies on.
    for (int i = 0; i < kGridCount; ++i)
        coinsList[static_cast<size_t>(i)] = coins.Int("coins_" + std::to_string(i + 1));
    // Set before the event, so that a listener asking canShowEntrance() already sees the new
    // configuration.
    isInit = true;
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnInitDailyWheel);
}

bool DailyWheelManager::canShowEntrance() const {
    // isInit has to hold as well as the island check: before the first configuration openIsland is
    // 0, which island 1 would pass.
    return isInit && TableManager::isFunctionOpen("dailyWheel") && HProfileManager::HasInstance() &&
           HProfileManager::Instance().IslandId() >= openIsland && GuideUtil::IsServerGuideFinish();
}

void DailyWheelManager::switchDailyWheel() {
    SceneSwitcher* scenes = SceneSwitcher::Current();
    if (!isInit || !isUnlock() || !scenes)
        return;
    scenes->SwitchTo(SceneType::DailyWheel);
    IsDailyWheelShowOnce = true;
}

bool DailyWheelManager::isFreeAvaliable() const {
    const HProfile* p = Profile();
    // The cooldown is a point in server time, not a duration, and the spin is free from the very
    // moment it is reached.
    return p && ServerNow() >= p->dailyWheelCD;
}

bool DailyWheelManager::isReachBuyLimit() const {
    const HProfile* p = Profile();
    return p && p->dailyWheelBuyCount >= buyLimitDay;
}

bool DailyWheelManager::isShowGolden() const {
    const HProfile* p = Profile();
    // The free spin goes first: golden is offered only while the free one is cooling down.
    if (!p || isFreeAvaliable())
        return false;
    // Zero means no purchase so far, so there is no day to wait out.
    if (p->dailyWheelLastBuyTime == 0)
        return true;
    // Rounds up to the next multiple of kDayMs. A purchase at 100,000,000 gives day 1, so golden
    // returns at 2 * 86,400,000 = 172,800,000; one made exactly on a boundary waits a full day.
    const int64_t nextMidnight = (p->dailyWheelLastBuyTime / kDayMs + 1) * kDayMs;
    return ServerNow() >= nextMidnight;
}

int64_t DailyWheelManager::getGridCoins(int32_t rewardIndex) const {
    // Reward index 1 maps to element 0. An index of 0 gives -1 and is raised to 0, and 12 gives 11
    // and is lowered to 7, so the array is never read out of bounds.
    const int32_t at = std::min(kGridCount - 1, std::max(0, rewardIndex - 1));
    return coinsList[static_cast<size_t>(at)];
}

RequestRules DailyWheelManager::runRules() {
    RequestRules rules;
    rules.timeoutSec = kRequestTimeout;
    rules.overlay = RequestRules::Overlay::AtOnce;
    return rules;
}

bool DailyWheelManager::runWheel(int32_t wheelType, RunCallback callback) {
    if (runPending()) {
        Log::Error(kTag, "runWheel(): a spin is on its way; spin type " +
                             std::to_string(wheelType) + " refused");
        return false;
    }
    // The receiver, the type and the flag are in place before SendRun(), which takes only the type
    // from here and leaves the receiver for the answer to pick up.
    _processorCallback = std::move(callback);
    _runType = wheelType;
    _boughtRunWaiting = false;
    SendRun();
    return true;
}

void DailyWheelManager::SendRun() {
    auto request = std::make_shared<QKC2SRunWheel>();
    request->wheelType = _runType;
    // runPending() asks by this key, so it must stay that of the spin last sent. The late handler
    // below gets its own copy of the type, because _runType may describe a newer spin by the time
    // it runs.
    _runKey = "wheel type " + std::to_string(_runType);
    _run.Send(
        _runKey, std::move(request),
        [this](const StateRequest::Result& result) {
            if (result.reply)
                OnRunWheel(result.reply);
            else
                OnRunWheelTimeout();
        },
        [this, type = _runType](const NetManager::S2CPtr& reply) { OnLateRun(reply, type); });
}

// Callers check Succeed() first, so a refused spin leaves the profile's counters alone.
void DailyWheelManager::TakeCounters(const QKS2CRunWheel& reply) {
    if (HProfileManager::HasInstance())
        HProfileManager::Instance().UpdateDailyWheel(reply.runCDTime, reply.buyCountDay,
                                                     reply.lastBuyTime);
}

void DailyWheelManager::OnRunWheel(const NetManager::S2CPtr& base) {
    auto reply = std::dynamic_pointer_cast<QKS2CRunWheel>(base);
    // The receiver is moved out and the member cleared before it is called, so a receiver that
    // starts another spin can store its own callback without losing it here.
    RunCallback callback = std::move(_processorCallback);
    _processorCallback = nullptr;
    if (!reply || !reply->Succeed()) {
        // A missing reply, or one of another type, is reported as -1.
        const int code = reply ? reply->getErrorCode() : -1;
        Log::Error(kTag, "runWheel(): error code=" + std::to_string(code));
        NoticeController::Show("", NetErrorCode::getDescription(code));
        if (callback)
            callback(std::nullopt);
        SendQueuedPaidRun();
        return;
    }
    // The counters go in before the receiver runs, so it reads the new cooldown and buy count. The
    // coins are only handed over here, whereas OnLateRun() adds them to the profile itself.
    TakeCounters(*reply);
    if (callback)
        callback(RunResult{reply->gridIndex, reply->coins});
    SendQueuedPaidRun();
}

void DailyWheelManager::OnLateRun(const NetManager::S2CPtr& base, int32_t wheelType) {
    auto reply = std::dynamic_pointer_cast<QKS2CRunWheel>(base);
    if (!reply || !reply->Succeed()) {
        Log::Info(kTag, "runWheel(): a timed-out spin was refused after all");
        return;
    }
    Log::Info(kTag, "runWheel(): a timed-out spin was answered; its " +
                        std::to_string(reply->coins) + " coins are booked without the wheel");
    TakeCounters(*reply);
    HProfileManager::Instance().AddCoins(reply->coins, "daily_wheel");
    // Only a golden answer can settle the bought spin that waits for its OK; a late free or video
    // answer just books its coins. If the spin has already been sent again, the new request keeps
    // the receiver.
    if (wheelType == WHEEL_GOLDEN && _boughtRunWaiting && !runPending()) {
        // The bought spin is paid out: its notice no longer sends it again.
        _boughtRunWaiting = false;
        // The receiver hears nullopt although the spin succeeded, because its coins have just been
        // added above.
        if (RunCallback callback = std::exchange(_processorCallback, nullptr))
            callback(std::nullopt);
        SendQueuedPaidRun();
    }
}

void DailyWheelManager::OnRunWheelTimeout() {
    if (_runType == WHEEL_GOLDEN) {
        // The player paid for this spin: its OK sends it again, with the same receiver.
        _boughtRunWaiting = true;
        Log::Error(kTag, "runWheel(): the bought spin timed out; it is sent again on OK");
        NoticeController::Show("Notice", NetErrorCode::getDescription(kTimeoutCode), [] {
            if (!DailyWheelManager::HasInstance())
                return;
            DailyWheelManager& wheel = DailyWheelManager::Instance();
            // Checked again on OK, because a late answer may have settled the spin, or another one
            // may have started, while the notice was open.
            if (wheel._boughtRunWaiting && !wheel.runPending()) {
                // SendRun() needs no arguments: _runType and _processorCallback are still as the
                // timed-out spin left them.
                wheel._boughtRunWaiting = false;
                wheel.SendRun();
            }
        });
        return;
    }
    // A free or video spin is not repeated: its receiver is released with nullopt, and a late
    // answer can still book the coins.
    RunCallback callback = std::move(_processorCallback);
    _processorCallback = nullptr;
    NoticeController::Show("Notice", NetErrorCode::getDescription(kTimeoutCode));
    if (callback)
        callback(std::nullopt);
    SendQueuedPaidRun();
}

void DailyWheelManager::purchaseForWheel(RunCallback callback) {
    StoreManager& store = StoreManager::Instance();
    const Product* product = store.getDailyWheelProduct(storeItem);
    // All of this is checked before the store is asked, so no purchase starts while another spin
    // is unsettled.
    if (!product || runPending() || _boughtRunWaiting) {
        if (!product)
            Log::Warning(kTag, "purchaseForWheel(): no wheel product \"" + storeItem + "\"");
        if (callback)
            callback(std::nullopt);
        return;
    }
    _purchaseCallback = std::move(callback);
    // The store runs `ended` once when the purchase ends without a grant (cancelled, refused,
    // no answer); a grant raises "OnPurchaseSuccess" instead.
    store.buyProduct(*product, _guard.Guard([this] {
        // Emptying the member as it is read keeps the receiver from being told twice.
        if (RunCallback unpaid = std::exchange(_purchaseCallback, nullptr))
            unpaid(std::nullopt);
    }));
}

void DailyWheelManager::OnPurchaseSuccess(IEventParam* param) {
    auto* purchase = dynamic_cast<PurchaseEventParam*>(param);
    if (!purchase || purchase->productId != storeItem || storeItem.empty())
        return;
    // The receiver may be empty here; the spin is sent all the same, because it has been paid for.
    RunCallback callback = std::move(_purchaseCallback);
    _purchaseCallback = nullptr;
    if (runPending() || _boughtRunWaiting) {
        // Paid for: it goes out as soon as the spin on its way has ended.
        _paidRunQueued = std::move(callback);
        return;
    }
    runWheel(WHEEL_GOLDEN, std::move(callback));
}

void DailyWheelManager::SendQueuedPaidRun() {
    // The optional tells a queued spin from none even when its receiver is empty. A bought spin
    // still waiting for its OK holds the queue back, since runWheel() would replace its receiver.
    if (!_paidRunQueued || runPending() || _boughtRunWaiting)
        return;
    RunCallback callback = std::move(*_paidRunQueued);
    // Cleared before sending, so the end of this spin, which comes back here, does not send it a
    // second time.
    _paidRunQueued.reset();
    runWheel(WHEEL_GOLDEN, std::move(callback));
}

void DailyWheelManager::OnGoToNextIsland(IEventParam*) {
    // init() compares the islands itself, so an event that brings no higher island keeps a held
    // configuration.
    if (HProfileManager::HasInstance())
        init(HProfileManager::Instance().IslandId());
}

}  // namespace tolvaro
