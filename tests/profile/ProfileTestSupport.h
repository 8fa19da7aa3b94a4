#pragma once

#include <string>
#include <vector>

#include "app/checks/CheckManager.h"
#include "core/LocaleManager.h"
#include "events/ActivityManager.h"
#include "profile/BoxManager.h"
#include "profile/HProfileManager.h"
#include "support/NetTestSupport.h"
#include "ui/AudioManager.h"
#include "ui/EffectManager.h"
#include "ui/UIManager.h"

namespace tolvaro::testing {

// A logged-in player on island `islandId` with 1,000 coins, over a fake connector, and the
// popups, checks and boxes of this subsystem released afterwards.
class PlayerTest : public NetTest {
  protected:
    void StartPlayer(int32_t islandId) {
        connector = &LoginGuest();
        HProfile p;
        p._id = "p1";
        p.coins = 1000;
        p.island = Island{islandId, "isle" + std::to_string(islandId), 0,
                          std::vector<int32_t>{1, 0, 0, 0, 0}};
        HProfileManager::Instance().SetProfile(p, 0);
    }
    void TearDown() override {
        CheckManager::Release();
        BoxManager::Release();
        UIManager::DestroySelf();
        EffectManager::DestroySelf();
        Engine::Instance().Step(0);
        ActivityManager::Release();
        AudioManager::Release();
        LocaleManager::Release();
        NetTest::TearDown();
    }
    // Answers the last request on `route`; false when none waits.
    bool Reply(const std::string& route, const std::string& body) {
        const auto* sent = connector->Last(route);
        return sent && connector->Answer(sent->id, Obj(body));
    }
    size_t Sent(const std::string& route) const {
        size_t n = 0;
        for (const auto& r : connector->requests)
            n += r.route == route;
        return n;
    }

    FakeNetConnection* connector = nullptr;
};

}  // namespace tolvaro::testing
