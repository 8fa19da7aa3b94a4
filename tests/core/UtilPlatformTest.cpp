/*
 * Checks the utility calls that go out to the platform: dialogs, notifications, installed apps and
 * screen capture. The sdk services record what they were asked to do, and the tests press buttons
 * or step a frame and then read those records. Answers and captures arrive only with a later Step.
 */
#include <gtest/gtest.h>

#include "core/Util.h"
#include "sdk/AlertDialog.h"
#include "sdk/LocalNotifications.h"
#include "sdk/PlatformApps.h"
#include "sdk/ScreenCapture.h"
#include "support/EngineTest.h"

namespace tolvaro {
namespace {

using sdk::AlertDialog;

class UtilPlatformTest : public testing::EngineTest {
  protected:
    // The services are shared by all tests in the process, so calls, dialogs and notifications
    // left by one test would be counted in the next.
    void SetUp() override {
        EngineTest::SetUp();
        AlertDialog::Instance().Reset();
        sdk::LocalNotifications::Instance().Reset();
        sdk::PlatformApps::Instance().Reset();
        sdk::ScreenCapture::Instance().Reset();
    }
};

TEST_F(UtilPlatformTest, SystemDialogComesBackAfterEveryPress) {
    int presses = 0;
    Util::ShowSystemDialog("Update", "A new version is out", "OK", [&] { ++presses; });
    auto& dialog = AlertDialog::Instance();
    ASSERT_TRUE(dialog.Showing());
    EXPECT_EQ(dialog.Showing()->title, "Update");

    ASSERT_TRUE(dialog.Press(AlertDialog::BUTTON_POSITIVE));
    EXPECT_EQ(presses, 0);  // the answer arrives on a later frame
    Step(0.016);
    EXPECT_EQ(presses, 1);
    ASSERT_TRUE(dialog.Showing());
    // This dialog was given one button only, so pressing another is refused and leaves it showing.
    EXPECT_FALSE(dialog.Press(AlertDialog::BUTTON_NEUTRAL));
    ASSERT_TRUE(dialog.Press(AlertDialog::BUTTON_POSITIVE));
    Step(0.016);
    EXPECT_EQ(presses, 2);
    // Three shows: the first one, and one more after each of the two presses.
    EXPECT_EQ(dialog.Calls().CallsOf("AlertDialog", "Show").size(), 3u);
}

TEST_F(UtilPlatformTest, PrivacyDialogLinkReopensAndAgreeCloses) {
    bool agreed = false;
    Util::showSystemGdpr("Privacy", "Text", "Read", "Agree", "https://example.org/privacy",
                         [&] { agreed = true; });
    auto& dialog = AlertDialog::Instance();
    // The neutral button is the link. It opens the address and brings the dialog back without
    // agreeing; only the positive button calls the callback and ends it.
    ASSERT_TRUE(dialog.Press(AlertDialog::BUTTON_NEUTRAL));
    Step(0.016);
    ASSERT_TRUE(dialog.Showing());
    auto opened = sdk::PlatformApps::Instance().Calls().CallsOf("PlatformApps", "OpenURL");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].args.at("url"), "https://example.org/privacy");
    EXPECT_FALSE(agreed);

    ASSERT_TRUE(dialog.Press(AlertDialog::BUTTON_POSITIVE));
    Step(0.016);
    EXPECT_TRUE(agreed);
    EXPECT_FALSE(dialog.Showing());
}

TEST_F(UtilPlatformTest, NotificationsAndInstalledApps) {
    Engine::Instance().SetUtcNowMs(1'000'000);
    Util::scheduleLocalNotification(7, 3600, "Spins", "Your spins are full");
    auto& notes = sdk::LocalNotifications::Instance();
    ASSERT_EQ(notes.Pending().size(), 1u);
    EXPECT_EQ(notes.Pending()[0].channel, "AndroidChannel");
    // The delay is given in seconds and the clock in milliseconds, so 3600 becomes 3,600,000 on
    // top of the time set above.
    EXPECT_EQ(notes.Pending()[0].fireAtMs, 1'000'000 + 3'600'000);
    Util::unscheduleAllLocalNotification();
    EXPECT_TRUE(notes.Pending().empty());

    sdk::PlatformApps::Instance().SetInstalledPackages(
        {"org.example.browser", "org.example.social"});
    EXPECT_TRUE(Util::androidInstalledApp("org.example.social"));
    // The whole package name has to match; a prefix shared by two installed packages is not
    // enough.
    EXPECT_FALSE(Util::androidInstalledApp("org.example"));
}

TEST_F(UtilPlatformTest, ScreenCaptureHappensAtTheEndOfTheFrame) {
    int done = 0;
    Util::ScreenCapture({10, 20, 300, 400}, "shot.png", [&] { ++done; });
    auto& capture = sdk::ScreenCapture::Instance();
    // The request alone captures nothing; the capture and its callback both come with the step
    // below.
    EXPECT_TRUE(capture.Calls().Calls().empty());
    Step(0.016);
    EXPECT_EQ(done, 1);
    auto calls = capture.Calls().CallsOf("ScreenCapture", "Capture");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args.at("fileName"), "shot.png");
    EXPECT_EQ(calls[0].args.at("width").to_number<double>(), 300.0);
    Step(0.016);
    EXPECT_EQ(done, 1);  // once only
}

}  // namespace
}  // namespace tolvaro
