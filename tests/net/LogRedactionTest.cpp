/*
 * Checks which values RedactedText hides before a message is logged. Each case is parsed and
 * compared as exact text, so the values that must stay readable are checked along with the hidden
 * ones.
 */
#include "net/LogRedaction.h"

#include <gtest/gtest.h>
#include <boost/json.hpp>

namespace tolvaro {
namespace {

TEST(LogRedactionTest, SecretsGoOtherValuesStay) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Device ids keep up to four leading characters and their length, so "d" becomes "d... (1
    // characters)". An object under a secret key, such as receipt, is replaced as a whole.
    // Addresses are found by their value even in a list, while "a @ b" is left alone. An empty
    // email is hidden, but an empty udid and a null token stay as they are.
    const Case cases[] = {
        {R"({"udid":"d","fbToken":"t0k","fbId":"42"})",
         R"j({"udid":"d... (1 characters)","fbToken":"<redacted>","fbId":"42"})j"},
        {R"({"deviceId":"638712345678901234abcdefgh","platform":0,"udid":""})",
         R"j({"deviceId":"6387... (26 characters)","platform":0,"udid":""})j"},
        {R"({"accessToken":"a","receipt":{"data":"x"},"Password":"p","signature":"s"})",
         R"({"accessToken":"<redacted>","receipt":"<redacted>","Password":"<redacted>","signature":"<redacted>"})"},
        {R"({"contact":"ann@example.com","email":"","note":"a @ b","list":["bo@x.io",3]})",
         R"({"contact":"<redacted>","email":"<redacted>","note":"a @ b","list":["<redacted>",3]})"},
        // A reward code and coupons are credentials; other keys that end in "code" are not.
        {R"({"code":"FP-1","couponCode":"C9","errorCode":3,"countryCode":"DE"})",
         R"({"code":"<redacted>","couponCode":"<redacted>","errorCode":3,"countryCode":"DE"})"},
        {R"({"fbToken":null,"seq":7,"nested":{"token":"t","bet":5}})",
         R"({"fbToken":null,"seq":7,"nested":{"token":"<redacted>","bet":5}})"},
    };
    for (const Case& c : cases) {
        auto v = json::Parse(c.in, "LogRedactionTest");
        // Parse gives an empty result for malformed text, and the next line dereferences it.
        ASSERT_TRUE(v);
        EXPECT_EQ(RedactedText(*v), c.out) << c.in;
    }
}

}  // namespace
}  // namespace tolvaro
