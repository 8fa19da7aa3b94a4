#pragma once

#include <string>

#include "core/Singleton.h"

namespace tolvaro {

// Starts the install-attribution service, reports each purchase's revenue to it and knows the
// id it gave this device. Main thread only.
class AdjustManager : public Singleton<AdjustManager> {
  public:
    // The app's keys at the attribution service: build settings. TOLVARO_ATTRIBUTION_APP_TOKEN
    // and TOLVARO_ATTRIBUTION_PURCHASE_EVENT override them when the service is created.
    struct Settings {
        std::string appKey = "t3nq8zr5vx1m";
        std::string purchaseEventKey = "h5rk9b";
    };
    // Read when the service is created; tests set it before.
    static Settings& DefaultSettings();

    // Starts the service once, in the production environment, with its own log output off.
    void init();
    bool inited() const { return _inited; }
    // Revenue in `currency`; the receipt id lets the service drop a purchase reported twice.
    void LogPurchase(double price, const std::string& currency, const std::string& receiptId);
    // The service's id for this device, or empty text before it has one.
    std::string getAdjustId();

  private:
    friend class Singleton<AdjustManager>;
    AdjustManager();
    Settings _settings;
    bool _inited = false;
    std::string _adid;
};

}  // namespace tolvaro
