/*
 * Checks the notice dialogs from the outside: it opens them through their static Show calls or the
 * network code, finds their nodes by path, taps buttons and advances time. What the callbacks
 * counted and which nodes remain tell whether a dialog behaved. The dialogs depend on process-wide
 * singletons for texts, templates and the UI root, so the fixture fills the locale texts before a
 * test and releases the singletons after it.
 */
#include "ui/NoticeController.h"

#include <gtest/gtest.h>

#include "core/LocaleManager.h"
#include "data/ResManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Input.h"
#include "net/NetManager.h"
#include "support/EngineTest.h"
#include "ui/AudioManager.h"
#include "ui/GameNetUi.h"
#include "ui/NetWaitingController.h"
#include "ui/QKNetNoticeController.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"

namespace tolvaro {
namespace {

// Instance names end in a counter from 000, so this is the path of the first open dialog. Once it
// has closed, the next one takes the same name, which the question test relies on.
constexpr const char* kNotice = "UIRoot/HighestPopupRoot/NoticeController000";

class NoticeControllerTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // "Okay" differs from the template's own label "OK", so a test can tell a localised button
        // from an untouched one.
        LocaleManager::Instance().ResetTexts({
            {1, "common_notice", "Notice!"},
            {2, "common_ok", "Okay"},
            {3, "error_popup_timeout", "Timed out."},
            {4, "error_popup_90001", "Lost the server."},
            {5, "error_popup_unknown", "Error {0}."},
            {6, "error_popup_7", "No connector."},
        });
        // Errors logged by earlier tests must not count towards the missing-template test.
        Log::ResetErrorCount();
    }
    void TearDown() override {
        NetUi::Set(nullptr);
        UIManager::DestroySelf();
        ResManager::Release();
        AudioManager::Release();
        LocaleManager::Release();
        // The template path outlives a single test, so the one redirected by the missing-template
        // test is put back here.
        UIPathHelper::setUIPath("NoticeController", "UI/Popup/NoticePopup");
        EngineTest::TearDown();
    }
    static std::string Path(const char* child) { return std::string(kNotice) + "/" + child; }
    static Node* At(const std::string& path) { return SceneLoader::FindNode(path); }
    // False for a missing node as well as a hidden one, including a node hidden through an
    // ancestor.
    static bool Shown(const std::string& path) {
        Node* node = At(path);
        return node != nullptr && node->activeInHierarchy();
    }
    // A missing node yields a marker text, so the comparison fails with a readable message instead
    // of a crash; a node that exists must carry a Text.
    static std::string TextAt(const std::string& path) {
        Node* node = At(path);
        return node != nullptr ? node->GetComponent<Text>()->text : "<missing>";
    }
};

// Runs without the fixture, hence its own release of the locale singleton before and after.
TEST(NoticeTextsTest, TitlesAndCountdowns) {
    LocaleManager::Release();
    LocaleManager::Instance().ResetTexts({{1, "common_notice", "Notice!"}});
    struct Title {
        const char* given;
        const char* shown;
    };
    // The whole title is compared without regard to case: "NoTiCe" is replaced, while a trailing
    // space or a plural makes it a title of its own.
    const Title titles[] = {{"", "Notice!"},       {"Notice", "Notice!"}, {"notice", "Notice!"},
                            {"NOTICE", "Notice!"}, {"NoTiCe", "Notice!"}, {"Notice ", "Notice "},
                            {"Hello", "Hello"},    {"Notices", "Notices"}};
    for (const Title& t : titles)
        EXPECT_EQ(NoticeController::ResolveTitle(t.given), t.shown) << t.given;
    struct Count {
        int seconds;
        const char* text;
    };
    // Seconds are padded to two digits and are not carried into minutes, so 100 gives 00:100.
    const Count counts[] = {
        {5, "00:05"}, {0, "00:00"}, {9, "00:09"}, {12, "00:12"}, {100, "00:100"}};
    for (const Count& c : counts)
        EXPECT_EQ(NoticeController::CountdownText(c.seconds), c.text);
    LocaleManager::Release();
}

