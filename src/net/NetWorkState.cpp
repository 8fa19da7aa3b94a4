/*
 * Turns a connection state into its fixed name for log lines.
 */
#include "net/NetWorkState.h"

namespace tolvaro::pomelo {

const char* ToString(NetWorkState state) {
    switch (state) {
        case NetWorkState::CLOSED:
            return "CLOSED";
        case NetWorkState::CONNECTING:
            return "CONNECTING";
        case NetWorkState::CONNECTED:
            return "CONNECTED";
        case NetWorkState::DISCONNECTED:
            return "DISCONNECTED";
        case NetWorkState::TIMEOUT:
            return "TIMEOUT";
        case NetWorkState::ERROR:
            return "ERROR";
    }
    // Reached only for a value outside the enum, such as a cast 6; a new enumerator needs its own
    // case above.
    return "UNKNOWN";
}

}  // namespace tolvaro::pomelo
