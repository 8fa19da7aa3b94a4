#include "core/ABTestManager.h"

#include "core/FirebaseManager.h"

namespace tolvaro {

void ABTestManager::init(const std::map<int32_t, std::string>* abtestData) {
    // A relogin in the same run keeps the groups already applied.
    if (_applied || !abtestData)
        return;
    _applied = true;
    for (const auto& [groupVer, group] : *abtestData) {
        FirebaseManager::Instance().setABTestGroup(groupVer, group);
        if (groupVer == 1)
            _adGroup = group;
    }
}

}  // namespace tolvaro