TEST_F(NoticeControllerTest, EmptyTitleShowsTheNoticeTitleAndOneCentredButton) {
    NoticeController* notice = NoticeController::Show("", "Something happened.");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(TextAt(Path("Title")), "Notice!");
    EXPECT_EQ(TextAt(Path("Content")), "Something happened.");
    EXPECT_TRUE(Shown(Path("OkButton")));
    // With no second choice the button moves to the centre; the question test sees it at the
    // template's 120.
    EXPECT_FLOAT_EQ(At(Path("OkButton"))->transform().position.x, 0);
    EXPECT_EQ(TextAt(Path("OkButton/Label")), "Okay");
    EXPECT_FALSE(Shown(Path("NoButton")));
    EXPECT_FALSE(Shown(Path("Countdown")));
    Advance(0.5);
    EXPECT_TRUE(Input::Tap(Path("OkButton"))) << Input::LastMiss();
    // The dialog remains during its close animation, so its absence is checked half a second after
    // the tap.
    Advance(0.5);
    EXPECT_EQ(At(kNotice), nullptr);
    EXPECT_EQ(UIManager::Instance().popUpCount(), 0);
}

// A countdown of 5 takes six ticks: 00:05 shows at once, the fifth tick brings 00:00, and the
// sixth swaps the countdown for the button. Running out does not retry by itself; that takes a
// tap.
TEST_F(NoticeControllerTest, CountdownKeepsTheButtonHiddenThenRetries) {
    int retries = 0;
    NoticeController::Show(
        "Notice", "Download failed.", [&] { ++retries; }, 5);
    std::vector<std::string> seen{TextAt(Path("Countdown/Text"))};
    EXPECT_TRUE(Shown(Path("Countdown")));
    EXPECT_FALSE(Shown(Path("OkButton")));
    EXPECT_FALSE(Input::Tap(Path("OkButton")));
    for (int second = 1; second <= 5; ++second) {
        Advance(1.0);
        seen.push_back(TextAt(Path("Countdown/Text")));
        EXPECT_FALSE(Shown(Path("OkButton"))) << second;
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"00:05", "00:04", "00:03", "00:02", "00:01", "00:00"}));
    Advance(1.0);  // the sixth tick shows the button
    EXPECT_TRUE(Shown(Path("OkButton")));
    EXPECT_FALSE(Shown(Path("Countdown")));
    EXPECT_FALSE(Shown(Path("NoButton")));
    EXPECT_EQ(retries, 0);
    EXPECT_TRUE(Input::Tap(Path("OkButton")));
    Input::Tap(Path("OkButton"));  // during the close animation
    EXPECT_EQ(retries, 1) << "a second tap must not retry again";
    Advance(0.5);
    EXPECT_EQ(At(kNotice), nullptr);
    EXPECT_EQ(retries, 1);
}

TEST_F(NoticeControllerTest, QuestionShowsBothButtonsEachRunningOnlyItsOwn) {
    struct Case {
        const char* tap;
        int yes, no;
    };
    const Case cases[] = {{"OkButton", 1, 0}, {"NoButton", 0, 1}};
    for (const Case& c : cases) {
        int yes = 0, no = 0;
        // A countdown of -1 leaves the buttons visible from the start, and the second callback is
        // what brings up the No button.
        NoticeController::Show(
            "Remove friend", "Sure?", [&] { ++yes; }, -1, [&] { ++no; });
        SCOPED_TRACE(c.tap);
        EXPECT_EQ(TextAt(Path("Title")), "Remove friend");
        EXPECT_TRUE(Shown(Path("OkButton")));
        EXPECT_TRUE(Shown(Path("NoButton")));
        EXPECT_FLOAT_EQ(At(Path("OkButton"))->transform().position.x, 120);  // template place
        EXPECT_EQ(TextAt(Path("OkButton/Label")), "OK");                     // template label
        EXPECT_EQ(TextAt(Path("NoButton/Label")), "Cancel");
        Advance(0.4);
        EXPECT_TRUE(Input::Tap(Path(c.tap))) << Input::LastMiss();
        Advance(0.5);
        EXPECT_EQ(yes, c.yes);
        EXPECT_EQ(no, c.no);
        EXPECT_EQ(At(kNotice), nullptr);
    }
}

TEST_F(NoticeControllerTest, DialogsStackAndTheNewestIsOnTop) {
    NoticeController::Show("", "first");
    NoticeController::Show("", "second");
    EXPECT_EQ(UIManager::Instance().InstanceCount<NoticeController>(), 2);
    EXPECT_EQ(TextAt("UIRoot/HighestPopupRoot/NoticeController001/Content"), "second");
    EXPECT_FALSE(Input::Tap(Path("OkButton"))) << "the second dialog's mask covers the first";
    EXPECT_TRUE(Input::Tap("UIRoot/HighestPopupRoot/NoticeController001/OkButton"));
}

