/*
 * Exercises UIManager from opening a screen to its teardown, with probe screens placed on packaged
 * templates through the path table. A screen's base class picks its layer, a popup opened as a
 * popup also gets a mask, and closing runs in stages: mask and popup count change first, while
 * destroying and unregistering wait for a later tick. Tests therefore step the engine between
 * closing and checking. Animated popups add the length of their close animation to that. The
 * manager, resources, sounds and logs are singletons, which the fixture takes down after each
 * test.
 */
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/LogManager.h"
#include "data/ResManager.h"
#include "engine/FrameCosts.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Input.h"
#include "engine/ui/ScreenTemplate.h"
#include "support/EngineTest.h"
#include "support/ReportedErrors.h"
#include "ui/AudioManager.h"
#include "ui/UIManagerNotice.h"
#include "ui/UITipsBase.h"

namespace tolvaro {
namespace {

// Screens made for these tests, on the packaged templates.
struct Probe {
    // The counters live in the test and not in the screen, so they can still be read after the
    // screen has been destroyed.
    int inits = 0, opens = 0, destroys = 0;
};

// Adds recording to whichever screen base is given, so the same probes work for popups, panels and
// tips without changing how the base behaves.
template <class Base>
class ProbeScreen : public Base {
  public:
    // Null until the test sets it, which is after the open call has returned; the first Init and
    // Open therefore go uncounted.
    Probe* probe = nullptr;
    std::function<void()> onClose;

    void Init(const Args& args) override {
        Base::Init(args);
        // Init gets no arguments even when the screen was opened with some; those go to Open.
        EXPECT_TRUE(args.empty());
        if (probe)
            ++probe->inits;
    }
    void DestroySelf() override {
        // Read before the base call, which marks the screen as destroyed. A repeated call is
        // passed on to the base but counts nothing and doesn't run onClose again.
        bool first = !this->IsDestroyed();
        Base::DestroySelf();
        if (!first)
            return;
        if (probe)
            ++probe->destroys;
        if (onClose)
            onClose();
    }
    void BindClose(const char* path) {
        NodeBinder bind(this->node(), this->loader().PrefabName);
        if (auto* button = bind.template Get<Button>(path)) {
            // The listener holds a handle and not a raw pointer, so a click that arrives after the
            // screen has gone does nothing.
            Handle<ProbeScreen> self(this);
            button->onClick.AddListener([self] {
                if (self)
                    self->Close();
            });
        }
    }
};

// Animated notice in the highest layer: (title string, close callback).
class ProbeNotice : public ProbeScreen<UIHighestPopupBase> {
  public:
    // Serves as the key into the path table and as the stem of node names such as ProbeNotice000.
    static constexpr std::string_view ClassName = "ProbeNotice";
    std::string title;
    void Open(const Args& args) override {
        UIPopupBase::Open(args);
        // ArgAt gives an empty result for a missing argument and for one of another type, so one
        // test covers both.
        auto text = ArgAt<std::string>(args, 0);
        auto callback = ArgAt<std::function<void()>>(args, 1);
        // Open is still running under the manager here, so the close is put off and not done on
        // the spot.
        if (!text || !callback)
            return delayClose();
        title = *text;
        // Run from DestroySelf, so the caller hears of the close only once the screen is really
        // being torn down.
        onClose = *callback;
        BindClose("OkButton");
    }
    // Taking a std::function parameter matters: a lambda put straight into Args would be stored
    // under its own type, and the lookup in Open would not find it.
    static ProbeNotice* createAndPopup(std::string title, std::function<void()> onClose) {
        return UIManager::Instance().OpenPopup<ProbeNotice>(
            Args{std::move(title), std::move(onClose)});
    }
};

// Ordinary animated popup on the same template.
class ProbePopup : public ProbeScreen<UIPopupBase> {
  public:
    static constexpr std::string_view ClassName = "ProbePopup";
    // Open reads this before the test has a pointer to the popup, so it has to be set beforehand
    // and put back afterwards.
    static inline bool nextAnimate = true;
    void Open(const Args& args) override {
        // Must come before the base Open, which starts the animation.
        popupAnimFlag = nextAnimate;
        UIPopupBase::Open(args);
        BindClose("OkButton");
    }
};

// Popup without animations.
class ProbeMenu : public ProbeScreen<UIPopupBase> {
  public:
    static constexpr std::string_view ClassName = "ProbeMenu";
    void Open(const Args& args) override {
        UIPopupBase::Open(args);
        BindClose("CloseButton");
    }
};

// The permanent HUD panel.
class ProbeHud : public ProbeScreen<UIPanelBase> {
  public:
    static constexpr std::string_view ClassName = "ProbeHud";
    void Open(const Args& args) override {
        // Marked before the base Open runs, on every open; a permanent screen is hidden on close
        // and reused.
        SetPermanent(true);
        UIPanelBase::Open(args);
        if (probe)
            ++probe->opens;
    }
};

// A tip closed by taps: (tapAnyWhere bool).
class ProbeTip : public ProbeScreen<UITipsBase> {
  public:
    static constexpr std::string_view ClassName = "ProbeTip";
    void Open(const Args& args) override {
        // The first 0.5 s ignore taps. With no argument a tap anywhere closes the tip.
        activeTapToClose(0.5f, ArgAt<bool>(args, 0).value_or(true));
        UITipsBase::Open(args);
    }
};

// Screens of the other layers, on the menu template.
class ProbeGuide : public UIGuideBase {
  public:
    static constexpr std::string_view ClassName = "ProbeGuide";
};
class ProbeScene : public UISceneBase {
  public:
    static constexpr std::string_view ClassName = "ProbeScene";
};
class ProbeFullMask : public UIMaskBase {
  public:
    static constexpr std::string_view ClassName = "ProbeFullMask";
};
class ProbeIcon : public UIBase {
  public:
    static constexpr std::string_view ClassName = "ProbeIcon";
};

// A screen whose teardown fails.
class ProbeBroken : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "ProbeBroken";
    // The base teardown is skipped altogether, so the manager has to cope with a screen that never
    // finishes its own cleanup.
    void DestroySelf() override { throw std::runtime_error("teardown failed"); }
};

// Has a row in the path table, but the row leads to a template that doesn't exist.
class NoTemplate : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "NoTemplate";
};
// Its name is not in the path table at all, so opening fails one step earlier than for NoTemplate.
class NoRow : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "NoRowAnywhere";
};

class UIManagerTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // ProbeNotice and ProbePopup share one template, so the layer and mask differences between
        // them come from their base classes alone.
        UIPathHelper::setUIPath("ProbeNotice", "UI/Popup/NoticePopup");
        UIPathHelper::setUIPath("ProbePopup", "UI/Popup/NoticePopup");
        UIPathHelper::setUIPath("ProbeMenu", "UI/Setting/SettingPopup");
        UIPathHelper::setUIPath("ProbeHud", "UI/TopUI/TopUI");
        UIPathHelper::setUIPath("ProbeTip", "UI/Popup/SmallTips");
        UIPathHelper::setUIPath("NoTemplate", "UI/Popup/NoSuchPopup");
        for (const char* name :
             {"ProbeGuide", "ProbeScene", "ProbeFullMask", "ProbeIcon", "ProbeBroken"})
            UIPathHelper::setUIPath(name, "UI/Setting/SettingPopup");
    }
    void TearDown() override {
        // The manager goes first because its screens hold references to loaded bundles.
        UIManager::DestroySelf();
        ResManager::Release();
        AudioManager::Release();
        LogManager::Release();
        EngineTest::TearDown();
    }
    UIManager& ui() { return UIManager::Instance(); }
    static std::string ParentName(const Component& c) { return c.node().parent()->name(); }
    static int Refs(const char* bundle) { return ResManager::Instance().ReferenceCount(bundle); }
    // Names in sibling order, lowest first. A missing root gives an empty list.
    static std::vector<std::string> Children(const char* root) {
        std::vector<std::string> names;
        Node* node = SceneLoader::FindNode(std::string("UIRoot/") + root);
        for (size_t i = 0; node && i < node->childCount(); ++i) {
            // A destroyed node stays in the tree until the tick ends its life; leaving it out
            // shows what will remain.
            if (!node->GetChild(i)->IsDestroying())
                names.push_back(node->GetChild(i)->name());
        }
        return names;
    }
    // One frame, enough for deferred closes and destruction to happen.
    static void Tick() { Engine::Instance().Step(1.0 / 60); }
};

