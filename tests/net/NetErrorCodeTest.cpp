/*
 * Checks how a numeric error code becomes a locale key and then the text shown to the player.
 * Codes with a named key use it, other codes get "error_popup_" plus the number, and a key without
 * a text falls back to "error_popup_unknown" with the code filled in.
 */
#include "net/NetErrorCode.h"

#include <gtest/gtest.h>

#include "core/LocaleManager.h"

namespace tolvaro {
namespace {

class NetErrorCodeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Starts from a new manager, so no texts of an earlier test remain.
        LocaleManager::Release();
        LocaleManager::Instance().ResetTexts({
            {1, "error_popup_timeout", "The request timed out."},
            {2, "error_popup_no_internet", "No internet."},
            {3, "error_popup_90001", "Disconnected from the server."},
            {4, "error_popup_30", "Not enough coins."},
            {5, "error_popup_unknown", "Unknown error ({0})."},
            {6, "error_popup_-200", "never used"},
        });
    }
    void TearDown() override { LocaleManager::Release(); }
};

TEST_F(NetErrorCodeTest, Descriptions) {
    struct Case {
        int code;
        const char* key;
        const char* text;
    };
    // MONGO_QUERY_ERROR shows the fallback: its key "error_popup_3" has no text, so {0} in the
    // unknown text becomes 3.
    const Case cases[] = {
        {NetErrorCode::TimeOut::TIMEOUT, "error_popup_timeout", "The request timed out."},
        {NetErrorCode::TimeOut::NO_INTERNET, "error_popup_no_internet", "No internet."},
        {NetErrorCode::ClientErrorCode::SERVER_DISCONNECTED, "error_popup_90001",
         "Disconnected from the server."},
        {NetErrorCode::Common::INSUFFICIENT_COINS, "error_popup_30", "Not enough coins."},
        {NetErrorCode::Common::MONGO_QUERY_ERROR, "error_popup_3", "Unknown error (3)."},
        {12345, "error_popup_12345", "Unknown error (12345)."},
        {-1, "error_popup_-1", "Unknown error (-1)."},
        {0, "error_popup_0", "Unknown error (0)."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NetErrorCode::getDescriptionKey(c.code), c.key) << c.code;
        EXPECT_EQ(NetErrorCode::getDescription(c.code), c.text) << c.code;
    }
}

// With an empty table the fallback is missing too, so the message names "error_popup_unknown" and
// not the code's own key.
TEST_F(NetErrorCodeTest, WithoutTextsEveryCodeShowsTheNotFoundText) {
    LocaleManager::Instance().ResetTexts({});
    EXPECT_EQ(NetErrorCode::getDescription(-200), "error_popup_unknown is not found");
    EXPECT_EQ(NetErrorCode::getDescription(7), "error_popup_unknown is not found");
}

}  // namespace
}  // namespace tolvaro
