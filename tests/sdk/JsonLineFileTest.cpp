#include "sdk/JsonLineFile.h"

#include <gtest/gtest.h>

#include <boost/json/object.hpp>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/Engine.h"
#include "support/TempDataDir.h"

namespace tolvaro::sdk {
namespace {

std::string FileText() {
    std::ifstream in(JsonLineFile::Path());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A line waits for the end of its frame, or for a reader's Flush, and lines go in their order.
TEST(JsonLineFileTest, LinesReachTheFileWhenTheFrameEndsOrOnFlush) {
    JsonLineFile::Append({{"n", 1}});
    JsonLineFile::Append({{"n", 2}});
    EXPECT_EQ(FileText(), "");
    Engine::Instance().Step(0.02);
    EXPECT_EQ(FileText(), "{\"n\":1}\n{\"n\":2}\n");

    JsonLineFile::Append({{"n", 3}});
    JsonLineFile::Flush();
    EXPECT_EQ(FileText(), "{\"n\":1}\n{\"n\":2}\n{\"n\":3}\n");
    Engine::Instance().Step(0.02);  // the frame finds nothing left to write
    EXPECT_EQ(FileText(), "{\"n\":1}\n{\"n\":2}\n{\"n\":3}\n");
}

// A line logged for one data folder never lands in the next one's file.
TEST(JsonLineFileTest, ALineOfAnEarlierFolderIsDropped) {
    JsonLineFile::Append({{"folder", "first"}});
    {
        testing::TempDataDir other;
        JsonLineFile::Append({{"folder", "second"}});
        JsonLineFile::Flush();
        EXPECT_EQ(FileText(), "{\"folder\":\"second\"}\n");
    }
    JsonLineFile::Flush();
    EXPECT_EQ(FileText(), "");
}

}  // namespace
}  // namespace tolvaro::sdk
