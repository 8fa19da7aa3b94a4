#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "data/ConfigManager.h"
#include "data/ResManager.h"
#include "data/TableManager.h"
#include "engine/Node.h"
#include "island/IslandServices.h"
#include "island/PlayerIslandManager.h"
#include "profile/HProfileManager.h"
#include "support/NetTestSupport.h"
#include "support/TutorialSupport.h"
#include "ui/AudioManager.h"
#include "ui/EffectManager.h"
#include "ui/UIManager.h"

namespace tolvaro::testing {

// The player's own island against the fake connection: the island table's row of island 1, a
// guest login, the player's profile and island manager, and the server's build replies.
class PlayerIslandTest : public NetTest {
  protected:
    static constexpr const char* kBuildRoute = "logic.islandHandler.buildOrFix";

    // The table row of island 1 ("isle_1").
    virtual std::string_view IslandRow() const = 0;

    void SetUp() override {
        NetTest::SetUp();
        TableManager::ReleaseForTests();
        ConfigManager::Release();
        ResManager::Release();
        HProfileManager::Release();
        islandServices() = {};
        auto row = json::Parse(IslandRow(), "test");
        TableManager::AddTableIsland(TableIsland::Parse(&*row));
        connector = &LoginGuest();
    }
    void TearDown() override {
        if (manager)
            Node::Destroy(manager->node());
        UIManager::DestroySelf();
        EffectManager::DestroySelf();
        Step(0);
        AudioManager::Release();
        islandServices() = {};
        HProfileManager::Release();
        ConfigManager::Release();
        ResManager::Release();
        TableManager::ReleaseForTests();
        NetTest::TearDown();
    }

    // The player "p1" with 5 stars on island 1 with these buildings, and its island manager.
    // The player is past the tutorial, which IslandGuideTest follows.
    PlayerIslandManager& Start(std::vector<int32_t> buildings, int64_t coins) {
        FinishTutorial();
        HProfile p;
        p._id = "p1";
        p.coins = coins;
        p.stars = 5;
        p.island = Island{1, "isle_1", 0, std::move(buildings)};
        HProfileManager::Instance().profile = p;
        manager = &PlayerIslandManager::Create();
        manager->Init(*p.island);
        return *manager;
    }

    // The build requests sent, oldest first, and the newest.
    std::vector<const FakeNetConnection::Sent*> Sent() const {
        std::vector<const FakeNetConnection::Sent*> out;
        for (const auto& s : connector->requests)
            if (s.route == kBuildRoute)
                out.push_back(&s);
        return out;
    }
    const FakeNetConnection::Sent* Last() const { return connector->Last(kBuildRoute); }
    // Answers a build request for its building; `extra` adds the reply's other keys
    // (",\"buildingLevel\":1,...").
    void Reply(const FakeNetConnection::Sent* s, std::string_view extra) {
        ASSERT_NE(s, nullptr);
        const int32_t type = json::AsInt32(s->body.at("buildingType")).value_or(-1);
        connector->Answer(s->id,
                          Obj(R"({"type":"S2CBuildOrFix","buildingType":)" + std::to_string(type) +
                              R"(,"islandId":1)" + std::string(extra) + "}"));
        Step(0);
    }
    static HProfileManager& Profile() { return HProfileManager::Instance(); }

    FakeNetConnection* connector = nullptr;
    PlayerIslandManager* manager = nullptr;
};

}  // namespace tolvaro::testing
