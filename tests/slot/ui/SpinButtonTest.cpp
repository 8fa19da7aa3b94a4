/*
 * Checks when a press on the main slot's spin button becomes one spin, auto spin, a stop or
 * nothing. Start puts a profile in place, builds the slot and fetches its button, after which the
 * tests call the pointer handlers directly and count the spin requests recorded by the network
 * double. The recorder installed in SetUp keeps the names of slot service calls, such as the tip
 * for a lack of spins.
 */
#include "slot/ui/SpinButton.h"

#include <gtest/gtest.h>

#include "engine/ui/Animator.h"
#include "engine/ui/Widgets.h"
#include "slot/SlotTestSupport.h"
#include "support/LoginChecks.h"
#include "support/NetTestSupport.h"

namespace tolvaro {
namespace {

using testing::MakeProfile;
using testing::MakeSlot;

class SpinButtonTest : public testing::NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        ProtocolSequencer::Reset();
        recorder.Install();
        LoginGuest();
        LoginManager::Instance().updateServerTime(1000);  // no regeneration due
    }
    void TearDown() override {
        testing::ReleaseSlotServices();
        NetTest::TearDown();
    }
    void Start(int spins, int islandId) {
        HProfileManager::Instance().SetProfile(MakeProfile(spins, 0, islandId), 0);
        manager = &MakeSlot(islandId);
        testing::EndLoginChecks(&network.Last());
        Step(1.0 / 60);
        button = manager->spinBtn();
        ASSERT_NE(button, nullptr);
        // With this check off, a press counts whatever is drawn over the button; the test about
        // covering interface turns it back on.
        button->SetCheckUI(false);
    }
    HPirateSpinLayer* layer() const { return manager->spinController(); }
    // Counts the whole log of the latest connection, so a test that has already spun must take the
    // count before its press and compare.
    size_t SpinRequests() {
        size_t n = 0;
        for (const auto& r : network.Last().requests)
            n += r.route == "logic.slotsHandler.spin";
        return n;
    }
    void Hold(double seconds) {
        button->OnPointerDown({});
        Advance(seconds);
        button->OnPointerUp({});
    }

    testing::SlotRecorder recorder;
    SlotManager* manager = nullptr;
    SpinButton* button = nullptr;
};

// Auto spin starts somewhere after 0.8 s and by 1.0 s of holding. On island 1 it is not open yet,
// so even 1.5 s gives a single spin.
TEST_F(SpinButtonTest, HoldLengthDecidesBetweenOneSpinAndAutoSpin) {
    struct Case {
        int islandId;
        double hold;
        bool autoSpin;
    };
    // autoSpinOpen is island 2 unless configured otherwise.
    const Case cases[] = {{2, 0.8, false}, {2, 1.0, true}, {1, 1.5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.islandId) + " / " + std::to_string(c.hold));
        Start(40, c.islandId);
        const size_t before = SpinRequests();
        Hold(c.hold);
        EXPECT_EQ(SpinRequests(), before + 1);  // the press itself spins once
        EXPECT_EQ(button->isAuto(), c.autoSpin);
        EXPECT_EQ(layer()->isAutoSpin(), c.autoSpin);
        // -1 means that no hold is being timed, and every release must return to it.
        EXPECT_EQ(button->timeElapsed(), -1);
        // The auto-spin label shows only where auto spin is open.
        EXPECT_EQ(button->autoSpinLabel->node().activeSelf(), c.islandId >= 2);
        // The next case builds a slot of its own, so this one is removed first.
        Node::Destroy(manager->node());
        Step(1.0 / 60);
    }
}

TEST_F(SpinButtonTest, PressInAutoModeStopsAutoSpinWithoutPressingDown) {
    Start(40, 2);
    Hold(1.0);
    ASSERT_TRUE(button->isAuto());
    const size_t sent = SpinRequests();
    // Auto spin outlasts the release of the hold that began it. A press in that state only stops
    // it and sends no spin request.
    button->OnPointerDown({});
    EXPECT_FALSE(layer()->isAutoSpin());
    EXPECT_FALSE(button->isAuto());
    EXPECT_EQ(button->currentAnim(), "stop_auto");
    EXPECT_EQ(SpinRequests(), sent);
    button->OnPointerUp({});
}

TEST_F(SpinButtonTest, BlockedPressesAndPressesWithoutSpins) {
    Start(40, 2);
    button->setClickEnabled(false);  // login popups still running
    // The hold is longer than auto spin needs, so a blocked button must ignore both the press and
    // the waiting.
    Hold(1.2);
    EXPECT_EQ(SpinRequests(), 0u);
    EXPECT_FALSE(button->isAuto());

    Start(0, 2);
    button->SetCheckUI(false);
    button->OnPointerDown({});
    // Since the hold is never timed, the 1.2 s that follow cannot start auto spin; the press only
    // asks for the tip, once.
    EXPECT_EQ(button->timeElapsed(), -1);  // no hold is counted without spins
    Advance(1.2);
    button->OnPointerUp({});
    EXPECT_FALSE(button->isAuto());
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"showLackSpinTips"}));
}

TEST_F(SpinButtonTest, InterfaceDrawnOverTheButtonTakesThePress) {
    Start(40, 2);
    button->SetCheckUI(true);
    Node& popup = Node::Create("Popup");
    popup.transform().size = {100, 100};
    popup.AddComponent<Image>();
    // The same point is pressed twice, with the popup there and after it is gone, so the popup
    // alone accounts for the difference.
    button->OnPointerDown({0, -4});
    EXPECT_EQ(SpinRequests(), 0u);
    Node::Destroy(popup);
    Step(1.0 / 60);
    button->OnPointerDown({0, -4});
    EXPECT_EQ(SpinRequests(), 1u);
    button->OnPointerUp({});
}

TEST_F(SpinButtonTest, AnimationNamesAreNotRepeated) {
    Start(40, 2);
    Node& animNode = Node::Create("Anim");
    Animator& animator = animNode.AddComponent<Animator>();
    button->spinAnimator = &animator;
    button->playAnim("spin_down");
    EXPECT_TRUE(animator.IsTriggerSet("spin_down"));
    // Cleared by hand, so that the trigger can only be set again if playAnim really sends it a
    // second time.
    animator.ResetTrigger("spin_down");
    button->playAnim("spin_down");
    EXPECT_FALSE(animator.IsTriggerSet("spin_down"));
    // resetAnim plays a different name, so the check for repeats lets it through.
    button->resetAnim();
    EXPECT_TRUE(animator.IsTriggerSet("spin_up"));
}

}  // namespace
}  // namespace tolvaro