TEST_F(UIManagerTest, TheBaseClassChoosesTheLayer) {
    struct Case {
        std::function<UIBase*()> open;
        const char* root;
        bool masked;
    } cases[] = {
        {[] {
             return UIManager::Instance().OpenPopup<ProbeNotice>(
                 Args{std::string("t"), std::function<void()>([] {})});
         },
         "HighestPopupRoot", true},
        {[] { return UIManager::Instance().OpenPopup<ProbeMenu>(); }, "PopupRoot", true},
        {[] { return UIManager::Instance().OpenPanel<ProbeHud>(); }, "PanelRoot", false},
        {[] { return UIManager::Instance().OpenTips<ProbeTip>(); }, "TipsRoot", false},
        {[] { return UIManager::Instance().OpenGuide<ProbeGuide>(); }, "GuideRoot", false},
        {[] { return UIManager::Instance().OpenUI<ProbeScene>(); }, "SceneRoot", false},
        {[] { return UIManager::Instance().OpenUI<ProbeFullMask>(); }, "MaskRoot", false},
        {[] { return UIManager::Instance().OpenUI<ProbeIcon>(); }, "UIRoot", false},
        // A popup opened through another operation keeps its layer but gets no mask.
        {[] { return UIManager::Instance().OpenPanel<ProbePopup>(); }, "PopupRoot", false},
    };
    for (const auto& c : cases) {
        // Screens from earlier rows stay open, so the mask count is compared with its value just
        // before this open.
        size_t masks = ui().MaskCount();
        UIBase* screen = c.open();
        ASSERT_NE(screen, nullptr) << c.root;
        EXPECT_EQ(ParentName(*screen), c.root);
        EXPECT_EQ(ui().MaskCount(), masks + (c.masked ? 1 : 0)) << screen->node().name();
        EXPECT_EQ(ui().MaskOf(screen->node().name()) != nullptr, c.masked);
    }
    // The three are ProbeNotice, ProbeMenu and the ProbePopup opened as a panel; the other screens
    // don't count.
    EXPECT_EQ(ui().popUpCount(), 3) << "every popup that opened counts, masked or not";
}

TEST_F(UIManagerTest, StackedPopupsEachKeepTheirMaskAndOnlyTheTopOneTakesTaps) {
    auto* first = ui().OpenPopup<ProbeMenu>();
    auto* second = ui().OpenPopup<ProbeMenu>();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->node().name(), "ProbeMenu000");
    EXPECT_EQ(second->node().name(), "ProbeMenu001");
    // Each mask lies directly below its own popup, so the second mask also covers the first popup.
    EXPECT_EQ(Children("PopupRoot"),
              (std::vector<std::string>{"ProbeMenu000_Mask", "ProbeMenu000", "ProbeMenu001_Mask",
                                        "ProbeMenu001"}));
    EXPECT_EQ(ui().popUpCount(), 2);
    // Every instance holds its own reference to the bundle, and the bundle stays loaded until the
    // last one is gone.
    EXPECT_EQ(Refs("UI/setting.bdl"), 2);

    EXPECT_FALSE(Input::Tap("UIRoot/PopupRoot/ProbeMenu000/CloseButton"));
    // The miss names what was in the way; the text fits both the upper popup and its mask.
    EXPECT_NE(Input::LastMiss().find("ProbeMenu001"), std::string::npos) << Input::LastMiss();
    EXPECT_TRUE(Input::Tap("UIRoot/PopupRoot/ProbeMenu001/CloseButton"));
    // Without an animation the close finishes at once; the object goes on the next tick.
    EXPECT_EQ(ui().popUpCount(), 1);
    EXPECT_EQ(ui().MaskOf("ProbeMenu001"), nullptr);
    EXPECT_NE(ui().MaskOf("ProbeMenu000"), nullptr);
    // Count and mask are already updated, but the instance stays registered until the tick that
    // destroys it.
    EXPECT_EQ(ui().InstanceCount<ProbeMenu>(), 2);
    Tick();
    EXPECT_EQ(ui().InstanceCount<ProbeMenu>(), 1);
    EXPECT_EQ(Children("PopupRoot"),
              (std::vector<std::string>{"ProbeMenu000_Mask", "ProbeMenu000"}));
    EXPECT_EQ(Refs("UI/setting.bdl"), 1);

    EXPECT_TRUE(Input::Tap("UIRoot/PopupRoot/ProbeMenu000/CloseButton"));
    Tick();
    EXPECT_FALSE(ui().ExistsUI<ProbeMenu>());
    EXPECT_EQ(ui().popUpCount(), 0);
    EXPECT_FALSE(ResManager::Instance().IsLoaded("UI/setting.bdl"));
    EXPECT_TRUE(Children("PopupRoot").empty());
}

TEST_F(UIManagerTest, HighestPopupsCoverOrdinaryOnes) {
    auto* menu = ui().OpenPopup<ProbeMenu>();
    int closed = 0;
    ProbeNotice::createAndPopup("Notice", [&] { ++closed; });
    // Lets the open animation finish, since input is blocked while it plays.
    Advance(0.5);
    EXPECT_FALSE(Input::Tap(menu->node()));  // under the notice's mask
    EXPECT_TRUE(Input::Tap("UIRoot/HighestPopupRoot/ProbeNotice000/OkButton"));
    // The callback runs when the close animation is over, not at the tap.
    Advance(0.5);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(Input::Tap(*menu->node().Find("CloseButton")));
}

