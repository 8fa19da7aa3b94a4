/*
 * Covers the section progress bar, first as plain arithmetic on groups, box positions and fill,
 * then as a live bar driven through its animation. A bar is created by the event, bound with
 * setActivityId, and then animated. When the points reach an unclaimed section it opens the reward
 * popup, and after a successful claim it continues from the new record. Whether the animation
 * finishes, is skipped, fails or is cut short, its caller's callback must run exactly once.
 */
#include "tournament/TournamentProgressController.h"

#include <gtest/gtest.h>

#include "tournament/TournamentProgressModel.h"
#include "tournament/TournamentRewardController.h"
#include "tournament/TournamentTestSupport.h"
#include "ui/NoticeController.h"

namespace tolvaro {
namespace {

using TournamentProgress = testing::TournamentTest;

// The needs are running totals: section 3 is reached at 800 points overall, not 800 after section
// 2. The rewardIndex equals the position in the list, which lets the group checks compare indexes
// alone.
std::vector<CollectItem> Sections() {
    std::vector<CollectItem> all;
    int32_t i = 0;
    for (int32_t need : {100, 250, 500, 800, 1200, 1500}) {
        CollectItem section;
        section.collectCount = need;
        section.rewardIndex = i++;
        all.push_back(std::move(section));
    }
    return all;
}

TEST(TournamentProgressModel, TheGroupOfTheNextSectionItsBoxesAndTheFill) {
    struct Case {
        int32_t r, points;
        std::vector<int32_t> group;
        std::vector<int32_t> pictures;
        std::vector<float> percents;
        float fill;
        int32_t box;
    } cases[] = {
        {4, 1000, {3, 4, 5}, {1, 2, 3}, {30, 70, 100}, 0.5f, 1},
        {4, 1300, {3, 4, 5}, {1, 2, 3}, {30, 70, 100}, 0.7f, 1},  // stops at the unclaimed box
        {0, 50, {0, 1, 2}, {1, 2, 3}, {20, 50, 100}, 0.1f, 0},
        {6, 9999, {}, {}, {}, 100.0f, 0},  // all claimed: no group, a full bar
    };
    const std::vector<CollectItem> all = Sections();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.r) + " at " + std::to_string(c.points));
        // The stage sizes {3, 3} split the six sections into 0 to 2 and 3 to 5. The group returned
        // is the one holding section r, so r = 4 gives 3, 4 and 5.
        const TournamentProgressGroup g = TournamentProgressGroup::Of(all, {3, 3}, c.r);
        std::vector<int32_t> indexes;
        for (const CollectItem& s : g.sections)
            indexes.push_back(s.rewardIndex);
        EXPECT_EQ(indexes, c.group);
        EXPECT_EQ(g.boxPictures, c.pictures);
        // Boxes are placed between the previous group's last need and the group's own. For
        // sections 3 to 5 that is 500 to 1500, so 800 sits at 300 / 1000 = 30 percent and 1200 at
        // 70. The first group starts from 0, so 100 of 500 gives 20.
        const std::vector<float> p = g.percents(all);
        ASSERT_EQ(p.size(), c.percents.size());
        for (size_t i = 0; i < p.size(); ++i)
            EXPECT_NEAR(p[i], c.percents[i], 1e-4);
        // The fill uses the same span: 1000 points are 500 of 1000 into the group, hence 0.5. At
        // 1300 the sum would give 0.8, but section 4 is unclaimed, so the bar holds at its box,
        // 0.7.
        const TournamentProgressGroup::Fill f = g.fill(all, c.points, c.r);
        EXPECT_NEAR(f.value, c.fill, 1e-5);
        // The box index counts within the group: section 4 in the group 3 to 5 is box 1.
        EXPECT_EQ(f.boxIndex, c.box);
    }
}

TEST(TournamentProgressModel, StagesThatEndBeforeTheSectionGiveNoGroup) {
    // A single stage of three covers sections 0 to 2, so section 4 has no group even though it is
    // in the list.
    const TournamentProgressGroup g = TournamentProgressGroup::Of(Sections(), {3}, 4);
    EXPECT_TRUE(g.empty());
    EXPECT_EQ(g.lastRewardIndex, 0);
}

TEST(TournamentProgressModel, AFillTakesThePercentTimeRule) {
    // A full bar takes 38 sixtieths of a second, and a bar with no distance to cover still takes
    // 8, so the time never drops to zero.
    EXPECT_NEAR(TournamentFillSeconds(0, 1), (3 * 10 + 8) / 60.0, 1e-9);
    EXPECT_NEAR(TournamentFillSeconds(0.5f, 0.5f), 8 / 60.0, 1e-9);
}

