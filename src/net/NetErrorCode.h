/*
 * Names the failure codes as plain int constants, grouped by feature, and declares the two
 * functions that turn a code into a text key and into localised text. The groups only sort the
 * names: the functions get a bare int, so all groups share one range of numbers. A new code must
 * differ from those in every group, or both would show the same text.
 */
#pragma once

#include <string>
#include <string_view>

namespace tolvaro {

// Failure codes of server replies, and the client's own codes for time-outs and connection
// failures. Each code's text is "error_popup_" + the code in the text tables; a code without
// one shows the general text "error_popup_unknown" with the code.
class NetErrorCode {
  public:
    // A view rather than a string, so it has to be made a std::string before the code's digits are
    // appended.
    static constexpr std::string_view ERROR_DESC_BASE = "error_popup_";

    // SUCCESS gets no special treatment in the key lookup: 0 would give "error_popup_0", so test
    // for it before asking for a text.
    struct Common {
        static constexpr int SUCCESS = 0;
        static constexpr int USER_DOES_NOT_EXIST = 1;
        static constexpr int REDIS_QUERY_ERROR = 2;
        static constexpr int MONGO_QUERY_ERROR = 3;
        static constexpr int PROMISE_ERROR = 4;
        static constexpr int INVALID_PROTO_ARGUMENTS = 5;
        static constexpr int INVALID_DEVICE_ID = 6;
        static constexpr int NO_AVAILABLE_CONNECTOR = 7;
        static constexpr int IAP_FREE_PRODUCT_CANNOT_BUY = 16;
        static constexpr int IAP_FREE_PRODUCT_REACH_LIMIT = 17;
        static constexpr int DAILY_BONUS_HAS_CLAIMED = 20;
        static constexpr int INSUFFICIENT_COINS = 30;
        static constexpr int INSUFFICIENT_GEMS = 31;
        static constexpr int ITEM_NOT_EXIST = 50;
        static constexpr int ITEM_TYPE_ERROR = 51;
    };
    // Other codes below 100 belong to Common, so this group starts at 100.
    struct Slot {
        static constexpr int INSUFFICIENT_SPINS = 100;
    };
    // Renumbering a constant also changes its text key: 203 reads "error_popup_203", and the text
    // tables must follow.
    struct Island {
        static constexpr int INCORRECT_FIX_FLAG = 200;
        static constexpr int BUILDING_ALREADY_MAX_LEVEL = 201;
        static constexpr int BUILD_DUPLICATE = 202;
        static constexpr int BUILDING_ALREADY_EXISTS = 203;
    };
    struct Social {
        static constexpr int INVALID_GIFT_SENDER = 300;
        static constexpr int INVALID_GIFT_ITEM = 301;
        static constexpr int FACEBOOK_QUERY_ME_ERROR = 302;
        static constexpr int FACEBOOK_QUERY_INFO_ERROR = 310;
    };
    // The numbers jump from 409 to 420, and keys are built from the number alone, so gaps need no
    // entry.
    struct ActivityError {
        static constexpr int COLLECT_COUNT_NOT_ENOUGH = 400;
        static constexpr int ACTIVITY_NOT_FOUND = 401;
        static constexpr int RANK_REWARD_CLAIMED = 402;
        static constexpr int RANK_REWARD_NOT_IN_RANK = 403;
        static constexpr int RANK_REWARD_NO_REWARD_CONFIG = 404;
        static constexpr int COLLECT_REWARD_INDEX_MAX = 405;
        static constexpr int RANK_REWARD_CAN_NOT_CLAIM = 406;
        static constexpr int VOT_INSUFFICIENT_COINS = 407;
        static constexpr int VOT_ALL_STAGES_COMPLETED = 408;
        static constexpr int VOT_WRONG_STAGE = 409;
        static constexpr int WRONG_QUEST = 420;
        static constexpr int QUEST_NOT_COMPLETED = 421;
    };
    struct FanpageError {
        static constexpr int CODE_NOT_EXIST = 500;
        static constexpr int CODE_TIME_WRONG = 501;
        static constexpr int REWARD_ALREADY_CLAIMED = 502;
    };
    // Not a dense range either: 705, for example, has no name here, yet would still get a key of
    // its own.
    struct EquipError {
        static constexpr int MERGE_ITEM_COUNT_WRONG = 700;
        static constexpr int MERGE_EQUIP_NOT_EXIST = 701;
        static constexpr int MERGE_SEQUENCE_ID_WRONG = 702;
        static constexpr int MERGE_EQUIP_CONFIG_WRONG = 703;
        static constexpr int MERGE_EQUIP_CONSUME_ERROR = 704;
        static constexpr int MERGE_FUNC_CONFIG_WRONG = 706;
        static constexpr int MERGE_NEW_EQUIP_WRONG = 707;
        static constexpr int MERGE_CONFIRM_TIME_WRONG = 710;
        static constexpr int MERGE_CD_GEM_NOT_ENOUGH = 720;
        static constexpr int MERGE_CD_GEM_WRONG = 721;
        static constexpr int USE_EQUIP_LEVEL_LOW = 731;
    };
    struct CardForChestError {
        static constexpr int INSUFFICIENT_STARS = 800;
        static constexpr int INSUFFICIENT_CARDS = 801;
        static constexpr int RECYCLE_NOT_ALLOWED = 802;
        static constexpr int REACH_MAX_SKIP_CD_COUNT = 803;
    };
    // The only codes with worded keys. They are negative, which keeps them apart from the other
    // groups, and the key lookup matches them by name, so a new value here would keep its key.
    struct TimeOut {
        static constexpr int NO_INTERNET = -100;
        static constexpr int TIMEOUT = -200;
    };
    // Starting at 90001 keeps these far above the feature groups, which end at 803. They have no
    // worded keys: 90001 becomes "error_popup_90001" like any other number.
    struct ClientErrorCode {
        static constexpr int SERVER_DISCONNECTED = 90001;
        static constexpr int INVALID_CHARACTERS = 90002;
        static constexpr int CHECK_NETWORK = 90003;
        static constexpr int UPDATE_APP = 90007;
        static constexpr int CANNOT_CONNECT_SERVER = 90008;
        static constexpr int BULDING_NEED_FIX = 90009;
        static constexpr int BULDING_ALREADY_FIX = 90010;
        static constexpr int AD_NOT_FOUND = 90011;
        static constexpr int DOWNLOAD_ERROR = 90012;
    };

    // The text key of a code: "error_popup_timeout" for -200, "error_popup_no_internet" for
    // -100, else "error_popup_" + the code.
    static std::string getDescriptionKey(int errorCode);
    // The localised text of a code, or the general text with the code.
    static std::string getDescription(int errorCode);
};

}  // namespace tolvaro