TEST_F(UIManagerTest, NumbersContinueFromTheLastRegisteredInstance) {
    auto* a = ui().OpenPopup<ProbeMenu>();
    ui().OpenPopup<ProbeMenu>();
    a->Close();
    EXPECT_EQ(ui().MaskOf("ProbeMenu000"), nullptr) << "closing the first removes its own mask";
    EXPECT_NE(ui().MaskOf("ProbeMenu001"), nullptr) << "and only that one";
    Tick();
    // The next number follows the last registered instance, 001. Counting instances would give 1
    // again and repeat a name in use.
    EXPECT_EQ(ui().OpenPopup<ProbeMenu>()->node().name(), "ProbeMenu002");
    // The plain search returns the oldest instance, the one with true the newest.
    EXPECT_EQ(ui().FindUI<ProbeMenu>()->node().name(), "ProbeMenu001");
    EXPECT_EQ(ui().FindUI<ProbeMenu>(true)->node().name(), "ProbeMenu002");
}

TEST_F(UIManagerTest, CountersGoPast999WithoutRepeatingANameInUse) {
    Node& holder = Node::Create("Holder");
    UIManager::UIInstanceInfo info;
    std::vector<UIBase*> screens;
    for (int i = 0; i < 4; ++i)
        screens.push_back(&Node::Create("S", &holder).AddComponent<UIBase>());
    screens[0]->node().SetName("Probe001");
    // Entered by hand and not through Add, so that the names can be chosen. The list then ends
    // with 999.
    info._instances.emplace_back(screens[0]);
    screens[1]->node().SetName("Probe999");
    info._instances.emplace_back(screens[1]);
    info.Add(typeid(UIBase), "Probe", *screens[2]);
    info.Add(typeid(UIBase), "Probe", *screens[3]);
    // Three digits are a minimum width, not a limit. Wrapping round at 999 could reach 001, which
    // the first screen still holds.
    EXPECT_EQ(screens[2]->node().name(), "Probe1000");
    EXPECT_EQ(screens[3]->node().name(), "Probe1001");
}

TEST_F(UIManagerTest, AnimatedPopupLifeCycle) {
    Probe probe;
    int closed = 0;
    auto* notice = ProbeNotice::createAndPopup("Hello", [&] { ++closed; });
    ASSERT_NE(notice, nullptr);
    notice->probe = &probe;
    EXPECT_EQ(notice->title, "Hello");
    EXPECT_EQ(notice->popupAnimator->playing(), "open");
    // Input stays blocked while the popup opens.
    EXPECT_FALSE(ui().canTouchPanel());
    EXPECT_EQ(AudioManager::Instance().played, std::vector<std::string>{"popup"});
    // The open animation has ended by now, and its trigger must be reset or it could start the
    // animation again.
    Advance(0.35);
    EXPECT_FALSE(notice->popupAnimator->IsTriggerSet("open")) << "ShowOver reset it";

    ASSERT_TRUE(Input::Tap("UIRoot/HighestPopupRoot/ProbeNotice000/OkButton"));
    // Closing: the mask goes at once, the popup stays counted and registered until HideOver.
    EXPECT_EQ(ui().MaskCount(), 0u);
    EXPECT_EQ(ui().popUpCount(), 1);
    EXPECT_TRUE(ui().ExistsUI<ProbeNotice>());
    notice->Close();  // a second close in that time changes nothing more
    Advance(0.2);
    EXPECT_EQ(ui().popUpCount(), 1);
    // In all 0.3 s after the tap: the close animation ends somewhere between 0.2 and 0.3 s, and
    // the popup count drops with it.
    Advance(0.1);
    EXPECT_EQ(ui().popUpCount(), 0);
    EXPECT_TRUE(ui().canTouchPanel());
    Tick();
    EXPECT_FALSE(ui().ExistsUI<ProbeNotice>());
    // Two Close calls still give one callback and one teardown.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(probe.destroys, 1);
    EXPECT_FALSE(ResManager::Instance().IsLoaded("UI/popup.bdl"));
}

TEST_F(UIManagerTest, HideOverFinishesOnce) {
    Probe probe;
    auto* popup = ui().OpenPopup<ProbePopup>();
    popup->probe = &probe;
    // A second popup keeps the count at 2 to begin with, so a popup subtracted twice would show as
    // 0 and not be hidden by a floor at zero.
    auto* other = ui().OpenPopup<ProbeMenu>();
    popup->Close();
    // Called directly to stand for the end of the animation arriving early, then repeated.
    popup->HideOver();
    popup->HideOver();
    Advance(0.5);  // the close animation's own HideOver comes too
    EXPECT_EQ(ui().popUpCount(), 1);
    EXPECT_EQ(probe.destroys, 1);
    EXPECT_NE(other, nullptr);
}

