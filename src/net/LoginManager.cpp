#include "net/LoginManager.h"

#include "core/ClientVersion.h"
#include "core/DeviceHelper.h"
#include "core/EventManager.h"
#include "core/LocalStorage.h"
#include "core/LogManager.h"
#include "data/ConfigManager.h"
#include "data/DownloadError.h"
#include "data/DownloadManager.h"
#include "data/ProjectVersion.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/Time.h"
#include "model/HProfile.h"
#include "model/Item.h"
#include "model/ItemChangeReason.h"
#include "net/NetManager.h"
#include "net/NetUi.h"
#include "net/messages/GeneralMessages.h"
#include "net/messages/LoginMessages.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "LoginManager";
constexpr int kServerDisconnectedCode = 90001;
constexpr int kSocialQueryFailedCode = 310;
constexpr int kRetryCountdownSeconds = 5;

template <class F, class... Args>
void CallIfSet(const F& f, Args&&... args) {
    if (f)
        f(std::forward<Args>(args)...);
}

std::string Value(const std::function<std::string()>& f) {
    return f ? f() : std::string();
}

// The player's profile, or null before the first login.
const HProfile* CurrentProfile() {
    const auto& current = LoginManager::services().currentProfile;
    return current ? current() : nullptr;
}

// The device as the game manager identified it for the gate and the login.
std::string DeviceId() {
    return NetManager::Instance().settings().deviceId;
}

void ReportReconnect(const std::string& result, const std::string& detail) {
    Log::Info(kTag, "reconnect: " + result + ", " + detail);
    LogManager::LogReconnect(result, detail);
}

}  // namespace

LoginManager::Services& LoginManager::services() {
    static Services s;
    return s;
}

HookTable LoginManager::Services::Hooks() const {
    return HookTable::Of("LoginManager", *this)
        .Add("setProfile", setProfile)
        .Add("initDailyWheel", initDailyWheel)
        .Add("setBetSection", setBetSection)
        .Add("currentProfile", currentProfile)
        .Add("updateIsland", updateIsland)
        .Add("gameManagerOnLogin", gameManagerOnLogin)
        .Add("setRaidTarget", setRaidTarget)
        .Add("firstLoginFeatures", firstLoginFeatures)
        .Add("requestIslandMessages", requestIslandMessages)
        .Add("initActivities", initActivities)
        .Add("handleOfflineFanPageCode", handleOfflineFanPageCode)
        .Add("clearSocialToken", clearSocialToken)
        .Add("socialToken", socialToken)
        .Add("socialId", socialId)
        .Add("joinActivities", joinActivities);
}

void LoginManager::Release() {
    ProjectVersion::setLatestMd5({});
    Singleton<LoginManager>::Release();
}

LoginManager::LoginManager() {
    _connections += NetManager::Instance().RegisterS2C(
        "QKS2CLogin", [this](const S2CPtr& reply) { OnLogin(reply); });
    _connections += EventManager::Instance().AddListener(EventManager::Keys::RestartApp, this,
                                                         &LoginManager::OnRestartApp);
    _connections += EventManager::Instance().AddListener(EventManager::Keys::DownloadingError, this,
                                                         &LoginManager::OnDownloadingError);
}

void LoginManager::Login(const std::string& UDID, const std::string& fbToken,
                         const std::string& fbId, const std::string& appleId,
                         const std::string& oldUid, const std::string& oldFbId,
                         const std::string& fbName, const std::string& fbFullName) {
    Login(UDID, fbToken, fbId, appleId, false, oldUid, oldFbId, fbName, fbFullName);
}

void LoginManager::Login(const std::string& UDID, const std::string& fbToken,
                         const std::string& fbId, const std::string& appleId, bool isReconnect,
                         const std::string& oldUid, const std::string& oldFbId,
                         const std::string& fbName, const std::string& fbFullName) {
    _lastLogin = {UDID, fbToken, fbId, appleId, oldUid, oldFbId, fbName, fbFullName, isReconnect};
    NetManager::Instance().Login(
        UDID, fbToken, fbId, appleId, isReconnect, [this](const S2CPtr& r) { OnLogin(r); }, oldUid,
        oldFbId, fbName, fbFullName);
}

