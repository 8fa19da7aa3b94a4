#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/ResManager.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "events/EventTestSupport.h"
#include "profile/ProfileTestSupport.h"
#include "support/CapturedLog.h"
#include "ui/EffectManager.h"

namespace tolvaro {
namespace {

void Walk(Node& node, const std::function<void(Node&)>& visit) {
    visit(node);
    for (size_t i = 0; i < node.childCount(); ++i)
        Walk(*node.GetChild(i), visit);
}

// The symbols an event flies to its icon, as the client and the events' published bundles ship
// them: an event whose atlas holds a flying picture brings its own, every other one uses the
// client's.
class ShippedFlyIconsTest : public testing::PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartPlayer(5);
    }
    // An instance of the template under the effect layer, checked and destroyed.
    static void ExpectAnIconThatLetsTapsThrough(const TemplatePtr& icon) {
        ASSERT_NE(icon, nullptr);
        Node& made = ScreenTemplate::Instantiate(*icon, &EffectManager::Instance().node());
        EXPECT_EQ(made.name(), "flyActivityIcon");
        EXPECT_NE(made.GetComponent<Image>(), nullptr);
        Walk(made, [](Node& n) {
            if (auto* g = n.GetComponent<Graphic>()) {
                EXPECT_FALSE(g->raycastTarget) << n.name() << ": a flying symbol never takes a tap";
            }
        });
        Node::Destroy(made);
    }
};

TEST_F(ShippedFlyIconsTest, AnEventWithAFlyingPictureBringsItsOwnIcon) {
    for (const char* event : {"battle_pass", "candy_collect", "tournament"}) {
        SCOPED_TRACE(event);
        testing::WriteShippedEventBundle(event);
        testing::CapturedLog log;
        ExpectAnIconThatLetsTapsThrough(
            ResManager::Instance().LoadActivityPrefab(event, "flyActivityIcon"));
        EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    }
}

TEST_F(ShippedFlyIconsTest, AnEventWithoutItsOwnIconUsesTheClientsOne) {
    testing::CapturedLog log;
    ExpectAnIconThatLetsTapsThrough(
        EffectManager::Instance().LoadEffectTemplate("Effect/Prefab/flyActivityIcon"));
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

}  // namespace
}  // namespace tolvaro
