#include "core/AdjustManager.h"

#include <cstdlib>

#include "engine/Log.h"
#include "sdk/AttributionService.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "AdjustManager";

void ApplyEnvironment(AdjustManager::Settings& s) {
    if (const char* token = std::getenv("TOLVARO_ATTRIBUTION_APP_TOKEN"); token && *token)
        s.appKey = token;
    if (const char* event = std::getenv("TOLVARO_ATTRIBUTION_PURCHASE_EVENT"); event && *event)
        s.purchaseEventKey = event;
}

}  // namespace

AdjustManager::Settings& AdjustManager::DefaultSettings() {
    static Settings settings;
    return settings;
}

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
    sdk::AttributionService::Instance().Start(std::move(config));
    _inited = true;
    Log::Info(kTag, "init(): attribution started");
}

void AdjustManager::LogPurchase(double price, const std::string& currency,
                                const std::string& receiptId) {
    sdk::AttributionService::Instance().TrackRevenue(_settings.purchaseEventKey, price, currency,
                                                     receiptId);
}

std::string AdjustManager::getAdjustId() {
    if (_adid.empty() && _inited)
        _adid = sdk::AttributionService::Instance().Adid();
    return _adid;
}

}  // namespace tolvaro
