#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvaro {

// The client's only access to the settings store. Kinds: int, bool (stored as the integer 1
// or 0), float and string. Keys are device-wide, or per player (`Scope::Player`): stored as the
// player id, "_" and the key, so that each account on the device keeps its own values.
//
// Until the player id is known, per-player reads yield the default and per-player writes and
// deletes are refused with a logged error: falling back to the bare key would let two accounts
// on one device read and overwrite each other's values.
//
// Writes are seen by later reads at once; they reach the disk on Save() or when the store
// decides. Main thread only.
class LocalStorage {
  public:
    // Key names of the settings store, each equal to its text.
    struct Key {
        // Declared names.
        static constexpr std::string_view EditorUDID = "EditorUDID";
        static constexpr std::string_view CopiedResVersion = "CopiedResVersion";
        static constexpr std::string_view DeviceID = "DeviceID";
        static constexpr std::string_view LogAttackCnt = "LogAttackCnt";
        static constexpr std::string_view LogRaidCnt = "LogRaidCnt";
        static constexpr std::string_view LogFixBuildingEvent = "LogFixBuildingEvent";
        static constexpr std::string_view LogRevengeEvent = "LogRevengeEvent";
        static constexpr std::string_view LatestIslandMessageTime = "LatestIslandMessageTime";
        static constexpr std::string_view Invite = "Invite";
        static constexpr std::string_view FanpageCode = "FanpageCode";
        static constexpr std::string_view ClearOldRes = "ClearOldRes";
        static constexpr std::string_view PLUid = "PLUid";
        static constexpr std::string_view QuickBuild = "QuickBuild";
        static constexpr std::string_view UseAlternateHost = "UseAlternateHost";

        // Device-wide keys of the application core, the UI and the connection.
        static constexpr std::string_view appleId = "appleId";            // string
        static constexpr std::string_view BindFBOver = "BindFBOver";      // bool
        static constexpr std::string_view sound = "sound";                // bool, default true
        static constexpr std::string_view music = "music";                // bool, default true
        static constexpr std::string_view key_language = "key_language";  // int, default -1
        // Per-player keys of the application core and the UI.
        static constexpr std::string_view guide_ = "guide_";  // + step name; bool
        static constexpr std::string_view attackProtectionTime = "attackProtectionTime";  // "0"
        static constexpr std::string_view fcmToken = "fcmToken";
        static constexpr std::string_view fcmIsland = "fcmIsland";
        static constexpr std::string_view fcmAll = "fcmAll";
        static constexpr std::string_view fcmCountry = "fcmCountry";

        // Device-wide keys of the feature services.
        static constexpr std::string_view fbToken = "fbToken";
        static constexpr std::string_view fbId = "fbId";
        static constexpr std::string_view fbName = "fbName";
        static constexpr std::string_view fbFullName = "fbFullName";
        static constexpr std::string_view GATE_HOST_DEBUG = "GATE_HOST_DEBUG";
        // Per-player int keys of the feature services.
        static constexpr std::string_view Bet = "Bet";
        static constexpr std::string_view BetSection = "BetSection";
        static constexpr std::string_view popRateTime = "popRateTime";
        static constexpr std::string_view popLikeTime = "popLikeTime";
        static constexpr std::string_view popGroupTime = "popGroupTime";
        static constexpr std::string_view isRatedUs = "isRatedUs";
        static constexpr std::string_view watchVideoDay = "watchVideoDay";
        static constexpr std::string_view firstChageStartTime = "firstChageStartTime";
        static constexpr std::string_view triggerPackExpire = "triggerPackExpire";
        static constexpr std::string_view CouponAppliedId = "CouponAppliedId";
        static constexpr std::string_view _watchCount = "_watchCount";            // slot id + this
        static constexpr std::string_view VoyageOpenStage_ = "VoyageOpenStage_";  // + id
        static constexpr std::string_view VoyageShowStage_ = "VoyageShowStage_";  // + id
        static constexpr std::string_view VoyageOpenViewIndex_ = "VoyageOpenViewIndex_";  // + id
        // Per-player bool keys of the feature services.
        static constexpr std::string_view showCardTip = "showCardTip";
        static constexpr std::string_view showMoreShield = "showMoreShield";
        static constexpr std::string_view showMoreBet = "showMoreBet";
        static constexpr std::string_view showAutoSpin = "showAutoSpin";
        // Per-player string keys of the feature services.
        static constexpr std::string_view InviterNewId = "InviterNewId";
        static constexpr std::string_view achievePackData = "achievePackData";
        static constexpr std::string_view WeaponMapData = "WeaponMapData";
        static constexpr std::string_view CacheMergeRequest = "CacheMergeRequest";
        static constexpr std::string_view VikingBet = "VikingBet";
    };

    // Where a key lives: one value on the device, or one per player.
    enum class Scope { Device, Player };

    // The player whose per-player keys are used; the profile service sets it once the player
    // is known and clears it when the profile is dropped.
    static void SetPlayerId(std::string playerId);
    static void ClearPlayerId();
    static const std::optional<std::string>& PlayerId();

    // The key as stored; nullopt for a per-player key while no player is known.
    static std::optional<std::string> GetKey(std::string_view key, Scope scope);

    static int64_t GetInt(std::string_view key, int64_t defaultValue = 0,
                          Scope scope = Scope::Device);
    static void SetInt(std::string_view key, int64_t value, Scope scope = Scope::Device);
    // True only when the stored integer is exactly 1.
    static bool GetBool(std::string_view key, bool defaultValue = false,
                        Scope scope = Scope::Device);
    static void SetBool(std::string_view key, bool value, Scope scope = Scope::Device);
    static float GetFloat(std::string_view key, float defaultValue = 0,
                          Scope scope = Scope::Device);
    static void SetFloat(std::string_view key, float value, Scope scope = Scope::Device);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {},
                                 Scope scope = Scope::Device);
    static void SetString(std::string_view key, std::string_view value,
                          Scope scope = Scope::Device);

    static bool HasKey(std::string_view key, Scope scope = Scope::Device);
    static void DeleteKey(std::string_view key, Scope scope = Scope::Device);
    // Wipes the whole store, every player's keys included.
    static void DeleteAll();
    // Writes the store out now; false when the write failed (logged).
    static bool Save();
};

}  // namespace tolvaro
