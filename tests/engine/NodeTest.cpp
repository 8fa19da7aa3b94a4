#include "engine/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Routine.h"
#include "support/EngineTest.h"

namespace tolvaro {
namespace {

using testing::EngineTest;

// Writes every hook it receives as "<tag>.<Hook>".
struct Recorder : Component {
    Recorder(std::vector<std::string>& log, std::string tag) : log(log), tag(std::move(tag)) {}
    void Awake() override { log.push_back(tag + ".Awake"); }
    void OnEnable() override { log.push_back(tag + ".OnEnable"); }
    void Start() override { log.push_back(tag + ".Start"); }
    void Update() override { log.push_back(tag + ".Update"); }
    void OnDisable() override { log.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { log.push_back(tag + ".OnDestroy"); }
    std::vector<std::string>& log;
    std::string tag;
};

struct Marker : Component {};

class NodeTest : public EngineTest {
  protected:
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    std::vector<std::string> log;
};

using Log_ = std::vector<std::string>;

TEST_F(NodeTest, FindByPath) {
    Node& panel = Node::Create("Panel");
    Node& buttons = Node::Create("Buttons", &panel);
    Node& ok = Node::Create("Ok", &buttons);
    Node::Create("Ok", &buttons);  // a second of the same name: the first wins
    buttons.SetActive(false);      // inactive nodes are still found
    struct Case {
        const char* path;
        Node* expected;
    };
    const Case cases[] = {
        {"Buttons/Ok", &ok},      {"Buttons", &buttons}, {"Buttons/Cancel", nullptr}, {"", nullptr},
        {"Buttons//Ok", nullptr}, {"Ok", nullptr},       {"Buttons/Ok/", &ok},
    };
    for (const Case& c : cases)
        EXPECT_EQ(panel.Find(c.path), c.expected) << c.path;
}

TEST_F(NodeTest, HooksFollowTheLifecycle) {
    Node& parent = Node::Create("Parent");
    Node& child = Node::Create("Child", &parent);
    child.AddComponent<Recorder>(log, "c");
    EXPECT_EQ(Take(), (Log_{"c.Awake", "c.OnEnable"}));
    Step(0.016);
    EXPECT_EQ(Take(), (Log_{"c.Start", "c.Update"}));
    Step(0.016);
    EXPECT_EQ(Take(), (Log_{"c.Update"}));

    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(Take(), (Log_{"c.OnDisable"}));
    Step(0.016);
    EXPECT_TRUE(Take().empty());
    child.SetActive(false);
    parent.SetActive(true);  // the child stays inactive by itself
    EXPECT_TRUE(Take().empty());
    child.SetActive(true);
    EXPECT_EQ(Take(), (Log_{"c.OnEnable"}));

    auto& recorder = *child.GetComponent<Recorder>();
    recorder.SetEnabled(false);
    Step(0.016);
    recorder.SetEnabled(true);
    EXPECT_EQ(Take(), (Log_{"c.OnDisable", "c.OnEnable"}));

    Handle<Node> childHandle(&child);
    Handle<Recorder> recorderHandle(&recorder);
    Node::Destroy(parent);
    EXPECT_TRUE(child.IsDestroying());
    EXPECT_TRUE(childHandle);  // destruction waits for the end of the frame
    Step(0.016);
    EXPECT_EQ(Take(), (Log_{"c.OnDisable", "c.OnDestroy"}));  // no Update once marked
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(recorderHandle);
}

TEST_F(NodeTest, ComponentOnAnInactiveNodeWaitsToAwake) {
    Node& node = Node::Create("Node");
    node.SetActive(false);
    node.AddComponent<Recorder>(log, "a");
    Step(0.016);
    EXPECT_TRUE(Take().empty());
    node.SetActive(true);
    EXPECT_EQ(Take(), (Log_{"a.Awake", "a.OnEnable"}));

    Node& never = Node::Create("Never");
    never.SetActive(false);
    never.AddComponent<Recorder>(log, "n");
    Node::Destroy(never);
    Step(0.016);
    EXPECT_EQ(Take(), (Log_{"a.Start", "a.Update"}));  // nothing at all from "n"
}

TEST_F(NodeTest, DestroyingOneComponentKeepsTheNode) {
    Node& node = Node::Create("Node");
    auto& recorder = node.AddComponent<Recorder>(log, "r");
    node.AddComponent<Marker>();
    Take();
    Node::Destroy(recorder);
    EXPECT_EQ(node.GetComponent<Recorder>(), nullptr);  // hidden from lookups at once
    Step(0.016);
    EXPECT_EQ(Take(), (Log_{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(node.componentCount(), 1u);
    EXPECT_NE(node.GetComponent<Marker>(), nullptr);
}

struct SelfDestroyer : Component {
    void Update() override {
        Node::Destroy(node());
        Node::Destroy(node());  // twice is harmless
    }
};

struct Waiter : Component {
    Routine Wait(bool& resumed, int frames) {
        co_await WaitForFrames(frames);
        resumed = true;
    }
};

TEST_F(NodeTest, DestroyFromInsideAnUpdateAndRoutinesStopWithTheComponent) {
    Node& a = Node::Create("A");
    a.AddComponent<SelfDestroyer>();
    Handle<Node> handle(&a);
    bool resumed = false;
    Node& b = Node::Create("B");
    auto& waiter = b.AddComponent<Waiter>();
    waiter.StartRoutine(waiter.Wait(resumed, 2));
    Node::Destroy(b);
    Step(0.016);
    EXPECT_FALSE(handle);
    Step(0.016);
    Step(0.016);
    EXPECT_FALSE(resumed);
}

TEST_F(NodeTest, SiblingOrderAndReparenting) {
    Node& root = Node::Create("Root");
    Node& a = Node::Create("A", &root);
    Node& b = Node::Create("B", &root);
    Node& c = Node::Create("C", &root);
    auto order = [&] {
        std::string s;
        for (size_t i = 0; i < root.childCount(); ++i)
            s += root.GetChild(i)->name();
        return s;
    };
    c.SetAsFirstSibling();
    EXPECT_EQ(order(), "CAB");
    c.SetSiblingIndex(99);
    EXPECT_EQ(order(), "ABC");
    a.SetSiblingIndex(1);
    EXPECT_EQ(order(), "BAC");
    EXPECT_EQ(a.GetSiblingIndex(), 1);

    Log::ResetErrorCount();
    EXPECT_FALSE(root.SetParent(&a));  // under its own child
    EXPECT_FALSE(a.SetParent(&a));
    EXPECT_EQ(Log::ErrorCount(), 2);

    Node& hidden = Node::Create("Hidden");
    hidden.SetActive(false);
    b.AddComponent<Recorder>(log, "b");
    Take();
    b.transform().position = {1, 2, 0};
    ASSERT_TRUE(b.SetParent(&hidden));
    EXPECT_EQ(Take(), (Log_{"b.OnDisable"}));
    EXPECT_EQ(b.parent(), &hidden);
    EXPECT_EQ(b.transform().position, (Vector3{1, 2, 0}));
    EXPECT_EQ(order(), "AC");
    ASSERT_TRUE(b.SetParent(nullptr));
    EXPECT_EQ(Take(), (Log_{"b.OnEnable"}));
    EXPECT_EQ(b.parent(), nullptr);
    EXPECT_EQ(b.scene(), root.scene());
}

TEST_F(NodeTest, ComponentLookups) {
    Node& root = Node::Create("Root");
    Node& child = Node::Create("Child", &root);
    Node& grandchild = Node::Create("Grandchild", &child);
    auto& deep = grandchild.AddComponent<Marker>();
    EXPECT_EQ(root.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &deep);
    child.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &deep);
    grandchild.AddComponent<Marker>();
    EXPECT_EQ(grandchild.GetComponents<Marker>().size(), 2u);
    EXPECT_EQ(deep.GetComponent<Marker>(), &deep);
    EXPECT_EQ(&deep.node(), &grandchild);
}

// Records, in its OnEnable and OnDisable, whether a node elsewhere in the tree reads as active.
struct Watcher : Component {
    Watcher(std::vector<std::string>& log, Node& watched) : log(log), watched(&watched) {}
    void OnEnable() override { log.push_back(watched->activeInHierarchy() ? "on:1" : "on:0"); }
    void OnDisable() override { log.push_back(watched->activeInHierarchy() ? "off:1" : "off:0"); }
    std::vector<std::string>& log;
    Handle<Node> watched;
};

TEST_F(NodeTest, ActiveInHierarchyFollowsEveryChangeAndHooksSeeTheFinalState) {
    Node& root = Node::Create("Root");
    Node& mid = Node::Create("Mid", &root);
    Node& leaf = Node::Create("Leaf", &mid);
    Node& off = Node::Create("Off", &mid);
    off.SetActive(false);
    Node& underOff = Node::Create("UnderOff", &off);
    // The parent's hook runs before the leaf's flag would be reached by a walk down the tree.
    mid.AddComponent<Watcher>(log, leaf);
    Take();

    auto active = [&] {
        std::string s;
        for (Node* n : {&root, &mid, &leaf, &off, &underOff})
            s += n->activeInHierarchy() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(active(), "11100");
    root.SetActive(false);
    EXPECT_EQ(active(), "00000");
    EXPECT_EQ(Take(), (Log_{"off:0"}));
    off.SetActive(true);  // under an inactive parent: still inactive
    EXPECT_EQ(active(), "00000");
    root.SetActive(true);
    EXPECT_EQ(active(), "11111");
    EXPECT_EQ(Take(), (Log_{"on:1"}));

    Node& hidden = Node::Create("Hidden");
    hidden.SetActive(false);
    ASSERT_TRUE(mid.SetParent(&hidden));
    EXPECT_EQ(active(), "10000");
    EXPECT_EQ(Take(), (Log_{"off:0"}));
    Node& born = Node::Create("Born", &leaf);  // created under an inactive branch
    EXPECT_FALSE(born.activeInHierarchy());
    ASSERT_TRUE(mid.SetParent(nullptr));
    EXPECT_EQ(active(), "11111");
    EXPECT_TRUE(born.activeInHierarchy());
    EXPECT_EQ(Take(), (Log_{"on:1"}));
}

// Adds a component to another node during its first Update.
struct Spawner : Component {
    Spawner(std::vector<std::string>& log) : log(log) {}
    void Update() override {
        if (!spawned)
            node().AddComponent<Recorder>(log, "late");
        spawned = true;
    }
    std::vector<std::string>& log;
    bool spawned = false;
};

TEST_F(NodeTest, AComponentAddedDuringTheUpdatePassWaitsForTheNextFrame) {
    Node& root = Node::Create("Root");
    root.AddComponent<Spawner>(log);
    Step(0.016);
    EXPECT_EQ(Take(), (Log_{"late.Awake", "late.OnEnable"}));
    Step(0.016);
    EXPECT_EQ(Take(), (Log_{"late.Start", "late.Update"}));
}

}  // namespace
}  // namespace tolvaro
