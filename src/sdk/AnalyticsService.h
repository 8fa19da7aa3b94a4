#pragma once

#include <boost/json/object.hpp>
#include <functional>
#include <string>

#include "sdk/CallLog.h"

namespace tolvaro::sdk {

// Stand-in for the analytics, crash-report and push-message services, which share one
// start-up. Every call is kept (Calls) and written as a line to the JSON-lines file; the
// readiness check and the push token answer on a later frame, as the real library does.
class AnalyticsService {
  public:
    enum class Status { Available, Missing };

    static AnalyticsService& Instance();

    // Start-up: the library's check of its dependencies; `done` gets the status on a later
    // frame (Available unless a test set another).
    void CheckDependencies(std::function<void(Status)> done);

    void SetAnalyticsCollectionEnabled(bool on);
    void SetSessionTimeoutSeconds(int seconds);
    void LogEvent(const std::string& name, boost::json::object parameters);
    void SetUserProperty(const std::string& name, const std::string& value);

    void SetCrashCollectionEnabled(bool on);
    void CrashLog(const std::string& line);
    void SetCustomKey(const std::string& key, const std::string& value);
    void SetUserId(const std::string& id);
    void RecordNonFatal(const std::string& message);

    // Push messages: the token arrives on a later frame after the listener is set.
    void SetPushListeners(std::function<void(const std::string& token)> onToken,
                          std::function<void(const std::string& from)> onMessage);
    void ClearPushListeners();
    void Subscribe(const std::string& topic);
    void Unsubscribe(const std::string& topic);

    // Test controls.
    void SetCheckResult(Status status) { _checkResult = status; }
    void SetToken(std::string token) { _token = std::move(token); }
    const std::string& Token() const { return _token; }
    const CallLog& Calls() const { return _calls; }
    void Reset();

  private:
    AnalyticsService();
    void Record(const char* service, const char* method, boost::json::object args);
    Status _checkResult = Status::Available;
    std::string _token;
    std::function<void(const std::string&)> _onToken;
    std::function<void(const std::string&)> _onMessage;
    CallLog _calls;
};

}  // namespace tolvaro::sdk
