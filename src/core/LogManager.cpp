#include "core/LogManager.h"

#include <cstdio>

#include "engine/Log.h"

namespace tolvaro {
namespace {

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

}  // namespace

void LogManager::Record(std::string name, std::string detail) {
    Log::Info("LogManager", name + (detail.empty() ? "" : ": " + detail));
    // Analytics written while every service is being released would bring the facade back.
    if (ServiceOwner::Releasing() && !HasInstance())
        return;
    Instance()._events.push_back({std::move(name), std::move(detail)});
}

std::vector<std::string> LogManager::EventNames() const {
    std::vector<std::string> names;
    for (const auto& e : _events)
        names.push_back(e.name);
    return names;
}

void LogManager::logError(const std::string& errorType, const std::string& errorMessage,
                          const std::string& customKey) {
    Record("logError",
           errorType + " | " + errorMessage + (customKey.empty() ? "" : " | " + customKey));
}
void LogManager::logAppStart(const std::string& startType, double initedTime) {
    Record("logAppStart", startType + " " + Seconds(initedTime));
}
void LogManager::logAppNetWork(double seconds) {
    Record("logAppNetWork", Seconds(seconds));
}
void LogManager::logLoginFail(const std::string& loginType, const std::string& reason) {
    Record("logLoginFail", loginType + " " + reason);
}
void LogManager::logAppLogin(const std::string& loginType, double seconds) {
    Record("logAppLogin", loginType + " " + Seconds(seconds));
}
void LogManager::LogNoNetwork() {
    Record("LogNoNetwork", "");
}
void LogManager::logEnterBackGround(int64_t hideTime) {
    Record("logEnterBackGround", std::to_string(hideTime));
}
void LogManager::logEnterForeGround(int64_t hideTime, int64_t showTime, bool restart) {
    Record("logEnterForeGround", std::to_string(hideTime) + " " + std::to_string(showTime) +
                                     (restart ? " restart" : " resume"));
}
void LogManager::logShowForceUpdate() {
    Record("logShowForceUpdate", "");
}
void LogManager::logGotoStore() {
    Record("logGotoStore", "");
}
void LogManager::logCreateUser() {
    Record("logCreateUser", "");
}
void LogManager::logUserState(int stars, int shields, const std::string& language, int raidWeapon,
                              int attackWeapon, int bet) {
    Record("logUserState",
           "stars=" + std::to_string(stars) + " shields=" + std::to_string(shields) +
               " language=" + language + " raidWeapon=" + std::to_string(raidWeapon) +
               " attackWeapon=" + std::to_string(attackWeapon) + " bet=" + std::to_string(bet));
}
void LogManager::logSettingSwitch(const std::string& name, const std::string& value) {
    Record("logSettingSwitch", name + " " + value);
}

}  // namespace tolvaro
