#include "engine/Template.h"
#include "engine/ui/ScreenTemplate.h"

#include <gtest/gtest.h>
#include <boost/json.hpp>

#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Input.h"
#include "engine/ui/ScrollList.h"
#include "support/EngineTest.h"

namespace tolvaro {
namespace {

// One popup serves several tests, so a change here can shift their numbers. It holds a button in
// each state a tap must tell apart (usable, not interactable, inactive) and an unknown widget type
// that must be reported. The clips show both accepted forms: an object with a length and an event,
// or a bare length.
constexpr const char* kPopup = R"({
  "name": "ShopPopup", "size": [600, 800],
  "components": [
    {"type": "Image", "sprite": "panel_bg", "color": [255, 255, 255, 128]},
    {"type": "Animator", "clips": {"open": {"length": 0.3, "event": "ShowOver"}, "close": 0.2}}
  ],
  "children": [
    {"name": "Title", "position": [0, 350], "size": [400, 60],
     "components": [{"type": "Text", "text": "Shop", "fontSize": 40}]},
    {"name": "Buttons", "children": [
      {"name": "Buy", "position": [-100, -300], "size": [160, 80],
       "components": [{"type": "Image", "sprite": "btn"}, {"type": "Button"}]},
      {"name": "Locked", "position": [100, -300], "size": [160, 80],
       "components": [{"type": "Image"}, {"type": "Button", "interactable": false}]},
      {"name": "Hidden", "active": false, "size": [160, 80],
       "components": [{"type": "Image"}, {"type": "Button"}]}
    ]},
    {"name": "Sound", "position": [0, 100], "size": [80, 80],
     "components": [{"type": "Image"}, {"type": "Toggle", "isOn": true}]},
    {"name": "Volume", "components": [{"type": "Slider", "minValue": 0, "maxValue": 10,
                                       "wholeNumbers": true, "value": 3}]},
    {"name": "Name", "components": [{"type": "InputField", "characterLimit": 4}]},
    {"name": "Mystery", "components": [{"type": "NoSuchWidget"}]}
  ]
})";

class ScreenTemplateTest : public testing::EngineTest {
  protected:
    Node& Build(const char* text) {
        auto tmpl = Template::Parse("ShopPopup", text);
        // EXPECT is used because ASSERT can return only from a function without a result, and this
        // one returns the built root.
        EXPECT_NE(tmpl, nullptr);
        return ScreenTemplate::Instantiate(*tmpl);
    }
};

TEST_F(ScreenTemplateTest, BuildsTheTreeWithItsWidgets) {
    // Cleared first, so the single error counted below comes from building this popup.
    Log::ResetErrorCount();
    Node& root = Build(kPopup);
    EXPECT_EQ(Log::ErrorCount(), 1) << "the unknown widget is reported";
    EXPECT_EQ(root.name(), "ShopPopup");
    EXPECT_EQ(root.GetComponent<Image>()->sprite, "panel_bg");
    // Template colours are bytes, while the widget holds fractions: 128 becomes about 0.502.
    EXPECT_NEAR(root.GetComponent<Image>()->color.a, 128 / 255.0, 1e-6);
    EXPECT_EQ(root.Find("Title")->GetComponent<Text>()->text, "Shop");
    EXPECT_FALSE(root.Find("Buttons/Hidden")->activeSelf());
    EXPECT_FALSE(root.Find("Buttons/Locked")->GetComponent<Button>()->interactable);
    EXPECT_TRUE(root.Find("Sound")->GetComponent<Toggle>()->isOn());
    EXPECT_EQ(root.Find("Volume")->GetComponent<Slider>()->value(), 3);

    // Buttons has no position of its own, so Buy is centred at (-100, -300). Half its size is 80
    // by 40, which puts corner 0 at (-180, -340) and the opposite corner 2 at (-20, -260).
    auto corners = root.Find("Buttons/Buy")->GetComponent<RectTransform>()->GetWorldCorners();
    EXPECT_EQ(corners[0], (Vector2{-180, -340}));
    EXPECT_EQ(corners[2], (Vector2{-20, -260}));
}

