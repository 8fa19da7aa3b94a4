/*
 * Opens the friends, gifts and rank screens over a fake connector and checks what they show and
 * which requests they send. A test opens a screen, runs a frame with Step(0), feeds canned JSON
 * through Answer, then reads the screen's nodes and lists directly. Answer fails when the route
 * has no request yet, so a frame has to pass between a tap or an opening and its reply. Taps are
 * made by calling the handlers, and a tap that must do nothing is proved by counting requests with
 * Sent.
 */
#include <gtest/gtest.h>

#include "engine/Node.h"
#include "social/FacebookManager.h"
#include "social/GiftsManager.h"
#include "social/QKFriendController.h"
#include "social/QKGiftsController.h"
#include "social/RankPanelController.h"
#include "social/SocialTestSupport.h"
#include "ui/QKTipsController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

using testing::SocialTest;

// With the player's own 40 stars from the login, this list comes out as B, A, p1 (40), f2 (9), f1
// (5): the requests in reverse order of the reply, then everybody else by falling stars.
constexpr const char* kFriendsAndRequests = R"({"type":"S2CGetFriends",
    "friends":[{"_id":"f1","stars":5,"socialType":0},{"_id":"f2","stars":9,"socialType":1}],
    "nativeFriendRequests":[{"_id":"A","socialType":2},{"_id":"B","socialType":2}]})";
constexpr const char* kNoFriends =
    R"({"type":"S2CGetFriends","friends":[],"nativeFriendRequests":[]})";

// Adds two readers of the friends screen, one for the order of its rows and one for the component
// behind a row.
class SocialScreensTest : public SocialTest {
  protected:
    static std::vector<std::string> Ids(const QKFriendController& screen) {
        std::vector<std::string> ids;
        for (const HPlayer& p : screen.friendsList)
            ids.push_back(p._id);
        return ids;
    }
    // Yields null when the screen has no table yet or the table has no cell for the row, so a test
    // asserts on one row before it dereferences others.
    static QKFriendCellController* Cell(const QKFriendController& screen, int row) {
        Node* cell = screen.tableView ? screen.tableView->CellForRow(row) : nullptr;
        return cell ? cell->GetComponent<QKFriendCellController>() : nullptr;
    }
};

TEST_F(SocialScreensTest, FriendsScreenPutsRequestsFirstClearsTheRedDotAndAcceptsInPlace) {
    // The listener has to be in place before the screen opens, or a refresh raised while opening
    // would be missed by the count of exactly one below.
    int& refreshed = Count("FriendCountRefresh");
    QKFriendController* screen = QKFriendController::createAndPopup();
    ASSERT_NE(screen, nullptr);
    Step(0);
    EXPECT_FALSE(screen->labelNode->activeSelf()) << "the header waits for the list";
    Answer(kFriends, kFriendsAndRequests);
    EXPECT_EQ(Ids(*screen), (std::vector<std::string>{"B", "A", "p1", "f2", "f1"}));
    // The table has five rows but the count is 4: the player's own row is left out, while the two
    // open requests are counted with the two friends.
    EXPECT_EQ(screen->countLabel1->text, "4/180");
    EXPECT_FALSE(screen->tipNode->node().activeSelf());
    // The reply carried two requests, yet the count of new ones is back at zero because the screen
    // displaying them is open.
    EXPECT_EQ(FacebookManager::Instance().newFriendCount(), 0);
    EXPECT_EQ(refreshed, 1);

    ASSERT_NE(Cell(*screen, 1), nullptr);
    EXPECT_TRUE(Cell(*screen, 1)->requestNode->activeSelf());
    EXPECT_FALSE(Cell(*screen, 4)->requestNode->activeSelf());
    EXPECT_TRUE(Cell(*screen, 4)->fbIcon->node().activeSelf()) << "a social-network friend";
    EXPECT_FALSE(Cell(*screen, 3)->fbIcon->node().activeSelf()) << "an in-game friend";
    // A request row takes no tap.
    Cell(*screen, 0)->onClick();
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKFriendInfoTipController>());

    // Row 1 is A. Accepting changes that entry's social type and hides its request buttons but
    // leaves it at index 1, although its place among the friends might differ after a fresh sort.
    Cell(*screen, 1)->onAccept();
    Step(0);
    Answer("logic.socialHandler.handleNativeFriendReq", R"({"type":"S2CHandleNativeFriendReq"})");
    EXPECT_EQ(Ids(*screen), (std::vector<std::string>{"B", "A", "p1", "f2", "f1"}));
    EXPECT_EQ(screen->friendsList[1].socialType, FacebookManager::kSocialNative);
    EXPECT_FALSE(Cell(*screen, 1)->requestNode->activeSelf());
    // Refusing removes the row, so the others move up by one: A is now row 0 and the player's own
    // p1 is row 1, which the tap below relies on.
    Cell(*screen, 0)->onRefuse();
    Step(0);
    Answer("logic.socialHandler.handleNativeFriendReq", R"({"type":"S2CHandleNativeFriendReq"})");
    EXPECT_EQ(Ids(*screen), (std::vector<std::string>{"A", "p1", "f2", "f1"}));

    // The own row closes the screen.
    Cell(*screen, 1)->onClick();
    Step(0);
    Step(0);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKFriendController>());
}

