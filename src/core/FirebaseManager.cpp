#include "core/FirebaseManager.h"

#include <openssl/evp.h>

#include <algorithm>
#include <boost/json/object.hpp>
#include <regex>
#include <span>
#include <string_view>

#include "core/AdjustManager.h"
#include "core/DeviceHelper.h"
#include "core/EventManager.h"
#include "core/LocalStorage.h"
#include "core/LogManager.h"
#include "engine/Log.h"
#include "engine/TextBytes.h"
#include "sdk/AnalyticsService.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "FirebaseManager";
constexpr const char* kRedacted = "[redacted]";

sdk::AnalyticsService& Service() {
    return sdk::AnalyticsService::Instance();
}

// Parameter and property names that only secrets would carry, in any case. Plain searches:
// every field of every analytics event is checked, and a regular expression made that check
// cost more than the rest of the event.
bool SecretName(const std::string& name) {
    static constexpr std::string_view kParts[] = {
        "token", "receipt", "email", "e_mail", "adid", "gaid", "idfa", "advertising", "password"};
    const std::string lower = text::AsciiLower(name);
    return std::ranges::any_of(
        kParts, [&](std::string_view part) { return lower.find(part) != std::string::npos; });
}

// The secrets Blank takes out are this long at least.
constexpr size_t kShortestSecret = 8;

// Replaces every occurrence of `secret` in `text`.
void Blank(std::string& text, const std::string& secret) {
    // Short values (a "0", a country code) would blank ordinary text.
    if (secret.size() < kShortestSecret)
        return;
    for (size_t at = text.find(secret); at != std::string::npos;
         at = text.find(secret, at + std::char_traits<char>::length(kRedacted)))
        text.replace(at, secret.size(), kRedacted);
}

// The device id logs a guest account in, so analytics get a one-way digest of it that still
// tells devices apart.
std::string DeviceDigest(const std::string& udid) {
    const std::string text = "client_uuid:" + udid;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        return {};
    return text::HexLower(std::span(digest, std::min(length, 16u)));
}

}  // namespace

void FirebaseManager::Init() {
    if (_initStarted)
        return;
    _initStarted = true;
    Service().CheckDependencies([](sdk::AnalyticsService::Status status) {
        // A restart releases this instance; the next run's check answers its own.
        if (HasInstance())
            Instance().OnDependencies(status == sdk::AnalyticsService::Status::Available);
    });
}

void FirebaseManager::OnDependencies(bool available) {
    if (_firebaseInitialized || _dependencyFailed)
        return;
    if (!available) {
        _dependencyFailed = true;
        Log::Error(kTag, "Could not resolve all Firebase dependencies; analytics stay off");
        return;
    }
    Log::Info(kTag, "[FirebaseManager] Enabling data collection.");
    Service().SetAnalyticsCollectionEnabled(true);
    _firebaseInitialized = true;
    // The attribution id is an advertising identifier: it stays out of the analytics.
    SetUserProperty("client_uuid", DeviceDigest(DeviceHelper::Instance().GetUDID()));
    SetUserProperty("edition", "release");
    Service().SetCustomKey("edition", "release");
    if (std::string uid = LocalStorage::GetString(LocalStorage::Key::PLUid); !uid.empty()) {
        myUid = uid;
        SetUserProperty("PLUid", myUid);
        Service().SetUserId(myUid);
    }
    Service().SetSessionTimeoutSeconds(5);
    Service().SetCrashCollectionEnabled(true);
    LogManager::logFirebaseInit();
    trackCacheEvent();
    Service().SetPushListeners(
        [](const std::string& token) {
            if (HasInstance())
                Instance().OnTokenReceived(token);
        },
        [](const std::string& from) { Log::Info(kTag, "OnMessageReceived(): from " + from); });
}

std::string FirebaseManager::Scrub(const std::string& text) const {
    static const std::regex email(R"([A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)+)");
    // No address without an '@', and no secret inside a text shorter than any: most values
    // (a number, a scene's name) need neither the expression nor the stored secrets.
    std::string out =
        text.find('@') == std::string::npos ? text : std::regex_replace(text, email, kRedacted);
    if (out.size() < kShortestSecret)
        return out;
    Blank(out, _fcmToken);
    Blank(out, LocalStorage::GetString(LocalStorage::Key::DeviceID));
    Blank(out, LocalStorage::GetString(LocalStorage::Key::fbToken));
    if (AdjustManager::HasInstance())
        Blank(out, AdjustManager::Instance().getAdjustId());
    return out;
}

void FirebaseManager::Hold(cacheEvent entry) {
    if (_cacheEventList.size() >= kMaxHeld) {
        _cacheEventList.pop_front();
        if (_dropped++ == 0)
            Log::Warning(kTag, "trackEvent(): the waiting list is full; the oldest are dropped");
    }
    _cacheEventList.push_back(std::move(entry));
}

void FirebaseManager::trackEvent(const std::string& eventName, LogEvent logEvent) {
    if (!_firebaseInitialized) {
        cacheEvent entry;
        entry.event_name = eventName;
        entry.logEvent = std::move(logEvent);
        Hold(std::move(entry));
        return;
    }
    Send(eventName, logEvent);
}

