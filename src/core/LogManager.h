#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Singleton.h"

namespace tolvaro {

// The analytics facade as start-up, scenes and the game manager report to it. Each event is
// written to the log as one line and kept in order, so a run can be checked afterwards.
class LogManager : public Singleton<LogManager> {
  public:
    struct Event {
        std::string name;
        std::string detail;
    };

    static void logError(const std::string& errorType, const std::string& errorMessage,
                         const std::string& customKey = {});
    static void logAppStart(const std::string& startType, double initedTime);
    static void logAppNetWork(double seconds);
    static void logLoginFail(const std::string& loginType, const std::string& reason);
    static void logAppLogin(const std::string& loginType, double seconds);
    static void LogNoNetwork();
    static void logEnterBackGround(int64_t hideTime);
    static void logEnterForeGround(int64_t hideTime, int64_t showTime, bool restart);
    static void logShowForceUpdate();
    static void logGotoStore();
    static void logCreateUser();
    static void logUserState(int stars, int shields, const std::string& language, int raidWeapon,
                             int attackWeapon, int bet);
    static void logSettingSwitch(const std::string& name, const std::string& value);

    const std::vector<Event>& Events() const { return _events; }
    // Names of the events kept, in order.
    std::vector<std::string> EventNames() const;

  private:
    friend class Singleton<LogManager>;
    LogManager() = default;
    static void Record(std::string name, std::string detail);
    std::vector<Event> _events;
};

}  // namespace tolvaro