TEST_F(SocialScreensTest, AnEmptyFriendsScreenShowsItsHintAndASocialFriendCannotBeRemoved) {
    QKFriendController* screen = QKFriendController::createAndPopup();
    Step(0);
    Answer(kFriends, kNoFriends);
    EXPECT_EQ(screen->countLabel1->text, "0/180");
    EXPECT_TRUE(screen->tipNode->node().activeSelf());
    EXPECT_EQ(FacebookManager::Instance().newFriendCount(), 0);

    // Social type 0 is the one whose row carries the social-network icon in the test above.
    // Removal is refused on that type alone, before any request is sent, and a tip is shown
    // instead.
    HPlayer social;
    social._id = "f1";
    social.socialType = 0;
    auto* tip = QKFriendInfoTipController::createAndPopup(social, screen, {});
    ASSERT_NE(tip, nullptr);
    tip->onRemove();
    Step(0);
    EXPECT_EQ(Sent("logic.socialHandler.removeNativeFriend"), 0u);
    EXPECT_TRUE(UIManager::Instance().ExistsUI<QKTipsController>()) << "friend_cannot";
}

TEST_F(SocialScreensTest, GiftsScreenQuickButtonTurnsGreyOnceEverythingIsDone) {
    QKGiftsController* screen = QKGiftsController::createAndPopup(nullptr);
    ASSERT_NE(screen, nullptr);
    Step(0);
    EXPECT_FALSE(screen->isOpen);
    // Tapped before either list has arrived. The check for zero claims comes after both replies,
    // so a tap that was merely postponed would be caught too.
    screen->onQuickDone();
    Answer(kFriends, R"({"type":"S2CGetFriends","nativeFriendRequests":[],
        "friends":[{"_id":"a","islandId":2},{"_id":"b","islandId":3}]})");
    // The send info says b already got item type 2 today, so a is the one friend left to send to,
    // and gift 7 is the one left to collect.
    Answer(kGifts, R"({"type":"S2CGetGifts","sendInfos":{"b":[2]},"dailyClaimedCounts":{"2":7},
        "gifts":[{"id":7,"item":{"itemType":2,"itemCount":1},"sender":{"_id":"a"}}]})");
    EXPECT_EQ(Sent("logic.socialHandler.claimGifts"), 0u) << "inert until the list came";
    ASSERT_TRUE(screen->isOpen);
    EXPECT_TRUE(screen->quickEnabled);
    EXPECT_EQ(screen->spinsTableView->count(), 3);

    // Two taps in a row stand for an impatient player: the second must not send another claim
    // while the first is under way.
    screen->onQuickDone();
    screen->onQuickDone();
    Step(0);
    EXPECT_EQ(Sent("logic.socialHandler.claimGifts"), 1u);
    Answer("logic.socialHandler.claimGifts", R"({"type":"S2CClaimGifts","giftIds":[7],
        "items":[{"itemType":2,"itemCount":1}],"dailyClaimedCounts":{"2":1}})");
    // The same tap also sent a gift to a. Only with both replies in is netFlag down, and with a
    // and b served and gift 7 claimed nothing remains, so the button goes grey.
    Answer("logic.socialHandler.sendGifts", R"({"type":"S2CSendGifts","sendInfos":{"a":[2]}})");
    EXPECT_FALSE(screen->netFlag);
    EXPECT_FALSE(screen->quickEnabled);

    // The cards tab of a locked album shows the lock and no quick button.
    screen->onSwitchCard();
    EXPECT_TRUE(screen->lockNode->activeSelf());
    EXPECT_FALSE(screen->quickButton->activeSelf());
}

