/*
 * Checks how ObjectPool makes, parents and destroys its copies. The fixture hands it a maker that
 * counts its calls, which shows when copies are really made. Destruction is seen through Handles,
 * which turn empty once their node is gone, and that takes a Step after the call.
 */
#include "core/ObjectPool.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "support/EngineTest.h"

namespace tolvaro {
namespace {

class ObjectPoolTest : public testing::EngineTest {
  protected:
    ObjectPool::Maker Smoke() {
        return [this](Node& parent) -> Node& {
            ++made;
            return Node::Create("yanwu", &parent);
        };
    }
    int made = 0;
};

TEST_F(ObjectPoolTest, CreateNamesThePoolAndMakesNothingInAdvance) {
    ObjectPool& pool = ObjectPool::Create(Smoke(), 3, "");
    EXPECT_EQ(pool.node().name(), "ObjectPool");
    EXPECT_EQ(pool.initSize(), 3);
    // The size is only remembered: no copy exists until Obtain asks for one.
    EXPECT_EQ(made, 0);
    Node* copy = pool.Obtain();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(copy->parent(), &pool.node());
    EXPECT_EQ(ObjectPool::Create(Smoke(), 1, "DamagedEffectPool").node().name(),
              "DamagedEffectPool");
}

TEST_F(ObjectPoolTest, ReleaseDestroysTheCopiesLeft) {
    ObjectPool& pool = ObjectPool::Create(Smoke(), 2, "BuildAnimPool");
    Handle<Node> holder(&pool.node());
    Handle<Node> first(pool.Obtain());
    Handle<Node> second(pool.Obtain());
    // A recycled copy is destroyed at the end of the frame and not kept for reuse, while the
    // second stays until Release.
    pool.Recycle(first.Get());
    Step(0.016);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    pool.Release();
    Step(0.016);
    EXPECT_FALSE(second);
    EXPECT_FALSE(holder);
}

TEST_F(ObjectPoolTest, ObtainWithoutATemplateIsReported) {
    // An empty maker is accepted at creation and reported on first use.
    ObjectPool& pool = ObjectPool::Create({}, 1, "Empty");
    Log::ResetErrorCount();
    EXPECT_EQ(pool.Obtain(), nullptr);
    EXPECT_EQ(Log::ErrorCount(), 1);
}

}  // namespace
}  // namespace tolvaro
