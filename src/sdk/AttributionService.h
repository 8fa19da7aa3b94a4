#pragma once

#include <functional>
#include <string>

#include "sdk/CallLog.h"

namespace tolvaro::sdk {

// Stand-in for the install-attribution service. Calls are kept (Calls) and written to the
// JSON-lines file; the device id it assigns never is.
class AttributionService {
  public:
    // What the service reports of one event or session it sent, or failed to send.
    struct Report {
        std::string message, timestamp, adid, eventToken, callbackId, jsonResponse;
        bool willRetry = false;
    };
    // The campaign the service attributes this install to.
    struct Attribution {
        std::string trackerName, trackerToken, network, campaign, adgroup, creative, clickLabel,
            adid;
    };
    struct Config {
        std::string appToken;
        bool production = true;
        bool suppressLibraryLog = true;
        std::function<void(const std::string& message)> onLog;
        // Each answers on a later frame, as the real library does.
        std::function<void(const Report&)> onEventTracked, onEventFailed, onSessionTracked,
            onSessionFailed;
        std::function<void(const std::string& deeplink)> onDeferredDeeplink;
        std::function<void(const Attribution&)> onAttributionChanged;
    };

    static AttributionService& Instance();

    void Start(Config config);
    bool Started() const { return _started; }
    // The id the service gave this device; empty until started.
    std::string Adid() const;
    // Revenue of one purchase; the transaction id lets the service drop a purchase told twice.
    void TrackRevenue(const std::string& eventToken, double amount, const std::string& currency,
                      const std::string& transactionId);

    const CallLog& Calls() const { return _calls; }
    // Test controls: whether sends fail, and the deferred link a first start hands over.
    void SetFailing(bool failing) { _failing = failing; }
    void SetDeferredDeeplink(std::string link) { _deferredDeeplink = std::move(link); }
    void Reset();

  private:
    Report MakeReport(const std::string& message, const std::string& eventToken) const;
    // Runs `answer` with the current configuration on a later frame, unless a reset came first.
    void Later(std::function<void(const Config&)> answer);

    bool _started = false;
    bool _failing = false;
    std::string _deferredDeeplink;
    std::string _adid;
    Config _config;
    CallLog _calls;
};

}  // namespace tolvaro::sdk
