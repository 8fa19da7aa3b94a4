/*
 * Runs the login exchange and restores it after a dropped connection. Login remembers its
 * credentials and sends them through NetManager; OnLogin checks the reply, updates the login state
 * and server clock, then passes it to the applyReply hook with its kind. A disconnect after a
 * first successful login leads to Relogin, and a relogin that fails ends in ReloginTimeout, whose
 * notice can start it again. The _relogingin flag links these steps: it is set before the login
 * goes out and cleared before a retry. Further methods report offline item changes and download
 * content after a relogin.
 */
#include "net/LoginManager.h"

#include "core/ClientVersion.h"
#include "core/DeviceHelper.h"
#include "core/EventManager.h"
#include "core/LocalStorage.h"
#include "core/LogManager.h"
#include "core/ServerClock.h"
#include "data/DownloadError.h"
#include "data/DownloadManager.h"
#include "data/ProjectVersion.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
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

// Without the hook set, the reply is dropped here and only the login service's own state changes.
void Apply(const QKS2CLogin& login, LoginManager::Reply kind) {
    if (const auto& apply = LoginManager::services().applyReply)
        apply(login, kind);
}

// The device as the game manager identified it for the gate and the login.
std::string DeviceId() {
    return NetManager::Instance().settings().deviceId;
}

}  // namespace

LoginManager::Services& LoginManager::services() {
    static Services s;
    return s;
}

HookTable LoginManager::Services::Hooks() const {
    return HookTable::Of("LoginManager", *this)
        .Add("applyReply", applyReply)
        .Add("socialSignIn", socialSignIn);
}

void LoginManager::ReportReconnect(const std::string& result, const std::string& detail) {
    Log::Info(kTag, "reconnect: " + result + ", " + detail);
    LogManager::LogReconnect(result, detail);
}

void LoginManager::Release() {
    ProjectVersion::setLatestMd5({});
    Singleton<LoginManager>::Release();
}

// Login also passes OnLogin as its reply callback, so a login reply can reach it by that way or
// through the handler registered here by message name.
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
    // Kept before sending, so that OnLoginStalled can repeat exactly this login when no reply
    // comes.
    _lastLogin = {UDID, fbToken, fbId, appleId, oldUid, oldFbId, fbName, fbFullName, isReconnect};
    NetManager::Instance().Login(
        UDID, fbToken, fbId, appleId, isReconnect, [this](const S2CPtr& r) { OnLogin(r); }, oldUid,
        oldFbId, fbName, fbFullName);
}

