/*
 * Checks the reward for completing an island, from the event's configuration to the popup that
 * pays it out. checkIslandMasterReward takes a reward and a callback: it either shows the popup or
 * runs the callback at once, and the callback must run exactly once on every path tested here. The
 * popups are built from a bundle that a test writes first, so leaving out WriteTemplates is how
 * the missing template is simulated. Coins are credited by the presentation that follows the
 * collect tap, not by the check itself.
 */
#include "events/IslandMasterActivity.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "data/ResUtil.h"
#include "events/ActivityType.h"
#include "events/EventTestSupport.h"
#include "profile/ProfileTestSupport.h"
#include "support/BundleWriter.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

TEST(IslandMasterRowTable, TheRowIs190AnItemBelowThreeAnd150FromThreeOn) {
    // The width per item drops at three: two items take 2 x 190 = 380, while three take 3 x 150 =
    // 450 rather than 570. An empty row has no width.
    const std::pair<size_t, float> cases[] = {{1, 190}, {2, 380}, {3, 450}, {4, 600}, {0, 0}};
    for (const auto& [items, width] : cases)
        EXPECT_FLOAT_EQ(IslandMasterRowWidth(items), width) << items;
}

// An empty `counts` gives a reward whose item list is present but empty. That differs from a
// default Reward, which has no list, and the tests use both.
Reward Coins(std::vector<int64_t> counts) {
    Reward r;
    r.reason = Reward::RewardReason::IslandMaster;
    r.items = std::vector<Item>{};
    for (int64_t c : counts)
        r.items->emplace_back(ItemType::Coin, c);
    return r;
}

class IslandMasterTest : public testing::PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartPlayer(4);
    }
    // Registers event 14 with two configured reward items. The cast to a reference throws if the
    // manager built another class for this type, so a wrong type fails here and not later. Pass
    // false for an event whose record is not open.
    static IslandMasterActivity& Master(bool open = true) {
        json::array items;
        items.push_back(json::object{{"itemType", 0}, {"itemCount", 100}});
        items.push_back(json::object{{"itemType", 2}, {"itemCount", 5}});
        json::object config;
        config["islandMasterReward"] = json::object{{"reason", 11}, {"items", items}};
        return dynamic_cast<IslandMasterActivity&>(
            testing::OpenEvent(14, ActivityType::ISLAND_MASTER, "island_master", config,
                               testing::EventRecord(14, ActivityType::ISLAND_MASTER, open)));
    }
    // Writes the bundle both popups are built from. It must run before a popup is opened, and the
    // node names matter: the tests look up "RewardNode" and "TextLabel2" by name.
    static void WriteTemplates() {
        auto text = [](const char* name) {
            return json::object{{"name", name}, {"components", {{{"type", "Text"}}}}};
        };
        const json::object button{{"name", "Button"},
                                  {"components", {{{"type", "Image"}}, {{"type", "Button"}}}},
                                  {"children", {text("Label")}}};
        const std::string complete = boost::json::serialize(json::object{
            {"name", "CompletePopup"},
            {"children",
             {{{"name", "RewardNode"}}, text("TextLabel1"), text("TextLabel2"), button}}});
        const std::string intro = boost::json::serialize(json::object{
            {"name", "IntroductionPopup"},
            {"children",
             {text("TimeLabel"), {{"name", "RewardNode"}}, text("TextLabel1"), button}}});
        testing::WriteBundle(
            std::filesystem::path(ResUtil::PersistDataPath()) / "Activity" / "island_master.bdl",
            {{"CompletePopup.json", complete}, {"IntroductionPopup.json", intro}});
    }
    static IslandMasterCompleteController* Popup() {
        return UIManager::Instance().FindUI<IslandMasterCompleteController>();
    }
};

