/*
 * Binds clicks on a button to an owner component, presses the button and counts what reached the
 * owner. Bindings made with BindClick last until the owner is destroyed, while ConnectClick hands
 * back a connection that can end one sooner. Counters in the owner or in the test show whether a
 * press got through.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Node.h"
#include "engine/Nodes.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Widgets.h"
#include "support/EngineTest.h"

namespace tolvaro {
namespace {

class Screen : public Component {
  public:
    void onClickClose() { ++closes; }
    void onClickBox(int box) { boxes.push_back(box); }

    int closes = 0;
    std::vector<int> boxes;
};

class DerivedScreen : public Screen {};

class ClickBindingTest : public testing::EngineTest {
  protected:
    // Screen and button sit on separate nodes, so a test can destroy the owner and still press the
    // button.
    void SetUp() override {
        EngineTest::SetUp();
        screenNode = &Node::Create("Screen");
        screenPart = &screenNode->AddComponent<Screen>();
        buttonPart = &Node::Create("Button").AddComponent<Button>();
    }

    Node* screenNode = nullptr;
    Screen* screenPart = nullptr;
    Button* buttonPart = nullptr;
};

TEST_F(ClickBindingTest, EachClickCallsTheOwnerOnce) {
    // The button may be given as a reference, a pointer or a handle, and the action as a member
    // function or a callable taking the owner. The values 7 and 8 show that listeners run in the
    // order they were bound.
    BindClick(*buttonPart, screenPart, &Screen::onClickClose);
    BindClick(buttonPart, screenPart, [](Screen& s) { s.onClickBox(7); });
    BindClick(Handle<Button>(buttonPart), screenPart, [](Screen& s) { s.onClickBox(8); });

    buttonPart->Press();
    EXPECT_EQ(screenPart->closes, 1);
    EXPECT_EQ(screenPart->boxes, (std::vector<int>{7, 8}));
    buttonPart->Press();
    EXPECT_EQ(screenPart->closes, 2);
    EXPECT_EQ(screenPart->boxes, (std::vector<int>{7, 8, 7, 8}));
}

TEST_F(ClickBindingTest, AMemberOfTheOwnersBaseIsCalledOnTheOwner) {
    Node& other = Node::Create("Derived");
    DerivedScreen& derived = other.AddComponent<DerivedScreen>();
    // The member pointer belongs to Screen while the owner is a DerivedScreen. The fixture's own
    // screen stays at 0, so the call went to the owner given here.
    BindClick(*buttonPart, &derived, &Screen::onClickClose);
    buttonPart->Press();
    EXPECT_EQ(derived.closes, 1);
    EXPECT_EQ(screenPart->closes, 0);
}

TEST_F(ClickBindingTest, NothingIsCalledOnceTheOwnerIsDestroyed) {
    struct Case {
        const char* name;
        bool destroyWholeNode;
    };
    const Case cases[] = {{"the owner's node goes", true}, {"the owner alone goes", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node& owned = Node::Create("Owned");
        Screen& owner = owned.AddComponent<Screen>();
        Node& pressed = Node::Create("Pressed");
        Button& b = pressed.AddComponent<Button>();
        int calls = 0;
        BindClick(b, &owner, [&calls](Screen&) { ++calls; });
        b.Press();
        // This first press proves the binding works, so an unchanged count later can be put down
        // to the owner's destruction.
        ASSERT_EQ(calls, 1);

        if (c.destroyWholeNode)
            Node::Destroy(owned);
        else
            Node::Destroy(owner);
        // Gives the requested destruction a frame to take effect before the next press.
        Step(1.0 / 60.0);
        b.Press();
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(ClickBindingTest, AnOwnerAnEarlierListenerDestroyedInTheSameClickIsNotReached) {
    int calls = 0;
    // Added before the binding, so it runs first and destroys the owner while the same click is
    // still being delivered.
    buttonPart->onClick.AddListener([this] { Nodes::DestroyNow(*screenNode); });
    BindClick(*buttonPart, screenPart, [&calls](Screen&) { ++calls; });
    buttonPart->Press();
    EXPECT_EQ(calls, 0);
}

TEST_F(ClickBindingTest, AMissingButtonBindsNothing) {
    BindClick(static_cast<Button*>(nullptr), screenPart, &Screen::onClickClose);
    BindClick(Handle<Button>(), screenPart, &Screen::onClickClose);
    // With no button there is still a connection object to return, but it is not connected.
    ScopedConnection none = ConnectClick(nullptr, screenPart, &Screen::onClickClose);
    EXPECT_FALSE(none.Connected());
    EXPECT_EQ(buttonPart->onClick.ListenerCount(), 0u);
}

TEST_F(ClickBindingTest, AConnectedClickEndsWithItsConnection) {
    ScopedConnection connection = ConnectClick(buttonPart, screenPart, &Screen::onClickClose);
    buttonPart->Press();
    EXPECT_EQ(screenPart->closes, 1);
    // Disconnecting takes the listener off the button, while the owner and the button both live
    // on.
    connection.Disconnect();
    buttonPart->Press();
    EXPECT_EQ(screenPart->closes, 1);
    EXPECT_EQ(buttonPart->onClick.ListenerCount(), 0u);
}

}  // namespace
}  // namespace tolvaro
