#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/CallLog.h"

namespace tolvaro::sdk {

// Stand-in for the platform's local notifications: keeps what is scheduled.
class LocalNotifications {
  public:
    struct Scheduled {
        std::string title;
        std::string content;
        std::string channel;
        int64_t fireAtMs = 0;  // UTC
    };

    static LocalNotifications& Instance();

    // Records "LocalNotifications"/"Schedule"; fires `seconds` from now on the engine's clock.
    void Schedule(std::string title, std::string content, int seconds, std::string channel);
    // Records "LocalNotifications"/"CancelAll" and forgets every scheduled notification.
    void CancelAll();
    const std::vector<Scheduled>& Pending() const { return _pending; }

    const CallLog& Calls() const { return _calls; }
    void Reset();

  private:
    std::vector<Scheduled> _pending;
    CallLog _calls;
};

}  // namespace tolvaro::sdk
