/*
 * Drives the component that plays a pet's actions on a skeleton and checks what it returns, when
 * it runs callbacks and which animation is left on track 0. The skeleton gets a template with
 * nothing but animation names and lengths, so timing is exact without real art. The first test
 * runs a table of small text scripts through one shared figure; the other two cover callbacks that
 * start a further action and a figure destroyed while a callback waits.
 */
#include "pets/PetFigureItem.h"

#include <gtest/gtest.h>
#include <boost/json.hpp>

#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Animator.h"
#include "support/EngineTest.h"

namespace tolvaro {
namespace {

using Action = PetFigureItem::PetAction;

class PetFigureItemTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneLoader::Register("Figure", [](Scene&) {});
        SceneLoader::LoadScene("Figure");
        Step(0.02);
        Node& node = Node::Create("Pet");
        skeleton = &node.AddComponent<SkeletonAnimation>();
        // Lengths in seconds, which playAnim hands back when it starts an action. pet_eat_exp is
        // not among them, and the last case of the script table relies on that.
        boost::json::object lengths{{"pet_touch", 0.6},     {"pet_select", 0.8},
                                    {"pet_full_idle", 2.0}, {"pet_hunger_idle", 2.0},
                                    {"pet_upgrade", 1.2},   {"pet_appear", 1.0}};
        skeleton->ReadTemplate({{"animations", lengths}});
        figure = &node.AddComponent<PetFigureItem>();
        figure->init(1, skeleton, false);
    }

    SkeletonAnimation* skeleton = nullptr;
    PetFigureItem* figure = nullptr;
};

// One script of calls on the driver and what it must have done by the end.
struct DriverCase {
    const char* name;
    std::vector<const char*> steps;  // "play:<action>", "playcb:<action>", "reset", "wait:<s>"
    std::vector<float> durations;    // what each play answered, in order
    int callbacks;                   // callbacks run by the end
    const char* playingAtEnd;        // the animation on track 0 at the end
};

Action ActionOf(const std::string& name) {
    // Tries the values 0 to 9 until one has the wanted name, so an action numbered above 9 would
    // need a higher bound here. An unknown name fails the test but still returns an action, so the
    // script runs on.
    for (int a = 0; a <= 9; ++a)
        if (PetFigureItem::ActionName(static_cast<Action>(a)) == name)
            return static_cast<Action>(a);
    ADD_FAILURE() << "unknown action " << name;
    return Action::pet_touch;
}

TEST_F(PetFigureItemTest, ActionsPlayOnceRestartAfterAResetAndCallBackOnce) {
    const DriverCase cases[] = {
        {"the same action twice starts once",
         {"play:pet_touch", "play:pet_touch", "wait:0.3"},
         {0.6f, 0.0f},
         0,
         "pet_touch"},
        {"a reset between them restarts it",
         {"play:pet_touch", "reset", "play:pet_touch"},
         {0.6f, 0.6f},
         0,
         "pet_touch"},
        {"a callback runs once when its action ends, then the figure idles",
         {"playcb:pet_select", "wait:0.9", "wait:3"},
         {0.8f},
         1,
         "pet_full_idle"},
        {"a waiter of an action already playing is told when it ends",
         {"playcb:pet_select", "playcb:pet_select", "wait:0.9"},
         {0.8f, 0.0f},
         2,
         "pet_full_idle"},
        {"an action cut short by another tells its waiter at once",
         {"playcb:pet_select", "wait:0.2", "play:pet_upgrade"},
         {0.8f, 1.2f},
         1,
         "pet_upgrade"},
        {"an idle loop never calls back and loops on",
         {"play:pet_full_idle", "wait:4.5"},
         {2.0f},
         0,
         "pet_full_idle"},
        {"an action the figure lacks answers 0 and calls back at once",
         {"playcb:pet_eat_exp"},
         {0.0f},
         1,
         ""},
    };
    for (const DriverCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one figure, so both the track and the driver's memory of the playing
        // action are cleared. Otherwise a case starting with the action that ended the last one
        // would get 0.
        skeleton->ClearTrack(0);
        figure->resetPlayingAnim();
        int callbacks = 0;
        std::vector<float> durations;
        for (const std::string step : c.steps) {
            // "reset" has no colon: find gives npos, the verb is then the whole step and the
            // argument is empty.
            const auto colon = step.find(':');
            const std::string verb = step.substr(0, colon);
            const std::string arg = colon == std::string::npos ? "" : step.substr(colon + 1);
            if (verb == "play")
                durations.push_back(figure->playAnim(ActionOf(arg)));
            else if (verb == "playcb")
                durations.push_back(figure->playAnim(ActionOf(arg), [&] { ++callbacks; }));
            else if (verb == "reset")
                figure->resetPlayingAnim();
            else if (verb == "wait")
                Advance(std::stod(arg), 0.05);
        }
        EXPECT_EQ(durations, c.durations);
        EXPECT_EQ(callbacks, c.callbacks);
        EXPECT_EQ(skeleton->CurrentAnimation(0), c.playingAtEnd);
    }
}

TEST_F(PetFigureItemTest, IdleFollowsHungerAndACallbackThatStartsAnActionKeepsIt) {
    figure->refreshHungry(true);
    figure->petIdle();
    EXPECT_EQ(skeleton->CurrentAnimation(0), "pet_hunger_idle");
    int upgrades = 0;
    figure->playAnim(Action::pet_touch,
                     [&] { figure->playAnim(Action::pet_upgrade, [&] { ++upgrades; }); });
    // The touch lasts 0.6 s, so its callback has started the upgrade by now; going idle after the
    // touch must not replace it. The upgrade lasts 1.2 s and ends within the next 1.3 s, after
    // which the hungry idle returns.
    Advance(0.7, 0.05);
    EXPECT_EQ(skeleton->CurrentAnimation(0), "pet_upgrade");
    Advance(1.3, 0.05);
    EXPECT_EQ(upgrades, 1);
    EXPECT_EQ(skeleton->CurrentAnimation(0), "pet_hunger_idle");
}

TEST_F(PetFigureItemTest, AWaitingCallbackRunsOnceWhenTheFigureGoes) {
    int callbacks = 0;
    figure->playAnim(Action::pet_appear, [&] { ++callbacks; });
    // Destroyed at the start of a 1 s action: the waiter is told then, and running 2 s more, past
    // the action's natural end, must not tell it again.
    Node::Destroy(figure->node());
    Step(0);
    EXPECT_EQ(callbacks, 1);
    Advance(2, 0.05);
    EXPECT_EQ(callbacks, 1);
}

}  // namespace
}  // namespace tolvaro
