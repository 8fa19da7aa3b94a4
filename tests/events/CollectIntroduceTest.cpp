/*
 * Opens the event's introduction popup from its shipped bundle and checks what the player sees and
 * can tap. Each test builds an event with one section, opens the popup through the entrance click
 * and finds its parts by node path, so renaming a node in the bundle breaks tests although no code
 * changed. Tests that open the popup more than once close it and release the ActivityManager
 * between passes, so that no event or popup carries over.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "core/LocaleManager.h"
#include "data/TableManager.h"
#include "engine/ui/Input.h"
#include "events/ActivityType.h"
#include "events/CollectActivity.h"
#include "events/CollectActivityIntroduceController.h"
#include "events/EventTestSupport.h"
#include "events/RewardsBoomTipController.h"
#include "profile/ProfileTestSupport.h"
#include "ui/QKRewardTipController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

using Intro = CollectActivityIntroduceController;

// The candy event's introduction as the client ships it, opened from the event's icon, for a
// player whose current section pays `reward`, with or without the reward boom.
class CollectIntroduceTest : public testing::PlayerTest {
  protected:
    // The boom window is set around this value, so it has to match the server time of the login
    // for the window to be open.
    static constexpr int64_t kNow = 1767225600000;

    void SetUp() override {
        PlayerTest::SetUp();
        StartPlayer(1);
        // Has to run before the event opens, and the name has to be the one passed to OpenEvent
        // below, or the popup's bundle would not be found.
        testing::WriteShippedEventBundle("candy_collect");
    }
    // The count of 3 out of 10 leaves the section unfinished, so no reward is due while the
    // introduction is up. The boom item is keyed "0" because the list has only that section.
    static CollectActivity& Event(const json::object& reward, bool boom, int32_t symbolId = 200) {
        ActivityData d = testing::EventRecord(1, ActivityType::COMMON_SYMBOL_COLLECT);
        d.collectCount = 3;
        d.collectMax = 10;
        if (boom)
            d.boomSchedule = json::object{{"startTime", kNow - 1000},
                                          {"endTime", kNow + 60'000},
                                          {"items", {{"0", {{"itemType", 8}, {"itemCount", 5}}}}}};
        const json::object config{
            {"collectSymbolId", symbolId},
            {"collectReward",
             {{"rewardsData", json::array{json::object{{"collectCount", 10}, {"item", reward}}}}}},
            {"collectPayout", {{"slot1Symbol", 5}, {"slot3Symbol", 20}}}};
        return dynamic_cast<CollectActivity&>(
            testing::OpenEvent(1, ActivityType::COMMON_SYMBOL_COLLECT, "candy_collect", config, d));
    }
    // Going through the entrance click covers the whole way a player takes, and the second
    // advanced gives the popup time to open. The check is an EXPECT because ASSERT macros do not
    // compile in a function that returns a value.
    Intro& Open(CollectActivity& event) {
        event.onEntranceClicked();
        Advance(1);
        Intro* intro = UIManager::Instance().FindUI<Intro>();
        EXPECT_NE(intro, nullptr);
        return *intro;
    }
    // A missing part is reported with its path and the popup's root is returned in its place, so
    // the rest of the test still runs and can report more.
    static Node& Part(Intro& intro, const char* path) {
        Node* n = intro.node().Find(path);
        EXPECT_NE(n, nullptr) << path;
        return n ? *n : intro.node();
    }
    // A node without an Image gives an empty string, which fails the callers' check just as an
    // unset picture does.
    static std::string Picture(Intro& intro, const char* path) {
        const Image* image = Part(intro, path).GetComponent<Image>();
        return image ? image->sprite : std::string();
    }
};

TEST_F(CollectIntroduceTest, TheRewardShowsItsPictureAndTheBoomItemStandsBesideIt) {
    // With the boom the reward and the progress bar take the controller's own constants, to stand
    // beside the boom item. Without it they have to keep the plain layout, whose numbers are
    // written out here.
    struct Case {
        bool boom;
        float rewardX, rewardScale, backWidth, barWidth;
    } cases[] = {
        {false, 0, 1, 400, 380},
        {true, Intro::kBoomedRewardX, Intro::kBoomedRewardScale, Intro::kBoomedProgressBackWidth,
         Intro::kBoomedProgressWidth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boom ? "with the boom" : "without the boom");
        Intro& intro = Open(Event({{"itemType", 0}, {"itemCount", 100}}, c.boom));
        EXPECT_FALSE(Picture(intro, "RewardIcon").empty());
        EXPECT_FALSE(Part(intro, "RewardIcon/Label").GetComponent<Text>()->text.empty());
        const Transform& reward = Part(intro, "RewardIcon").transform();
        EXPECT_FLOAT_EQ(reward.position.x, c.rewardX);
        EXPECT_FLOAT_EQ(reward.scale.x, c.rewardScale);
        EXPECT_FLOAT_EQ(Part(intro, "ProgressBack").transform().size.x, c.backWidth);
        EXPECT_FLOAT_EQ(Part(intro, "Progress").transform().size.x, c.barWidth);
        EXPECT_EQ(Part(intro, "ProgressLabel").GetComponent<Text>()->text, "3/10");
        for (const char* boomPart :
             {"RewardsBoomBack", "RewardsBoomIcon", "Plus", "RewardsBoomTime"})
            EXPECT_EQ(Part(intro, boomPart).activeSelf(), c.boom) << boomPart;
        if (c.boom) {
            EXPECT_FALSE(Picture(intro, "RewardsBoomIcon").empty());
            EXPECT_FALSE(Part(intro, "RewardsBoomIcon/Label").GetComponent<Text>()->text.empty());
        }
        intro.Close();
        Advance(1);
        // Drops the event of this pass, so the next one starts from a registry without it.
        ActivityManager::Release();
    }
}

// Each payout row is captioned from the shipped English table; the event without a symbol of
// its own shows the three-of-a-kind row in place of the three-symbol one.
TEST_F(CollectIntroduceTest, ThePayoutRowsAreCaptionedFromTheShippedTable) {
    LocaleManager::Instance().Init();
    // Follows the locale's Init so that the texts are read afresh for that locale, not kept from
    // an earlier test.
    TableManager::ResetLocaleTexts();
    struct Case {
        // 200 gives the event a symbol of its own and with it the Hit3Node row; 0 stands for no
        // symbol and has to bring up the ThreeOfKindItem row.
        int32_t symbolId;
        std::vector<std::pair<const char*, const char*>> captions;
    } cases[] = {
        {200, {{"Info/Hit1Node/Label", "1 symbol"}, {"Info/Hit3Node/Label", "3 symbols"}}},
        {0,
         {{"Info/Hit1Node/Label", "1 symbol"}, {"Info/ThreeOfKindItem/Label", "3 event symbols"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbolId);
        Intro& intro = Open(Event({{"itemType", 0}, {"itemCount", 100}}, false, c.symbolId));
        for (const auto& [path, caption] : c.captions) {
            // Looks at the parents too: a label can be active itself while the row around it is
            // hidden, and activeSelf would miss that.
            EXPECT_TRUE(Part(intro, path).activeInHierarchy()) << path;
            EXPECT_EQ(Part(intro, path).GetComponent<Text>()->text, caption) << path;
        }
        EXPECT_FALSE(Part(intro, "RewardsBoomTime").activeSelf()) << "no boom, no boom time";
        intro.Close();
        Advance(1);
        ActivityManager::Release();
    }
}

TEST_F(CollectIntroduceTest, TappingTheRewardTellsWhatAWildCardHoldsAndTheBoomItemItsTime) {
    Intro& intro = Open(Event({{"itemType", 12}, {"itemCount", 1}}, true));
    ASSERT_TRUE(Input::Tap(Part(intro, "RewardIcon"))) << Input::LastMiss();
    // Lets the tap's result take effect without moving the clock.
    Step(0);
    auto* tip = UIManager::Instance().FindUI<QKRewardTipController>();
    ASSERT_NE(tip, nullptr);
    ASSERT_EQ(tip->_rewardItems.size(), 1u);
    EXPECT_EQ(tip->_rewardItems[0].itemType, ItemType::WildCard);
    // The first tip has to be gone before the next tap, since an open popup could take the tap
    // meant for the boom icon.
    tip->Close();
    Advance(1);

    ASSERT_TRUE(Input::Tap(Part(intro, "RewardsBoomIcon"))) << Input::LastMiss();
    Step(0);
    auto* boom = UIManager::Instance().FindUI<RewardsBoomTipController>();
    ASSERT_NE(boom, nullptr);
    EXPECT_EQ(boom->_rewardItems.at(0).itemCount, 5);
    // The extra second leaves time for the closing itself once the tip's display time is over.
    Advance(Intro::kBoomTipSeconds + 1);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<RewardsBoomTipController>())
        << "the tip closes by itself";
}

TEST_F(CollectIntroduceTest, TappingAPlainRewardOpensNoTip) {
    Intro& intro = Open(Event({{"itemType", 0}, {"itemCount", 100}}, false));
    // Asserting that the tap landed matters here: a tap that missed would open no tip either, and
    // the check below would pass for the wrong reason.
    ASSERT_TRUE(Input::Tap(Part(intro, "RewardIcon"))) << Input::LastMiss();
    Step(0);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKRewardTipController>());
}

}  // namespace
}  // namespace tolvaro
