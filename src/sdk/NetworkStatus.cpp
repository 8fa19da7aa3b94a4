/*
 * Holds one process-wide pair of network answers that tests can change.
 */
#include "sdk/NetworkStatus.h"

namespace tolvaro::sdk {
namespace {

struct State {
    bool connected = true;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
};

State& Current() {
    static State state;
    return state;
}

}  // namespace

bool NetworkStatus::IsNetworkConnected() {
    return Current().connected;
}

NetworkReachability NetworkStatus::Reachability() {
    return Current().reachability;
}

// The two values are independent: going offline here leaves Reachability as it was, so a full
// outage needs both setters.
void NetworkStatus::SetNetworkConnected(bool connected) {
    Current().connected = connected;
}

void NetworkStatus::SetReachability(NetworkReachability reachability) {
    Current().reachability = reachability;
}

// Assigning a fresh State brings back the defaults declared above.
void NetworkStatus::Reset() {
    Current() = State{};
}

}  // namespace tolvaro::sdk
