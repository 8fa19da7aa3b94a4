/*
 * Runs the slot's tutorial steps against a real SlotManager on a faked connection. Start puts the
 * profile and the bet ladders in the profile manager, builds the slot, ends the login checks and
 * runs one frame, so each test begins with a settled slot that takes taps. From there the tests
 * tap or raise events, then read the mask, the pet button and the guide keys that reached the
 * connection.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "core/EventManager.h"
#include "engine/Node.h"
#include "engine/ui/Input.h"
#include "engine/ui/Widgets.h"
#include "model/GoToNextIslandEventParam.h"
#include "profile/HProfileManager.h"
#include "slot/SlotManager.h"
#include "slot/SlotTestSupport.h"
#include "slot/ui/HSlotOperationController.h"
#include "support/LoginChecks.h"
#include "support/NetTestSupport.h"
#include "support/TutorialSupport.h"
#include "ui/GuideMaskController.h"
#include "ui/GuideStep.h"
#include "ui/GuideUtil.h"
#include "ui/UIGuider.h"

// The slot's own tutorial steps: the bet guide the new-island checks end with, and the pet
// button that a new player meets only on the pets' island.
namespace tolvaro {
namespace {

using testing::MakeProfile;

class SlotGuideTest : public testing::NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        recorder.Install();
        connector = &LoginGuest();
    }
    void TearDown() override {
        // This releases the services and still steps the engine once, so it runs while the base
        // fixture is up.
        testing::ReleaseSlotServices();
        NetTest::TearDown();
    }
    void Start(int islandId, bool newUser) {
        HProfileManager::Instance().setIsNewUser(newUser);
        HProfile p = MakeProfile(40, 0, islandId);
        HProfileManager::Instance().SetProfile(std::move(p), 0);
        // The one section starts at -1 and so takes in every spin count. Its ladder has three
        // bets, which leaves another bet for a tap to step to.
        const HProfileManager::Ladders ladder = {{1, 2, 5}};
        HProfileManager::Instance().setBetSection(std::vector<int32_t>{-1}, ladder, ladder, 0);
        slot = &testing::MakeSlot(islandId);
        // The slot holds presses until the login checks end; without this the tap on the bet
        // button would change nothing.
        testing::EndLoginChecks(connector);
        Step(1.0 / 60);
    }
    // Walks the notifies in the order sent and keeps duplicates, so a step reported twice shows up
    // as two entries.
    std::vector<std::string> GuideKeysSent() const {
        std::vector<std::string> keys;
        for (const auto& n : connector->notifies)
            if (n.route == "logic.logicHandler.setGuideFinish")
                for (const auto& k : n.body.at("guideKeys").as_array())
                    keys.emplace_back(k.as_string().c_str());
        return keys;
    }

    testing::SlotRecorder recorder;
    testing::FakeNetConnection* connector = nullptr;
    // Set by Start and replaced on each call; null until then.
    SlotManager* slot = nullptr;
};

TEST_F(SlotGuideTest, TheBetGuidesHandStepsTheBetAndRecordsTheStepOnce) {
    Start(3, false);
    // Every guide but the bet one counts as finished, so the mask that appears can only belong to
    // the bet step.
    std::vector<std::string> done = testing::AllGuideKeys();
    std::erase(done, "guide_ChangeBet");
    GuideUtil::InitFinishedGuides(done);
    slot->CheckGuideBet();
    GuideMaskController* mask = UIGuider::Instance().GetOrCreateMaskGuide();
    ASSERT_NE(mask->shown(), nullptr) << "a hole over the bet button";
    Button* bet = slot->slotController() ? slot->slotController()->m_betButton.Get() : nullptr;
    ASSERT_NE(bet, nullptr);
    const int32_t before = HProfileManager::Instance().Bet();
    // The tap goes in by screen position and not through the button's handler, so it also proves
    // that the mask lets a touch through its hole.
    ASSERT_TRUE(Input::TapAt(WorldRectOf(bet->node()).center())) << Input::LastMiss();
    EXPECT_NE(HProfileManager::Instance().Bet(), before) << "the tap steps the bet";
    EXPECT_TRUE(GuideUtil::IsGuideFinished(GuideStep::ChangeBet));
    EXPECT_EQ(mask->shown(), nullptr);
    slot->CheckGuideBet();
    EXPECT_EQ(mask->shown(), nullptr) << "shown once";
    EXPECT_EQ(GuideKeysSent(), std::vector<std::string>{"guide_ChangeBet"});
}

TEST_F(SlotGuideTest, ANewPlayerMeetsThePetButtonOnThePetsIsland) {
    struct Case {
        const char* what;
        bool newUser;
        int island;
        bool shownAtStart;
    };
    for (const Case c :
         {Case{"new player", true, 1, false}, Case{"returning player", false, 1, true},
          Case{"new player on island 4", true, 4, false}}) {
        SCOPED_TRACE(c.what);
        Start(c.island, c.newUser);
        ASSERT_NE(slot->petBtn(), nullptr);
        EXPECT_EQ(slot->petBtn()->activeSelf(), c.shownAtStart);
        GoToNextIslandEventParam next;
        // Only the stored island id changes between the two triggers, while the event parameter
        // stays as constructed. The button's state must therefore follow the profile.
        HProfileManager::Instance().ForTests().profile->island->id = 3;
        EventManager::Instance().TriggerEvent(EventManager::Keys::OnGoToNextIsland, &next);
        EXPECT_EQ(slot->petBtn()->activeSelf(), c.shownAtStart) << "island 3 opens no pets";
        HProfileManager::Instance().ForTests().profile->island->id = 4;
        EventManager::Instance().TriggerEvent(EventManager::Keys::OnGoToNextIsland, &next);
        EXPECT_TRUE(slot->petBtn()->activeSelf()) << "island 4 opens the pets";
        // The old slot goes before the next Start builds another, so the next case's events meet
        // one slot.
        Node::Destroy(slot->node());
        Step(0);
    }
}

}  // namespace
}  // namespace tolvaro
