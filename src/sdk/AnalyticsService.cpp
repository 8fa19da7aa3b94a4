/*
 * Plays analytics, crash reporting and push messaging: each request goes through Record, which
 * writes it to the JSON-lines file and keeps it in the call log. The dependency check and the push
 * token also answer, by posting to the engine. Both posts carry the generation they were made
 * under and do nothing if Reset has raised it since.
 */
#include "sdk/AnalyticsService.h"

#include <openssl/rand.h>

#include <array>

#include "engine/Engine.h"
#include "engine/TextBytes.h"
#include "sdk/JsonLineFile.h"

namespace tolvaro::sdk {
namespace {

// A device token as the push service hands one out: long, random, and never to be shown.
std::string NewToken() {
    std::array<unsigned char, 24> bytes{};
    RAND_bytes(bytes.data(), static_cast<int>(bytes.size()));
    return "push-" + text::HexLower(bytes);
}

// Bumped by Reset, so answers posted before it are dropped.
int& Generation() {
    static int generation = 0;
    return generation;
}

}  // namespace

AnalyticsService::AnalyticsService() : _token(NewToken()) {}

AnalyticsService& AnalyticsService::Instance() {
    static AnalyticsService instance;
    return instance;
}

// The file line is flat: the arguments sit beside service and call, so Subscribe("news") gives
// service push, call Subscribe, topic news. An argument named service or call would replace that
// field.
void AnalyticsService::Record(const char* service, const char* method, boost::json::object args) {
    boost::json::object line{{"service", service}, {"call", method}};
    for (const auto& kv : args)
        line[kv.key()] = kv.value();
    JsonLineFile::Append(std::move(line));
    // Comes last because it gives the arguments away; the loop above has copied them by then.
    _calls.Record(service, method, std::move(args));
}

void AnalyticsService::CheckDependencies(std::function<void(Status)> done) {
    Record("analytics", "CheckDependencies", {});
    // The status is copied now, so a later SetCheckResult changes only the checks that follow.
    Engine::Instance().Post(
        [done = std::move(done), status = _checkResult, generation = Generation()] {
            if (generation == Generation() && done)
                done(status);
        });
}

void AnalyticsService::SetAnalyticsCollectionEnabled(bool on) {
    Record("analytics", "SetAnalyticsCollectionEnabled", {{"on", on}});
}

void AnalyticsService::SetSessionTimeoutSeconds(int seconds) {
    // Logged as SetSessionTimeout, not under this method's name; a CallsOf lookup must use the
    // logged one.
    Record("analytics", "SetSessionTimeout", {{"seconds", seconds}});
}

void AnalyticsService::LogEvent(const std::string& name, boost::json::object parameters) {
    Record("analytics", "LogEvent", {{"name", name}, {"params", std::move(parameters)}});
}

void AnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
    Record("analytics", "SetUserProperty", {{"name", name}, {"value", value}});
}

void AnalyticsService::SetCrashCollectionEnabled(bool on) {
    Record("crash", "SetCrashlyticsCollectionEnabled", {{"on", on}});
}

void AnalyticsService::CrashLog(const std::string& line) {
    Record("crash", "Log", {{"line", line}});
}

void AnalyticsService::SetCustomKey(const std::string& key, const std::string& value) {
    Record("crash", "SetCustomKey", {{"key", key}, {"value", value}});
}

void AnalyticsService::SetUserId(const std::string& id) {
    Record("crash", "SetUserId", {{"id", id}});
}

void AnalyticsService::RecordNonFatal(const std::string& message) {
    Record("crash", "RecordNonFatal", {{"message", message}});
}

void AnalyticsService::SetPushListeners(std::function<void(const std::string&)> onToken,
                                        std::function<void(const std::string&)> onMessage) {
    // The token itself is never written down: the record says only that one was handed out.
    Record("push", "SetListeners", {});
    _onToken = std::move(onToken);
    _onMessage = std::move(onMessage);
    // Listener and token are read when the post runs, not copied here: a SetToken made in between
    // is the one delivered, and a ClearPushListeners in between silences it.
    Engine::Instance().Post([this, generation = Generation()] {
        if (generation == Generation() && _onToken && !_token.empty())
            _onToken(_token);
    });
}

void AnalyticsService::ClearPushListeners() {
    _onToken = nullptr;
    _onMessage = nullptr;
}

void AnalyticsService::Subscribe(const std::string& topic) {
    Record("push", "Subscribe", {{"topic", topic}});
}

void AnalyticsService::Unsubscribe(const std::string& topic) {
    Record("push", "Unsubscribe", {{"topic", topic}});
}

void AnalyticsService::Reset() {
    // A post made under generation 0 then finds 1 and drops its answer. Clearing the listeners
    // alone would not stop a pending dependency check.
    ++Generation();
    _checkResult = Status::Available;
    _token = NewToken();
    ClearPushListeners();
    _calls.Clear();
}

}  // namespace tolvaro::sdk
