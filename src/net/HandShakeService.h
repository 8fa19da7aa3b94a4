#pragma once

#include <boost/json/fwd.hpp>
#include <functional>

#include "net/Package.h"

namespace tolvaro::pomelo {

class Protocol;

// The handshake request, its acknowledgement and the caller's callback.
class HandShakeService {
  public:
    static constexpr const char* Version = "0.3.0";
    static constexpr const char* Type = "unity-socket";

    using Callback = std::function<void(const boost::json::value& user)>;

    explicit HandShakeService(Protocol& protocol) : protocol(protocol) {}

    // Sends the handshake request (package type 1) and keeps the callback for the reply.
    void request(const boost::json::object& user, Callback callback);
    // Sends the acknowledgement (package type 2, empty body).
    void ack();
    // Runs the callback once, with the reply's "user" object.
    void invokeCallback(const boost::json::value& user);

    // {"sys":{"version":"0.3.0","type":"unity-socket"},"user":{...}}
    static Bytes buildMsg(const boost::json::object& user);

  private:
    Protocol& protocol;
    Callback callback;
};

}  // namespace tolvaro::pomelo
