/*
 * Plays the pet screen's guide from the first meal to the skill information, with the server's
 * feed replies written by hand. Each reply starts an animation, and the next tip is looked for
 * after that has played out; tips are then closed by a touch anywhere or by a tap on the button
 * they point at. Progress is read back from the finished guide steps and from the notifications
 * sent to the server. A second test feeds pet 2 and expects no guide.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/LocaleManager.h"
#include "data/TableManager.h"
#include "engine/ui/Input.h"
#include "engine/ui/Widgets.h"
#include "pets/PetManager.h"
#include "pets/PetSkillInfoController.h"
#include "pets/PetUIController.h"
#include "pets/QKStorePetController.h"
#include "store/StoreController.h"
#include "store/StoreTestSupport.h"
#include "support/TutorialSupport.h"
#include "ui/GuideMaskController.h"
#include "ui/GuideStep.h"
#include "ui/GuideUtil.h"
#include "ui/UIGuider.h"
#include "ui/UIManager.h"

// The pet screen's guide after the first meal: the skill it gained (305), the experience food
// (306), the level it reached (307) and the skill information (308).
namespace tolvaro {
namespace {

constexpr const char* kFeed = "logic.logicHandler.feedPet";
constexpr int64_t kHour = 3'600'000;
// Seconds during which a tip ignores touches; the helper below waits slightly longer than this.
constexpr double kTouchAnyDelay = 0.7;

PetInfo Hatched(int32_t level, int32_t curExp, int64_t activeUntil = 0) {
    return PetInfo{1, level, curExp, activeUntil, PetManager::kHatched, false};
}

class PetGuideTest : public testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The key is the pet's id, so pet 1 alone has levels here.
        auto levels = json::Parse(R"({"1":[
            {"level":1,"exp":100,"stars":0,"skillValue":10,"type":"coin"},
            {"level":2,"exp":200,"stars":5,"skillValue":12,"type":"coin"},
            {"level":3,"exp":400,"stars":7,"skillValue":14,"type":"coin"}]})",
                                  "test");
        TableManager::loadServerPetData(&*levels);
        LocaleManager::Instance().ResetTexts({{1, "pet_guide_active", "Fed pets fight"},
                                              {2, "pet_guide_ability", "This is its skill"},
                                              {3, "pet_guide_xp", "Feed experience"},
                                              {4, "pet_guide_increased", "The skill grew"},
                                              {5, "pet_guide_moreinfo", "Learn more"}});
        // Pet 1 is hatched and fed once already: every step before 305 is done.
        std::vector<std::string> done = testing::AllGuideKeys();
        // Starts from the full list of guide keys and takes out the four steps under test, so no
        // other guide can put its own tip over the screen.
        for (GuideStep step : kSteps)
            std::erase(done, GuideKey(step));
        GuideUtil::InitFinishedGuides(done);
        HProfile& p = *HProfileManager::Instance().ForTests().profile;
        p.pets.clear();
        p.pets[1] = Hatched(1, 0);
        p.petInBattle = 1;
        p.petExp = 300;
        // One portion of common food, so the first meal uses up the stock, the situation in which
        // the store would otherwise open.
        p.petFoodComm = 1;
        p.stars = 10;
    }
    void TearDown() override {
        UIGuider::Release();
        PetManager::Release();
        StoreTest::TearDown();
    }
    static PetUIController* Screen() { return UIManager::Instance().FindUI<PetUIController>(); }
    // Answers the feed request with the complete new state: the pet's record and the totals of
    // stars, experience and food, not the differences. The ASSERT leaves just this helper, so a
    // missing request shows up as a failure here while the test goes on.
    void AnswerFeed(const PetInfo& pet, int32_t stars, int32_t petExp, int32_t food) {
        ASSERT_TRUE(Reply(kFeed, R"({"type":"S2CFeedPet","errorCode":0,"petInfo":)" +
                                     json::Serialize(json::value(pet.ToJson())) + R"(,"stars":)" +
                                     std::to_string(stars) + R"(,"petExp":)" +
                                     std::to_string(petExp) + R"(,"petFoodComm":)" +
                                     std::to_string(food) + "}"));
        Step(0);
    }
    static void PlayOut() {
        // Runs in small steps until the animation ends, for 15 s at most so that a stuck one
        // cannot hang the test. The screen is looked up on each pass because it may close
        // meanwhile.
        for (double t = 0; t < 15 && Screen() && Screen()->isAnimating(); t += 0.05)
            Advance(0.05, 0.05);
    }
    static GuideMaskWithTipController& Tip() {
        return *UIGuider::Instance().GetOrCreateMaskWithTipGuide();
    }
    static bool TipShown() { return Tip().node().activeSelf() && Tip().shown() != nullptr; }
    // Goes through the input system at the node's position instead of pressing the button
    // directly, so a guide mask that blocked the button would make the test fail.
    static bool TapOn(const Node& node) {
        const Vector3 at = WorldPosition(node);
        return Input::TapAt({at.x, at.y});
    }
    // A tip closed by any touch: taps in its first 0.7 s do nothing.
    static void TouchAnywhereAfterTheDelay() {
        // The tap does land on something, hence true, yet the tip must stay; the same tap after
        // the delay closes it.
        ASSERT_TRUE(Input::TapAt({-250, 400})) << Input::LastMiss();
        ASSERT_TRUE(TipShown()) << "too early: the tip stays";
        Advance(kTouchAnyDelay + 0.05, 0.05);
        ASSERT_TRUE(Input::TapAt({-250, 400})) << Input::LastMiss();
    }
    // Lists finished steps in the order of kSteps, not in the order they were finished; the order
    // is checked through the notifications at the end of the test.
    static std::vector<GuideStep> Finished() {
        std::vector<GuideStep> out;
        for (GuideStep step : kSteps)
            if (GuideUtil::IsGuideFinished(step))
                out.push_back(step);
        return out;
    }

    static constexpr GuideStep kSteps[] = {GuideStep::PetShowTip, GuideStep::PetClickExp,
                                           GuideStep::PetShowLevelUp, GuideStep::PetClickInfo};
};

TEST_F(PetGuideTest, AfterTheFirstMealTheSkillTheExperienceTheLevelAndTheInformationAreShown) {
    PetUIController* screen = UIManager::Instance().OpenUI<PetUIController>();
    Step(0);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->shownPetId(), 1);
    EXPECT_FALSE(TipShown()) << "nothing before the meal";

    // The meal empties the common food: the skill tip takes the store's place.
    screen->foodButton->Press();
    Step(0);
    // Still level 1, now with 50 experience and fed for an hour; the last 0 is the food left.
    AnswerFeed(Hatched(1, 50, PetManager::serverNowMs() + kHour), 0, 300, 0);
    PlayOut();
    ASSERT_TRUE(TipShown()) << "305: the skill icon";
    EXPECT_EQ(Tip().contentLabel->text, "Fed pets fight");
    EXPECT_EQ(UIManager::Instance().FindUI<QKStorePetController>(), nullptr)
        << "no store over the guide";
    EXPECT_EQ(UIManager::Instance().FindUI<StoreController>(), nullptr);
    TouchAnywhereAfterTheDelay();
    ASSERT_TRUE(TipShown()) << "305: the skill description";
    EXPECT_EQ(Tip().contentLabel->text, "This is its skill");
    // Step 305 has two tips, the icon and the description, and counts as finished after the second
    // is closed. A player who leaves between them has not finished it.
    EXPECT_TRUE(Finished().empty());
    TouchAnywhereAfterTheDelay();
    EXPECT_EQ(Finished(), std::vector<GuideStep>{GuideStep::PetShowTip});

    ASSERT_TRUE(TipShown()) << "306: the experience button";
    EXPECT_EQ(Tip().contentLabel->text, "Feed experience");
    // The meal has already sent a feed request, so the count is taken before the tap and one more
    // is expected after it.
    const size_t feeds = Sent(kFeed);
    ASSERT_TRUE(TapOn(screen->expButton->node())) << Input::LastMiss();
    Step(0);
    EXPECT_EQ(Sent(kFeed), feeds + 1) << "the tap feeds experience";
    EXPECT_EQ(Finished(), (std::vector<GuideStep>{GuideStep::PetShowTip, GuideStep::PetClickExp}));

    // The experience lifts the pet to level 2.
    AnswerFeed(Hatched(2, 20, PetManager::serverNowMs() + kHour), 5, 200, 0);
    PlayOut();
    ASSERT_TRUE(TipShown()) << "307: the level it reached";
    EXPECT_EQ(Tip().contentLabel->text, "The skill grew");
    TouchAnywhereAfterTheDelay();
    EXPECT_TRUE(GuideUtil::IsGuideFinished(GuideStep::PetShowLevelUp));

    ASSERT_TRUE(TipShown()) << "308: the information button";
    EXPECT_EQ(Tip().contentLabel->text, "Learn more");
    // This last tip is closed by the button it points at: one tap finishes the step and opens the
    // information.
    ASSERT_TRUE(TapOn(screen->infoButton->node())) << Input::LastMiss();
    Step(0);
    EXPECT_EQ(Finished(), std::vector<GuideStep>(std::begin(kSteps), std::end(kSteps)));
    EXPECT_FALSE(TipShown());
    EXPECT_NE(UIManager::Instance().FindUI<PetSkillInfoController>(), nullptr)
        << "the tap opens the skill information";

    // Reported once each.
    std::vector<std::string> sent;
    // Gathers the keys across all such notifications, since one may carry several. The exact list
    // catches a step reported twice or out of order.
    for (const auto& n : connector->notifies)
        if (n.route == "logic.logicHandler.setGuideFinish")
            for (const auto& k : n.body.at("guideKeys").as_array())
                sent.emplace_back(k.as_string().c_str());
    EXPECT_EQ(sent, (std::vector<std::string>{"guide_PetShowTip", "guide_PetClickExp",
                                              "guide_PetShowLevelUp", "guide_PetClickInfo"}));
}

TEST_F(PetGuideTest, TheStepsApplyOnlyToPetOne) {
    HProfile& p = *HProfileManager::Instance().ForTests().profile;
    p.pets[2] = PetInfo{2, 1, 0, 0, PetManager::kHatched, false};
    p.petInBattle = 2;
    p.petFoodComm = 3;
    PetUIController* screen = UIManager::Instance().OpenUI<PetUIController>();
    Step(0);
    ASSERT_EQ(screen->shownPetId(), 2);
    screen->foodButton->Press();
    Step(0);
    // Two portions remain after this meal.
    AnswerFeed(PetInfo{2, 1, 50, PetManager::serverNowMs() + kHour, PetManager::kHatched, false}, 0,
               300, 2);
    PlayOut();
    // PlayOut also gives up after 15 s, so this makes sure that the animation is really over.
    // Without it, a missing tip could just mean that it was not due yet.
    EXPECT_FALSE(screen->isAnimating());
    EXPECT_FALSE(TipShown()) << "pet 2's meal shows no guide";
    EXPECT_TRUE(Finished().empty());
}

}  // namespace
}  // namespace tolvaro