// The checks run from refusal through client version to profile, and each failure returns before
// the login flag or the clock is touched. A null reply or one of another type fails the cast and
// is ignored.
void LoginManager::OnLogin(const S2CPtr& reply) {
    Log::Info(kTag, "LoginManager: OnLogin()");
    const auto* login = dynamic_cast<const QKS2CLogin*>(reply.get());
    if (login == nullptr)
        return;

    if (!login->Succeed()) {
        Log::Error(kTag, "OnLogin(): QKS2CLogin error code=" + std::to_string(login->errorCode));
        Apply(*login, Reply::Refused);
        // A refused first login ends with the applied refusal; only a refused reconnect goes on to
        // the restart or the retry notice and is reported.
        if (login->reconnect != 0) {
            if (login->errorCode == kSocialQueryFailedCode) {
                // The applied refusal dropped the social sign-in the server could not check.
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
    // Equal versions pass: a minimum of 12 lets client 12 in and stops client 11 with the update
    // notice.
    if (login->minAppVersion > kClientVersion) {
        NetUi::Current().ShowUpdateVersion();
        return;
    }
    if (login->reconnect == 0 && login->profileProblem) {
        // Entering with it would show an emptied account: the login fails instead, nothing of
        // the reply is applied, and the player gets the failure notice and the login again.
        Log::Error(kTag, "OnLogin(): the login reply's \"profile\" is unusable (" +
                             *login->profileProblem + "); the login fails");
        // A fresh reply carrying only the error code is handed on, so the hook cannot pick up
        // fields from the unusable one.
        QKS2CLogin refused;
        refused.errorCode = QKS2C::kUnreadableErrorCode;
        Apply(refused, Reply::Refused);
        return;
    }
    // Both are set before the reply is applied, so code run by the hook already sees the player
    // logged in and the server's time.
    _isLogin = true;
    ServerClock::Instance().Set(login->serverTime);

    if (login->reconnect == 0) {
        _hasLoginOnce = true;
        Apply(*login, Reply::First);
    } else if (_relogingin) {
        // Cleared before applying, so that Relogging() is false for the hook and a new drop can
        // start another relogin.
        _relogingin = false;
        Apply(*login, Reply::Relogin);
    } else {
        Log::Error(kTag, "Received reconnect QKS2CLogin, but '_relogingin' is false!!");
        ReportReconnect("success", "0");
        Apply(*login, Reply::Reconnect);
    }
}

void LoginManager::RegisterNetWork() {
    _netWorkState = NetManager::Instance().RegisterNetWorkStateChangedEvent(
        [this](NetWorkState state) { OnNetWorkStateChanged(state); });
}

void LoginManager::UnRegisterNetWork() {
    _netWorkState.Disconnect();
}

// Each state updates the connector flag, but only a drop, a time-out or an error can do more.
// CLOSED and CONNECTING start no relogin.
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
            // A drop before the first login succeeded, or during a restart of the client, must not
            // start a relogin.
            if (_hasLoginOnce && !_restartingApp) {
                _isLogin = false;
                // Calling Relogin here would return at once because the flag is still set, so the
                // player gets the retry notice instead.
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

// Signs in with the cached social account if it is usable, else with the stored Apple id, and
// sends the device id either way. Calls made while a relogin is running are ignored, so one drop
// cannot send two logins.
void LoginManager::Relogin() {
    if (_relogingin)
        return;
    _relogingin = true;
    NetUi::Current().ShowNetWaiting();
    const auto& signedIn = services().socialSignIn;
    const SocialSignIn social = signedIn ? signedIn() : SocialSignIn{};
    std::string token = social.token;
    std::string id = social.id;
    std::string appleId;
    // A token is enough by itself. Without one, an id counts only when LOGIN_FLAG is 1: token ""
    // and id "42" then go out as they are, while with another flag the id is cleared and the Apple
    // id is read.
    if (token.empty() && (NetManager::Instance().LOGIN_FLAG != 1 || id.empty())) {
        appleId = LocalStorage::GetString(LocalStorage::Key::appleId);
        token.clear();
        id.clear();
    }
    Login(DeviceId(), token, id, appleId, true, "", "", "", "");
    Log::Info(kTag, "Start relogin timer");
    ReportReconnect("start", "0");
}

// Shared end of a failed relogin, reached from a refusal, a lost connection or a stalled login.
// The flag has to be cleared before the notice appears, since its button calls Relogin, which does
// nothing while the flag is set.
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
    // A stalled relogin retries through Relogin, which reads the social sign-in afresh instead of
    // reusing the remembered credentials.
    if (_relogingin) {
        ReloginTimeout();
        return;
    }
    // A first login: the same notice, its button tries that login again.
    const Credentials again = _lastLogin;
    // The handler owns its copy, so the retry sends the credentials of the login that stalled even
    // if _lastLogin has changed by the time it runs.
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
    return ServerClock::Instance().Now();
}

void LoginManager::updateServerTime(int64_t serverTime) {
    ServerClock::Instance().Set(serverTime);
}

void LoginManager::checkOffLineItemChange() {
    NetManager& net = NetManager::Instance();
    // Registered before the request goes out, so an answer delivered by message name is not
    // missed.
    _itemChange = net.RegisterS2C("QKS2CGetItemChange",
                                  [this](const S2CPtr& r) { onCheckOffLineItemChange(r); });
    net.Request(QKC2SGetItemChange(), "QKS2CGetItemChange",
                [this](const S2CPtr& r) { onCheckOffLineItemChange(r); });
}

void LoginManager::onCheckOffLineItemChange(const S2CPtr& reply) {
    // Dropped before the reply is checked, so an unusable answer also ends the wait and later
    // messages of this name are not reported through this registration.
    _itemChange.Disconnect();
    const auto* changes = dynamic_cast<const QKS2CGetItemChange*>(reply.get());
    if (changes == nullptr || !changes->Succeed() || !changes->itemChangeList)
        return;
    for (const json::value& entry : *changes->itemChangeList) {
        // One malformed entry is skipped without losing the rest of the list.
        if (!entry.is_object())
            continue;
        json::Reader r(entry.get_object(), kTag);
        const int64_t type = r.Int("itemType");
        const int64_t reason = r.Int("reason");
        // Values outside the known ones are still reported: itemType 7 with reason 1 becomes type
        // -1 and "be_raided", and reason 5 becomes "unknown".
        const int itemType = type == 0 ? 0 : (type == 1 ? 1 : -1);
        const char* scene = reason == 0 ? "defend" : (reason == 1 ? "be_raided" : "unknown");
        LogManager::logPropConsume(ItemChangeReason::itemTypeToDes(static_cast<ItemType>(itemType)),
                                   r.Int("itemCount"), scene);
    }
}

void LoginManager::reloginDownload(std::function<void()> onDownloaded) {
    Scene* active = SceneLoader::GetActiveScene();
    // On the login scene nothing is downloaded and onDownloaded is not called, so callers cannot
    // count on it running.
    if (active && active->name() == "LoginScene")
        return;
    _reloginDownloading = true;
    NetUi::Current().ShowNetWaiting();
    // Holds the callback by value and does not capture this, because the download can end after
    // the manager has been released; HasInstance is asked before anything is touched.
    auto finished = [onDownloaded = std::move(onDownloaded)](bool ok, const std::string& error) {
        if (!LoginManager::HasInstance())
            return;
        LoginManager& self = LoginManager::Instance();
        // Cleared on success and failure alike, so later download errors no longer change the
        // waiting overlay.
        self._reloginDownloading = false;
        NetUi::Current().HideNetWaiting();
        if (!ok) {
            Log::Error(kTag, "relogin download : " + error);
            LogManager::logDownloadError("relogin download : " + error, "");
            // The retry runs the whole method again with the same callback, which sets the flag
            // and shows the overlay anew.
            NetUi::Current().ShowNoticeText(
                error, [onDownloaded] { LoginManager::Instance().reloginDownload(onDownloaded); },
                kRetryCountdownSeconds);
            return;
        }
        EventManager::Instance().TriggerEvent(EventManager::Keys::CreateNewActivity);
        if (onDownloaded)
            onDownloaded();
    };
    DownloadManager::Instance().downloadAll(
        [finished](DownloadResult result, const std::string& error) {
            finished(result == DownloadResult::Succeed, error);
        },
        nullptr, true);
}

// Nothing in this class resets the flag, so from here on a disconnect starts no relogin.
void LoginManager::OnRestartApp(IEventParam*) {
    _restartingApp = true;
}

// Acts only during a relogin download. An abort takes the waiting overlay down and a resume brings
// it back; if both are set, the abort wins.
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
