/*
 * Passes the app's settings and a set of logging callbacks to the attribution service, then
 * forwards purchases to it. The settings are fixed when the manager is constructed: the defaults
 * are copied, then the environment is laid over them. After init, getAdjustId can ask the service
 * for the device's id.
 */
#include "core/AdjustManager.h"

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/Log.h"
#include "sdk/AttributionService.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "AdjustManager";

void ApplyEnvironment(AdjustManager::Settings& s) {
    // A variable that is set but empty is ignored, so the default key stands.
    if (const char* token = std::getenv("TOLVARO_ATTRIBUTION_APP_TOKEN"); token && *token)
        s.appKey = token;
    if (const char* event = std::getenv("TOLVARO_ATTRIBUTION_PURCHASE_EVENT"); event && *event)
        s.purchaseEventKey = event;
}

using Report = sdk::AttributionService::Report;

// The service's answers only go to the device log; the game acts on none of them. The device
// id is an advertising identifier, so it never reaches the log.
std::function<void(const Report&)> LogReport(std::string firstLine) {
    // The closure owns its first line, because it is called long after LogReport has returned.
    return [firstLine = std::move(firstLine)](const Report& r) {
        Log::Info(kTag, firstLine + "\nMessage: " + r.message + "\nTimestamp: " + r.timestamp +
                            "\nEvent token: " + r.eventToken + "\nCallback id: " + r.callbackId +
                            "\nJson response: " + r.jsonResponse +
                            "\nWill retry: " + (r.willRetry ? "true" : "false"));
    };
}

void LogAttribution(const sdk::AttributionService::Attribution& a) {
    Log::Info(kTag, "Attribution changed!\nTracker name: " + a.trackerName +
                        "\nTracker token: " + a.trackerToken + "\nNetwork: " + a.network +
                        "\nCampaign: " + a.campaign + "\nAdgroup: " + a.adgroup +
                        "\nCreative: " + a.creative + "\nClick label: " + a.clickLabel);
}

void LogDeferredDeeplink(const std::string& deeplink) {
    Log::Info(kTag, "Deferred deep link callback called!\n" +
                        (deeplink.empty() ? std::string("Deep link is empty")
                                          : "Deep link URL: " + deeplink));
}

}  // namespace

AdjustManager::Settings& AdjustManager::DefaultSettings() {
    static Settings settings;
    return settings;
}

// The settings are a copy, so a change to DefaultSettings after this point has no effect on the
// manager.
AdjustManager::AdjustManager() : _settings(DefaultSettings()) {
    ApplyEnvironment(_settings);
}

void AdjustManager::init() {
    if (_inited)
        return;
    sdk::AttributionService::Config config;
    config.appToken = _settings.appKey;
    config.production = true;
    config.suppressLibraryLog = true;
    config.onLog = [](const std::string& message) { Log::Info(kTag, message); };
    config.onEventTracked = LogReport("Event tracked!");
    config.onEventFailed = LogReport("Event tracking failed!");
    config.onSessionTracked = LogReport("Session tracked!");
    config.onSessionFailed = LogReport("Session tracking failed!");
    config.onDeferredDeeplink = LogDeferredDeeplink;
    config.onAttributionChanged = LogAttribution;
    // The config is moved away here, so each key and callback has to be set above this line.
    sdk::AttributionService::Instance().Start(std::move(config));
    _inited = true;
    Log::Info(kTag, "init(): attribution started");
}

void AdjustManager::LogPurchase(double price, const std::string& currency,
                                const std::string& receiptId) {
    // Uses the event key chosen at construction, so one key serves purchases in whatever currency.
    sdk::AttributionService::Instance().TrackRevenue(_settings.purchaseEventKey, price, currency,
                                                     receiptId);
}

std::string AdjustManager::getAdjustId() {
    // Before init the service is not asked and the text stays empty. An empty answer is not kept
    // as final: each later call asks again until an id arrives, and from then on the cached one is
    // returned.
    if (_adid.empty() && _inited)
        _adid = sdk::AttributionService::Instance().Adid();
    return _adid;
}

}  // namespace tolvaro
