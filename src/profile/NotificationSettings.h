#pragma once

namespace tolvaro {

// The player's two notification switches from the settings popup, kept on the device:
// "notifyGeneral" lets local notifications be scheduled at all, "notifyDailyBonus" lets the
// daily-bonus reminder among them. Both are on until the player turns them off.
class NotificationSettings {
  public:
    static constexpr const char* kGeneralKey = "notifyGeneral";
    static constexpr const char* kDailyBonusKey = "notifyDailyBonus";

    static bool generalOn();
    static bool dailyBonusOn();
    // Turning one off also drops what is scheduled, so that nothing already queued fires.
    static void setGeneralOn(bool on);
    static void setDailyBonusOn(bool on);
    // Whether a notification of this id may be scheduled ("dailybonus" is the reminder).
    static bool allows(const char* notifyId);
};

}  // namespace tolvaro
