/*
 * Checks which per-frame passes a component type is entered in, and in what order the engine then
 * runs its hooks. PassesOf answers at compile time from the hooks a type overrides, so the
 * static_asserts cover it without running anything. The fixture tests step the engine with
 * components that write to one shared log, then compare that log with the expected sequence. They
 * also change the scene in the middle of a pass by freeing nodes and adding components.
 */
#include "engine/ComponentPasses.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Node.h"
#include "engine/Nodes.h"
#include "support/EngineTest.h"

namespace tolvaro {
namespace {

using testing::EngineTest;
using Log_ = std::vector<std::string>;

// Writes the per-frame hooks it overrides as "<tag>.<Hook>".
struct Logging : Component {
    Logging(Log_& log, std::string tag) : log(log), tag(std::move(tag)) {}
    // A reference to the fixture's vector, which Take() empties in place, so components go on
    // writing to the same log.
    Log_& log;
    std::string tag;
};
struct Still : Logging {
    using Logging::Logging;
    // Quitting is not a per-frame pass, so this type is expected in none of the three.
    void OnApplicationQuit() override { log.push_back(tag + ".Quit"); }
};
struct Starter : Logging {
    using Logging::Logging;
    void Start() override { log.push_back(tag + ".Start"); }
};
struct Updater : Logging {
    using Logging::Logging;
    void Start() override { log.push_back(tag + ".Start"); }
    void Update() override { log.push_back(tag + ".Update"); }
};
struct Stepper : Logging {
    using Logging::Logging;
    void FixedUpdate() override { log.push_back(tag + ".Fixed"); }
};
// Update work declared by a class in between.
struct UpdaterChild : Updater {
    using Updater::Updater;
};
// Overrides nothing, yet is expected in every pass: when the probe cannot tell, an idle visit is
// harmless while a missed hook is not.
struct FinalStill final : Component {};
// Update is private here, so code outside the class cannot name it, but a virtual call through
// Component still reaches it.
class PrivateUpdate : public Component {
    void Update() override {}
};

constexpr bool Same(ComponentPasses a, ComponentPasses b) {
    return a.start == b.start && a.update == b.update && a.fixedUpdate == b.fixedUpdate;
}
static_assert(Same(PassesOf<Still>(), {false, false, false}));
static_assert(Same(PassesOf<Starter>(), {true, false, false}));
static_assert(Same(PassesOf<Updater>(), {true, true, false}));
static_assert(Same(PassesOf<UpdaterChild>(), {true, true, false}));
static_assert(Same(PassesOf<Stepper>(), {false, false, true}));
// Types the probe cannot see into are visited as before.
static_assert(Same(PassesOf<FinalStill>(), {true, true, true}));
static_assert(PassesOf<PrivateUpdate>().update);

class ComponentPassesTest : public EngineTest {
  protected:
    Log_ Take() { return std::exchange(log, {}); }
    Log_ log;
};

TEST_F(ComponentPassesTest, EachHookRunsInTheOrderTheComponentsWereAdded) {
    Node& node = Node::Create("Node");
    node.AddComponent<Updater>(log, "a");
    node.AddComponent<Starter>(log, "b");
    node.AddComponent<Still>(log, "c");
    node.AddComponent<Stepper>(log, "d");
    node.AddComponent<UpdaterChild>(log, "e");
    Step(0.02);
    // Start and Update share one pass: a component starts right before its own first Update, not
    // after all the other starts. Fixed steps follow that pass, so "d" comes after "e" although it
    // was added earlier.
    EXPECT_EQ(Take(), (Log_{"a.Start", "a.Update", "b.Start", "e.Start", "e.Update", "d.Fixed"}));
    Step(0.02);
    EXPECT_EQ(Take(), (Log_{"a.Update", "e.Update", "d.Fixed"}));
    Engine::Instance().Quit();
    // Quit reaches "c" even though it is in no per-frame pass.
    EXPECT_EQ(Take(), (Log_{"c.Quit"}));
}

TEST_F(ComponentPassesTest, ADisabledComponentStartsOnTheFrameAfterItIsEnabled) {
    struct Case {
        const char* name;
        bool viaNode;  // the node goes inactive instead of the component being disabled
    };
    // Both ways of switching a component off must behave alike: no hook while off, then Start in
    // the first frame after it is switched on again.
    for (const Case& c : {Case{"component", false}, Case{"node", true}}) {
        Engine::Instance().Reset();
        Node& node = Node::Create("Node");
        auto& starter = node.AddComponent<Starter>(log, "s");
        auto& stepper = node.AddComponent<Stepper>(log, "f");
        if (c.viaNode) {
            node.SetActive(false);
        } else {
            starter.SetEnabled(false);
            stepper.SetEnabled(false);
        }
        Step(0.02);
        EXPECT_EQ(Take(), Log_{}) << c.name;
        if (c.viaNode) {
            node.SetActive(true);
        } else {
            starter.SetEnabled(true);
            stepper.SetEnabled(true);
        }
        Step(0.02);
        EXPECT_EQ(Take(), (Log_{"s.Start", "f.Fixed"})) << c.name;
        starter.SetEnabled(false);
        starter.SetEnabled(true);
        Step(0.02);
        EXPECT_EQ(Take(), (Log_{"f.Fixed"})) << c.name;  // Start runs once only
    }
}

// Frees another node at once from inside a hook, as a scene unload does.
struct Freer : Logging {
    Freer(Log_& log, std::string tag, Node* victim)
        : Logging(log, std::move(tag)), victim(victim) {}
    void Start() override {
        // Logged before the free: when the victim is this component's own node, the component is
        // gone after DestroyNow and its members must not be touched.
        log.push_back(tag + ".Start");
        if (Node* n = victim.Get())
            Nodes::DestroyNow(*n);
    }
    // Held as a handle so that Start can ask whether the node still exists before freeing it.
    Handle<Node> victim;
};

TEST_F(ComponentPassesTest, AComponentFreedDuringAPassIsNotVisited) {
    Node& first = Node::Create("First");
    Node& second = Node::Create("Second");
    Node& third = Node::Create("Third");
    first.AddComponent<Freer>(log, "freer", &second);
    second.AddComponent<Updater>(log, "victim");
    second.AddComponent<Stepper>(log, "victimFixed");
    // A Start-only component that frees its own node during its Start.
    third.AddComponent<Freer>(log, "self", &third);
    third.AddComponent<Updater>(log, "afterSelf");
    Node::Create("Last").AddComponent<Updater>(log, "last");
    Step(0.02);
    // The second node is freed before its turn, so "victim" never starts and "victimFixed" is
    // missing from the later fixed pass. "afterSelf" goes with its own node, while "last" behind
    // them is still reached.
    EXPECT_EQ(Take(), (Log_{"freer.Start", "self.Start", "last.Start", "last.Update"}));
    Step(0.02);
    EXPECT_EQ(Take(), (Log_{"last.Update"}));
}

// Adds components of every kind during the update pass.
struct Adder : Component {
    explicit Adder(Log_& log) : log(log) {}
    void Update() override {
        // Adds the components in the first Update only; otherwise every frame would add three
        // more.
        if (std::exchange(added, true))
            return;
        node().AddComponent<Starter>(log, "lateStart");
        node().AddComponent<Stepper>(log, "lateFixed");
        node().AddComponent<Updater>(log, "lateUpdate");
    }
    Log_& log;
    bool added = false;
};

TEST_F(ComponentPassesTest, ComponentsAddedDuringTheUpdatePassWaitForTheNextFrame) {
    Node& node = Node::Create("Node");
    node.AddComponent<Adder>(log);
    Step(0.02);
    EXPECT_EQ(Take(), Log_{});  // the fixed step of this frame waits for their start too
    Step(0.02);
    EXPECT_EQ(Take(), (Log_{"lateStart.Start", "lateUpdate.Start", "lateUpdate.Update",
                            "lateFixed.Fixed"}));
}

TEST_F(ComponentPassesTest, OrderHoldsAcrossManyAddsAndDestroys) {
    std::vector<Node*> nodes;
    for (int i = 0; i < 12; ++i) {
        Node& n = Node::Create("N" + std::to_string(i));
        // Multiples of 3 get a component outside the per-frame passes, so 0, 3, 6 and 9 are mixed
        // in among the updaters.
        if (i % 3 == 0)
            n.AddComponent<Still>(log, "s" + std::to_string(i));
        else
            n.AddComponent<Updater>(log, "u" + std::to_string(i));
        nodes.push_back(&n);
    }
    Step(0.02);
    Take();
    // Nodes 0, 4, 8, 10 and 11 remain. The gaps fall at uneven places, so a removal that moved the
    // remaining entries around would show in the order below.
    for (int i : {1, 2, 3, 5, 6, 7, 9})
        Node::Destroy(*nodes[i]);
    Node::Create("Late").AddComponent<Updater>(log, "late");
    Step(0.02);  // the destroyed go at the end of this frame
    // This frame may still hold output from the destroyed nodes as well as the start of "late", so
    // it is dropped.
    Take();
    Step(0.02);
    EXPECT_EQ(Take(), (Log_{"u4.Update", "u8.Update", "u10.Update", "u11.Update", "late.Update"}));
    Engine::Instance().Quit();
    // Of the four quitting components, 3, 6 and 9 were destroyed, which leaves s0.
    EXPECT_EQ(Take(), (Log_{"s0.Quit"}));
}

}  // namespace
}  // namespace tolvaro
