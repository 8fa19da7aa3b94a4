#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "core/LogEvent.h"
#include "core/Singleton.h"

namespace tolvaro {

// The transport to the analytics, crash-report and push-message services (sdk stand-ins
// here), which share one start-up. Until the services are ready, events wait in a bounded list
// and go out in order once they are; errors reported before then reach no service, now or later
// (the device log has them). Every text that reaches the services passes one filter:
// parameters named like a secret are dropped, and push tokens, attribution and advertising
// ids, social-network tokens, the device id (which logs a guest in) and e-mail addresses are
// blanked wherever they occur; the player's device goes as a digest.
// Main thread only.
class FirebaseManager : public Singleton<FirebaseManager> {
  public:
    // Events waiting for readiness; the oldest are dropped beyond this.
    static constexpr size_t kMaxHeld = 200;

    struct cacheEvent {
        std::string event_name;
        LogEvent logEvent;
    };

    // Starts the readiness check; once per run.
    void Init();
    bool Ready() const { return _firebaseInitialized; }

    void trackEvent(const std::string& eventName, LogEvent logEvent);
    void trackCacheEvent();
    // Reaches analytics and crash reports only once the services are ready; earlier it is
    // dropped, so a burst of start-up errors cannot push the waiting events out.
    void LogError(const std::string& errorType, const std::string& errorMessage,
                  const std::string& customKey);

    // After each login: the player id (also kept for the next run's early crash reports),
    // the purchase totals and whether the last island is reached.
    void setUserInfo(const std::string& uid, int iapTotal, int iapCount, bool reachedMaxIsland);
    void setIapInfo(const std::string& iapKey, const std::string& iapData);
    void setIslandMax(bool reachedMaxIsland);
    void setABTestGroup(int groupVer, const std::string& group);

    // Push topics after login: "all" and the country's; the first time for this player on this
    // device, the topics of islands 1 to `islandId`. Topics are never unsubscribed.
    void subscribeCloudTopics(const std::string& country, int islandId);
    void subscribeTopic(const std::string& topic, const std::string& cacheKey);
    void subscriteNowIslandTopic(int islandId);

    void OnTokenReceived(const std::string& token);
    const std::string& fcmToken() const { return _fcmToken; }

    const std::deque<cacheEvent>& cacheEventList() const { return _cacheEventList; }
    size_t DroppedCount() const { return _dropped; }

    // The filter every text passes before it reaches a service.
    std::string Scrub(const std::string& text) const;

    static void Release();

  private:
    friend class Singleton<FirebaseManager>;
    FirebaseManager() = default;
    void OnDependencies(bool available);
    void Hold(cacheEvent entry);
    void Send(const std::string& eventName, const LogEvent& logEvent);
    void SetUserProperty(const std::string& name, const std::string& value);

    bool _initStarted = false;
    bool _firebaseInitialized = false;
    bool _dependencyFailed = false;
    std::string myUid;
    std::string _fcmToken;
    std::deque<cacheEvent> _cacheEventList;
    size_t _dropped = 0;
};

}  // namespace tolvaro
