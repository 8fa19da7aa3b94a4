/*
 * Checks the life of a singleton that is a component on a persistent node: made on request or
 * found in a scene, kept across scene loads, and destroyed at the end of a frame. Scene loads and
 * destruction take effect only in Step, so the tests step once before looking at their result.
 */
#include "core/SingletonPersistent.h"

#include <gtest/gtest.h>

#include "support/EngineTest.h"

namespace tolvaro {
namespace {

using testing::EngineTest;

struct GameManager : SingletonPersistent<GameManager> {
    int starts = 0;
    // The base call has to come first, because it settles whether this component is a duplicate. A
    // duplicate returns before the count, so starts stays 1 however many components are added.
    void Awake() override {
        SingletonPersistent::Awake();
        if (IsDuplicate())
            return;
        ++starts;
    }
};

class SingletonPersistentTest : public EngineTest {};

TEST_F(SingletonPersistentTest, CreatedOnItsOwnPersistentNode) {
    EXPECT_FALSE(GameManager::HasInstance());
    GameManager& gm = GameManager::Instance();
    EXPECT_TRUE(GameManager::HasInstance());
    EXPECT_EQ(&GameManager::Instance(), &gm);
    EXPECT_EQ(gm.node().name(), "GameManager");
    EXPECT_TRUE(SceneLoader::IsPersistent(gm.node()));
    EXPECT_EQ(gm.starts, 1);

    SceneLoader::Register("Next", [](Scene&) {});
    SceneLoader::LoadScene("Next");
    Step(0.016);
    EXPECT_EQ(&GameManager::Instance(), &gm);  // survived the load
}

TEST_F(SingletonPersistentTest, AComponentInASceneIsFoundAndASecondOneLeaves) {
    SceneLoader::Register("Login", [](Scene&) {
        // AppRoot is added first and so becomes the instance; Stray finds it already there and is
        // removed with its node.
        Node::Create("AppRoot").AddComponent<GameManager>();
        Node::Create("Stray").AddComponent<GameManager>();
    });
    SceneLoader::LoadScene("Login");
    Step(0.016);
    GameManager& gm = GameManager::Instance();
    EXPECT_EQ(gm.node().name(), "AppRoot");
    EXPECT_TRUE(SceneLoader::IsPersistent(gm.node()));
    EXPECT_EQ(SceneLoader::FindNode("Stray"), nullptr);  // destroyed at the end of the frame
    EXPECT_EQ(gm.starts, 1);
}

TEST_F(SingletonPersistentTest, DestroySelfForgetsAtOnceAndDestroysAtTheEndOfTheFrame) {
    // The handle turns empty once the component is really destroyed. This tells the two stages
    // apart: HasInstance is false right after DestroySelf, while the old object lives until the
    // step.
    Handle<GameManager> first(&GameManager::Instance());
    GameManager::DestroySelf();
    EXPECT_FALSE(GameManager::HasInstance());
    EXPECT_TRUE(first);
    GameManager& second = GameManager::Instance();  // a fresh one, not the dying one
    EXPECT_NE(&second, first.Get());
    Step(0.016);
    EXPECT_FALSE(first);
    EXPECT_EQ(&GameManager::Instance(), &second);
    GameManager::DestroySelf();
    GameManager::DestroySelf();  // nothing held: nothing happens
    Step(0.016);
    EXPECT_FALSE(GameManager::HasInstance());
}

}  // namespace
}  // namespace tolvaro
