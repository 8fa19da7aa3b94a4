/*
 * Checks that scene loads and unloads are requests carried out by a later frame, and what each
 * leaves behind. The fixture registers three scenes that differ only in name; their root nodes log
 * their own destruction and a listener logs finished loads, so one list shows the order of both.
 * Tests typically ask for a load, Step, then compare the scene names and take the log. Others hold
 * a background load open, keep a node across loads, or replace a scene from within one of its
 * components.
 */
#include "engine/SceneLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Routine.h"
#include "support/EngineTest.h"

namespace tolvaro {
namespace {

using testing::EngineTest;

// Logs from OnDestroy under the node's name. In the registered scenes only the root carries it, so
// one destroyed scene gives one line. The log is held by reference and must outlive the component.
struct Farewell : Component {
    explicit Farewell(std::vector<std::string>& log) : log(log) {}
    void OnDestroy() override { log.push_back(node().name() + " destroyed"); }
    std::vector<std::string>& log;
};

class SceneLoaderTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* name : {"LoginScene", "GameScene", "RestartScene"}) {
            // The 3 at the end gives a background load three steps, seen below as progress 0.3,
            // 0.6 and 0.9.
            SceneLoader::Register(
                name,
                [this](Scene& scene) {
                    // No parent or scene is passed: the node is expected to land in the scene
                    // being built, even when another is active. The unload test relies on this, as
                    // only LoginSceneRoot may go there.
                    Node& root = Node::Create(scene.name() + "Root");
                    root.AddComponent<Farewell>(log);
                    Node::Create("Child", &root);
                },
                3);
        }
        loadedListener = SceneLoader::AddSceneLoaded([this](Scene& scene, LoadSceneMode mode) {
            log.push_back(scene.name() +
                          (mode == LoadSceneMode::Single ? " loaded single" : " loaded additive"));
        });
    }

    std::vector<std::string> SceneNames() const {
        std::vector<std::string> names;
        for (int i = 0; i < SceneLoader::sceneCount(); ++i)
            names.push_back(SceneLoader::GetSceneAt(i)->name());
        return names;
    }
    // Empties the log as it returns it, so each check sees only what happened since the last.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    std::vector<std::string> log;
    // Declared after log, so it is destroyed first and the listener ends before the list it writes
    // to.
    ScopedConnection loadedListener;
};

using Names = std::vector<std::string>;

TEST_F(SceneLoaderTest, SingleReplacesAdditiveAddsPersistentSurvives) {
    SceneLoader::LoadScene("LoginScene");
    EXPECT_EQ(SceneLoader::sceneCount(), 0);  // not inside the call
    Step(0.016);
    EXPECT_EQ(SceneNames(), (Names{"LoginScene"}));
    EXPECT_EQ(Take(), (Names{"LoginScene loaded single"}));
    ASSERT_NE(SceneLoader::FindNode("LoginSceneRoot/Child"), nullptr);

    Node& keeper = Node::Create("GameManager");  // lands in the active scene...
    EXPECT_EQ(keeper.scene(), SceneLoader::GetSceneByName("LoginScene"));
    Node& keeperChild = Node::Create("Part", &keeper);
    SceneLoader::DontDestroyOnLoad(keeperChild);  // ...and moves out with its whole root
    EXPECT_TRUE(SceneLoader::IsPersistent(keeper));
    Handle<Node> keeperHandle(&keeper);

    SceneLoader::LoadScene("GameScene", LoadSceneMode::Additive);
    Step(0.016);
    EXPECT_EQ(SceneNames(), (Names{"LoginScene", "GameScene"}));
    EXPECT_EQ(SceneLoader::GetActiveScene()->name(), "LoginScene");
    EXPECT_EQ(Take(), (Names{"GameScene loaded additive"}));

    SceneLoader::LoadScene("RestartScene");
    Step(0.016);
    EXPECT_EQ(SceneNames(), (Names{"RestartScene"}));
    // Both old roots go, in load order, before the new scene reports itself loaded. GameManager
    // has no Farewell, so its survival is checked by handle and path instead.
    EXPECT_EQ(Take(), (Names{"LoginSceneRoot destroyed", "GameSceneRoot destroyed",
                             "RestartScene loaded single"}));
    EXPECT_TRUE(keeperHandle);
    EXPECT_EQ(SceneLoader::FindNode("GameManager/Part"), &keeperChild);
    EXPECT_EQ(SceneLoader::FindNode("LoginSceneRoot"), nullptr);
}

// The active walk meets the nodes the full walk meets active, in the same order, the
// persistent scene's last; a hidden node's children, active by themselves, are not met.
TEST_F(SceneLoaderTest, TheActiveWalkMeetsWhatIsActiveInTheFullWalksOrder) {
    SceneLoader::LoadScene("LoginScene");
    Step(0.016);
    Node& hud = Node::Create("Hud");
    Node& hidden = Node::Create("Hidden", &hud);
    Node::Create("UnderHidden", &hidden);
    Node::Create("Shown", &hud);
    Node& keeper = Node::Create("Keeper");
    SceneLoader::DontDestroyOnLoad(keeper);
    Node::Create("KeeperChild", &keeper);
    // UnderHidden keeps its own active flag but drops out of both lists, since activeInHierarchy
    // also depends on the parents.
    hidden.SetActive(false);

    Names active, full;
    SceneLoader::ForEachActiveNode([&](Node& node) { active.push_back(node.name()); });
    SceneLoader::ForEachNode([&](Node& node) {
        if (node.activeInHierarchy())
            full.push_back(node.name());
        return false;
    });
    EXPECT_EQ(active, (Names{"LoginSceneRoot", "Child", "Hud", "Shown", "Keeper", "KeeperChild"}));
    EXPECT_EQ(active, full);
}

