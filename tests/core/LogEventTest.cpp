/*
 * Exercises LogEvent, the typed record behind each analytics event. The tests build events by
 * record name, set values by key, and read them back as Firebase parameters, as a string
 * dictionary or one at a time. Wrong keys and kinds show up only through the shared error counter
 * of Log, so a test clears it before counting. The last test walks the whole schema table for
 * duplicates.
 */
#include "core/LogEvent.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/Log.h"
#include "support/EngineTest.h"

namespace tolvaro {
namespace {

class LogEventTest : public testing::EngineTest {};

TEST_F(LogEventTest, UnsetTextsAreLeftOutAndNumbersAre64Bit) {
    LogEvent e("MapShow");
    auto params = e.toFirebaseParameters();
    ASSERT_EQ(params.size(), 4u);
    std::set<std::string> names;
    for (const auto& [name, value] : params) {
        names.insert(name);
        EXPECT_EQ(std::get<int64_t>(value), 0);
    }
    EXPECT_EQ(names, (std::set<std::string>{"islandId", "coins", "spins", "gems"}));
    EXPECT_EQ(e.toDictionaryStringParam().at("show_from"), "null");
    EXPECT_EQ(e.toDictionaryStringParam().at("coins"), "0");

    // 9'000'000'000 exceeds 32 bits, so reading it back intact shows that no narrowing happens on
    // the way.
    e.SetBase(1, 9'000'000'000, 2, 3);
    e.Set("show_from", "menu");
    EXPECT_EQ(e.toFirebaseParameters().size(), 5u);
    EXPECT_EQ(e.Int("coins"), 9'000'000'000);
}

TEST_F(LogEventTest, KeysAndKindsAreCheckedAgainstTheRecord) {
    Log::ResetErrorCount();
    LogEvent send("CardSendEvent");
    send.Set("cardId", 5);  // a text on this record
    LogEvent ask("CardAskEvent");
    ask.Set("cardId", "5");  // a number on this one
    LogEvent unknown("NoSuchRecord");
    unknown.Set("show_from", "x");
    // The total covers the two kind mismatches and the unknown record with its Set.
    EXPECT_EQ(Log::ErrorCount(), 4);
    EXPECT_EQ(send.Text("cardId"), std::nullopt);
    EXPECT_EQ(unknown.Record(), "LogEvent");
}

TEST_F(LogEventTest, EveryRecordKindIsUniqueWithUniqueParameters) {
    std::set<std::string> records;
    for (const LogRecordSchema& s : LogRecordSchemas()) {
        EXPECT_TRUE(records.insert(s.record).second) << s.record;
        // Seeded with the base names, so a record field that repeats one of them fails as well.
        std::set<std::string> fields = {"islandId", "coins", "spins", "gems"};
        for (const LogField& f : s.fields)
            EXPECT_TRUE(fields.insert(f.name).second) << s.record << "." << f.name;
    }
    EXPECT_EQ(records.size(), 102u);
}

}  // namespace
}  // namespace tolvaro
