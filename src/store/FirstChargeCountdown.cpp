/*
 * Turns a stored start time into seconds left: Start() reads the clock once, and Tick() then
 * counts down by itself, one second per call.
 */
#include "store/FirstChargeCountdown.h"

#include "core/LocalStorage.h"
#include "core/TimeUtil.h"
#include "net/LoginManager.h"

namespace tolvaro {

int64_t FirstChargeCountdown::SecondsLeft(int64_t now, int64_t start) {
    // The second modulo lifts a negative remainder: now 100 and start 160 give -60, then 86340
    // passed and 60 left.
    const int64_t passed = ((now - start) % kTotalTime + kTotalTime) % kTotalTime;
    return kTotalTime - passed;
}

void FirstChargeCountdown::Start() {
    const int64_t now =
        LoginManager::HasInstance() ? LoginManager::Instance().getServerTime() / 1000 : 0;
    const auto key = LocalStorage::Key::firstChageStartTime;
    int64_t start = LocalStorage::GetInt(key, 0, LocalStorage::Scope::Player);
    // Zero counts as not stored, so a start saved while no LoginManager exists is replaced by a
    // later call.
    if (start == 0) {
        start = now;
        LocalStorage::SetInt(key, start, LocalStorage::Scope::Player);
    }
    expireTime = SecondsLeft(now, start);
}

std::string FirstChargeCountdown::Tick() {
    std::string text = TimeUtil::second2String(expireTime, false);
    if (--expireTime <= 0)
        expireTime = kTotalTime;
    return text;
}

}  // namespace tolvaro
