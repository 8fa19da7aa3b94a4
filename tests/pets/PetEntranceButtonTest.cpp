/*
 * Runs the pet entrance button on a node in a started player and checks which figure, animation
 * and hungry marker it shows. The button takes its state from the profile, so each test writes the
 * pet in battle and its record there before building it, then moves time past the button's refresh
 * interval to see a change picked up. The last test checks that this periodic look stops once the
 * button's node is destroyed.
 */
#include "pets/PetEntranceButton.h"

#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/ui/Animator.h"
#include "pets/PetManager.h"
#include "profile/ProfileTestSupport.h"

namespace tolvaro {
namespace {

class PetEntranceButtonTest : public testing::PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartPlayer(4);
    }
    void TearDown() override {
        // A test may have destroyed the node already, in which case the handle gives null and
        // nothing is left to do. The step lets the destruction finish before the player is torn
        // down.
        if (Node* n = button.Get())
            Node::Destroy(*n);
        Step(0);
        PlayerTest::TearDown();
    }
    PetEntranceButton& Make() {
        Node& node = Node::Create("PetButton");
        button = &node;
        return node.AddComponent<PetEntranceButton>();
    }
    static HProfile& Profile() { return *HProfileManager::Instance().ForTests().profile; }
    static std::string Playing(const PetEntranceButton& entrance) {
        return entrance.anim() ? entrance.anim()->CurrentAnimation(0) : std::string();
    }

    Handle<Node> button;
};

TEST_F(PetEntranceButtonTest, WithNoPetInBattleTheEggStandsThereWithoutHungerMarker) {
    PetEntranceButton& entrance = Make();
    EXPECT_EQ(entrance.shownPetId(), 0);
    ASSERT_NE(entrance.figure(), nullptr);
    EXPECT_EQ(entrance.figure()->name(), "pet_0");
    EXPECT_EQ(Playing(entrance), "egg_entry_idle");
    EXPECT_FALSE(entrance.hungryMarker()->activeSelf());
    EXPECT_FLOAT_EQ(entrance.figure()->transform().scale.x, PetEntranceButton::petScale);
    EXPECT_FLOAT_EQ(entrance.figure()->transform().position.y, PetEntranceButton::petPosY);
}

TEST_F(PetEntranceButtonTest, APetWhoseFeedingRunsOutTurnsHungryWithinTenSeconds) {
    Profile().petInBattle = 2;
    // Fed for another 4 s: the button is built while the pet is still full, and the feeding has
    // run out by the next look.
    Profile().pets[2] = PetInfo{2, 3, 0, PetManager::serverNowMs() + 4000, 1, false};
    PetEntranceButton& entrance = Make();
    EXPECT_EQ(entrance.figure()->name(), "pet_2");
    EXPECT_EQ(Playing(entrance), "pet_full_idle");
    EXPECT_FALSE(entrance.hungry());
    EXPECT_FALSE(entrance.hungryMarker()->activeSelf());
    Advance(PetEntranceButton::kRefreshSeconds + 0.1, 0.1);
    EXPECT_TRUE(entrance.hungry());
    EXPECT_TRUE(entrance.hungryMarker()->activeSelf());
    EXPECT_EQ(Playing(entrance), "pet_hunger_idle");

    // Another pet set in battle stands there at the next look.
    Profile().petInBattle = 1;
    Profile().pets[1] = PetInfo{1, 1, 0, PetManager::serverNowMs() + 60000, 1, false};
    // The first advance ran 0.1 s over the interval, so one more whole interval is enough to pass
    // the second look. Pet 1 is fed for 60 s and is still full then, so the marker goes off again.
    Advance(PetEntranceButton::kRefreshSeconds, 0.1);
    EXPECT_EQ(entrance.shownPetId(), 1);
    EXPECT_EQ(entrance.figure()->name(), "pet_1");
    EXPECT_FALSE(entrance.hungryMarker()->activeSelf());
}

TEST_F(PetEntranceButtonTest, TheLookEveryTenSecondsEndsWithTheButton) {
    Profile().petInBattle = 2;
    Profile().pets[2] = PetInfo{2, 3, 0, PetManager::serverNowMs() + 4000, 1, false};
    Make();
    Node::Destroy(*button.Get());
    Step(0);
    // The handle reads empty after the step, which proves the node is gone before time moves on.
    EXPECT_FALSE(button);
    // The timer would reach into the destroyed button (the address sanitizer run sees it).
    Advance(3 * PetEntranceButton::kRefreshSeconds, 0.5);
}

}  // namespace
}  // namespace tolvaro
