/*
 * Keeps scheduled notifications in a list with their due times; nothing here fires or removes one
 * when its time comes.
 */
#include "sdk/LocalNotifications.h"

#include "engine/Time.h"

namespace tolvaro::sdk {

LocalNotifications& LocalNotifications::Instance() {
    static LocalNotifications instance;
    return instance;
}

void LocalNotifications::Schedule(std::string title, std::string content, int seconds,
                                  std::string channel) {
    // Recorded first, while the strings are still whole; the step below moves them away.
    _calls.Record(
        "LocalNotifications", "Schedule",
        {{"title", title}, {"content", content}, {"seconds", seconds}, {"channel", channel}});
    // Widened before multiplying: 3,000,000 seconds make 3,000,000,000 ms, too much for a 32-bit
    // int.
    _pending.push_back(Scheduled{std::move(title), std::move(content), std::move(channel),
                                 Time::nowMs() + static_cast<int64_t>(seconds) * 1000});
}

void LocalNotifications::CancelAll() {
    _calls.Record("LocalNotifications", "CancelAll");
    _pending.clear();
}

void LocalNotifications::Reset() {
    _pending.clear();
    _calls.Clear();
}

}  // namespace tolvaro::sdk
