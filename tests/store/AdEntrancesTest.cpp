/*
 * Tests where the game offers a rewarded video: the entrance buttons with their badges, and the
 * popups for a player who has run out of spins or coins. Fill makes a video ready for an ad unit
 * and Play delivers the callbacks of a shown one. The buttons react to calls, to bus events and to
 * a ticker, so a test advances the clock by a little over a second where only the ticker can bring
 * the change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/Util.h"
#include "data/ConfigManager.h"
#include "engine/Node.h"
#include "engine/ui/Widgets.h"
#include "store/AdTestSupport.h"
#include "store/ads/QKAdRewardController.h"
#include "store/ads/QKMoreCoinController.h"
#include "store/ads/QKMoreSpinController.h"
#include "store/ads/VideoChecks.h"
#include "store/ads/VideoEntranceController.h"

namespace tolvaro {
namespace {

using testing::kCoinUnit;
using testing::kSpinUnit;
using Status = VideoEntranceController::ShowStatus;

class AdEntrancesTest : public testing::AdTest {
  protected:
    // A HUD entrance node as the template has it: the button and its badge.
    template <class T>
    T& MakeEntrance() {
        // The badge and its label are created before the entrance is added and initialised, so
        // init finds the complete tree.
        Node& n = Node::Create("Video");
        n.AddComponent<Image>();
        n.AddComponent<Button>();
        Node& badge = Node::Create("Badge", &n);
        Node::Create("Label", &badge).AddComponent<Text>();
        T& entrance = n.AddComponent<T>();
        entrance.init();
        return entrance;
    }
    // The parameter lives on the stack, so listeners may use it only during the call.
    static void Limit(int32_t slot) {
        adParam param;
        param.adType = slot;
        EventManager::Instance().TriggerEvent(EventManager::Keys::AdReachLimit, &param);
    }
};

TEST_F(AdEntrancesTest, TheButtonShowsWhileWantedAndReadyAndHidesForTheDayAtTheLimit) {
    auto& button = MakeEntrance<VideoSpinEntranceController>();
    Node& node = button.node();
    struct Expect {
        int status;
        bool shown;
    };
    // Checks status and visibility together, because Wanted and NotWanted both look the same on
    // screen.
    auto check = [&](const char* step, Expect e) {
        EXPECT_EQ(button.showStatus, e.status) << step;
        EXPECT_EQ(node.activeSelf(), e.shown) << step;
    };
    check("started", {Status::NotWanted, false});
    button.showEntrance();
    check("wanted, no video", {Status::Wanted, false});
    Fill(kSpinUnit);
    // Loading alone does not change the button; its ticker notices the video within the 1.1
    // seconds.
    Advance(1.1);
    check("a video is ready", {Status::Shown, true});
    button.hideEntrance();
    Advance(1.1);
    check("not wanted", {Status::NotWanted, false});
    button.showEntrance();
    // The earlier video is still loaded, so the button shows at once, without waiting for the
    // ticker.
    check("wanted again", {Status::Shown, true});

    button.onClick();
    check("tapped", {Status::Wanted, false});
    Play(kSpinUnit, sdk::AdMediation::WatchedToTheEnd());
    ASSERT_TRUE(UIManager::Instance().ExistsUI<QKAdRewardController>());
    // The reward popup opened by the finished video is closed before the button is checked again.
    UIManager::Instance().FindUI<QKAdRewardController>()->Close();
    Advance(1.1);
    check("the next video not loaded yet", {Status::Wanted, false});
    Fill(kSpinUnit);
    Advance(1.1);
    check("the next video", {Status::Shown, true});

    // This button belongs to slot 1, so the limit of slot 2 leaves it alone.
    Limit(2);
    check("another slot's limit", {Status::Shown, true});
    Limit(1);
    check("its limit", {Status::HiddenForDay, false});
    Advance(2);
    check("the ticker leaves it", {Status::HiddenForDay, false});
    // Three videos are this slot's limit. Asking again leaves the hidden-for-the-day status, but
    // the button stays invisible because the slot itself is not ready.
    Ads().getRewardAdSlot(RewardAdType::SLOT_SCENE)->watchCount = 3;
    button.showEntrance();
    Advance(2);
    check("wanted again at the limit", {Status::Wanted, false});
    button.hideEntrance();
    check("the HUD hides it", {Status::NotWanted, false});
    Node::Destroy(node);
}

TEST_F(AdEntrancesTest, TheButtonStaysHiddenBelowTheIslandWhereVideosOpen) {
    // One island below the opening one. A loaded video and a wanted button are not enough; the
    // status stays Wanted and the node hidden.
    HProfileManager::Instance().SetIslandId(ConfigManager::Instance().adOpen() - 1);
    auto& button = MakeEntrance<VideoCoinEntranceController>();
    Fill(kCoinUnit);
    button.showEntrance();
    Advance(2);
    EXPECT_EQ(button.showStatus, Status::Wanted);
    EXPECT_FALSE(button.node().activeSelf());
    Node::Destroy(button.node());
}

TEST_F(AdEntrancesTest, TheSpinBadgeShowsOnlyBeforeTheFirstVideoAndTheCoinBadgeTheNextTier) {
    auto& spin = MakeEntrance<VideoSpinEntranceController>();
    auto& coin = MakeEntrance<VideoCoinEntranceController>();
    EventManager::Instance().TriggerEvent(EventManager::Keys::LoadAdOver);
    EXPECT_TRUE(spin.badge->activeSelf());
    EXPECT_EQ(spin.badgeLabel->text, "+10");
    EXPECT_TRUE(coin.badge->activeSelf());
    EXPECT_EQ(coin.badgeLabel->text, Util::formatNumber(5000));

    // The counts are written straight into the slots, so the event has to be raised again to
    // refresh the badges. With two coin videos watched, the next is the third, whose tier pays
    // 8000 instead of 5000.
    Ads().getRewardAdSlot(RewardAdType::SLOT_SCENE)->watchCount = 1;
    Ads().getRewardAdSlot(RewardAdType::ISALND_SCENE)->watchCount = 2;
    EventManager::Instance().TriggerEvent(EventManager::Keys::LoadAdOver);
    EXPECT_FALSE(spin.badge->activeSelf());
    EXPECT_EQ(coin.badgeLabel->text, Util::formatNumber(8000));
    Node::Destroy(spin.node());
    Node::Destroy(coin.node());
}

TEST_F(AdEntrancesTest, TheLackQueuesOfferAVideoOnlyWhenOneIsReadyForThem) {
    struct Case {
        const char* name;
        bool spins;
        const char* fill;
        const char* group;
        bool offered;
    };
    // Videos stay loaded from row to row, so a row with none ready has to come before the first
    // fill of its unit. In the fourth row a spin video is loaded, and coins still offer nothing.
    // The third row shows that the group can withhold the offer although a video is ready.
    const Case cases[] = {
        {"spins, none ready", true, nullptr, "a", false},
        {"spins, ready", true, kSpinUnit, "a", true},
        {"spins, another group", true, kSpinUnit, "b", false},
        {"coins, none ready", false, nullptr, "a", false},
        {"coins, ready", false, kCoinUnit, "b", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ads().setGroup(c.group);
        if (c.fill)
            Fill(c.fill);
        int next = 0;
        (c.spins ? CheckMoreSpinsVideo : CheckMoreCoinsVideo)([&] { ++next; });
        Step(0);
        const bool opened = c.spins ? UIManager::Instance().ExistsUI<QKMoreSpinController>()
                                    : UIManager::Instance().ExistsUI<QKMoreCoinController>();
        EXPECT_EQ(opened, c.offered);
        // The queue goes on at once when nothing is offered, and otherwise waits until the popup
        // is closed. After the closing below, it must have moved on exactly once in both cases.
        EXPECT_EQ(next, c.offered ? 0 : 1);
        if (auto* popup = UIManager::Instance().FindUI<QKMoreSpinController>())
            popup->onClose();
        if (auto* popup = UIManager::Instance().FindUI<QKMoreCoinController>())
            popup->onClose();
        Advance(1);
        EXPECT_EQ(next, 1);
    }
}

}  // namespace
}  // namespace tolvaro
