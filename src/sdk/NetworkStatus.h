#pragma once

namespace tolvaro::sdk {

// How the platform can reach the network.
enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork
};

// Stand-in for the platform's reachability and for the app activity's "isNetworkConnected"
// call. On this machine the network is reachable through the local network unless a test says
// otherwise.
class NetworkStatus {
  public:
    static bool IsNetworkConnected();
    static NetworkReachability Reachability();

    static void SetNetworkConnected(bool connected);
    static void SetReachability(NetworkReachability reachability);
    static void Reset();
};

}  // namespace tolvaro::sdk
