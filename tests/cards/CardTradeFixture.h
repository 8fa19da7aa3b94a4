#pragma once

#include <cstdint>
#include <string_view>

#include "support/CardTestSupport.h"

namespace tolvaro::testing {

// A logged-in player on island 2 with the card trades of the card service: copies of cards 101
// and 104 to recycle into chest 2, wild cards 77 and 78 in the bag, 1000 coins. Only the
// connection is fake.
class CardTradeFixture : public CardTest {
  public:
    // A wild card of the bag, unexpired.
    static Item Wild(int64_t guid) {
        Item wild(ItemType::WildCard, 1, 1);
        wild.guid = guid;
        wild.expiredTime = kNow + 3'600'000;
        return wild;
    }

  protected:
    static constexpr double kPastTimeout = 10.5;
    // How long after its time-out a trade's reply is still booked.
    static constexpr double kLateWindow = 60;
    static constexpr int64_t kNow = 1'000'000;

    void SetUp() override {
        CardTest::SetUp();
        WriteSets(3);
        WriteTable("game_config", R"({"generalConfig":{"cardCollect":{"openIslandId":1}},
            "systemBool":{"card_for_chest":1},
            "cards_for_chests":{"chests":[
                {"boxId":1,"costStars":10,"cd":60,"maxSkipCDCount":2,"islandRange":[1,-1]},
                {"boxId":2,"costStars":2,"cd":60,"maxSkipCDCount":2,"islandRange":[1,-1]}]}})");
        ConfigManager::Release();
        TableManager::ReleaseForTests();
        connector = &LoginGuest();
        LoadPlayer();
        // The album's own chest presentation for a grant in time.
        EffectManager::services().onGetCardChest = [](const Item& chest,
                                                      const EffectManager::CardPackRewards& packs,
                                                      EffectManager::Action done) {
            CardManager::Instance().OnGetCardChest(chest, packs, "reward", Vector3{},
                                                   std::move(done));
        };
    }
    // The player as SetUp left it; a login reply replaces the profile.
    void LoadPlayer() {
        CardTest::LoadPlayer(2, {{101, 3}, {104, 3}});
        PM().SetCoins(1000);
        LoginManager::Instance().updateServerTime(kNow);
        Cards().addWildCard(Wild(77));
        Cards().addWildCard(Wild(78));
    }
    static bool InBag(int64_t guid) {
        for (const Item& item : Cards().getWildCardList())
            if (item.guid == guid)
                return true;
        return false;
    }
    size_t Sent(const char* route) const {
        size_t n = 0;
        for (const auto& r : connector->requests)
            n += r.route == route;
        return n;
    }
    uint32_t LastId(const char* route) const { return connector->Last(route)->id; }
    void Answer(uint32_t id, std::string_view text) {
        EXPECT_TRUE(connector->Answer(id, Obj(text)));
        Step(0);
    }
    void Push(std::string_view text) {
        connector->Push(Obj(text));
        Step(0);
    }

    FakeNetConnection* connector = nullptr;
};

}  // namespace tolvaro::testing
