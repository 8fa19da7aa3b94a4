#include "net/messages/Protocol.h"

#include "net/NetErrorCode.h"
#include "net/messages/MessageReaders.h"

namespace tolvaro {

void QKS2C::Parse(const json::value& json) {
    errorCode = 0;
    if (!json.is_object())
        return;
    json::Reader reader(json.get_object(), ClassName());
    errorCode = msg::Int32(reader, "errorCode");
}

std::string QKS2C::showErrorMsg() const {
    return NetErrorCode::getDescription(errorCode);
}

void QKS2CUnparsed::Parse(const json::value& json) {
    QKS2C::Parse(json);
    raw = json;
}

}  // namespace tolvaro
