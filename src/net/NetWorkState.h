#pragma once

namespace tolvaro::pomelo {

// Connection state as callers see it. DISCONNECTED, TIMEOUT and ERROR are final: a new
// connection needs a new client (or a new InitClient after disconnect()).
enum class NetWorkState {
    CLOSED = 0,
    CONNECTING = 1,
    CONNECTED = 2,
    DISCONNECTED = 3,
    TIMEOUT = 4,
    ERROR = 5
};

const char* ToString(NetWorkState state);

}  // namespace tolvaro::pomelo
