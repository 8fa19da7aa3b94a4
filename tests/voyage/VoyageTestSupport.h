/*
 * Sets up a playable voyage for tests from a fixed config and a fixed player record. The fixture
 * prepares the player and registers the event makers first, then Voyage() opens the event through
 * the same wiring and hands back the concrete activity. The routes and the id are shared, so
 * requests are looked up under one spelling.
 */
#pragma once

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "app/EventGameWiring.h"
#include "events/ActivityType.h"
#include "events/EventTestSupport.h"
#include "profile/ProfileTestSupport.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"
#include "voyage/VoyageTreasureActivity.h"

namespace tolvaro::testing {

constexpr int32_t kVoyageId = 9104;
constexpr const char* kOpenRoute = "logic.activityHandler.openDiceCup";
constexpr const char* kReviveRoute = "logic.activityHandler.reviveVoyage";
constexpr const char* kQuitRoute = "logic.activityHandler.quitVoyage";

// A run of ten stages with safe stages 3 and 7.
inline boost::json::object VoyageConfig() {
    // The safe stages are written out of order on purpose, so that a test can see them come back
    // as 3, 7. The special items pair with the sorted stages: the first belongs to 3, the second
    // to 7.
    return boost::json::parse(R"({"stageLength":10,"specialStages":[7,3],"boxIds":[2],
        "activityItemIds":[],"specialItems":[{"itemType":9,"itemCount":1,"itemId":2},
        {"itemType":2,"itemCount":50}]})")
        .as_object();
}

// The player's record of the run at `stage`, with four rewards on the table.
inline ActivityData VoyageRecord(int32_t stage, int32_t lastItemIndex = -1) {
    // With lastItemIndex at -1 the run is alive; passing 1 makes isDead() true from the record
    // alone.
    ActivityData d = EventRecord(kVoyageId, ActivityType::VoyageTreasure);
    d.stage = stage;
    d.items = std::vector<Item>{Item(ItemType::Coin, 100), Item(ItemType::Spins, 5),
                                Item(ItemType::None, 0), Item(ItemType::Box, 1, 2)};
    d.rewardItems = std::vector<Item>{};
    d.lastItemIndex = lastItemIndex;
    d.reviveCoins = 300;
    d.guid = 77;
    return d;
}

// A player on island 3 with 1,000 coins, and the voyage made by the registry's own wiring.
class VoyageTest : public PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartPlayer(3);
        RegisterEventGameMakers();
    }
    static VoyageTreasureActivity& Voyage(int32_t stage = 0, int32_t lastItemIndex = -1) {
        // A cast to a reference throws std::bad_cast if the registry made another type, so a
        // wiring mistake ends the test here.
        return dynamic_cast<VoyageTreasureActivity&>(
            OpenEvent(kVoyageId, ActivityType::VoyageTreasure, "voyage_treasure", VoyageConfig(),
                      VoyageRecord(stage, lastItemIndex)));
    }
    static NoticeController* Notice() { return UIManager::Instance().FindUI<NoticeController>(); }
    const FakeNetConnection::Sent* LastSent(const std::string& route) const {
        return connector->Last(route);
    }
};

}  // namespace tolvaro::testing