void LoginManager::OnLogin(const S2CPtr& reply) {
    Log::Info(kTag, "LoginManager: OnLogin()");
    const auto* login = dynamic_cast<const QKS2CLogin*>(reply.get());
    if (login == nullptr)
        return;
    Services& s = services();

    if (!login->Succeed()) {
        Log::Error(kTag, "OnLogin(): QKS2CLogin error code=" + std::to_string(login->errorCode));
        CallIfSet(s.gameManagerOnLogin, *login);
        if (login->reconnect != 0) {
            if (login->errorCode == kSocialQueryFailedCode) {
                CallIfSet(s.clearSocialToken);
                RestartApp();
            } else if (_relogingin) {
                // Any other refusal of a relogin must not leave the overlay up and the relogin
                // marked as running: the player gets the retry notice.
                ReloginTimeout();
            }
            ReportReconnect("failed", std::to_string(login->errorCode));
        }
        return;
    }
    if (login->minAppVersion > kClientVersion) {
        NetUi::Current().ShowUpdateVersion();
        return;
    }
    if (login->reconnect == 0 && login->profileProblem) {
        // Entering with it would show an emptied account: the login fails instead, nothing of
        // the reply is applied, and the player gets the failure notice and the login again.
        Log::Error(kTag, "OnLogin(): the login reply's \"profile\" is unusable (" +
                             *login->profileProblem + "); the login fails");
        QKS2CLogin refused;
        refused.errorCode = QKS2C::kUnreadableErrorCode;
        CallIfSet(s.gameManagerOnLogin, refused);
        return;
    }
    _isLogin = true;
    SetServerClock(login->serverTime);

    if (login->reconnect != 0) {
        if (_relogingin) {
            _relogingin = false;
            const HProfile* current = CurrentProfile();
            if (login->profile && current && login->profile->_id != current->_id) {
                const std::string appleId = LocalStorage::GetString(LocalStorage::Key::appleId);
                // The device id logs a guest account in: the line keeps only its start.
                const std::string detail = "device=" + DeviceHelper::ShortIdForLog(DeviceId()) +
                                           ", appleId=" + DeviceHelper::ShortIdForLog(appleId) +
                                           ", old=" + current->_id + ", new=" + login->profile->_id;
                Log::Error(kTag, "OnLogin(): relogin into another account, " + detail);
                LogManager::logReloginError(DeviceId(), appleId, current->_id, login->profile->_id);
                RestartApp();
                return;
            }
            if (login->profile && login->profile->island && current && current->island &&
                (login->profile->island->name != current->island->name ||
                 login->profile->island->id != current->island->id)) {
                Log::Info(kTag,
                          "OnLogin(): need restart app, oldIslandName=" + current->island->name);
                Log::Info(kTag, "OnLogin(): need restart app, newIslandName=" +
                                    login->profile->island->name);
                RestartApp();
                return;
            }
            CallIfSet(s.setRaidTarget, *login);
            EventManager::Instance().TriggerEvent(EventManager::Keys::MasterChanged);
            NetUi::Current().HideNetWaiting();
            if (current && login->profile)
                CallIfSet(s.updateIsland, *login);
            EventManager::Instance().TriggerEvent(EventManager::Keys::OnReconnectSuccess);
            CallIfSet(s.handleOfflineFanPageCode);
            ReportReconnect("success", "1");
        } else {
            Log::Error(kTag, "Received reconnect QKS2CLogin, but '_relogingin' is false!!");
            ReportReconnect("success", "0");
        }
    } else {
        _hasLoginOnce = true;
        // The configuration first: the profile's shield capacity and bet island read it.
        if (login->socialConfig) {
            const json::value social = *login->socialConfig;
            ConfigManager::Instance().initConfig(&social);
        } else {
            ConfigManager::Instance().initConfig(nullptr);
        }
        if (login->profile)
            CallIfSet(s.setProfile, *login);
        CallIfSet(s.firstLoginFeatures, *login);
        CallIfSet(s.initDailyWheel);
        checkOffLineItemChange();
    }

    ProjectVersion::setLatestMd5(login->projectVersionMD5.value_or(std::string()));
    CallIfSet(s.requestIslandMessages);
    CallIfSet(s.setBetSection, *login);
    CallIfSet(s.initActivities, *login);
    CallIfSet(s.gameManagerOnLogin, *login);

    if (login->reconnect != 0)
        reloginDownload();
    if (login->recoverSpinCount > 0)
        LogManager::logPropGet(ItemChangeReason::itemTypeToDes(ItemType::Spins),
                               ItemTypeName(ItemType::Spins), login->recoverSpinCount,
                               "spin_auto_recover", "");
}

void LoginManager::RegisterNetWork() {
    _netWorkState = NetManager::Instance().RegisterNetWorkStateChangedEvent(
        [this](NetWorkState state) { OnNetWorkStateChanged(state); });
}

void LoginManager::UnRegisterNetWork() {
    _netWorkState.Disconnect();
}

void LoginManager::OnNetWorkStateChanged(NetWorkState state) {
    Log::Info(kTag, std::string("NetWorkStateChangedEvent: ") + ToString(state));
    switch (state) {
        case NetWorkState::CLOSED:
        case NetWorkState::CONNECTING:
            _connectedToConnectorServer = false;
            break;
        case NetWorkState::CONNECTED:
            _connectedToConnectorServer = true;
            break;
        case NetWorkState::DISCONNECTED:
            _connectedToConnectorServer = false;
            if (_hasLoginOnce && !_restartingApp) {
                _isLogin = false;
                if (_relogingin) {
                    ReloginTimeout();
                } else {
                    Log::Info(kTag, "Disconnected by server, need relogin");
                    Relogin();
                }
            }
            break;
        case NetWorkState::TIMEOUT:
        case NetWorkState::ERROR:
            _connectedToConnectorServer = false;
            if (_relogingin)
                ReloginTimeout();
            break;
    }
}

