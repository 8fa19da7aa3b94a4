#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "data/ConfigManager.h"
#include "data/ResManager.h"
#include "data/TableManager.h"
#include "engine/Node.h"
#include "engine/ui/Widgets.h"
#include "island/IslandController.h"
#include "island/IslandServices.h"
#include "island/PlayerIslandManager.h"
#include "model/IslandData.h"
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
        HProfileManager::Instance().ForTests().profile = p;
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

// An island object as its template builds it: five buildings of five levels, each level with
// its normal and damaged picture, pictures that catch no touches.
inline Node& MakeIslandObject() {
    Node& island = Node::Create("isle_1_island");
    island.AddComponent<IslandController>();
    for (int32_t t = 0; t < 5; ++t) {
        Node& building = Node::Create(BuildingTypeName(t), &island);
        building.transform().position = {3.f * static_cast<float>(t), 1, 0};
        for (int level = 1; level <= 5; ++level) {
            Node& l = Node::Create("level" + std::to_string(level), &building);
            l.SetActive(false);
            for (const char* part : {"normal", "damaged"}) {
                Node& picture = Node::Create(part, &l);
                picture.transform().size = {200, 240};
                Image& image = picture.AddComponent<Image>();
                image.sprite = part;
                image.raycastTarget = false;
            }
        }
    }
    return island;
}

// Island 1 with its five buildings' prices for all five levels, as MakeIslandObject draws it.
class FiveLevelIslandTest : public PlayerIslandTest {
  protected:
    std::string_view IslandRow() const override {
        return R"({"id":1,"name":"isle_1","maxBuildingLevel":5,"buildings":[
            {"type":0,"prices":[100,200,300,400,500],"fixPrices":[50,60,70,80,90]},
            {"type":1,"prices":[110,210,310,410,510],"fixPrices":[55,65,75,85,95]},
            {"type":2,"prices":[120,220,320,420,520],"fixPrices":[60,70,80,90,100]},
            {"type":3,"prices":[130,230,330,430,530],"fixPrices":[65,75,85,95,105]},
            {"type":4,"prices":[140,240,340,440,540],"fixPrices":[70,80,90,100,110]}]})";
    }
};

// Island 1 with the house two levels high and the other buildings one.
class SmallIslandTest : public PlayerIslandTest {
  protected:
    std::string_view IslandRow() const override {
        return R"({"id":1,"name":"isle_1","buildings":[
            {"type":0,"prices":[100,200],"fixPrices":[50]},
            {"type":1,"prices":[110,210],"fixPrices":[55]},
            {"type":2,"prices":[120],"fixPrices":[60]},
            {"type":3,"prices":[130],"fixPrices":[65]},
            {"type":4,"prices":[140],"fixPrices":[70]}]})";
    }
};

}  // namespace tolvaro::testing