TEST_F(NoticeControllerTest, WithoutItsTemplateNothingAnswersForThePlayer) {
    UIPathHelper::setUIPath("NoticeController", "UI/Popup/NoSuchNotice");
    int retries = 0, yes = 0, no = 0;
    // A retry with a countdown, a question and a plain notice are refused alike, with null
    // returned and at least one error logged per call on average.
    EXPECT_EQ(NoticeController::Show(
                  "", "retry later", [&] { ++retries; }, 5),
              nullptr);
    EXPECT_EQ(NoticeController::Show(
                  "", "sure?", [&] { ++yes; }, -1, [&] { ++no; }),
              nullptr);
    EXPECT_EQ(NoticeController::Show("", "plain"), nullptr);
    EXPECT_GE(Log::ErrorCount(), 3);
    // Thirty seconds outlast the countdown of 5, so a timer left running would show up here.
    Advance(30);
    EXPECT_EQ(retries + yes + no, 0) << "a retry would loop with nothing on screen";
}

// With needClose false the dialog survives its own button, so both taps reach the callback. It
// still holds 000 when the closable one opens, which is why that one is 001; a null callback does
// not keep it from closing.
TEST_F(NoticeControllerTest, NetworkNoticeClosesOnlyWhenAsked) {
    int taps = 0;
    QKNetNoticeController::Show(
        "Gate failed", [&] { ++taps; }, false);
    const std::string path = "UIRoot/HighestPopupRoot/QKNetNoticeController000";
    EXPECT_EQ(TextAt(path + "/Content"), "Gate failed");
    EXPECT_EQ(TextAt(path + "/OkButton/Label"), "Okay");
    Advance(0.2);
    EXPECT_TRUE(Input::Tap(path + "/OkButton"));
    EXPECT_TRUE(Input::Tap(path + "/OkButton"));
    Advance(0.5);
    EXPECT_EQ(taps, 2);
    EXPECT_TRUE(Shown(path)) << "needClose false keeps the notice open";

    QKNetNoticeController::Show("Closable", nullptr, true);
    const std::string second = "UIRoot/HighestPopupRoot/QKNetNoticeController001";
    EXPECT_TRUE(Input::Tap(second + "/OkButton"));
    Advance(0.5);
    EXPECT_EQ(At(second), nullptr);
}

// Codes pick the text by key: 7 finds error_popup_7, while 12345 has no entry and falls back to
// error_popup_unknown with the code in place of {0}. The two dialog classes number their instances
// separately, so the network notice is 000 beside three notices.
TEST_F(NoticeControllerTest, ConnectionCodeShowsLocalisedNoticesAndTheOverlay) {
    GameNetUi::Install();
    int retries = 0;
    NetManager::showTimeOutPop(NetManager::TimeoutReason::Timeout, [&] { ++retries; });
    EXPECT_EQ(TextAt(Path("Content")), "Timed out.");
    NetManager::showTimeOutPop(NetManager::TimeoutReason::NotConnected, nullptr);
    EXPECT_EQ(TextAt("UIRoot/HighestPopupRoot/NoticeController001/Content"), "Lost the server.");
    NetUi::Current().ShowNotice(12345, nullptr, 0);
    EXPECT_EQ(TextAt("UIRoot/HighestPopupRoot/NoticeController002/Content"), "Error 12345.");
    NetUi::Current().ShowNetNotice(7, nullptr, false);
    EXPECT_EQ(TextAt("UIRoot/HighestPopupRoot/QKNetNoticeController000/Content"), "No connector.");

    NetWaitingController& overlay = GameNetUi::Overlay();
    NetUi::Current().ShowNetWaiting();
    // Shows are counted: two calls need two hides, so after the first hide the overlay is still
    // up.
    NetUi::Current().ShowNetWaiting();
    EXPECT_TRUE(overlay.node().activeSelf());
    EXPECT_FALSE(Input::Tap("UIRoot/HighestPopupRoot/QKNetNoticeController000/OkButton"))
        << "the overlay takes the touches while it shows";
    NetUi::Current().HideNetWaiting();
    EXPECT_TRUE(overlay.node().activeSelf());
    NetUi::Current().HideNetWaiting();
    EXPECT_FALSE(overlay.node().activeSelf());
    EXPECT_TRUE(Input::Tap("UIRoot/HighestPopupRoot/QKNetNoticeController000/OkButton"));
}

}  // namespace
}  // namespace tolvaro
