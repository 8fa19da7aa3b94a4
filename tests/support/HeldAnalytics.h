#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FirebaseManager.h"

namespace tolvaro::testing {

// What the analytics transport holds while its services are not ready (the unit tests never
// start them unless they say so): event names in the order they were logged. Errors are not
// held; support/ReportedErrors.h reads them from the device log.
inline std::vector<std::string> HeldAnalyticsNames() {
    std::vector<std::string> names;
    if (FirebaseManager::HasInstance()) {
        for (const auto& e : FirebaseManager::Instance().cacheEventList())
            names.push_back(e.event_name);
    }
    return names;
}

// The newest held event; a test that expects one fails when there is none.
inline const FirebaseManager::cacheEvent& LastHeldAnalytics() {
    static const FirebaseManager::cacheEvent none;
    if (!FirebaseManager::HasInstance() || FirebaseManager::Instance().cacheEventList().empty()) {
        ADD_FAILURE() << "no analytics event held";
        return none;
    }
    return FirebaseManager::Instance().cacheEventList().back();
}

}  // namespace tolvaro::testing
