/*
 * Drives the coin counter, the star widget and the camera shake through the shared profile, the
 * event manager and simulated time. A test first changes the profile, then fires an event or calls
 * the widget, then advances in small steps and reads the text, position or tween count. Both the
 * event manager and the profile are singletons, so HudWidgetTest releases them before and after
 * its tests. A second fixture builds on the store's own set-up to check when a tap on the counter
 * opens the store.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "core/EventManager.h"
#include "core/Util.h"
#include "engine/Node.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Widgets.h"
#include "hud/CurrencyController.h"
#include "model/ItemChangeEventParam.h"
#include "model/ReceivedRealTimeIslandMessageParam.h"
#include "profile/HProfileManager.h"
#include "slot/SlotManager.h"
#include "store/StoreController.h"
#include "store/StoreTestSupport.h"
#include "support/EngineTest.h"
#include "support/TutorialSupport.h"
#include "ui/GuideUtil.h"
#include "ui/MainCameraController.h"
#include "ui/StarController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

class HudWidgetTest : public testing::EngineTest {
  protected:
    // Releasing the singletons first drops listeners and balances left by an earlier test. The
    // profile is set last, so widgets built by the test body start from 1000 coins and 5 stars.
    void SetUp() override {
        EngineTest::SetUp();
        EventManager::Release();
        HProfileManager::Release();
        SceneLoader::Register("Hud", [](Scene&) {});
        SceneLoader::LoadScene("Hud");
        Step(0.02);
        HProfile profile;
        profile.coins = 1000;
        profile.stars = 5;
        HProfileManager::Instance().SetProfile(profile, 0);
    }
    void TearDown() override {
        HProfileManager::Release();
        EventManager::Release();
        EngineTest::TearDown();
    }
    // The balance is written before the event fires because this event sets an item type but no
    // amount, so a listener has to read the new value from the profile.
    static void SetCoins(int64_t coins) {
        HProfileManager::Instance().ForTests().profile->coins = coins;
        ItemChangeEventParam change;
        change.ItemType = ItemType::Coin;
        EventManager::Instance().TriggerEvent(EventManager::Keys::ItemChanged, &change);
    }
    // The controller is added last, when the child nodes, the text and the button it works with
    // already exist. The text is kept in num so that tests can read what the player sees.
    CurrencyController& Counter() {
        Node& root = Node::Create("Currency");
        Node::Create("CoinImage", &root);
        Node::Create("More", &root).AddComponent<Image>();
        num = &Node::Create("Num", &root).AddComponent<Text>();
        root.AddComponent<Button>();
        return root.AddComponent<CurrencyController>();
    }
    Text* num = nullptr;
};

TEST_F(HudWidgetTest, CoinCounterCountsAndANewChangeFinishesTheRunningCount) {
    CurrencyController& counter = Counter();
    EXPECT_EQ(num->text, Util::toThreeParts(1000));
    SetCoins(2000);
    // At 0.3 s the count from 1000 to 2000 is still under way, so the text matches neither end.
    Advance(0.3, 0.05);
    EXPECT_NE(num->text, Util::toThreeParts(1000));
    EXPECT_NE(num->text, Util::toThreeParts(2000));
    SetCoins(5000);
    EXPECT_EQ(num->text, Util::toThreeParts(2000));  // the first count jumped to its end
    // The new count runs from 2000 to 5000 and its time starts at the second change. It is
    // unfinished after 0.95 s and done after 1.05 s, which pins its length to about one second.
    Advance(0.95, 0.05);
    EXPECT_NE(num->text, Util::toThreeParts(5000));
    Advance(0.1, 0.05);
    EXPECT_EQ(num->text, Util::toThreeParts(5000));
    EXPECT_EQ(counter.currCoinNum(), 5000);

    SetCoins(5000);  // the same value starts no count
    EXPECT_EQ(Tween::ActiveCount(), 0u);
    // The profile now holds 7 coins, but the event names gems. The text staying at 5000 proves
    // that the counter filters on the item type before it reads the balance.
    HProfileManager::Instance().ForTests().profile->coins = 7;
    ItemChangeEventParam gems;
    gems.ItemType = ItemType::Gem;
    EventManager::Instance().TriggerEvent(EventManager::Keys::ItemChanged, &gems);
    EXPECT_EQ(num->text, Util::toThreeParts(5000));
}

// A logged-in player of the first island (where the tutorial still holds a newbie) with the
// store's catalogue in, so that a tap opens the store at once.
class CoinCounterStoreTest : public testing::StoreTest {
  protected:
    // Set in the constructor so that the value is in place before SetUp runs.
    CoinCounterStoreTest() { islandId = 1; }
    void SetUp() override {
        StoreTest::SetUp();
        SceneLoader::Register("Hud", [](Scene&) {});
        SceneLoader::LoadScene("Hud");
        Step(0.02);
    }
    void TearDown() override {
        UIManager::DestroySelf();
        // A step of zero length runs a frame without moving time on, after the UI manager goes and
        // before the base fixture is torn down.
        Step(0);
        StoreTest::TearDown();
    }
    // Gives null while no store is open, which is how the test tells a refused tap from an
    // accepted one.
    static StoreController* OpenStore() { return UIManager::Instance().FindUI<StoreController>(); }
};

TEST_F(CoinCounterStoreTest, OpensTheStoreOnlyWhenNothingHoldsThePlayer) {
    Node& root = Node::Create("Currency");
    Node::Create("More", &root).AddComponent<Image>();
    Node::Create("Num", &root).AddComponent<Text>();
    root.AddComponent<Button>();
    CurrencyController& counter = root.AddComponent<CurrencyController>();
    SlotManager& slot = Node::Create("SlotGroup").AddComponent<SlotManager>();
    // Each entry closes one gate: the slot's clicks, the tutorial, or the counter's own click
    // flag. The loop opens all three before closing one, so each refusal can be traced to a single
    // cause.
    for (auto block : std::vector<std::function<void()>>{[&] { slot.setClickEnabled(false); },
                                                         [&] {
                                                             // A newbie before the spin step.
                                                             GuideUtil::InitFinishedGuides({});
                                                         },
                                                         [&] { counter.SetCanClick(false); }}) {
        slot.setClickEnabled(true);
        testing::FinishTutorial();
        counter.SetCanClick(true);
        // Must come after the three resets, which would otherwise undo it.
        block();
        counter.OnClick();
        EXPECT_EQ(OpenStore(), nullptr);
    }
    // The last pass left the counter's click flag off, so the gates are opened again before the
    // tap that should succeed.
    slot.setClickEnabled(true);
    testing::FinishTutorial();
    counter.SetCanClick(true);
    counter.OnClick();
    ASSERT_NE(OpenStore(), nullptr);
    EXPECT_EQ(OpenStore()->openType, 1) << "on its first page";
    Node::Destroy(slot.node());
}

TEST_F(HudWidgetTest, EachStarFlightShowsTheCountFromItsOwnStart) {
    Node& root = Node::Create("Stars");
    Node& star = Node::Create("Star", &root);
    star.AddComponent<Image>().sprite = "star";
    star.transform().position = {100, 50, 0};
    Node& holder = Node::Create("FlyHolder", &root);
    Text& text = Node::Create("Num", &root).AddComponent<Text>();
    StarController& stars = root.AddComponent<StarController>();
    stars.Refresh();
    EXPECT_EQ(text.text, "5");

    // The profile is raised before the flight starts because each flight takes its count at
    // launch: 6 for this one and 7 for the next.
    HProfileManager::Instance().ForTests().profile->stars = 6;
    stars.FlyStar({-200, -300, 0});
    ASSERT_EQ(holder.childCount(), 1u);
    // The flying star is a separate node under the holder and begins at the position passed in.
    EXPECT_EQ(holder.GetChild(0)->transform().position, (Vector3{-200, -300, 0}));
    Advance(0.3, 0.05);
    HProfileManager::Instance().ForTests().profile->stars = 7;
    stars.FlyStar({0, 0, 0});
    EXPECT_EQ(stars.FlyingCount(), 2u);
    // The first flight is now 0.75 s old and has landed, while the second is only 0.45 s old. The
    // text therefore shows 6 although the profile already says 7.
    Advance(0.45, 0.05);
    EXPECT_EQ(text.text, "6");  // the first has landed
    // This brings the second flight to 0.75 s as well, so its 7 replaces the 6.
    Advance(0.3, 0.05);
    EXPECT_EQ(text.text, "7");
    // One more frame lets the removal of the landed stars take effect before the holder's children
    // are counted.
    Step(0.01);
    EXPECT_EQ(holder.childCount(), 0u);

    stars.FlyStar({0, 0, 0});
    Node::Destroy(root);
    Step(0.01);
    Advance(1, 0.05);  // the flight stopped with the widget, without landing
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST_F(HudWidgetTest, CameraShakesOnceForAttackOrRaidAndComesBackToRest) {
    Node& camera = Node::Create("MainCamera");
    camera.transform().position = {3, 4, -10};
    MainCameraController& shake = camera.AddComponent<MainCameraController>();
    shake.Init();
    shake.Init();  // registers once

    ReceivedRealTimeIslandMessageParam friendJoined;
    // Type 2 leaves the camera still, while type 1 below starts the shake, so the message type
    // alone decides.
    friendJoined.Msg.type = 2;
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnReceivedRealTimeIslandMessage,
                                          &friendJoined);
    EXPECT_FALSE(shake.shaking());

    ReceivedRealTimeIslandMessageParam raid;
    raid.Msg.type = 1;
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnReceivedRealTimeIslandMessage,
                                          &raid);
    EXPECT_TRUE(shake.shaking());
    // Samples the shake part way through, when the camera is away from its resting place and a
    // single tween is running.
    Advance(0.13, 0.01);
    EXPECT_NE(camera.transform().position, (Vector3{3, 4, -10}));
    EXPECT_EQ(Tween::ActiveCount(), 1u);
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnReceivedRealTimeIslandMessage,
                                          &raid);
    EXPECT_EQ(Tween::ActiveCount(), 1u);  // no second shake
    // By 0.58 s after the first message the shake is over. The camera is back exactly where it
    // stood before, at 3, 4, -10, so no offset is left behind.
    Advance(0.45, 0.05);
    EXPECT_FALSE(shake.shaking());
    EXPECT_EQ(camera.transform().position, (Vector3{3, 4, -10}));
    // Two Init calls still leave one listener; a second one would handle every message twice.
    EXPECT_EQ(
        EventManager::Instance().ListenerCount(EventManager::Keys::OnReceivedRealTimeIslandMessage),
        1u);
    // Unlike the end of a shake, this moves the camera to the fixed default position and not to
    // where it was placed.
    shake.ResetPos();
    EXPECT_EQ(camera.transform().position, MainCameraController::DefaultPos);
}

}  // namespace
}  // namespace tolvaro
