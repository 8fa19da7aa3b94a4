/*
 * Fills the debug replies from JSON and builds the debug request bodies, which are compiled only
 * when TOLVARO_DEBUG_TOOLS is defined.
 */
#include "net/messages/DebugMessages.h"

#include "model/MessageReaders.h"

namespace tolvaro {

void QKS2CDebug::Parse(const json::value& json) {
    QKS2C::Parse(json);
    json::Reader r(json, ClassName());
    route = r.OptString("route");
}

void QKS2CDebugCommond::Parse(const json::value& json) {
    // Goes past the direct parent, QKS2CGetGifts, to the base Parse, then calls ReadGiftList
    // itself with no test of Succeed between.
    QKS2C::Parse(json);
    ReadGiftList(json::Reader(json, ClassName()));
}

#ifdef TOLVARO_DEBUG_TOOLS
json::object QKC2SDebugCommon::ToJson() const {
    json::object body;
    body["command"] = msg::StringOrNull(command);
    // Each parameter is tested alone: with params1 empty and params2 "5", the body has "param2"
    // but no "param1".
    if (!params1.empty())
        body["param1"] = params1;
    if (!params2.empty())
        body["param2"] = params2;
    if (!params3.empty())
        body["param3"] = params3;
    return body;
}

json::object QKC2SDebugItemNum::ToJson() const {
    json::object body;
    body["itemType"] = itemType;
    body["num"] = num;
    return body;
}

json::object QKC2SDebugSpinResult::ToJson() const {
    return msg::SingleKeyBody("itemType", msg::StringOrNull(itemType));
}

json::object QKC2SDebugBeAttack::ToJson() const {
    return msg::SingleKeyBody("buildingType", buildingType);
}
#endif

}  // namespace tolvaro
