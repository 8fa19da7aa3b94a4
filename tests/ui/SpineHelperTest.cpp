/*
 * Tests the animation helpers and two controllers built on timed animation, using skeletons that
 * know only a name and a length for each animation. Time moves only when a test advances the
 * engine, so callbacks can be checked just before and just after the moment they are due. Random
 * choices and effect loading are replaced through function hooks, which makes the dragon and the
 * fish predictable.
 */
#include "ui/SpineHelper.h"

#include <gtest/gtest.h>
#include <boost/json.hpp>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Animator.h"
#include "support/EngineTest.h"
#include "ui/MorvokAnimController.h"

namespace tolvaro {
namespace {

class AnimationHelperTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneLoader::Register("Anim", [](Scene&) {});
        SceneLoader::LoadScene("Anim");
        Step(0.02);
    }
    void TearDown() override {
        // The factory is static and outlives the test that set it, so it is cleared before the
        // engine goes down.
        MorvokAnimController::effectFactory() = nullptr;
        EngineTest::TearDown();
    }
    // The lengths in seconds set every timing below: "hit" ends after 0.5, "idle" after 1.
    static SkeletonAnimation& Skeleton(Node& node) {
        auto& skeleton = node.AddComponent<SkeletonAnimation>();
        boost::json::object lengths{
            {"idle", 1.0}, {"hit", 0.5}, {"dragon_slot_funny1", 2.0}, {"dragon_slot_funny2", 1.0}};
        skeleton.ReadTemplate({{"animations", lengths}});
        return skeleton;
    }
};

TEST_F(AnimationHelperTest, LoopingAnimationCallsBackOnceAfterItsFirstCycle) {
    Node& node = Node::Create("Hero");
    Skeleton(node);
    int calls = 0;
    SpineHelper::playAnim(&node, 0, "idle", true, [&] { ++calls; });
    Advance(0.9, 0.05);
    EXPECT_EQ(calls, 0);
    // By now 3.4 s have passed and "idle" has completed three cycles, yet the callback must have
    // run once, while the loop itself goes on.
    Advance(2.5, 0.05);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node.GetComponent<SkeletonAnimation>()->CurrentAnimation(0), "idle");
}

TEST_F(AnimationHelperTest, EveryHandlerListensToTheWholeSkeleton) {
    Node& node = Node::Create("Hero");
    SkeletonAnimation& skeleton = Skeleton(node);
    std::vector<std::string> calls;
    SpineHelper::playAnim(&skeleton, 0, "idle", false, [&] { calls.push_back("first"); });
    SpineHelper::playAnim(&skeleton, 1, "hit", false, [&] { calls.push_back("second"); });
    Advance(0.55, 0.05);  // "hit" on track 1 completes first
    // "idle" on track 0 still has 0.45 s to run, but its handler fires too: handlers aren't
    // filtered by track. Both then remove themselves, so the listener count is back to zero.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(skeleton.onComplete.ListenerCount(), 0u);
}

TEST_F(AnimationHelperTest, MissingSkeletonWarnsAndDoesNothing) {
    Node& bare = Node::Create("Bare");
    std::vector<std::string> lines;
    Log::SetSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
    SpineHelper::playAnim(&bare, "idle");
    // The cast picks the skeleton overload; a bare nullptr would fit the Node one as well.
    SpineHelper::playAnim(static_cast<SkeletonAnimation*>(nullptr), "idle");
    SpineHelper::stopAnim(&bare, 0, 0.2f);
    // The sink writes into a local vector, so it is removed before the ASSERT below can leave the
    // test.
    Log::SetSink(nullptr);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("Bare has no skeletal-animation component"), std::string::npos);
    EXPECT_NE(lines[1].find("skeleton is null"), std::string::npos);
}

TEST_F(AnimationHelperTest, QueuedAnimationFollowsTheCurrentOneAfterItsDelay) {
    Node& node = Node::Create("Hero");
    SkeletonAnimation& skeleton = Skeleton(node);
    skeleton.SetAnimation(0, "hit", false);
    SpineHelper::addAnim(&skeleton, 0, "idle", true, 0.25f);
    // "hit" ends at 0.5 s and the 0.25 s delay counts from there, so track 0 is empty at 0.6 s and
    // plays "idle" from 0.75 s.
    Advance(0.6, 0.05);
    EXPECT_EQ(skeleton.CurrentAnimation(0), "");
    Advance(0.25, 0.05);
    EXPECT_EQ(skeleton.CurrentAnimation(0), "idle");
    SpineHelper::stopAnim(&skeleton, 0, 0.2f);
    // The track reads as empty at once; the 0.2 passed to stopAnim doesn't postpone that.
    EXPECT_EQ(skeleton.CurrentAnimation(0), "");
}

TEST_F(AnimationHelperTest, DragonIdlesAndNeverPlaysItsExtraTwiceInARow) {
    MorvokAnimController::effectFactory() = [](const std::string& path, Node& parent) -> Node* {
        EXPECT_EQ(path, "Effect/Prefab/dragon_anim");
        Node& effect = Node::Create("dragon_anim", &parent);
        Skeleton(Node::Create("Spine", &effect));
        return &effect;
    };
    Node& slot = Node::Create("SlotScreen");
    auto& dragon = slot.AddComponent<MorvokAnimController>();
    dragon.PosY = 120;
    dragon.animScale = 0.8f;
    dragon.roll = [] { return 99; };  // every idle cycle asks for the extra
    Step(0.02);                       // Start builds the dragon
    ASSERT_NE(dragon.dragonAnim(), nullptr);
    EXPECT_EQ(dragon.dragonObj()->transform().position.y, 120);
    EXPECT_EQ(dragon.dragonObj()->transform().scale, (Vector3{0.8f, 0.8f, 1}));
    EXPECT_EQ(dragon.dragonAnim()->CurrentAnimation(0), "dragon_slot_funny2");
    std::vector<std::string> played;
    dragon.dragonAnim()->onComplete.AddListener(
        [&](int, const std::string& name) { played.push_back(name); });
    // The extra lasts 2 s and the idle 1 s, so 8 s leave room for several of each.
    Advance(8, 0.05);
    ASSERT_GE(played.size(), 3u);
    for (size_t i = 1; i < played.size(); ++i)
        EXPECT_FALSE(played[i] == "dragon_slot_funny1" && played[i - 1] == "dragon_slot_funny1");
    // Without this the loop above would also pass if the extra had not played at all.
    EXPECT_NE(std::find(played.begin(), played.end(), "dragon_slot_funny1"), played.end());

    Node* first = dragon.dragonObj();
    dragon.init();  // a repeated init replaces the dragon
    EXPECT_NE(dragon.dragonObj(), first);
}

TEST_F(AnimationHelperTest, FishShowsForOneSecondInEachCycle) {
    Node& fish = Node::Create("Fish");
    auto& anim = fish.AddComponent<FishAnimController>();
    anim.nextCycle = [] { return 4.0; };
    Step(0.01);
    EXPECT_TRUE(fish.activeSelf());
    Advance(1.05, 0.05);
    EXPECT_FALSE(fish.activeSelf());
    // The cycle timer must keep running although the fish's node is inactive.
    Advance(3.0, 0.05);  // 4 s after the first show, it shows again while hidden
    EXPECT_TRUE(fish.activeSelf());
}

}  // namespace
}  // namespace tolvaro