void LoginManager::Relogin() {
    if (_relogingin)
        return;
    _relogingin = true;
    NetUi::Current().ShowNetWaiting();
    Services& s = services();
    std::string token = Value(s.socialToken);
    std::string id = Value(s.socialId);
    std::string appleId;
    if (token.empty() && (NetManager::Instance().LOGIN_FLAG != 1 || id.empty())) {
        appleId = LocalStorage::GetString(LocalStorage::Key::appleId);
        token.clear();
        id.clear();
    }
    Login(DeviceId(), token, id, appleId, true, "", "", "", "");
    Log::Info(kTag, "Start relogin timer");
    ReportReconnect("start", "0");
}

void LoginManager::ReloginTimeout() {
    _relogingin = false;
    Log::Info(kTag, "Stop relogin timer1");
    NetUi::Current().HideNetWaiting();
    NetUi::Current().ShowNotice(
        kServerDisconnectedCode, [] { LoginManager::Instance().Relogin(); },
        kRetryCountdownSeconds);
    Log::Info(kTag, "ReloginTimeout");
    ReportReconnect("timeout", "0");
}

void LoginManager::OnLoginStalled() {
    _connectedToConnectorServer = false;
    _isLogin = false;
    if (_relogingin) {
        ReloginTimeout();
        return;
    }
    // A first login: the same notice, its button tries that login again.
    const Credentials again = _lastLogin;
    NetUi::Current().ShowNotice(
        kServerDisconnectedCode,
        [again] {
            LoginManager::Instance().Login(again.UDID, again.fbToken, again.fbId, again.appleId,
                                           again.isReconnect, again.oldUid, again.oldFbId,
                                           again.fbName, again.fbFullName);
        },
        kRetryCountdownSeconds);
}

int64_t LoginManager::getServerTime() const {
    return _serverTimeAtLogin + (Time::monotonicMs() - _realtimeSinceStartupAtLogin);
}

void LoginManager::updateServerTime(int64_t serverTime) {
    SetServerClock(serverTime);
}

void LoginManager::SetServerClock(int64_t serverTime) {
    _serverTimeAtLogin = serverTime;
    _realtimeSinceStartupAtLogin = Time::monotonicMs();
}

void LoginManager::checkOffLineItemChange() {
    NetManager& net = NetManager::Instance();
    _itemChange = net.RegisterS2C("QKS2CGetItemChange",
                                  [this](const S2CPtr& r) { onCheckOffLineItemChange(r); });
    net.Request(QKC2SGetItemChange(), "QKS2CGetItemChange",
                [this](const S2CPtr& r) { onCheckOffLineItemChange(r); });
}

void LoginManager::onCheckOffLineItemChange(const S2CPtr& reply) {
    _itemChange.Disconnect();
    const auto* changes = dynamic_cast<const QKS2CGetItemChange*>(reply.get());
    if (changes == nullptr || !changes->Succeed() || !changes->itemChangeList)
        return;
    for (const json::value& entry : *changes->itemChangeList) {
        if (!entry.is_object())
            continue;
        json::Reader r(entry.get_object(), kTag);
        const int64_t type = r.Int("itemType");
        const int64_t reason = r.Int("reason");
        const int itemType = type == 0 ? 0 : (type == 1 ? 1 : -1);
        const char* scene = reason == 0 ? "defend" : (reason == 1 ? "be_raided" : "unknown");
        LogManager::logPropConsume(ItemChangeReason::itemTypeToDes(static_cast<ItemType>(itemType)),
                                   r.Int("itemCount"), scene);
    }
}

void LoginManager::reloginDownload() {
    Scene* active = SceneLoader::GetActiveScene();
    if (active && active->name() == "LoginScene")
        return;
    _reloginDownloading = true;
    NetUi::Current().ShowNetWaiting();
    auto finished = [](bool ok, const std::string& error) {
        if (!LoginManager::HasInstance())
            return;
        LoginManager& self = LoginManager::Instance();
        self._reloginDownloading = false;
        NetUi::Current().HideNetWaiting();
        if (!ok) {
            Log::Error(kTag, "relogin download : " + error);
            LogManager::logDownloadError("relogin download : " + error, "");
            NetUi::Current().ShowNoticeText(
                error, [] { LoginManager::Instance().reloginDownload(); }, kRetryCountdownSeconds);
            return;
        }
        EventManager::Instance().TriggerEvent(EventManager::Keys::CreateNewActivity);
        CallIfSet(services().joinActivities);
    };
    DownloadManager::Instance().downloadAll(
        [finished](DownloadResult result, const std::string& error) {
            finished(result == DownloadResult::Succeed, error);
        },
        nullptr, true);
}

void LoginManager::OnRestartApp(IEventParam*) {
    _restartingApp = true;
}

void LoginManager::OnDownloadingError(IEventParam* param) {
    const auto* error = dynamic_cast<downloadError*>(param);
    if (error == nullptr || !_reloginDownloading)
        return;
    if (error->abort)
        NetUi::Current().HideNetWaiting();
    else if (error->resume)
        NetUi::Current().ShowNetWaiting();
}

void LoginManager::RestartApp() {
    DeviceHelper::Instance().RestartApplication();
}

}  // namespace tolvaro