TEST_F(ScreenTemplateTest, BinderNamesTemplateAndPathOfAMissingNode) {
    Node& root = Build(kPopup);
    std::vector<std::string> lines;
    // The sink writes into a local vector, so it must be replaced before the test returns.
    Log::SetSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
    NodeBinder bind(root, "UI/Store/ShopPopup");
    EXPECT_NE(bind.Get<Button>("Buttons/Buy"), nullptr);
    EXPECT_TRUE(bind.ok());
    EXPECT_EQ(bind.Get<Button>("Buttons/Gone"), nullptr);
    // Here the node exists but has no Text. That is a failure too and logs the second line; the
    // successful lookup above logged none.
    EXPECT_EQ(bind.Get<Text>("Buttons/Buy"), nullptr);
    Log::SetSink({});
    EXPECT_FALSE(bind.ok());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("UI/Store/ShopPopup"), std::string::npos);
    EXPECT_NE(lines[0].find("Buttons/Gone"), std::string::npos);
}

TEST_F(ScreenTemplateTest, TapsReachOnlyActiveInteractableUncoveredWidgets) {
    Node& root = Build(kPopup);
    int buys = 0, locked = 0;
    root.Find("Buttons/Buy")->GetComponent<Button>()->onClick.AddListener([&] { ++buys; });
    root.Find("Buttons/Locked")->GetComponent<Button>()->onClick.AddListener([&] { ++locked; });
    std::vector<bool> sound;
    root.Find("Sound")->GetComponent<Toggle>()->onValueChanged.AddListener(
        [&](bool on) { sound.push_back(on); });

    EXPECT_TRUE(Input::Tap("ShopPopup/Buttons/Buy"));
    EXPECT_FALSE(Input::Tap("ShopPopup/Buttons/Locked"));
    EXPECT_FALSE(Input::Tap("ShopPopup/Buttons/Hidden"));
    EXPECT_FALSE(Input::Tap("ShopPopup/Buttons/Nowhere"));
    EXPECT_TRUE(Input::Tap("ShopPopup/Sound"));
    EXPECT_TRUE(Input::Tap("ShopPopup/Sound"));
    EXPECT_EQ(buys, 1);
    EXPECT_EQ(locked, 0);
    // The toggle starts on in the template, so the first tap reports false and the second true.
    EXPECT_EQ(sound, (std::vector<bool>{false, true}));

    // A canvas group that turns interaction off gates its whole subtree.
    auto& group = root.Find("Buttons")->AddComponent<CanvasGroup>();
    group.interactable = false;
    EXPECT_FALSE(Input::Tap("ShopPopup/Buttons/Buy"));
    group.interactable = true;

    // A full-screen blocker drawn later takes the touch; one that lets rays through does not.
    Node& blocker = Node::Create("Blocker");
    // Created at the top level after the popup and large enough to cover it, so it is drawn over
    // every button.
    blocker.transform().size = {2000, 2000};
    blocker.AddComponent<Image>();
    EXPECT_FALSE(Input::Tap("ShopPopup/Buttons/Buy"));
    EXPECT_NE(Input::LastMiss().find("Blocker"), std::string::npos);
    blocker.AddComponent<CanvasGroup>().blocksRaycasts = false;
    EXPECT_TRUE(Input::Tap("ShopPopup/Buttons/Buy"));
    blocker.GetComponent<CanvasGroup>()->blocksRaycasts = true;
    // Drawn first (earlier sibling order), it is under the popup.
    blocker.SetSiblingIndex(0);
    EXPECT_TRUE(Input::Tap("ShopPopup/Buttons/Buy"));
    // The three are the first tap, the one through the blocker that lets rays pass and the one
    // with the blocker moved underneath. The two refused taps in between add nothing.
    EXPECT_EQ(buys, 3);
}

