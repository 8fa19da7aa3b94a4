/*
 * Loads the JSON fixture files from the source tree, puts a fixed time in place of their time
 * placeholders and checks them without starting a server. One test walks the whole folder and asks
 * only for an object with a "type" that starts with "S2C". The other feeds the login fixture to
 * the client's login and profile parsers and expects values from them with no logged error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Json.h"
#include "engine/Log.h"
#include "model/HProfile.h"
#include "net/messages/LoginMessages.h"

// The local game server's default replies must stay readable by the client's own parsers, or
// every integration test built on them tests a reply the client would reject.
namespace tolvaro::testing {
namespace {

const std::filesystem::path kFixtures =
    std::filesystem::path(TOLVARO_SOURCE_DIR) / "devserver" / "fixtures";

// The server turns "$now", "$now+N" and "$now-N" into times as it sends a reply; the same
// here, from a fixed now.
void ResolveNow(json::value& v) {
    constexpr int64_t kNow = 1767225600000;
    if (boost::json::string* text = v.if_string()) {
        const std::string_view s = *text;
        // The digits are searched from index 5, past the sign, so "$now+" alone or "$now+1h" stays
        // text. "$now-5000" becomes 1767225600000 - 5000 = 1767225595000.
        if (s == "$now")
            v = kNow;
        else if (s.size() > 5 && s.starts_with("$now") && (s[4] == '+' || s[4] == '-') &&
                 s.find_first_not_of("0123456789", 5) == std::string_view::npos)
            v = kNow + (s[4] == '+' ? 1 : -1) * std::stoll(std::string(s.substr(5)));
    } else if (json::object* obj = v.if_object()) {
        for (auto& entry : *obj)
            ResolveNow(entry.value());
    } else if (json::array* arr = v.if_array()) {
        for (json::value& e : *arr)
            ResolveNow(e);
    }
}

json::value ReadFixture(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // A file that cannot be opened leaves the text empty. A failed parse returns a null value,
    // which the is_object() assertions of the callers turn into a test failure.
    auto doc = json::Parse(text.str(), "DevServerFixtures");
    if (!doc)
        return json::value();
    ResolveNow(*doc);
    return *doc;
}

TEST(DevServerFixtures, EveryFixtureIsAReplyNamingItsType) {
    // Without this count an empty folder would pass, since the loop would check nothing.
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kFixtures)) {
        if (entry.path().extension() != ".json")
            continue;
        ++count;
        json::value doc = ReadFixture(entry.path());
        ASSERT_TRUE(doc.is_object()) << entry.path();
        auto type = json::Reader(doc, "DevServerFixtures").OptString("type");
        ASSERT_TRUE(type) << entry.path() << " has no string \"type\"";
        EXPECT_TRUE(type->starts_with("S2C")) << entry.path() << ": " << *type;
    }
    EXPECT_GT(count, 0) << "no fixtures in " << kFixtures;
}

TEST(DevServerFixtures, LoginFixtureParsesAsALoginReplyWithoutComplaint) {
    json::value doc = ReadFixture(kFixtures / "connector.entryHandler.login.json");
    ASSERT_TRUE(doc.is_object());
    // Reset after the fixture is read, so the count below covers the two parsers alone.
    Log::ResetErrorCount();

    QKS2CLogin reply;
    reply.Parse(doc);
    auto profile = HProfile::Parse(doc.as_object().if_contains("profile"));

    EXPECT_EQ(Log::ErrorCount(), 0);
    EXPECT_TRUE(reply.Succeed());
    EXPECT_EQ(reply.minAppVersion, 50);
    EXPECT_FALSE(reply.islandList.empty());
    // Fatal, because the next line dereferences two of these optional sections.
    ASSERT_TRUE(reply.spin_section && reply.bet_section && reply.bet_craze_section);
    EXPECT_EQ(reply.spin_section->size(), reply.bet_section->size());
    ASSERT_TRUE(profile);
    EXPECT_FALSE(profile->_id.empty());
    EXPECT_GT(profile->coins, 0);
    ASSERT_TRUE(profile->island);
}

}  // namespace
}  // namespace tolvaro::testing
