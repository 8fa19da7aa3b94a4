/*
 * Checks the free helpers in `checks`, which forward to a global table of replaceable functions.
 * With an empty table the login continuation still runs and the other calls do nothing; with a
 * filled table the helpers pass their arguments on unchanged.
 */
#include "core/CheckQueues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvaro {
namespace {

// The tests start from the composition's queues; each case here empties or fills the table.
class CheckQueuesTest : public ::testing::Test {
  protected:
    // The table is shared by the whole process, so it is emptied on both sides of a test; the
    // lambdas put into it refer to the test's locals.
    void SetUp() override { checkQueues() = {}; }
    void TearDown() override { checkQueues() = {}; }
};

TEST_F(CheckQueuesTest, WithoutTheQueuesNothingWaits) {
    int ends = 0;
    checks::ShowAfterLoginPop([&] { ++ends; });
    EXPECT_EQ(ends, 1) << "the login's continuation runs at once";
    // A null continuation must be tolerated too, even with no queue to take it.
    checks::ShowAfterLoginPop(nullptr);
    checks::ShowLackCoinTips(100, "build", 1, 2);
    checks::CheckPetDefenseInSlot(true);
    checks::CheckPopCardGroup();
}

TEST_F(CheckQueuesTest, TheHelpersHandTheirArgumentsToTheQueues) {
    std::vector<std::string> calls;
    CheckQueues& queues = checkQueues();
    // The queue now owns the decision to run the continuation. It runs it once, so a final count
    // of 1 shows that the helper does not run it as well.
    queues.showAfterLoginPop = [&](CheckQueues::Action callback) {
        calls.push_back("login");
        callback();
    };
    queues.showLackCoinTips = [&](int64_t price, const std::string& type, int32_t index,
                                  int32_t level) {
        // Index and level are joined without a space, so 1 and 2 give "12"; swapped arguments
        // would give "21".
        calls.push_back("coins " + std::to_string(price) + " " + type + " " +
                        std::to_string(index) + std::to_string(level));
    };
    queues.checkPetDefenseInSlot = [&](bool idle) { calls.push_back(idle ? "pet idle" : "pet"); };
    queues.checkPopCardGroup = [&] { calls.push_back("card group"); };
    int ends = 0;
    checks::ShowAfterLoginPop([&] { ++ends; });
    checks::ShowLackCoinTips(100, "build", 1, 2);
    checks::CheckPetDefenseInSlot(true);
    checks::CheckPopCardGroup();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"login", "coins 100 build 12", "pet idle", "card group"}));
}

}  // namespace
}  // namespace tolvaro