// Sits on the same node as the Animator and records the names of the events its clips raise.
class AnimationEvents : public Component, public AnimationEventReceiver {
  public:
    std::vector<std::string> events;
    void OnAnimationEvent(std::string_view name) override { events.emplace_back(name); }
};

TEST_F(ScreenTemplateTest, AnimatorClipsEndOnTheEngineClockAndRaiseTheirEvent) {
    Node& root = Build(kPopup);
    auto& events = root.AddComponent<AnimationEvents>();
    auto* animator = root.GetComponent<Animator>();
    animator->SetTrigger("open");
    EXPECT_EQ(animator->playing(), "open");
    // The open clip lasts 0.3 seconds: at 0.25 its event is still due, and at 0.35 it has been
    // raised.
    Advance(0.25);
    EXPECT_TRUE(events.events.empty());
    Advance(0.1);
    EXPECT_EQ(events.events, std::vector<std::string>{"ShowOver"});
    animator->SetTrigger("fake_close");  // no such clip: the trigger stays, nothing plays
    EXPECT_TRUE(animator->IsTriggerSet("fake_close"));
    EXPECT_EQ(animator->playing(), "");
    animator->SetTrigger("close");
    // Well past the close clip's 0.2 seconds, so an event from it would have arrived by now.
    Advance(0.5);
    EXPECT_EQ(events.events.size(), 1u) << "the close clip raises no event";
}

// Takes the hold time from the engine clock at press and release, and keeps a swipe as the offset
// from its start to its end.
class Gestures : public Component, public PointerHandler, public SwipeHandler {
  public:
    double downAt = -1, heldFor = -1;
    Vector2 swipe;
    void OnPointerDown(Vector2) override { downAt = Time::time(); }
    void OnPointerUp(Vector2) override { heldFor = Time::time() - downAt; }
    void OnSwipe(Vector2 from, Vector2 to) override { swipe = {to.x - from.x, to.y - from.y}; }
};

TEST_F(ScreenTemplateTest, HoldsAndSwipesGoToTheHandlerUnderTheFinger) {
    Node& pad = Node::Create("Pad");
    pad.transform().size = {500, 500};
    pad.AddComponent<Image>();
    auto& gestures = pad.AddComponent<Gestures>();
    // The knob can be hit but has no handler, so a touch on it must be passed up to the pad.
    Node& knob = Node::Create("Knob", &pad);
    knob.transform().size = {50, 50};
    knob.AddComponent<Image>();

    // The hold has to move the engine clock between press and release, since the handler measures
    // 1.5 seconds on it.
    EXPECT_TRUE(Input::Hold("Pad/Knob", 1.5));
    EXPECT_NEAR(gestures.heldFor, 1.5, 1e-3);
    EXPECT_TRUE(Input::Swipe("Pad", {-200, 0}));
    EXPECT_EQ(gestures.swipe, (Vector2{-200, 0}));
    pad.SetActive(false);
    EXPECT_FALSE(Input::Swipe("Pad", {1, 0}));
}

TEST_F(ScreenTemplateTest, WidgetValuesStayInRange) {
    Node& root = Build(kPopup);
    auto* slider = root.Find("Volume")->GetComponent<Slider>();
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    // The slider starts at 3, takes whole numbers and runs from 0 to 10. 7.4 rounds to 7 and is
    // heard; 7.2 also rounds to 7, so nothing changes and nothing is heard; 99 is held at 10 and
    // -5 at 0.
    for (float v : {7.4f, 7.2f, 99.0f, -5.0f})
        slider->SetValue(v);
    EXPECT_EQ(heard, (std::vector<float>{7, 10, 0}));

    auto* field = root.Find("Name")->GetComponent<InputField>();
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
    // The limit of 4 counts characters, not bytes: the kept text is five bytes long, as its first
    // letter takes two. Typing also ends the edit, which reports the shortened text.
    field->Type("Ålesund");
    EXPECT_EQ(field->text(), "Åles");
    EXPECT_EQ(ended, std::vector<std::string>{"Åles"});
}

