/*
 * Forwards the connectivity question to the SDK's network status and maps its reachability kinds
 * to fixed strings.
 */
#include "net/NetworkUtil.h"

#include "sdk/NetworkStatus.h"

namespace tolvaro {

bool NetworkUtil::IsNetworkConnected() {
    return sdk::NetworkStatus::IsNetworkConnected();
}

std::string NetworkUtil::getNetWorkType() {
    switch (sdk::NetworkStatus::Reachability()) {
        case sdk::NetworkReachability::NotReachable:
            return "noInternet";
        case sdk::NetworkReachability::ReachableViaCarrierDataNetwork:
            return "cellular";
        case sdk::NetworkReachability::ReachableViaLocalAreaNetwork:
            return "wifi";
    }
    // Catches a reachability value outside the three cases, so the caller still gets a string.
    return "unknow";
}

}  // namespace tolvaro
