/*
 * Opens the Cards Boom event's introduction from a bundle written on the spot, taps its button and
 * checks that the store opens at type 2 while the introduction goes away.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>

#include "data/ResUtil.h"
#include "engine/ui/Input.h"
#include "events/ActivityType.h"
#include "events/BoostIntroduceControllers.h"
#include "events/EventTestSupport.h"
#include "store/StoreController.h"
#include "store/StoreTestSupport.h"
#include "support/BundleWriter.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

class CardsBoomStoreAskTest : public testing::StoreTest {
  protected:
    // The UI is destroyed and given one frame to go before the base fixture takes down what lies
    // beneath it.
    void TearDown() override {
        UIManager::DestroySelf();
        Step(0);
        StoreTest::TearDown();
    }
};

TEST_F(CardsBoomStoreAskTest, TheCardsBoomIntroductionOpensTheStoreAtItsCardChests) {
    // A minimal popup layout: a tip text and a sized button with an image and a label, enough for
    // the tap below to hit.
    const std::string popup = boost::json::serialize(boost::json::object{
        {"name", "IntroductionPopup"},
        {"size", {500, 600}},
        {"children",
         {{{"name", "TipLabel"}, {"components", {{{"type", "Text"}}}}},
          {{"name", "Button"},
           {"size", {200, 80}},
           {"components", {{{"type", "Image"}}, {{"type", "Button"}}}},
           {"children", {{{"name", "Label"}, {"components", {{{"type", "Text"}}}}}}}}}}});
    // The bundle must be on disk before the event is opened, and its file name matches the
    // cards_boom name passed to OpenEvent.
    testing::WriteBundle(
        std::filesystem::path(ResUtil::PersistDataPath()) / "Activity" / "cards_boom.bdl",
        {{"IntroductionPopup.json", popup}});
    testing::OpenEvent(12, ActivityType::CARDS_BOOM, "cards_boom").onEntranceClicked();
    auto* intro = UIManager::Instance().FindUI<CardsBoomIntroduceController>();
    ASSERT_NE(intro, nullptr);
    Advance(1);
    ASSERT_TRUE(Input::Tap(*intro->node().Find("Button"))) << Input::LastMiss();
    Advance(1);
    auto* store = UIManager::Instance().FindUI<StoreController>();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->openType, 2);
    EXPECT_EQ(UIManager::Instance().FindUI<CardsBoomIntroduceController>(), nullptr);
}

}  // namespace
}  // namespace tolvaro
