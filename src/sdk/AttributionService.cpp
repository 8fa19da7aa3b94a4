#include "sdk/AttributionService.h"

#include <openssl/rand.h>

#include <array>
#include <boost/json/object.hpp>
#include <cstdio>

#include "sdk/JsonLineFile.h"

namespace tolvaro::sdk {
namespace {

std::string NewAdid() {
    std::array<unsigned char, 16> bytes{};
    RAND_bytes(bytes.data(), static_cast<int>(bytes.size()));
    std::string id;
    char hex[3];
    for (unsigned char b : bytes) {
        std::snprintf(hex, sizeof hex, "%02x", b);
        id += hex;
    }
    return id;
}

void Write(const char* method, boost::json::object args) {
    boost::json::object line{{"service", "attribution"}, {"call", method}};
    for (const auto& kv : args)
        line[kv.key()] = kv.value();
    JsonLineFile::Append(line);
}

}  // namespace

AttributionService& AttributionService::Instance() {
    static AttributionService instance;
    return instance;
}

void AttributionService::Start(Config config) {
    boost::json::object args{{"environment", config.production ? "production" : "sandbox"},
                             {"suppressLibraryLog", config.suppressLibraryLog}};
    Write("Start", args);
    args["appToken"] = config.appToken;
    _calls.Record("Attribution", "Start", std::move(args));
    _config = std::move(config);
    _started = true;
    _adid = NewAdid();
    if (_config.onLog && !_config.suppressLibraryLog)
        _config.onLog("session started");
}

std::string AttributionService::Adid() const {
    return _started ? _adid : std::string();
}

void AttributionService::TrackRevenue(const std::string& eventToken, double amount,
                                      const std::string& currency,
                                      const std::string& transactionId) {
    // The transaction id is a store receipt: it goes to the service, never into the file.
    Write("TrackRevenue", {{"amount", amount}, {"currency", currency}, {"started", _started}});
    _calls.Record("Attribution", "TrackRevenue",
                  {{"eventToken", eventToken},
                   {"amount", amount},
                   {"currency", currency},
                   {"transactionId", transactionId}});
}

void AttributionService::Reset() {
    _started = false;
    _adid.clear();
    _config = {};
    _calls.Clear();
}

}  // namespace tolvaro::sdk