TEST_F(ScreenTemplateTest, EffectsAndSkeletonsReportTheirEnd) {
    Node& node = Node::Create("Fx");
    auto& fx = node.AddComponent<ParticleEffect>();
    fx.duration = 0.5;
    int stopped = 0;
    fx.onStopped.AddListener([&] { ++stopped; });
    fx.Play();
    // Short of the 0.5 second duration; the next advance brings the total to 0.6 and ends the
    // effect.
    Advance(0.4);
    EXPECT_EQ(stopped, 0);
    Advance(0.2);
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(fx.isPlaying());

    auto& skeleton = node.AddComponent<SkeletonAnimation>();
    // Gives the skeleton its animation names and their lengths in seconds without building a whole
    // template.
    skeleton.ReadTemplate(
        boost::json::parse(R"({"animations": {"idle": 0.5, "open": 0.3}})").as_object());
    std::vector<std::string> done;
    skeleton.onComplete.AddListener(
        [&](int track, const std::string& a) { done.push_back(std::to_string(track) + a); });
    // An unknown name is refused with a false result.
    EXPECT_FALSE(skeleton.SetAnimation(0, "missing", false));
    skeleton.SetAnimation(0, "idle", true);
    skeleton.SetAnimation(1, "open", false);
    Advance(1.05);
    // Within 1.05 seconds the single run on track 1 completes at 0.3, and the loop on track 0
    // completes at 0.5 and again at 1.0. Afterwards the finished track names no animation, while
    // the looping one still does.
    EXPECT_EQ(done, (std::vector<std::string>{"1open", "0idle", "0idle"}));
    EXPECT_EQ(skeleton.CurrentAnimation(1), "");
    EXPECT_EQ(skeleton.CurrentAnimation(0), "idle");
}

TEST_F(ScreenTemplateTest, ScrollListRecyclesItsCells) {
    Node& list = Node::Create("List");
    list.transform().size = {300, 250};
    auto& scroll = list.AddComponent<ScrollList>();
    scroll.cellHeight = 100;
    int created = 0;
    std::vector<int> bound;
    // The list asks for a cell here and fills it through onBindCell, so the two records tell new
    // cells from reused ones.
    scroll.createCell = [&](Node& parent) -> Node& {
        ++created;
        return Node::Create("Cell" + std::to_string(created), &parent);
    };
    scroll.onBindCell = [&](int row, Node&) { bound.push_back(row); };
    scroll.SetCount(50);
    // A height of 250 shows at most four rows of 100 at once, when the first and last are partly
    // in view, so four cells serve all 50 rows.
    EXPECT_EQ(scroll.CellCount(), 4u);
    EXPECT_EQ(bound, (std::vector<int>{0, 1, 2, 3}));
    Node* third = scroll.CellForRow(2);

    // Cleared so that only the bindings caused by scrolling are seen.
    bound.clear();
    scroll.ScrollToRow(2);
    EXPECT_EQ(created, 4);
    EXPECT_EQ(scroll.CellForRow(2), third) << "a row still in view keeps its cell";
    // Rows 2 and 3 stay as they were; the cells of rows 0 and 1 are bound again for rows 4 and 5,
    // and none is created.
    EXPECT_EQ(bound, (std::vector<int>{4, 5}));
    EXPECT_EQ(scroll.CellForRow(0), nullptr);

    // Far past the end, so the offset stops where the last row meets the bottom: 5000 - 250 =
    // 4750.
    scroll.ScrollTo(1e9);
    EXPECT_EQ(scroll.offset(), 50 * 100 - 250);
    scroll.SetCount(2);
    // Two rows take 200 of the 250 in view, so there is nothing to scroll and the old offset must
    // be pulled back to 0.
    EXPECT_EQ(scroll.offset(), 0);
    int active = 0;
    // Counts active children, as a cell without a row must not be left showing after the list
    // shrinks.
    for (size_t i = 0; i < list.childCount(); ++i)
        active += list.GetChild(i)->activeSelf();
    EXPECT_EQ(active, 2);
}

}  // namespace
}  // namespace tolvaro
