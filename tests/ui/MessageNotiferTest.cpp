/*
 * Drives the message notifier with simulated time and checks what its bars show at chosen moments.
 * The fixture builds a small node tree by hand, with a stack for the pooled bars and a separate
 * bar for the popup. The tests then call the notifier, advance the clock and read alpha, text and
 * active state. Stacked messages can wait in a queue, while the popup is overwritten in place.
 */
#include "engine/Template.h"
#include "ui/MessageNotifer.h"

#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/ui/ScreenTemplate.h"
#include "support/EngineTest.h"

namespace tolvaro {
namespace {

constexpr const char* kBar = R"({
  "name": "MessageBar", "components": [{"type": "CanvasGroup"}],
  "children": [{"name": "Label", "components": [{"type": "Text"}]}]
})";

class MessageNotiferTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Node& root = Node::Create("Notifier");
        Node& stack = Node::Create("Stack", &root);
        notifier = &root.AddComponent<MessageNotifer>();
        notifier->messageNode = &stack;
        notifier->messageBarPrefab = Template::Parse("MessageBar", kBar);
        // The popup bar hangs under the root and not under the stack, so Showing does not count
        // it.
        Node& single = ScreenTemplate::Instantiate(*notifier->messageBarPrefab, &root);
        single.SetName("Single");
        notifier->messagePopup = &single.AddComponent<UINotifyMessageBar>();
        stackNode = &stack;
    }

    // Texts of the bars in the stack that are showing, top first.
    std::vector<std::string> Showing() const {
        std::vector<std::string> texts;
        for (size_t i = 0; i < stackNode->childCount(); ++i) {
            Node* bar = stackNode->GetChild(i);
            auto* c = bar->GetComponent<UINotifyMessageBar>();
            // An inactive bar is skipped before its component is read; an active one must carry
            // UINotifyMessageBar.
            if (bar->activeSelf() && c->isShow())
                texts.push_back(c->infoText->text);
        }
        return texts;
    }

    MessageNotifer* notifier = nullptr;
    Node* stackNode = nullptr;
};

// The checks fall at 0.5, 2.5, 3.1, 3.6 and 3.7 seconds. Half a second of fading in plus two
// seconds of display means that the bar is still fully visible at 2.5.
TEST_F(MessageNotiferTest, BarFadesInStaysAndFadesOut) {
    notifier->ShowMessageBar("hello", Color{1, 0, 0, 1}, 2);
    ASSERT_EQ(notifier->Pool().size(), 1u);
    UINotifyMessageBar* bar = notifier->Pool()[0].Get();
    EXPECT_TRUE(bar->isShow());
    EXPECT_EQ(bar->infoText->text, "hello");
    EXPECT_EQ(bar->infoText->color, (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(bar->canvasGroup->alpha, 0);
    Advance(0.5);
    EXPECT_NEAR(bar->canvasGroup->alpha, 1, 1e-3);
    Advance(2.0);  // fully visible for its two seconds
    EXPECT_NEAR(bar->canvasGroup->alpha, 1, 1e-3);
    EXPECT_TRUE(bar->isShow());
    Advance(0.6);
    EXPECT_LT(bar->canvasGroup->alpha, 0.5);
    Advance(0.5);
    EXPECT_FALSE(bar->isShow());
    EXPECT_EQ(bar->infoText->text, "");
    Advance(0.1);
    EXPECT_FALSE(bar->node().activeSelf());
}

TEST_F(MessageNotiferTest, SixMessagesShowFiveBarsThenTheSixth) {
    for (int i = 1; i <= 6; ++i)
        notifier->ShowMessageBar("m" + std::to_string(i));
    EXPECT_EQ(notifier->Pool().size(), 5u);
    EXPECT_EQ(Showing(), (std::vector<std::string>{"m5", "m4", "m3", "m2", "m1"}));
    EXPECT_EQ(notifier->QueuedCount(), 1u);
    // A default bar takes 2 seconds: fading in during its 1 + 0.5, then 0.5 fading out.
    Advance(1.9);
    EXPECT_EQ(Showing().size(), 5u);
    Advance(0.2);
    EXPECT_EQ(Showing(), (std::vector<std::string>{"m6"}));
    EXPECT_EQ(notifier->Pool().size(), 5u) << "bars are reused";
    EXPECT_EQ(notifier->QueuedCount(), 0u);
    Advance(3);
    EXPECT_TRUE(Showing().empty());
}

TEST_F(MessageNotiferTest, PopupReplacesItsMessageAtOnce) {
    UINotifyMessageBar* single = notifier->messagePopup.Get();
    notifier->ShowMessagePopup("first");
    EXPECT_EQ(single->infoText->text, "first");
    EXPECT_EQ(single->infoText->color, (Color{1, 1, 1, 1}));
    Advance(3);
    notifier->ShowMessagePopup("second", Color{0, 1, 0, 1}, 1);
    EXPECT_EQ(single->infoText->text, "second");
    EXPECT_FLOAT_EQ(single->canvasGroup->alpha, 0) << "the new message fades in from nothing";
    // 2.6 seconds outlast the second message's 1 + 1, yet just 5.6 have passed since the first, so
    // a leftover ten-second timer would still keep the bar showing.
    Advance(2.6);
    EXPECT_FALSE(single->isShow()) << "the first message's ten seconds no longer count";
    notifier->ShowMessagePopup("third");
    notifier->ClearMessagePopup();
    EXPECT_FALSE(single->isShow());
    EXPECT_EQ(single->infoText->text, "");
}

// With no template there is nothing to build a bar from, so a message is neither pooled nor
// queued, and a missing text is accepted too.
TEST_F(MessageNotiferTest, WithoutABarTemplateMessagesAreDropped) {
    notifier->messageBarPrefab.reset();
    notifier->ShowMessageBar("lost");
    notifier->ShowMessageBar(std::nullopt);
    EXPECT_TRUE(notifier->Pool().empty());
    EXPECT_EQ(notifier->QueuedCount(), 0u);
    // Lets the notifier's updates run in that state as well.
    Advance(1);
}

}  // namespace
}  // namespace tolvaro