void FirebaseManager::Send(const std::string& eventName, const LogEvent& logEvent) {
    boost::json::object params;
    for (const auto& [name, value] : logEvent.toFirebaseParameters()) {
        if (SecretName(name))
            continue;
        if (const auto* i = std::get_if<int64_t>(&value))
            params[name] = *i;
        else if (const auto* d = std::get_if<double>(&value))
            params[name] = *d;
        else
            params[name] = Scrub(std::get<std::string>(value));
    }
    Service().LogEvent(eventName, std::move(params));
}

void FirebaseManager::trackCacheEvent() {
    if (!_firebaseInitialized || _cacheEventList.empty())
        return;
    if (_dropped > 0)
        Log::Warning(kTag, "trackCacheEvent(): " + std::to_string(_dropped) +
                               " events were dropped while the services were starting");
    // Taken out first: a send may log again, which must go behind the waiting ones.
    std::deque<cacheEvent> waiting;
    waiting.swap(_cacheEventList);
    for (const cacheEvent& e : waiting)
        Send(e.event_name, e.logEvent);
    _dropped = 0;
}

void FirebaseManager::LogError(const std::string& errorType, const std::string& errorMessage,
                               const std::string& customKey) {
    if (!_firebaseInitialized)
        return;
    Service().LogEvent(Scrub(errorType), {});
    Service().CrashLog(Scrub(errorType + ":" + errorMessage));
    if (!customKey.empty())
        Service().SetCustomKey(Scrub(errorType), Scrub(customKey));
    Service().RecordNonFatal(Scrub(errorType));
}

void FirebaseManager::SetUserProperty(const std::string& name, const std::string& value) {
    if (SecretName(name))
        return;
    Service().SetUserProperty(name, Scrub(value));
}

void FirebaseManager::setUserInfo(const std::string& uid, int iapTotal, int iapCount,
                                  bool reachedMaxIsland) {
    LocalStorage::SetString(LocalStorage::Key::PLUid, uid);
    if (!_firebaseInitialized)
        return;
    setIapInfo("iapTotal", std::to_string(iapTotal));
    setIapInfo("iapCount", std::to_string(iapCount));
    setIslandMax(reachedMaxIsland);
    if (uid == myUid)
        return;
    myUid = uid;
    SetUserProperty("PLUid", uid);
    Service().SetUserId(Scrub(uid));
}

void FirebaseManager::setIapInfo(const std::string& iapKey, const std::string& iapData) {
    if (!_firebaseInitialized)
        return;
    SetUserProperty(iapKey, iapData);
    Service().SetCustomKey(iapKey, Scrub(iapData));
}

void FirebaseManager::setIslandMax(bool reachedMaxIsland) {
    if (_firebaseInitialized)
        SetUserProperty("islandMax", reachedMaxIsland ? "True" : "False");
}

void FirebaseManager::setABTestGroup(int groupVer, const std::string& group) {
    if (_firebaseInitialized)
        SetUserProperty("g" + std::to_string(groupVer), group);
}

void FirebaseManager::subscribeTopic(const std::string& topic, const std::string& cacheKey) {
    if (!_firebaseInitialized)
        return;
    // Old topics stay subscribed: the messages of an island the player passed (and of an
    // earlier country) are still meant for them.
    if (LocalStorage::GetString(cacheKey, {}, LocalStorage::Scope::Player) == topic)
        return;
    Service().Subscribe(topic);
    LocalStorage::SetString(cacheKey, topic, LocalStorage::Scope::Player);
}

void FirebaseManager::subscribeCloudTopics(const std::string& country, int islandId) {
    if (!_firebaseInitialized)
        return;
    subscribeTopic("all", std::string(LocalStorage::Key::fcmAll));
    subscribeTopic("country_" + country, std::string(LocalStorage::Key::fcmCountry));
    // The first time this player is on this device: every island reached so far has its topic.
    // Later, each new island subscribes its own as the player reaches it.
    const std::string islandKey(LocalStorage::Key::fcmIsland);
    if (!LocalStorage::GetString(islandKey, {}, LocalStorage::Scope::Player).empty())
        return;
    for (int island = 1; island <= islandId; ++island)
        Service().Subscribe("island_" + std::to_string(island));
    LocalStorage::SetString(islandKey, "island_" + std::to_string(islandId),
                            LocalStorage::Scope::Player);
}

void FirebaseManager::subscriteNowIslandTopic(int islandId) {
    subscribeTopic("island_" + std::to_string(islandId), std::string(LocalStorage::Key::fcmIsland));
}

void FirebaseManager::OnTokenReceived(const std::string& token) {
    _fcmToken = token;
    // The game flow sends a new token to the game server.
    EventManager::Instance().TriggerEvent(EventManager::Keys::FCMTokenReceived);
}

void FirebaseManager::Release() {
    if (HasInstance())
        Service().ClearPushListeners();
    Singleton<FirebaseManager>::Release();
}

}  // namespace tolvaro
