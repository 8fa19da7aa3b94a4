/*
 * Tests the boost events, whose static queries find the open event of their type and answer from
 * its configuration, giving null, false or 0 when none is open. OpenEvent puts an event with extra
 * configuration fields into the shared registry, and the queries then read it from there. Bet
 * blast also raises bus events when its record changes, and two events open an introduction popup
 * built from a template that the test writes into the event's bundle. That template must exist
 * before the entrance is clicked.
 */
#include "events/BoostActivities.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "cards/CardManager.h"
#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "data/ResUtil.h"
#include "events/ActivityType.h"
#include "events/BoostIntroduceControllers.h"
#include "events/EventTestSupport.h"
#include "profile/ProfileTestSupport.h"
#include "support/BundleWriter.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

using testing::CloseEvent;
using testing::OpenEvent;

class BoostActivitiesTest : public testing::PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartPlayer(3);
    }
};

TEST_F(BoostActivitiesTest, WithoutAnOpenEventEveryQueryIsOff) {
    EXPECT_EQ(CoinBoomActivity::getOpenCoinBoomActivity(), nullptr);
    EXPECT_EQ(CardSetBoostActivity::getCardSetBoostPercent(), 0);
    EXPECT_FALSE(CardsBoomActivity::isCardBoomAvaliable());
    EXPECT_FALSE(IslandManiaActivity::isIslandManiaOpen());
    EXPECT_EQ(IslandManiaActivity::getIslandManiaPercent(1), 0);
    EXPECT_FALSE(BetBlastActivity::isBetBlastOpen());
    // A closed record counts as no event.
    OpenEvent(20, ActivityType::COIN_BOOM, "coin_boom");
    CloseEvent(20);
    EXPECT_EQ(CoinBoomActivity::getOpenCoinBoomActivity(), nullptr);
}

TEST_F(BoostActivitiesTest, OpenEventsAnswerWithTheirConfiguration) {
    // The last argument is merged into the event's configuration, and the getters below read these
    // fields back.
    OpenEvent(20, ActivityType::COIN_BOOM, "coin_boom",
              {{"boomConfig", {{"boomPercent", 50}, {"boomTypes", {4, 5}}}}});
    OpenEvent(15, ActivityType::CARD_SET_BOOST, "set_boost", {{"extraPercent", 25}});
    OpenEvent(12, ActivityType::CARDS_BOOM, "cards_boom");
    OpenEvent(19, ActivityType::ISLAND_MANIA, "island_mania",
              {{"discountConfig", {{"discountPercent", 30}, {"buildingTypes", {1, 3}}}}});
    OpenEvent(13, ActivityType::BET_BLAST, "bet_blast");
    const CoinBoomActivity* boom = CoinBoomActivity::getOpenCoinBoomActivity();
    ASSERT_NE(boom, nullptr);
    EXPECT_EQ(boom->getBoomPercent(), 50);
    EXPECT_EQ(boom->getBoomTypes(), (std::vector<int32_t>{4, 5}));
    EXPECT_TRUE(boom->showRedDot());
    EXPECT_EQ(CardSetBoostActivity::getCardSetBoostPercent(), 25);
    EXPECT_TRUE(CardsBoomActivity::isCardBoomAvaliable());
    EXPECT_TRUE(IslandManiaActivity::isIslandManiaOpen());
    EXPECT_EQ(IslandManiaActivity::getIslandManiaPercent(3), 30);
    EXPECT_EQ(IslandManiaActivity::getIslandManiaPercent(2), 0) << "an unlisted building";
    EXPECT_TRUE(BetBlastActivity::isBetBlastOpen());
    // The card manager holds no percentage of its own for this; it gives the one of the open
    // event.
    EXPECT_EQ(CardManager::Instance().getCardSetBoostPercent(), 25);
}

TEST_F(BoostActivitiesTest, AnIslandManiaWithoutBuildingTypesDiscountsNothing) {
    OpenEvent(19, ActivityType::ISLAND_MANIA, "island_mania",
              {{"discountConfig", {{"discountPercent", 30}}}});
    // A missing list counts as an empty one, not as "all buildings", so the 30 percent applies
    // nowhere.
    for (int32_t type = 0; type < 5; ++type)
        EXPECT_EQ(IslandManiaActivity::getIslandManiaPercent(type), 0);
}

