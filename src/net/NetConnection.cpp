/*
 * Gives each connection state its name as a string literal, which callers need not free; a value
 * outside the listed states yields "UNKNOWN".
 */
#include "net/NetConnection.h"

namespace tolvaro {

const char* NetWorkStateName(NetWorkState state) {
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
    return "UNKNOWN";
}

}  // namespace tolvaro