TEST_F(SocialScreensTest, AtFullSpinsCollectingASpinsGiftShowsTheTipAndSendsNothing) {
    auto& pm = HProfileManager::Instance();
    // The login gives 10 spins, so they are raised to the maximum before the screen opens; the
    // gift of one more spin then has no room.
    pm.RefreshSpins(pm.MaxSpinCount(), HProfileManager::Notify::Quiet);
    QKGiftsController* screen = QKGiftsController::createAndPopup(nullptr);
    Step(0);
    Answer(kFriends,
           R"({"type":"S2CGetFriends","nativeFriendRequests":[],"friends":[{"_id":"a"}]})");
    Answer(kGifts, R"({"type":"S2CGetGifts",
        "gifts":[{"id":7,"item":{"itemType":2,"itemCount":1},"sender":{"_id":"a"}}]})");
    Node* first = screen->spinsTableView->CellForRow(0);
    ASSERT_NE(first, nullptr);
    auto* cell = first->GetComponent<QKGiftsCellController>();
    // The button stays visible at full spins. The refusal happens inside onCollectGift, which
    // shows a tip and sends no claim.
    EXPECT_TRUE(cell->collectButton->activeSelf());
    cell->onCollectGift();
    Step(0);
    EXPECT_EQ(Sent("logic.socialHandler.claimGifts"), 0u);
    EXPECT_TRUE(UIManager::Instance().ExistsUI<QKTipsController>());
}

TEST_F(SocialScreensTest, RankPanelFetchesTheCountryBoardOnceAndRebuildsFriendsOnEntry) {
    Node& node = Node::Create("Rank");
    auto& panel = node.AddComponent<RankPanelController>();
    // The panel is built on a bare node here, so the test makes the calls for set-up and entry
    // itself, and destroys the node at the end.
    panel.init();
    panel.onPreEnter();
    Step(0);
    Answer(kFriends, kNoFriends);
    // Even without friends the board has 7 places: the player at index 0, and an invitation at
    // index 1.
    ASSERT_EQ(panel.PlaceCount("friends"), 7u);
    EXPECT_EQ(panel.getRankInfo("friends", 0)->player->_id, "p1");
    EXPECT_TRUE(panel.getRankInfo("friends", 1)->showInvite);
    Node* second = panel.tableViews[0]->CellForRow(1);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(
        second->GetComponent<QKLeaderboardCellController>()->rankSprite->node().activeSelf())
        << "an invitation at place 2 shows no medal";

    panel.onTabCountry();
    Step(0);
    panel.onTabFriend();  // ignored while the country board is on its way
    EXPECT_EQ(panel.rankType, "country");
    Answer("logic.rankHandler.getRank", R"({"type":"S2CGetRank","rankType":"country",
        "rankInfoList":[{"rank":0,"player":{"_id":"z","stars":90}}]})");
    EXPECT_EQ(panel.PlaceCount("country"), 1u);
    // With the country reply in, tabs switch again. Going back to the country tab reuses the board
    // already fetched, so the request count stays at 1.
    panel.onTabFriend();
    panel.onTabCountry();
    Step(0);
    EXPECT_EQ(Sent("logic.rankHandler.getRank"), 1u);
    Node::Destroy(node);
    Step(0);
}

}  // namespace
}  // namespace tolvaro