TEST_F(TournamentProgress, TheBarShowsTheUnclaimedBoxesOfItsGroupAndTheFill) {
    TournamentActivity& event = Event(Record(4, 1000, 2));
    auto* bar = dynamic_cast<TournamentProgressController*>(event.createTournamentProgress(false));
    ASSERT_NE(bar, nullptr);
    bar->setActivityId(kId, nullptr);
    EXPECT_FALSE(bar->boxList[0]->node().activeSelf()) << "section 3 is claimed";
    EXPECT_TRUE(bar->boxList[1]->node().activeSelf());
    EXPECT_TRUE(bar->boxList[2]->node().activeSelf());
    // The picture follows the box's place in the group, not its place among the boxes left, so
    // section 4 keeps picture 2 after section 3 is claimed.
    EXPECT_EQ(bar->boxList[1]->sprite, "box2_small");
    EXPECT_NEAR(bar->progress->fillAmount, 0.5f, 1e-5);
    EXPECT_EQ(bar->currentBoxIndex, 1);
}

TEST_F(TournamentProgress, WithEverySectionClaimedTheSmallBarEndsAtOnce) {
    TournamentActivity& event = Event(Record(6, 2000, 2));
    auto* bar = dynamic_cast<TournamentProgressController*>(event.createTournamentProgress(false));
    ASSERT_NE(bar, nullptr);
    bar->setActivityId(kId, nullptr);
    for (const auto& box : bar->boxList)
        EXPECT_FALSE(box->node().activeSelf());
    int done = 0;
    // The callback has to run inside this call, as no time is advanced before the check. There is
    // no group left to animate.
    bar->showProgressAnim([&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(bar->node().activeSelf());
}

TEST_F(TournamentProgress, AReachedSectionIsClaimedOnceAndTheBarGoesOnWithTheNewRecord) {
    TournamentActivity& event = Event(Record(3, 900, 2));
    auto* bar = dynamic_cast<TournamentProgressController*>(event.createTournamentProgress(false));
    bar->setActivityId(kId, nullptr);
    int done = 0;
    bar->showProgressAnim([&] { ++done; });
    Advance(2);
    auto* popup = UI().FindUI<TournamentRewardController>();
    ASSERT_NE(popup, nullptr) << "900 points reach section 3 (800)";
    EXPECT_FALSE(bar->animating()) << "the bar hands its input block back before the popup";
    Advance(2);
    EXPECT_EQ(popup->clickStatus, 1);
    // The claim's reply moves the record to section 4. The bar reads on from there once the popup
    // has been collected and closed, which is why the callback is checked only at the very end.
    popup->onClickCollect();
    ASSERT_TRUE(Reply(kClaim, R"({"type":"S2CClaimActivityReward","errorCode":0,"activityInfo":)" +
                                  RecordJson(4, 900, 2) +
                                  R"(,"items":[{"itemType":0,"itemCount":4000}]})"));
    Advance(3);
    EXPECT_EQ(popup->clickStatus, 3);
    popup->onClickCollect();
    Advance(5);
    EXPECT_EQ(UI().FindUI<TournamentRewardController>(), nullptr);
    // 4000 claimed coins on top of the opening 1000.
    EXPECT_EQ(HProfileManager::Instance().Coins(), 5000) << "credited once";
    EXPECT_EQ(event.sectionIndex(), 4);
    Advance(5);
    EXPECT_EQ(done, 1) << "900 does not reach section 4: the bar slides out and ends";
    EXPECT_EQ(Sent(kClaim), 1u);
    EXPECT_FALSE(bar->animating());
}

TEST_F(TournamentProgress, AFailedClaimEndsTheSmallBarsAnimation) {
    TournamentActivity& event = Event(Record(3, 900, 2));
    auto* bar = dynamic_cast<TournamentProgressController*>(event.createTournamentProgress(false));
    bar->setActivityId(kId, nullptr);
    int done = 0;
    bar->showProgressAnim([&] { ++done; });
    Advance(4);
    auto* popup = UI().FindUI<TournamentRewardController>();
    ASSERT_NE(popup, nullptr);
    popup->onClickCollect();
    ASSERT_TRUE(Reply(kClaim, R"({"type":"S2CClaimActivityReward","errorCode":7,"spins":33})"));
    Step(0);
    auto* notice = UI().FindUI<NoticeController>();
    ASSERT_NE(notice, nullptr);
    // The popup's failure is passed on after the notice is confirmed; without that the bar's
    // caller would wait forever.
    notice->onClickYes();
    Advance(2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(HProfileManager::Instance().Spins(), 33) << "the refusal's spins are taken over";
    EXPECT_FALSE(bar->animating());
}

TEST_F(TournamentProgress, ABarThatGoesMidAnimationStillEndsItsCaller) {
    TournamentActivity& event = Event(Record(4, 1000, 2));
    auto* bar = dynamic_cast<TournamentProgressController*>(event.createTournamentProgress(false));
    bar->setActivityId(kId, nullptr);
    int done = 0;
    bar->showProgressAnim([&] { ++done; });
    // The wait is short enough to leave the animation under way, so closing the bar has to run the
    // pending callback and also release the input block.
    Advance(0.2);
    EXPECT_TRUE(bar->animating());
    bar->Close();
    Advance(1);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(UI().canTouchPanel()) << "every input block is handed back";
}

}  // namespace
}  // namespace tolvaro