TEST_F(IslandMasterTest, TheEventIsFoundOpenOrNotAndKeepsItsConfiguredReward) {
    EXPECT_EQ(IslandMasterActivity::getIslandMasterActivity(), nullptr);
    // Registered but not open: the lookup must go by the type alone and not by the open state.
    IslandMasterActivity& master = Master(false);
    EXPECT_EQ(IslandMasterActivity::getIslandMasterActivity(), &master)
        << "an island completed as the event closes still pays";
    ASSERT_TRUE(master.getRewardItem());
    EXPECT_EQ(master.getRewardItem()->size(), 2u);
    EXPECT_EQ(master.getCompletePopupPath(), "Activity/island_master/CompletePopup");
}

TEST_F(IslandMasterTest, WithNothingToShowTheCheckGoesOnOnceWithoutAPopup) {
    WriteTemplates();
    // The order of the rows matters. An event registered by Master() stays for the rows after it,
    // so the row without an event has to come first.
    struct Case {
        const char* what;
        bool event;
        Reward reward;
    } cases[] = {
        {"no island master registered", false, Coins({500})},
        {"a reward without items", true, Coins({})},
        {"a reward with no item list", true, Reward{}},
    };
    for (const Case& c : cases) {
        if (c.event)
            Master();
        int nexts = 0;
        IslandMasterActivity::checkIslandMasterReward(c.reward, [&] { ++nexts; });
        EXPECT_EQ(nexts, 1) << c.what;
        EXPECT_EQ(Popup(), nullptr) << c.what;
    }
}

TEST_F(IslandMasterTest, AMissingTemplateRunsTheCheckOnAtOnce) {
    // The event and the reward are both valid here and only the bundle is absent. If the callback
    // were not run, whatever waits behind the check would never go on.
    Master();
    int nexts = 0;
    IslandMasterActivity::checkIslandMasterReward(Coins({500}), [&] { ++nexts; });
    EXPECT_EQ(nexts, 1);
    EXPECT_EQ(Popup(), nullptr);
}

TEST_F(IslandMasterTest, CollectingPresentsAndCreditsTheRewardThenTheCheckGoesOnOnce) {
    WriteTemplates();
    Master();
    int nexts = 0;
    IslandMasterActivity::checkIslandMasterReward(Coins({300, 700}), [&] { ++nexts; });
    IslandMasterCompleteController* popup = Popup();
    ASSERT_NE(popup, nullptr);
    Node* row = popup->node().Find("RewardNode");
    // Two items at 190 each.
    EXPECT_FLOAT_EQ(row->transform().size.x, 380);
    EXPECT_FLOAT_EQ(row->transform().size.y, 100);
    EXPECT_EQ(row->childCount(), 2u);
    EXPECT_FLOAT_EQ(row->GetChild(0)->transform().scale.x, 0.8f);
    EXPECT_EQ(popup->node().Find("TextLabel2")->GetComponent<Text>()->text,
              LocaleManager::L("island_master_reward_desc"));
    popup->onClick();
    // The second tap must not start another presentation. The player begins with 1,000 coins, so
    // one credit of 300 + 700 gives 2,000, and a second would give 3,000.
    popup->onClick();
    EXPECT_EQ(nexts, 0) << "the queue waits for the popup to go";
    // Long enough for the presentation to play and the popup to close, after which the callback
    // may run.
    Advance(10);
    EXPECT_EQ(HProfileManager::Instance().Coins(), 2000) << "credited once, by the presentation";
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(nexts, 1);
}

TEST_F(IslandMasterTest, TheIntroductionShowsTheConfiguredRewardRow) {
    WriteTemplates();
    // The row comes from the two items in the event's configuration, not from a reward passed in,
    // so its width is again 2 x 190.
    Master().onEntranceClicked();
    auto* intro = UIManager::Instance().FindUI<IslandMasterIntroduceController>();
    ASSERT_NE(intro, nullptr);
    Node* row = intro->node().Find("RewardNode");
    EXPECT_FLOAT_EQ(row->transform().size.x, 380);
    EXPECT_EQ(row->childCount(), 2u);
}

}  // namespace
}  // namespace tolvaro
