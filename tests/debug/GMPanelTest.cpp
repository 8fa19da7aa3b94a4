#include <gtest/gtest.h>

// The GM panel exists only in debug builds.
#ifdef TOLVARO_DEBUG_TOOLS
#include "debug/GMPanel.h"

#include "core/LocalStorage.h"
#include "net/messages/DebugMessages.h"
#include "profile/ProfileTestSupport.h"

namespace tolvaro {
namespace {

TEST(GMPanelTimeWindow, ThreePartsMakeAWindowInMillisecondsFromNow) {
    struct Case {
        const char* input;
        bool ok;
        const char* error;
        int64_t start, end;
    } cases[] = {
        {"", false, "need input params", 0, 0},
        {"9001,60", false, "params is invalid", 0, 0},
        {"9001,60,x", false, "params is invalid", 0, 0},
        {"9001,60,120", true, "", 1'000'060'000, 1'000'120'000},
        // Beyond the 32-bit product of seconds and 1000.
        {"9001,0,3000000", true, "", 1'000'000'000, 4'000'000'000},
        {"9001,-10,10", true, "", 999'990'000, 1'000'010'000},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto window = GMPanel::ParseTimeWindow(c.input, 1'000'000'000, &error);
        ASSERT_EQ(window.has_value(), c.ok) << c.input;
        if (!c.ok) {
            EXPECT_EQ(error, c.error) << c.input;
            continue;
        }
        EXPECT_EQ(window->a, "9001");
        EXPECT_EQ(window->startMs, c.start) << c.input;
        EXPECT_EQ(window->endMs, c.end) << c.input;
    }
}

class GMPanelTest : public testing::PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartPlayer(2);
        panel = GMPanel::ShowDebugPanel();
        ASSERT_NE(panel, nullptr);
    }
    std::string LastCommand() const {
        const auto* sent = connector->Last("gm.gmHandler.debugCommon");
        return sent ? std::string(sent->body.at("command").as_string()) : std::string();
    }
    GMPanel* panel = nullptr;
};

TEST_F(GMPanelTest, CommandsNeedTheirInputAndAnswersShowOnTheResultLine) {
    panel->onAddPet();
    EXPECT_EQ(Sent("gm.gmHandler.debugCommon"), 0u) << "no input, nothing sent";
    panel->setInput("2");
    panel->onAddPet();
    EXPECT_EQ(LastCommand(), "pet add 2");
    ASSERT_TRUE(Reply("gm.gmHandler.debugCommon",
                      R"({"type":"S2CDebug","errorCode":0,"route":"gm.gmHandler.debugCommon"})"));
    EXPECT_EQ(panel->resultText(), GMPanel::kSucceeded);
    panel->onClearDailyWheel();
    EXPECT_EQ(LastCommand(), "clearDailyWheel");
    ASSERT_TRUE(Reply("gm.gmHandler.debugCommon", R"({"type":"S2CDebug","errorCode":3})"));
    EXPECT_EQ(panel->resultText(), GMPanel::kFailed);

    panel->setInput("9001,60");
    panel->onSetActivity();
    EXPECT_EQ(panel->resultText(), "params is invalid");
    EXPECT_EQ(Sent("gm.gmHandler.debugCommon"), 2u);
}

TEST_F(GMPanelTest, DeviceIdWordsStayLocalWhateverTheirCase) {
    panel->setInput("IDFA");
    panel->OnGMCode();
    EXPECT_EQ(Sent("gm.gmHandler.debugCommon"), 0u);
    panel->setInput("addCoins 5");
    panel->OnGMCode();
    EXPECT_EQ(LastCommand(), "addCoins 5");
}

TEST_F(GMPanelTest, ClearingTheOwnArchiveErasesTheStoreButAnotherPlayersKeepsIt) {
    LocalStorage::SetInt("Bet", 3, true);
    panel->setInput("p9");
    panel->OnClearArchive();
    EXPECT_TRUE(LocalStorage::HasKey("Bet", true));
    EXPECT_EQ(connector->Last("gm.gmHandler.debugClearArchives")->body.at("playerIds").at(0), "p9");
    panel->setInput("");
    panel->OnClearArchive();
    EXPECT_FALSE(LocalStorage::HasKey("Bet", true));
    EXPECT_EQ(connector->Last("gm.gmHandler.debugClearArchives")->body.at("playerIds").at(0), "p1");
}

TEST_F(GMPanelTest, WidgetsSendTheirChoiceAndTheItemCountFollowsThePurse) {
    const std::pair<int, const char*> spins[] = {
        {0, "-2"}, {7, "slot1Symbol"}, {12, "slot1Symbol"}};
    for (auto [index, text] : spins) {
        panel->debugSpinResult.dropdown = index;
        panel->debugSpinResult.OnDebug();
        EXPECT_EQ(connector->Last("gm.gmHandler.debugSpinResult")->body.at("itemType"), text)
            << index;
    }
    panel->debugItemNum.dropdown = 0;
    panel->debugItemNum.inputField = "400";
    panel->debugItemNum.OnDebug();
    const auto* sent = connector->Last("gm.gmHandler.debugItemNum");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->body.at("num").as_int64(), 400);
    ASSERT_TRUE(Reply("gm.gmHandler.debugItemNum",
                      R"({"type":"S2CDebug","errorCode":0,"route":"gm.gmHandler.debugItemNum"})"));
    EXPECT_EQ(HProfileManager::Instance().Coins(), 400);
    EXPECT_EQ(panel->resultText(), GMPanel::kSucceeded);
}

}  // namespace
}  // namespace tolvaro
#endif
