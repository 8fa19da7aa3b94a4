/*
 * Checks how an index becomes a gift box name, what is shown when that box's bundle is absent, and
 * when the callback of the opening animation runs. The tests make a box through createActivityBox,
 * move simulated time on and read the result back from the box.
 */
#include "events/ActivityBoxController.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "data/ResManager.h"
#include "engine/DataFolder.h"
#include "engine/PackagedFolder.h"
#include "support/EngineTest.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

class ActivityBoxControllerTest : public testing::EngineTest {
  protected:
    void TearDown() override {
        UIManager::DestroySelf();
        ResManager::Release();
        // The environment belongs to the whole process, so a value left here would send later
        // tests to this test's folder.
        unsetenv("TOLVARO_PACKAGED_DIR");
        EngineTest::TearDown();
    }
};

TEST_F(ActivityBoxControllerTest, TheIndexPicksOneOfTenBoxesAndAMissingOneFallsBackToTheFirst) {
    const std::pair<int32_t, const char*> names[] = {
        {0, "gift_box1"}, {9, "gift_box10"}, {12, "gift_box10"}, {-1, "gift_box1"}};
    for (const auto& [index, name] : names)
        EXPECT_EQ(ActivityBoxController::BoxName(index), name) << index;

    // The packaged boxes without box 7.
    const std::filesystem::path packaged = DataFolder::Path() / "packaged";
    // Works on a copy because a bundle is deleted next, and the real packaged folder must keep it.
    std::filesystem::copy(PackagedFolder(), packaged, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(packaged / "ShareAnimation/gift_box7.bdl");
    setenv("TOLVARO_PACKAGED_DIR", packaged.c_str(), 1);
    const std::pair<int32_t, const char*> shown[] = {
        {12, "gift_box10"}, {-1, "gift_box1"}, {6, "gift_box1"}, {2, "gift_box3"}};
    // Index 6 asks for gift_box7, which was just removed, so gift_box1 shows; 2 is in range and
    // present and gives gift_box3.
    for (const auto& [index, name] : shown) {
        ActivityBoxController* box = ActivityBoxController::createActivityBox(index);
        ASSERT_NE(box, nullptr) << index;
        EXPECT_EQ(box->shownBox(), name) << index;
        box->Close();
        Step(0);
    }
}

TEST_F(ActivityBoxControllerTest, TheCallbackRunsOnceWhenTheBoxHasOpened) {
    ActivityBoxController* box = ActivityBoxController::createActivityBox(4);
    ASSERT_NE(box, nullptr);
    int opened = 0;
    box->showBoxAnim([&] { ++opened; });
    Advance(1.0);
    EXPECT_EQ(opened, 0);
    // The callback is due after 1.0 s and by 1.3 s.
    Advance(0.3);
    EXPECT_EQ(opened, 1);
    box->closeBoxAnim();
    Advance(2);
    EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace tolvaro
