/*
 * Logs a guest in, taps the panel's reconnect button and waits for the client to log in again by
 * itself. The outcome is judged from the login requests the server has recorded.
 */
#include <gtest/gtest.h>

// The GM panel exists only in debug builds.
#ifdef TOLVARO_DEBUG_TOOLS
#include "debug/GMPanel.h"

#include "engine/ui/Input.h"
#include "support/LiveNetTest.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

class IntegrationGMPanelTest : public testing::LiveNetTest {
  protected:
    void TearDown() override {
        UIManager::DestroySelf();
        LiveNetTest::TearDown();
    }
};

TEST_F(IntegrationGMPanelTest, TheReconnectButtonClosesTheSocketAndTheClientLogsInAgain) {
    ASSERT_TRUE(GuestLogin());
    GMPanel* panel = GMPanel::ShowDebugPanel();
    ASSERT_NE(panel, nullptr);
    const size_t loginsBefore = Server().Requests("connector.entryHandler.login").size();
    ASSERT_TRUE(Input::Tap(*panel->node().Find("Buttons/onReconnect"))) << Input::LastMiss();
    // IsLogin may still hold from the guest login, so the drop has to be seen first; waiting for
    // IsLogin alone could succeed at once.
    ASSERT_TRUE(WaitFor([] { return LoginManager::Instance().Relogging(); }, 10));
    ASSERT_TRUE(WaitFor([] { return LoginManager::Instance().IsLogin(); }, 15));
    const auto logins = Server().Requests("connector.entryHandler.login");
    ASSERT_GT(logins.size(), loginsBefore);
    EXPECT_EQ(logins.back().body.at("reconnect").as_int64(), 1);
}

}  // namespace
}  // namespace tolvaro
#endif
