#pragma once

#include <cstdint>
#include <vector>

#include "core/EventManager.h"
#include "engine/ScopedConnection.h"
#include "events/ActivityType.h"
#include "events/EventTestSupport.h"
#include "model/ShareRecordParam.h"

namespace tolvaro::testing {

// A battle pass runs in the event registry, so the island's shares count for it.
inline void BattlePassRuns() {
    OpenEvent(23, ActivityType::BATTLE_PASS, "battle_pass");
}

// Keeps the event ids of the share records raised for the battle pass while it lives.
inline ScopedConnection KeepShareRecords(std::vector<int32_t>& ids) {
    return EventManager::Instance().AddListener(
        EventManager::Keys::OnShareRecord, [&ids](IEventParam* p) {
            if (auto* shared = dynamic_cast<ShareRecordParam*>(p))
                ids.push_back(shared->record.activityId);
        });
}

}  // namespace tolvaro::testing