TEST_F(SceneLoaderTest, BackgroundLoadHeldAtNinetyPercent) {
    auto op = SceneLoader::LoadSceneAsync("GameScene");
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    int completed = 0;
    op->completed = [&](AsyncOperation& done) {
        ++completed;
        EXPECT_TRUE(done.isDone());
    };
    std::vector<float> progress{op->progress()};
    for (int i = 0; i < 5; ++i) {
        Step(0.016);
        progress.push_back(op->progress());
    }
    // The first three Steps do the loading work; then progress stays at 0.9 because activation is
    // held.
    EXPECT_EQ(progress, (std::vector<float>{0, 0.3f, 0.6f, 0.9f, 0.9f, 0.9f}));
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneLoader::GetSceneByName("GameScene"), nullptr);

    // A later request waits behind the held one.
    SceneLoader::LoadScene("RestartScene", LoadSceneMode::Additive);
    Step(0.016);
    EXPECT_EQ(SceneLoader::sceneCount(), 0);

    // Setting the flag activates nothing by itself. The next Step finishes the held load and then
    // the waiting one, so both scenes appear in that one frame, in the order asked.
    op->allowSceneActivation = true;
    Step(0.016);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(SceneNames(), (Names{"GameScene", "RestartScene"}));
}

// The login scene's pattern: a routine that waits frame by frame until 0.9, then activates.
TEST_F(SceneLoaderTest, RoutineDrivesAHeldBackLoad) {
    RoutineOwner owner;
    int framesWaited = 0;
    auto load = [&]() -> Routine {
        auto op = SceneLoader::LoadSceneAsync("GameScene");
        op->allowSceneActivation = false;
        // While held back, progress stops at 0.9, so a loop waiting for 1 would never end.
        while (op->progress() < 0.9f) {
            ++framesWaited;
            co_await WaitForFrames(1);
        }
        op->allowSceneActivation = true;
    };
    owner.StartRoutine(load());
    Advance(0.2, 0.016);
    EXPECT_EQ(SceneNames(), (Names{"GameScene"}));
    EXPECT_EQ(framesWaited, 3);  // at 0, 0.3 and 0.6
}

TEST_F(SceneLoaderTest, UnloadRunsHooksAndMovesTheActiveScene) {
    SceneLoader::LoadScene("LoginScene");
    SceneLoader::LoadScene("GameScene", LoadSceneMode::Additive);
    Step(0.016);
    std::vector<std::string> unloaded;
    ScopedConnection unloadedListener =
        SceneLoader::AddSceneUnloaded([&](const std::string& name) { unloaded.push_back(name); });
    // Throws away the two load lines, so the next Take shows only the unload.
    Take();
    auto op = SceneLoader::UnloadSceneAsync("LoginScene");
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone());
    Step(0.016);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(Take(), (Names{"LoginSceneRoot destroyed"}));
    EXPECT_EQ(unloaded, (Names{"LoginScene"}));
    EXPECT_EQ(SceneLoader::GetActiveScene()->name(), "GameScene");

    Log::ResetErrorCount();
    // LoginScene is already gone and NoSuchScene was never registered; each call returns null and
    // logs one error, which makes the 2.
    EXPECT_EQ(SceneLoader::UnloadSceneAsync("LoginScene"), nullptr);
    EXPECT_EQ(SceneLoader::LoadSceneAsync("NoSuchScene"), nullptr);
    EXPECT_EQ(Log::ErrorCount(), 2);
}

TEST_F(SceneLoaderTest, NodesBeforeAnySceneGoToAnUntitledSceneThatASingleLoadReplaces) {
    // With no scene loaded, the node still gets one, and that scene counts in sceneCount.
    Node& early = Node::Create("Early");
    early.AddComponent<Farewell>(log);
    ASSERT_NE(early.scene(), nullptr);
    EXPECT_EQ(SceneLoader::sceneCount(), 1);
    EXPECT_EQ(SceneLoader::FindComponent<Farewell>(), early.GetComponent<Farewell>());
    SceneLoader::LoadScene("LoginScene");
    Step(0.016);
    EXPECT_EQ(Take(), (Names{"Early destroyed", "LoginScene loaded single"}));
    EXPECT_EQ(SceneNames(), (Names{"LoginScene"}));
}

TEST_F(SceneLoaderTest, SceneCanReplaceItselfFromItsOwnComponent) {
    struct Switcher : Component {
        // The load is only requested here. Replacing the scene at once would destroy this
        // component while its own Update is still running.
        void Update() override { SceneLoader::LoadScene("GameScene"); }
    };
    SceneLoader::Register("Switching",
                          [](Scene&) { Node::Create("Root").AddComponent<Switcher>(); });
    SceneLoader::LoadScene("Switching");
    Step(0.016);
    Step(0.016);
    EXPECT_EQ(SceneNames(), (Names{"GameScene"}));
}

}  // namespace
}  // namespace tolvaro
