/*
 * Turns a failure code into text in two steps: the code becomes a key, and the key is looked up
 * along with a general text that contains the code.
 */
#include "net/NetErrorCode.h"

#include "core/LocaleManager.h"

namespace tolvaro {

std::string NetErrorCode::getDescriptionKey(int errorCode) {
    switch (errorCode) {
        case TimeOut::TIMEOUT:
            return "error_popup_timeout";
        case TimeOut::NO_INTERNET:
            return "error_popup_no_internet";
        default:
            return std::string(ERROR_DESC_BASE) + std::to_string(errorCode);
    }
}

std::string NetErrorCode::getDescription(int errorCode) {
    const std::string fallback =
        LocaleManager::LFormat(EnumTextKey::error_popup_unknown, errorCode);
    return LocaleManager::L(getDescriptionKey(errorCode), fallback);
}

}  // namespace tolvaro
