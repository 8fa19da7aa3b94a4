/*
 * Checks the addresses built for downloaded content and which origins may replace the built-in
 * one. The origin outlives a single test, so it is reset before each case and once more at the
 * end.
 */
#include "core/HttpConstants.h"

#include <gtest/gtest.h>

namespace tolvaro {
namespace {

TEST(HttpConstantsTest, ContentBases) {
    HttpConstants::ResetContentOrigin();
    const std::string base = HttpConstants::ResServerUrlBase();
    EXPECT_TRUE(base.starts_with("https://")) << base;
    EXPECT_TRUE(base.ends_with("/android/v50/")) << base;
    EXPECT_TRUE(HttpConstants::ShareResUrlBase().ends_with("/fb_share/"));

    struct Case {
        const char* origin;
        bool accepted;
    };
    const Case cases[] = {
        {"https://content.example", true},
        {"https://content.example:8443", true},
        {"http://127.0.0.1:8123", true},
        {"http://localhost:8123", true},
        {"http://content.example", false},  // plain HTTP only to this machine
        {"http://localhost.content.example", false},
        {"http://127.0.0.1@content.example", false},
        {"https://content.example/path", false},
        {"ftp://content.example", false},
        {"https://", false},
        {"", false},
    };
    for (const Case& c : cases) {
        HttpConstants::ResetContentOrigin();
        EXPECT_EQ(HttpConstants::SetContentOrigin(c.origin), c.accepted) << c.origin;
        if (c.accepted) {
            EXPECT_EQ(HttpConstants::ResServerUrlBase(), std::string(c.origin) + "/android/v50/");
        } else {
            EXPECT_TRUE(HttpConstants::ResServerUrlBase().starts_with("https://"));
        }
    }
    HttpConstants::ResetContentOrigin();
}

}  // namespace
}  // namespace tolvaro