TEST_F(BoostActivitiesTest, BetBlastSwitchesTheLadderOnlyOnItsTransitions) {
    std::vector<std::string> seen;
    // Declared after the list, so it is destroyed first; the listeners hold a reference to that
    // list.
    ScopedConnections listening;
    for (std::string_view key : {EventManager::Keys::SuperBet, EventManager::Keys::BetBlastStart,
                                 EventManager::Keys::BetBlastEnd})
        listening += EventManager::Instance().AddListener(
            key, [&seen, key](IEventParam*) { seen.emplace_back(key); });
    struct Step {
        const char* what;
        bool set;  // a record set (login, join) rather than an update
        bool open;
        std::vector<std::string> raised;
    } steps[] = {
        {"set open", true, true, {"SuperBet", "BetBlastStart"}},
        {"update open to open", false, true, {}},
        {"update open to closed", false, false, {"BetBlastEnd"}},
        {"update closed to closed", false, false, {}},
        {"update closed to open", false, true, {}},
        {"set closed", true, false, {}},
    };
    // Starts with a closed record, so that the first step is a real change from closed to open.
    auto& event = OpenEvent(13, ActivityType::BET_BLAST, "bet_blast", {},
                            testing::EventRecord(13, ActivityType::BET_BLAST, false));
    for (const Step& s : steps) {
        // Cleared per step, so the comparison covers what this step raised and in which order.
        seen.clear();
        const ActivityData record = testing::EventRecord(13, ActivityType::BET_BLAST, s.open);
        if (s.set)
            event.setActivityData(record);
        else
            event.updateActivityData(record);
        EXPECT_EQ(seen, s.raised) << s.what;
    }
}

// The event's introduce template in its bundle, with texts at `labels` and plain `nodes`.
void WriteIntroduce(const std::string& event, const std::vector<std::string>& labels,
                    const std::vector<std::string>& nodes) {
    json::array children;
    // Labels get a Text component because the popup writes to them; the other nodes are just
    // switched on and off and need none.
    for (const std::string& l : labels)
        children.push_back(json::object{{"name", l}, {"components", {{{"type", "Text"}}}}});
    for (const std::string& n : nodes)
        children.push_back(json::object{{"name", n}});
    children.push_back(
        json::object{{"name", "Button"},
                     {"components", {{{"type", "Image"}}, {{"type", "Button"}}}},
                     {"children", {{{"name", "Label"}, {"components", {{{"type", "Text"}}}}}}}});
    // The root's name matches the entry name in the bundle below, IntroductionPopup.
    const std::string popup = boost::json::serialize(
        json::object{{"name", "IntroductionPopup"}, {"size", {500, 600}}, {"children", children}});
    // Lies under the persistent data folder as Activity/<event>.bdl, where an event looks for its
    // bundle.
    testing::WriteBundle(
        std::filesystem::path(ResUtil::PersistDataPath()) / "Activity" / (event + ".bdl"),
        {{"IntroductionPopup.json", popup}});
}

TEST_F(BoostActivitiesTest, TheCoinBoomIntroductionShowsTheBoostedKindsAndPercent) {
    WriteIntroduce("coin_boom", {"TimeLabel", "ValueLabel"},
                   {"SlotsNode", "AttackNode", "RaidNode"});
    auto& event = OpenEvent(20, ActivityType::COIN_BOOM, "coin_boom",
                            {{"boomConfig", {{"boomPercent", 50}, {"boomTypes", {4, 5}}}}});
    EXPECT_EQ(ActivityIntroducePopup::Open<CoinBoomIntroduceController>("", 20), nullptr)
        << "no template path, no popup";
    // The normal way in: the event passes its own template path and id, so the popup is found by
    // its class afterwards.
    event.onEntranceClicked();
    auto* popup = UIManager::Instance().FindUI<CoinBoomIntroduceController>();
    ASSERT_NE(popup, nullptr);
    // The boosted types are 4 and 5, which light the attack and raid nodes; the slots node stays
    // off.
    EXPECT_FALSE(popup->node().Find("SlotsNode")->activeSelf());
    EXPECT_TRUE(popup->node().Find("AttackNode")->activeSelf());
    EXPECT_TRUE(popup->node().Find("RaidNode")->activeSelf());
    // The text gives the whole win, not the extra: 100 + 50 = 150 percent.
    EXPECT_EQ(popup->node().Find("ValueLabel")->GetComponent<Text>()->text,
              LocaleManager::LFormat("coinboom_popup_desc_win", "150%"));
    EXPECT_FALSE(popup->timeLabel->text.empty());
}

TEST_F(BoostActivitiesTest, TheIslandManiaIntroductionMarksAWholeIsland) {
    WriteIntroduce("island_mania", {"TimeLabel", "DiscountLabel", "TipLabel2"}, {"EntireNode"});
    // An island has the five building types 0 to 4. With all five listed the mark for the entire
    // island shows; with 4 left out it does not.
    for (const auto& [types, entire] :
         {std::pair{json::array{0, 1, 2, 3, 4}, true}, std::pair{json::array{0, 1, 2, 3}, false}}) {
        // Opened anew each round under the same id, so the popup reads the building types of this
        // round.
        auto& event =
            OpenEvent(19, ActivityType::ISLAND_MANIA, "island_mania",
                      {{"discountConfig", {{"discountPercent", 30}, {"buildingTypes", types}}}});
        event.onEntranceClicked();
        auto* popup = UIManager::Instance().FindUI<IslandManiaIntroduceController>(true);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->node().Find("EntireNode")->activeSelf(), entire);
        // The popup needs time to go away. Without the pause the next round could find the old one
        // and check its node instead.
        popup->Close();
        Advance(1);
    }
}

}  // namespace
}  // namespace tolvaro