TEST_F(UIManagerTest, UnusableArgumentsCloseThePopupOnTheNextTick) {
    struct Case {
        const char* name;
        Args args;
        bool stays;
    } cases[] = {
        {"none", {}, false},
        {"wrong type", Args{42, std::function<void()>([] {})}, false},
        {"missing callback", Args{std::string("t")}, false},
        {"callback of another type", Args{std::string("t"), std::function<void(int)>()}, false},
        {"usable", Args{std::string("t"), std::function<void()>([] {})}, true},
    };
    for (auto& c : cases) {
        auto* notice = ui().OpenPopup<ProbeNotice>(c.args);
        // Even with unusable arguments the open call returns a screen, and the mask exists; the
        // close comes later.
        ASSERT_NE(notice, nullptr) << c.name;
        // Copied now, because the notice may be gone when its mask is looked up below.
        std::string name = notice->node().name();
        EXPECT_NE(ui().MaskOf(name), nullptr) << c.name;
        Advance(0.6);
        EXPECT_EQ(ui().ExistsUI<ProbeNotice>(), c.stays) << c.name;
        EXPECT_EQ(ui().MaskOf(name) != nullptr, c.stays) << c.name;
        EXPECT_EQ(ui().popUpCount(), c.stays ? 1 : 0) << c.name;
        // Closes the notice of the usable row, so every row starts with none; the wait covers its
        // close animation.
        ui().CloseUI<ProbeNotice>();
        Advance(0.6);
    }
}

// Closes at once inside Open, which the screens are told not to do.
class ProbeHasty : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "ProbeHasty";
    void Open(const Args& args) override {
        UIPopupBase::Open(args);
        // Runs before OpenPopup has returned to its caller, so the manager has to deal with a
        // popup that is already closing when its own opening work goes on.
        Close();
    }
};

TEST_F(UIManagerTest, APopupClosedInsideOpenLeavesNoMaskBehind) {
    UIPathHelper::setUIPath("ProbeHasty", "UI/Popup/NoticePopup");
    auto* hud = ui().OpenPanel<ProbeHud>();
    ui().OpenPopup<ProbeHasty>();
    Advance(0.5);
    EXPECT_FALSE(ui().ExistsUI<ProbeHasty>());
    EXPECT_EQ(ui().MaskCount(), 0u);
    EXPECT_TRUE(ui().canTouchPanel());
    // A mask left behind, or a hold on input not given back, would swallow this tap.
    EXPECT_TRUE(Input::Tap(*hud->node().Find("Bar/ShopButton")));
}

TEST_F(UIManagerTest, FakeHideKeepsThePopupOpen) {
    auto* popup = ui().OpenPopup<ProbePopup>();
    auto* mask = ui().MaskOf("ProbePopup000");
    Advance(0.4);
    // False keeps the mask while the popup plays its "fake_close"; the popup is still open and
    // counted afterwards.
    popup->FakeHide(false);
    EXPECT_EQ(popup->popupAnimator->playing(), "fake_close");
    Advance(0.3);
    EXPECT_TRUE(mask->node().activeSelf());
    EXPECT_EQ(ui().popUpCount(), 1);

    // True switches the mask off at once, but only deactivates it, so ShowMask can bring the same
    // object back.
    popup->FakeHide(true);
    EXPECT_FALSE(mask->node().activeSelf());
    Tick();
    ASSERT_NE(ui().MaskOf("ProbePopup000"), nullptr) << "hidden, kept";
    popup->ShowMask();
    EXPECT_TRUE(mask->node().activeSelf());
    Advance(0.6);
    // ShowMask fades to 180 / 255, darker than the 145 / 255 used when this popup opens.
    EXPECT_NEAR(mask->background->color.a, 180 / 255.0, 1e-3);
    popup->HideMask();
    // A mask that is already hidden must still be removed with its popup.
    popup->Close();
    Tick();
    EXPECT_EQ(ui().MaskOf("ProbePopup000"), nullptr);
    EXPECT_TRUE(Children("PopupRoot").size() == 1u) << "only the closing popup is left";
}

TEST_F(UIManagerTest, MaskFadesToTheScreensOpacity) {
    auto* popup = ui().OpenPopup<ProbePopup>();
    auto* mask = ui().MaskOf(popup->node().name());
    EXPECT_EQ(mask->background->color.a, 0);
    Advance(0.25);
    // Half of the 0.5 s fade gives half of the final value: 145 / 255 / 2 = 0.284. The tolerance
    // of 0.02 absorbs frame steps.
    EXPECT_NEAR(mask->background->color.a, 145 / 255.0 / 2, 0.02);
    Advance(0.3);
    EXPECT_NEAR(mask->background->color.a, 145 / 255.0, 1e-6);
    mask->SetTransparent();
    Advance(0.35);
    EXPECT_EQ(mask->background->color.a, 0);
    // Transparent isn't the same as hidden: the mask's node remains active.
    EXPECT_TRUE(mask->node().activeSelf());
}

