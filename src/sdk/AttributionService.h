#pragma once

#include <functional>
#include <string>

#include "sdk/CallLog.h"

namespace tolvaro::sdk {

// Stand-in for the install-attribution service. Calls are kept (Calls) and written to the
// JSON-lines file; the device id it assigns never is.
class AttributionService {
  public:
    struct Config {
        std::string appToken;
        bool production = true;
        bool suppressLibraryLog = true;
        std::function<void(const std::string& message)> onLog;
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
    void Reset();

  private:
    bool _started = false;
    std::string _adid;
    Config _config;
    CallLog _calls;
};

}  // namespace tolvaro::sdk
