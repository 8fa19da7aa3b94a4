/*
 * Settles a reply's result: a missing or null errorCode, or a body that is no object, counts as
 * success, while an unreadable code becomes -1.
 */
#include "net/messages/Protocol.h"

#include "net/NetErrorCode.h"

namespace tolvaro {

void QKS2C::Parse(const json::value& json) {
    errorCode = 0;
    if (!json.is_object())
        return;
    json::Reader reader(json.get_object(), ClassName());
    if (!reader.Value("errorCode"))
        return;  // absent or null: success
    errorCode = reader.OptInt32("errorCode").value_or(kUnreadableErrorCode);
}

std::string QKS2C::showErrorMsg() const {
    return NetErrorCode::getDescription(errorCode);
}

}  // namespace tolvaro
