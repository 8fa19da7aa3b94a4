/*
 * Builds a UI tree and an island tree that overlap at the screen's middle, then checks which
 * widget a raycast and real taps reach there. The table varies the canvas above the tag and
 * whether the popup is shown. Each case goes through the raycast, a tap aimed at a node and a tap
 * at a point, which must agree on the topmost widget.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/Widgets.h"
#include "support/EngineTest.h"

namespace tolvaro {
namespace {

using Mode = Canvas::RenderMode;

class InputRaycastTest : public testing::EngineTest {
  protected:
    // The Image gives the node an area that a ray can hit, and the Button gives the tap a listener
    // to call.
    static Node& Widget(const char* name, Node* parent, Vector2 size) {
        Node& node = Node::Create(name, parent);
        node.transform().size = size;
        node.AddComponent<Image>();
        node.AddComponent<Button>();
        return node;
    }
};

// A popup on the UI's popup layer and a price tag over a building share the middle of the
// screen; the island with its tags is made after the UI, as it is in the game.
TEST_F(InputRaycastTest, TheScreensUIIsOverAWorldSpaceCanvasWhicheverWasMadeFirst) {
    struct Case {
        const char* name;
        // An empty value leaves the overlay node without a Canvas component.
        std::optional<Mode> overlay;  // the canvas the tags hang under, if any
        bool popupShown;
        const char* topmost;
    };
    const Case cases[] = {
        {"a popup over a world-space tag takes the tap", Mode::WorldSpace, true, "Popup"},
        {"with the popup gone the world-space tag takes it", Mode::WorldSpace, false, "Tag"},
        {"a screen-space overlay drawn later is over the popup", Mode::ScreenSpace, true, "Tag"},
        {"so is one under no canvas", std::nullopt, true, "Tag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node& ui = Node::Create("UIRoot");
        Node& layer = Node::Create("PopupRoot", &ui);
        Node& popup = Widget("Popup", &layer, {640, 1136});
        popup.SetActive(c.popupShown);
        Node& island = Node::Create("Island");
        Node& overlay = Node::Create("Overlay", &island);
        // Shrinks the tag from 150 by 50 to 1.5 by 0.5, still centred on the origin where the ray
        // is cast.
        overlay.transform().scale = {0.01f, 0.01f, 1};
        if (c.overlay)
            overlay.AddComponent<Canvas>().renderMode = *c.overlay;
        Node& tag = Widget("Tag", &overlay, {150, 50});
        int popupTaps = 0, tagTaps = 0;
        popup.GetComponent<Button>()->onClick.AddListener([&] { ++popupTaps; });
        tag.GetComponent<Button>()->onClick.AddListener([&] { ++tagTaps; });

        // Held as a std::string so that the comparisons below compare text and not pointers.
        const std::string topmost = c.topmost;
        Node* hit = Input::RaycastAt({0, 0});
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->name(), topmost);
        EXPECT_EQ(Input::Tap(tag), topmost == "Tag") << Input::LastMiss();
        if (c.popupShown) {
            EXPECT_EQ(Input::Tap(popup), topmost == "Popup") << Input::LastMiss();
        }
        EXPECT_EQ(Input::TapAt({0, 0}), true);
        // The topmost widget is tapped twice, once by node and once by point; the covered or
        // hidden one gets nothing.
        EXPECT_EQ(popupTaps, topmost == "Popup" ? 2 : 0);
        EXPECT_EQ(tagTaps, topmost == "Tag" ? 2 : 0);

        Node::Destroy(ui);
        Node::Destroy(island);
        // Lets both destroyed trees go before the next case casts at the same point; no clock time
        // needs to pass.
        Step(0);
    }
}

}  // namespace
}  // namespace tolvaro
