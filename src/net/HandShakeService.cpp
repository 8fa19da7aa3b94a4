/*
 * Sends the client's two handshake messages through the Protocol and keeps one callback, which
 * request stores and invokeCallback hands the reply's user data.
 */
#include "net/HandShakeService.h"

#include "engine/Json.h"
#include "net/Protocol.h"

namespace tolvaro::pomelo {

Bytes HandShakeService::buildMsg(const boost::json::object& user) {
    boost::json::object sys;
    sys["version"] = Version;
    sys["type"] = Type;
    boost::json::object msg;
    msg["sys"] = std::move(sys);
    msg["user"] = user;
    std::string text = json::Serialize(msg);
    return Bytes(text.begin(), text.end());
}

void HandShakeService::request(const boost::json::object& user, Callback cb) {
    protocol.send(PackageType::PKG_HANDSHAKE, buildMsg(user));
    callback = std::move(cb);
}

void HandShakeService::ack() {
    protocol.send(PackageType::PKG_HANDSHAKE_ACK, {});
}

void HandShakeService::invokeCallback(const boost::json::value& user) {
    // The member is emptied before the call, so the callback can start another request without its
    // new callback being wiped, and a second reply finds nothing to run.
    Callback cb = std::move(callback);
    callback = nullptr;
    if (cb)
        cb(user);
}

}  // namespace tolvaro::pomelo