TEST_F(UIManagerTest, PopupWithoutOpenAnimationStillAnimatesItsClose) {
    ProbePopup::nextAnimate = false;
    auto* popup = ui().OpenPopup<ProbePopup>();
    // Restored right after the open, because the flag is static and later popups, in other tests
    // too, would read it.
    ProbePopup::nextAnimate = true;
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->popupAnimator->playing(), "") << "shown at once";
    // A trigger left set could start the open animation later, over a popup that is already shown.
    EXPECT_FALSE(popup->popupAnimator->IsTriggerSet("open"));
    popup->Close();
    EXPECT_EQ(popup->popupAnimator->playing(), "close");
    EXPECT_EQ(ui().popUpCount(), 1);
    Advance(0.3);
    EXPECT_EQ(ui().popUpCount(), 0);
}

TEST_F(UIManagerTest, PermanentHudIsReusedAndNeverReinitialised) {
    Probe probe;
    auto* hud = ui().OpenPanel<ProbeHud>();
    ASSERT_NE(hud, nullptr);
    hud->probe = &probe;
    // A panel that is already open is returned as it is, but its Open runs again, which is the one
    // open counted below.
    EXPECT_EQ(ui().OpenPanel<ProbeHud>(), hud);
    EXPECT_EQ(probe.opens, 1);
    EXPECT_EQ(probe.inits, 0) << "Init ran before the probe was attached, and not again";
    // For a permanent screen this only deactivates the node. It stays registered, so the next open
    // finds the same object.
    hud->Close();
    Tick();
    EXPECT_TRUE(ui().ExistsUI<ProbeHud>());
    EXPECT_FALSE(hud->node().activeSelf());
    EXPECT_EQ(ui().OpenPanel<ProbeHud>(), hud);
    EXPECT_TRUE(hud->node().activeSelf());
    EXPECT_EQ(probe.opens, 2);
    // Reopening takes no second reference to the bundle.
    EXPECT_EQ(Refs("UI/topui.bdl"), 1);
}

TEST_F(UIManagerTest, InputBlockerHoldsAreCounted) {
    auto* hud = ui().OpenPanel<ProbeHud>();
    int shop = 0;
    hud->node().Find("Bar/ShopButton")->GetComponent<Button>()->onClick.AddListener([&] {
        ++shop;
    });
    const char* path = "UIRoot/PanelRoot/ProbeHud000/Bar/ShopButton";
    ui().ForbidInteract(true);
    ui().ForbidInteract(true);
    // Two holds and one release leave one hold, so input is still blocked.
    ui().ForbidInteract(false);
    EXPECT_FALSE(ui().canTouchPanel());
    EXPECT_FALSE(Input::Tap(path));
    EXPECT_NE(Input::LastMiss().find("InteractMask"), std::string::npos);
    ui().ForbidInteract(false);
    EXPECT_TRUE(ui().canTouchPanel());
    EXPECT_TRUE(Input::Tap(path));
    // If the count went to -1, the next hold would bring it to 0 and block nothing.
    ui().ForbidInteract(false);  // unmatched release: stays at zero
    EXPECT_EQ(ui().interactMask->refCount(), 0);
    EXPECT_TRUE(Input::Tap(path));
    // The tap refused while input was blocked didn't reach the listener; the two later ones did.
    EXPECT_EQ(shop, 2);

    // An open popup's mask covers the HUD too.
    ui().OpenPopup<ProbeMenu>();
    EXPECT_FALSE(Input::Tap(path));
    EXPECT_FALSE(ui().canTouchPanel());
}

TEST_F(UIManagerTest, TipsIgnoreTapsUntilTheyMayClose) {
    struct Case {
        bool tapAnyWhere;
        bool onContent;  // else outside the content
        bool closes;
    } cases[] = {
        {true, true, true},
        {true, false, true},
        {false, true, false},
        {false, false, true},
    };
    for (const auto& c : cases) {
        auto* tip = ui().OpenTips<ProbeTip>(Args{c.tapAnyWhere});
        ASSERT_NE(tip, nullptr);
        Node* button = tip->node().Find("closeButton");
        ASSERT_NE(button, nullptr);
        // The order of siblings decides it: at index 1 the close button lies over the content and
        // takes every tap, at index 0 the content covers it and only taps outside get through.
        EXPECT_EQ(button->GetSiblingIndex(), c.tapAnyWhere ? 1 : 0);
        Vector2 point =
            c.onContent ? WorldRectOf(*tip->node().Find("Content")).center() : Vector2{0, -400};
        // Same point as the tap after the wait, so time is the only difference between the two.
        Input::TapAt(point);
        EXPECT_TRUE(ui().ExistsUI<ProbeTip>()) << "taps in the first 0.5 s do nothing";
        Advance(0.55);
        EXPECT_EQ(Input::TapAt(point), c.closes);
        Tick();
        EXPECT_EQ(!ui().ExistsUI<ProbeTip>(), c.closes)
            << "anywhere=" << c.tapAnyWhere << " content=" << c.onContent;
        // The row that must not close leaves its tip open; it is removed here so that the next row
        // starts with none.
        ui().CloseUI<ProbeTip>();
        Tick();
    }
    EXPECT_EQ(ui().popUpCount(), 0) << "tips are not popups";
}

