/*
 * Imitates an attribution service: Start assigns a device id and keeps the configuration, and both
 * Start and TrackRevenue answer through its callbacks on a later frame. Those answers go through
 * Later, which hands over the configuration as it stands by then and drops what was posted before
 * a Reset. Each request is noted twice: in the call log with its tokens, and in the file without
 * them.
 */
#include "sdk/AttributionService.h"

#include <openssl/rand.h>

#include <array>
#include <boost/json/object.hpp>

#include "engine/Engine.h"
#include "engine/TextBytes.h"
#include "engine/Time.h"
#include "sdk/JsonLineFile.h"

namespace tolvaro::sdk {
namespace {

std::string NewAdid() {
    std::array<unsigned char, 16> bytes{};
    RAND_bytes(bytes.data(), static_cast<int>(bytes.size()));
    return text::HexLower(bytes);
}

// Touches the file only; callers record in _calls themselves because the two notes differ.
void Write(const char* method, boost::json::object args) {
    boost::json::object line{{"service", "attribution"}, {"call", method}};
    for (const auto& kv : args)
        line[kv.key()] = kv.value();
    JsonLineFile::Append(std::move(line));
}

// Bumped by Reset, so answers posted before it are dropped.
int& Generation() {
    static int generation = 0;
    return generation;
}

}  // namespace

AttributionService& AttributionService::Instance() {
    static AttributionService instance;
    return instance;
}

void AttributionService::Start(Config config) {
    boost::json::object args{{"environment", config.production ? "production" : "sandbox"},
                             {"suppressLibraryLog", config.suppressLibraryLog}};
    // Written from a copy before the app token is added, so the token reaches the call log but not
    // the file.
    Write("Start", args);
    args["appToken"] = config.appToken;
    _calls.Record("Attribution", "Start", std::move(args));
    _config = std::move(config);
    _started = true;
    _adid = NewAdid();
    // This callback runs inside Start itself, before it returns; the others wait for the post
    // below.
    if (_config.onLog && !_config.suppressLibraryLog)
        _config.onLog("session started");
    // Fixed now, so a SetFailing made before the answer does not change which session callback
    // runs.
    const bool failing = _failing;
    Later([this, failing](const Config& c) {
        const Report report = MakeReport(failing ? "session failed" : "session tracked", {});
        if (failing) {
            if (c.onSessionFailed)
                c.onSessionFailed(report);
            return;
        }
        if (c.onSessionTracked)
            c.onSessionTracked(report);
        if (c.onAttributionChanged)
            c.onAttributionChanged({"Organic", "abc123", "Organic", "", "", "", "", _adid});
        // Read on the later frame, so a link set right after Start is still handed over, following
        // the attribution.
        if (!_deferredDeeplink.empty() && c.onDeferredDeeplink)
            c.onDeferredDeeplink(_deferredDeeplink);
    });
}

AttributionService::Report AttributionService::MakeReport(const std::string& message,
                                                          const std::string& eventToken) const {
    Report r;
    r.message = message;
    r.timestamp = std::to_string(Time::nowMs());
    r.adid = _adid;
    r.eventToken = eventToken;
    r.jsonResponse = "{}";
    r.willRetry = _failing;
    return r;
}

void AttributionService::Later(std::function<void(const Config&)> answer) {
    Engine::Instance().Post([this, answer = std::move(answer), generation = Generation()] {
        if (generation == Generation())
            answer(_config);
    });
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
    // Judged at the call: revenue told before Start counts as failed even if Start comes before
    // the answer, which then goes to the new onEventFailed. With no Start at all the callbacks are
    // empty and nothing is called.
    const bool failed = _failing || !_started;
    Later([this, failed, eventToken](const Config& c) {
        const Report report = MakeReport(failed ? "event failed" : "event tracked", eventToken);
        if (const auto& handler = failed ? c.onEventFailed : c.onEventTracked)
            handler(report);
    });
}

void AttributionService::Reset() {
    // Without this, an answer still pending would reach the callbacks of a Start made after the
    // reset.
    ++Generation();
    _started = false;
    _failing = false;
    _deferredDeeplink.clear();
    _adid.clear();
    _config = {};
    _calls.Clear();
}

}  // namespace tolvaro::sdk
