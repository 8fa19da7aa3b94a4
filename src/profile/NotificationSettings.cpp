/*
 * Keeps two switches as integers in the settings store and combines them to decide whether a
 * notification id may be scheduled.
 */
#include "profile/NotificationSettings.h"

#include <string_view>

#include "core/Util.h"
#include "engine/SettingsStore.h"

namespace tolvaro {
namespace {

// A key never written reads as 1, which is on.
bool Read(const char* key) {
    return SettingsStore::Instance().GetInt(key, 1) != 0;
}

void Write(const char* key, bool on) {
    SettingsStore::Instance().SetInt(key, on ? 1 : 0);
    if (!on)
        Util::unscheduleAllLocalNotification();
}

}  // namespace

bool NotificationSettings::generalOn() {
    return Read(kGeneralKey);
}

bool NotificationSettings::dailyBonusOn() {
    return Read(kDailyBonusKey);
}

void NotificationSettings::setGeneralOn(bool on) {
    Write(kGeneralKey, on);
}

void NotificationSettings::setDailyBonusOn(bool on) {
    Write(kDailyBonusKey, on);
}

// The general switch overrides the other one. The string_view compares characters rather than
// pointers, and notifyId must not be null.
bool NotificationSettings::allows(const char* notifyId) {
    if (!generalOn())
        return false;
    return std::string_view(notifyId) != "dailybonus" || dailyBonusOn();
}

}  // namespace tolvaro