TEST_F(UIManagerTest, ClickSoundsFollowTheButtonsAtLoadTime) {
    auto* hud = ui().OpenPanel<ProbeHud>();
    auto& played = AudioManager::Instance().played;
    struct Case {
        std::string path;
        bool sound;
    } cases[] = {
        {"UIRoot/PanelRoot/ProbeHud000/Bar/ShopButton", true},
    };
    for (const auto& c : cases) {
        played.clear();
        EXPECT_TRUE(Input::Tap(c.path));
        EXPECT_EQ(played.size(), c.sound ? 1u : 0u) << c.path;
    }
    // A button under an inactive node at load time gets no sound.
    Node* rank = hud->node().Find("Top/Shield/AttackProtect");
    // Activated only after the screen was loaded, so the pass that gives buttons their sound has
    // already gone by without it.
    rank->SetActive(true);
    played.clear();
    EXPECT_TRUE(Input::Tap(*rank));
    EXPECT_TRUE(played.empty());

    auto* notice = ProbeNotice::createAndPopup("n", [] {});
    Advance(0.4);
    played.clear();
    // ProbeNotice binds only OkButton to Close, so this tap leaves the notice open for the next
    // one.
    EXPECT_TRUE(Input::Tap(*notice->node().Find("CloseButton")));  // UIButton, sound off
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(Input::Tap(*notice->node().Find("OkButton")));  // UIButton, sound on
    EXPECT_EQ(played, std::vector<std::string>{"button"});
    // The closing notice must be gone before the menu's toggles can be tapped.
    Advance(0.5);

    auto* menu = ui().OpenPopup<ProbeMenu>();
    played.clear();
    EXPECT_TRUE(Input::Tap(*menu->node().Find("MusicToggle")));  // on: sound
    // Both taps succeed, but the list is cleared only before the first, so a single "button"
    // proves that switching off is silent.
    EXPECT_TRUE(Input::Tap(*menu->node().Find("MusicToggle")));  // off: none
    EXPECT_EQ(played, std::vector<std::string>{"button"});
}

TEST_F(UIManagerTest, AFailingDeferredTeardownIsLoggedAndTheGameGoesOn) {
    testing::ReportedErrors reported;
    // Close only schedules the teardown; the exception is thrown inside the following Tick and
    // must not escape from it.
    ui().OpenPopup<ProbeBroken>()->Close();
    Tick();
    EXPECT_EQ(reported.Log().ErrorsWith("UIError : teardown failed"), 1u);
    const auto errors = reported.All();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].type, "UIError");
    EXPECT_EQ(errors[0].message, "teardown failed");
    // The report carries the node's name, which tells which instance failed.
    EXPECT_EQ(errors[0].customKey, "ProbeBroken000");
    // The popup count is right even though the teardown didn't finish, and the manager can still
    // open screens.
    EXPECT_EQ(ui().popUpCount(), 0);
    EXPECT_NE(ui().OpenPopup<ProbeMenu>(), nullptr);
}

TEST_F(UIManagerTest, ScreensWithoutRowOrTemplateOpenNothing) {
    EXPECT_EQ(ui().OpenPopup<NoTemplate>(), nullptr);
    EXPECT_EQ(ui().OpenPopup<NoRow>(), nullptr);
    EXPECT_FALSE(ui().ExistsUI<NoTemplate>());
    EXPECT_EQ(ui().popUpCount(), 0);
    // A failed open must not leave a mask, as there would be no screen whose close could remove
    // it.
    EXPECT_EQ(ui().MaskCount(), 0u);
}

TEST_F(UIManagerTest, ThePathTableHasEveryRowAndTakesRowsAtRunTime) {
    EXPECT_EQ(UIPathHelper::GetUIPath("NoticeController"), "UI/Popup/NoticePopup");
    EXPECT_EQ(UIPathHelper::GetUIPath("QKCardPopupController"), "UI/Card/CardPopup");
    EXPECT_EQ(UIPathHelper::GetUIPath("PetSkillOverController"), "UI/Pet/PetSkillOverPopup");
    // A name without a row gives an empty optional, not an empty path.
    EXPECT_FALSE(UIPathHelper::GetUIPath("CommonRewardTipController").has_value());
    // The table lives for the process: a name of this test's own, so a repeat finds its row.
    UIPathHelper::setUIPath("ProbeRuntimeController", "UI/Popup/CommonRewardTip");
    // Setting a name again replaces its row.
    UIPathHelper::setUIPath("ProbeRuntimeController", "UI/Popup/CommonWildCardTip");
    EXPECT_EQ(UIPathHelper::GetUIPath("ProbeRuntimeController"), "UI/Popup/CommonWildCardTip");
}

