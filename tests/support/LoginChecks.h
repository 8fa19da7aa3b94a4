#pragma once

#include <boost/json/parse.hpp>

#include "app/checks/CheckManager.h"
#include "engine/Engine.h"
#include "support/FakeNetConnection.h"

namespace tolvaro::testing {

// Lets the after-login checks of the slot's first set-up run to their end with nothing to
// show: the pending-rewards and daily-bonus requests are answered empty on `connector`, or,
// without one, refused by the network on the next tick.
inline void EndLoginChecks(FakeNetConnection* connector = nullptr) {
    const std::pair<const char*, const char*> answers[] = {
        {"logic.logicHandler.getRewards", R"({"type":"S2CGetRewards","rewards":[]})"},
        {"logic.logicHandler.getDailyBonus", R"({"type":"S2CGetDailyBonus","todayClaimed":1})"},
    };
    for (int frame = 0; frame < 10; ++frame) {
        if (!CheckManager::HasInstance() ||
            !CheckManager::Instance().Running(CheckManager::Queue::Login))
            return;
        if (connector) {
            for (const auto& [route, reply] : answers)
                if (const auto* sent = connector->Last(route))
                    connector->Answer(sent->id, boost::json::parse(reply).as_object());
        }
        Engine::Instance().Step(0);
    }
}

}  // namespace tolvaro::testing