TEST_F(UIManagerTest, DestroyingTheManagerTakesEveryScreenWithIt) {
    ui().OpenPopup<ProbeMenu>();
    ui().OpenPanel<ProbeHud>();
    UIManager::DestroySelf();
    Tick();
    // Must be checked before ui() is used again, because that call creates a new manager.
    EXPECT_FALSE(UIManager::HasInstance());
    EXPECT_EQ(SceneLoader::FindNode("UIRoot"), nullptr);
    EXPECT_EQ(ui().popUpCount(), 0);  // a new, empty manager
    EXPECT_FALSE(ui().ExistsUI<ProbeMenu>());
}

TEST_F(UIManagerTest, WatchersAreToldOfEveryOpenCloseAndTheManagersEnd) {
    int told = 0;
    int registered = -1;
    // The listener lasts as long as this connection object does.
    ScopedConnection watch = UIManagerNotice::AddScreensChanged([&] {
        ++told;
        registered = ui().InstanceCount<ProbeMenu>();
    });
    auto* menu = ui().OpenPopup<ProbeMenu>();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(registered, 1) << "told once the screen is registered";
    // The open is told and makes the total 2; the close adds nothing.
    ui().OpenPanel<ProbeHud>()->Close();
    Tick();
    EXPECT_EQ(told, 2) << "a permanent screen's close leaves it registered: nothing to tell";
    ui().OpenPanel<ProbeHud>();
    EXPECT_EQ(told, 3) << "opened again";
    menu->Close();
    Tick();
    EXPECT_EQ(told, 4);
    // Told after the screen has left the register, so a listener that counts screens sees the new
    // state.
    EXPECT_EQ(registered, 0);
    UIManager::DestroySelf();
    // No tick in between: the end of the manager is told from within DestroySelf.
    EXPECT_EQ(told, 5);

    // A listener ended by the one told before it is not told; one that ends itself is told once.
    int second = 0;
    // Declared before first, whose listener captures it by reference, and connected afterwards so
    // that it comes second in line.
    ScopedConnection later;
    ScopedConnection first = UIManagerNotice::AddScreensChanged([&] {
        later.Disconnect();
        first.Disconnect();
    });
    later = UIManagerNotice::AddScreensChanged([&] { ++second; });
    watch.Disconnect();
    // The first open ends both connections while listeners are being told; the second open finds
    // none left.
    ui().OpenPopup<ProbeMenu>();
    ui().OpenPopup<ProbeMenu>();
    EXPECT_EQ(told, 5);
    EXPECT_EQ(second, 0);
}

// The frame report counts the frame that opens a screen, and the one in which a screen's close
// ends, as work frames; the frames of the open screen in between stay quiet.
TEST_F(UIManagerTest, TheFramesThatOpenAndCloseAScreenAreWorkFrames) {
    // Creates the manager and its root before measuring starts, so that this work isn't counted
    // with the first screen.
    ui();
    Tick();
    std::function<void()> inFrame;
    // Runs the action inside a frame, in the timers phase, so that its cost belongs to a measured
    // frame and not to the time between frames.
    const Engine::HookId id = Engine::Instance().AddHook(Engine::Phase::Timers, [&] {
        // The exchange empties the slot before the action runs, so each action runs in exactly one
        // frame.
        if (auto run = std::exchange(inFrame, nullptr))
            run();
    });
    FrameCosts::Start();
    ProbeMenu* menu = nullptr;
    inFrame = [&] { menu = ui().OpenPopup<ProbeMenu>(); };
    Engine::Instance().Advance(1.0);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(FrameCosts::Of("", FrameCosts::Frames::Work).frames, 1u);
    inFrame = [&] { menu->Close(); };
    // The whole close falls into one frame, as this menu has no animation; that makes two work
    // frames in all.
    Engine::Instance().Advance(1.0);
    EXPECT_EQ(ui().InstanceCount<ProbeMenu>(), 0);
    EXPECT_EQ(FrameCosts::Of("", FrameCosts::Frames::Work).frames, 2u);
    EXPECT_GT(FrameCosts::Of("", FrameCosts::Frames::Quiet).frames, 100u);
    // The hook refers to locals of this test, so it has to go before they do.
    Engine::Instance().RemoveHook(id);
    FrameCosts::Reset();
}

}  // namespace
}  // namespace tolvaro
