/*
 * Plays the merge board screen and its popups through simulated taps, drags and ad callbacks, and
 * checks both what the player sees and what is sent to the server. A test puts pieces on the
 * board, opens the screen or a popup, moves the clock with Advance or Step, and hands back the
 * server's answers, whose effect is then read from the board, the profile and the views. Cells are
 * numbered row by row, seven to a row. The board, the profile and the open popups are shared
 * state, so tests that loop over cases close the screen or popup and clear or replace the pieces
 * between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Input.h"
#include "merge/FlashItem.h"
#include "merge/MergeScreenTestSupport.h"
#include "merge/QKMergeMainController.h"
#include "merge/QKMergeSpeedUpController.h"
#include "merge/QKMergeUseEquipController.h"
#include "merge/WeaponItemController.h"
#include "net/LoginManager.h"
#include "net/messages/StoreMessages.h"
#include "sdk/AdMediation.h"
#include "store/AdTestSupport.h"
#include "store/QKReplenishGemController.h"
#include "store/StoreManager.h"
#include "store/ads/AdManager.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kUseEquip = "logic.logicHandler.useEquip";

// The board screen over the real merge board, its queue and the fake connector.
class MergeScreenTest : public testing::MergeScreenTestBase {
  protected:
    // Also called by hand in the wear test that rebuilds the fixture for each case, so it has to
    // work again after TearDown().
    void SetUp() override {
        MergeScreenTestBase::SetUp();
        PastBoardTutorial();
    }
    // Pieces are put on the board before this call, as the tests expect their views to be there on
    // return. The half second counts against the cool-downs: a piece with 35 s left has 34.5 s
    // when the test goes on.
    QKMergeMainController* OpenBoard() {
        QKMergeMainController* screen = QKMergeMainController::createAndPopup();
        Advance(0.5);
        return screen;
    }
    // Gives null when no notice is showing, which some tests check for.
    static NoticeController* Notice() {
        return UIManager::Instance().FindUI<NoticeController>(true);
    }
    // The ad service with the server's slots (the merge slot takes 600 s off) and a merge
    // video ready in the ad stand-in.
    void ReadyMergeVideo() {
        // The slots are answered before the video is reported as loaded, and each Step(0) lets the
        // news be handled without moving the clock.
        AdManager::Instance().init();
        Answer(testing::kGetAdConfig, *json::Parse(testing::AdConfigReply(), "test")->if_object());
        Step(0);
        sdk::AdMediation::Instance().Deliver(sdk::AdMediation::Callback::Loaded,
                                             testing::kMergeUnit);
        Step(0);
    }
    // Asks for both signs of an enabled button, that it can be pressed and that it has its yellow
    // sprite, so a button that is only half switched gives false. A button that is gone gives
    // false too.
    static bool VideoButtonEnabled(const QKMergeSpeedUpController& popup) {
        Node* button = popup.videoButton.Get();
        return button && button->GetComponent<Button>()->interactable &&
               button->GetComponent<Image>()->sprite == "common_button_yellow_little";
    }
};

TEST_F(MergeScreenTest, ADragOfThreeIdenticalPiecesMergesThemAndSendsOneMerge) {
    Put(0, 0, 1);
    Put(0, 1, 1);
    Put(0, 2, 1);
    QKMergeMainController* screen = OpenBoard();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->weaponDic.size(), 3u);

    // The drop on cell 2 decides where the merged piece stands, so row 0 reads ". . 2* . . . .".
    ASSERT_TRUE(Input::DragAt(At(screen->ViewAt(0)->node()), CellPoint(*screen, 2)))
        << Input::LastMiss();
    // The merge is sent and the board changed as soon as the finger lifts; the animation with its
    // input lock comes after and is over within 1.5 s.
    EXPECT_EQ(Sent(kMerge), 1u);
    const auto& body = connector->Last(kMerge)->body;
    EXPECT_EQ(body.at("itemId").as_int64(), 1);
    EXPECT_EQ(body.at("count").as_int64(), 3);
    EXPECT_EQ(Picture()[0], ". . 2* . . . .");
    EXPECT_TRUE(InputForbidden());
    Advance(1.5);
    EXPECT_FALSE(InputForbidden());
    ASSERT_EQ(screen->weaponDic.size(), 1u);
    ASSERT_NE(screen->ViewAt(2), nullptr);
    EXPECT_EQ(screen->ViewAt(2)->equipInfo.itemId, 2);
    // The animation has to leave the view at full size, and its end must not send the merge again,
    // which the count below checks.
    EXPECT_FLOAT_EQ(screen->ViewAt(2)->node().transform().scale.x, 1.0f);
    EXPECT_EQ(Sent(kMerge), 1u);
}

// Calls the drag handlers one by one instead of Input::DragAt, so that the state between two
// finger positions can be looked at.
TEST_F(MergeScreenTest, DraggingOverAGroupPreviewsItUntilTheFingerLeavesIt) {
    Put(0, 0, 1);
    Put(0, 1, 1);
    Put(0, 2, 1);
    QKMergeMainController* screen = OpenBoard();
    screen->OnBeginDrag(At(screen->ViewAt(0)->node()));
    screen->OnDrag(CellPoint(*screen, 2));
    // mergeAnimIndex holds the cell under the finger while a drop there would merge, and -1
    // otherwise. The list has two entries for a group of three, though all three cells flash.
    EXPECT_EQ(screen->mergeAnimIndex, 2);
    EXPECT_EQ(screen->canMergeWeaponItemList.size(), 2u);
    for (int32_t cell : {0, 1, 2})
        EXPECT_TRUE(screen->flashItemDic.at(cell)->flashing()) << cell;
    EXPECT_FALSE(screen->flashItemDic.at(3)->flashing());

    screen->OnDrag(CellPoint(*screen, 20));  // an empty cell: no group
    EXPECT_EQ(screen->mergeAnimIndex, -1);
    EXPECT_TRUE(screen->canMergeWeaponItemList.empty());
    EXPECT_FALSE(screen->flashItemDic.at(2)->flashing());
    // Ending the drag outside the board puts the view back on the position of cell 0 at once, with
    // the board unchanged and nothing sent.
    screen->OnEndDrag(Vector2{5000, 5000});  // outside every cell
    EXPECT_EQ(screen->ViewAt(0)->node().transform().position.x, screen->CellPosition(0).x);
    EXPECT_EQ(Picture()[0], "1 1 1 . . . .");
    EXPECT_EQ(Sent(kMerge), 0u);
}

// Calls exchangeGridItem directly, so its result code can be checked along with the board.
TEST_F(MergeScreenTest, ADropMovesSwapsOrRefusesWithoutAMerge) {
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> pieces;  // cell, item id
        // A target of -1 stands for a drop outside the board.
        int32_t from, to;
        int result;
        std::string row0;
        // Whether the hint about merging three shows, which is expected only when the piece lands
        // on a single identical one.
        bool tip;
    };
    // In the second case piece 1 takes cell 1 and piece 2 moves on to cell 2, not back to cell 0
    // that was just left. In the third, the piece from cell 2 goes to cell 3 although cell 1 is
    // free as well.
    const std::vector<Case> cases = {
        {"onto an empty cell",
         {{0, 1}},
         0,
         3,
         QKMergeMainController::Moved,
         ". . . 1 . . .",
         false},
        // The displaced piece goes to the first free cell of the ring around the drop cell.
        {"onto a different piece",
         {{0, 1}, {1, 2}},
         0,
         1,
         QKMergeMainController::Displaced,
         ". 1 2 . . . .",
         false},
        {"onto one identical piece",
         {{0, 1}, {2, 1}},
         0,
         2,
         QKMergeMainController::Displaced,
         ". . 1 1 . . .",
         true},
        {"onto its own cell",
         {{0, 1}},
         0,
         0,
         QKMergeMainController::Refused,
         "1 . . . . . .",
         false},
        {"outside the board",
         {{0, 1}},
         0,
         -1,
         QKMergeMainController::Refused,
         "1 . . . . . .",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A rebuild from an empty list clears the board, so that the picture shows the pieces of
        // this case alone.
        Merge().handleErrorMsg(std::vector<EquipInfo>{}, 0);
        for (auto [cell, id] : c.pieces)
            Put(cell / 7, cell % 7, id);
        QKMergeMainController* screen = OpenBoard();
        EXPECT_EQ(screen->exchangeGridItem(c.from, c.to), c.result);
        EXPECT_EQ(Picture()[0], c.row0);
        EXPECT_EQ(screen->_isInTip, c.tip);
        if (c.tip) {
            EXPECT_EQ(screen->tipLabel->text, QKMergeMainController::kTipMerge3);
        }
        // A move has to change the key in weaponDic and the index inside the view together; a view
        // with a stale index would act for the wrong cell.
        for (const auto& [index, view] : screen->weaponDic)
            EXPECT_EQ(view->index, index);
        screen->onClose();
        Advance(1);
    }
    // This includes the drop onto an identical piece: two of a kind are not enough for a merge.
    EXPECT_EQ(Sent(kMerge), 0u);
}

// With 20 s left the piece is confirmed without a tap, with 45 s a tap confirms it, and with 120 s
// a tap opens the speed-up popup instead.
TEST_F(MergeScreenTest, ACoolDownsTimeLeftDecidesWhatItsPieceDoes) {
    struct Case {
        int64_t seconds;
        int status;
        bool confirmedBySelf;
        bool tapConfirms;
        bool tapOpensSpeedUp;
    };
    const Case cases[] = {
        {20, 1, true, false, false}, {45, 2, false, true, false}, {120, 3, false, false, true}};
    int64_t guid = 300000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The confirmations here get no answer, so one left in the queue would hold back that of
        // the next case; the rebuild drops the queue along with the board.
        Merge().handleErrorMsg(std::vector<EquipInfo>{}, 0);
        // Taken before the screen opens, because a piece close to its end may be confirmed at any
        // moment from then on.
        const size_t before = Sent(kConfirm);
        Merge().setMapEquipInfo(0, 0, Cooling(++guid, 3, c.seconds));
        QKMergeMainController* screen = OpenBoard();
        WeaponItemController* view = screen->ViewAt(0);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->cdStatus, c.status);
        Advance(1.0);
        EXPECT_EQ(Sent(kConfirm) - before, c.confirmedBySelf ? 1u : 0u);
        ASSERT_TRUE(Input::Tap(view->node())) << Input::LastMiss();
        Step(0);
        // The tap must not add a second confirmation for the 20 s piece, so the count stays at one
        // for it, reaches one for the 45 s piece and stays at zero for the 120 s piece.
        EXPECT_EQ(Sent(kConfirm) - before, c.confirmedBySelf || c.tapConfirms ? 1u : 0u);
        EXPECT_EQ(UIManager::Instance().InstanceCount<QKMergeSpeedUpController>(),
                  c.tapOpensSpeedUp ? 1 : 0);
        UIManager::Instance().CloseUI<QKMergeSpeedUpController>();
        screen->onClose();
        Advance(1);
    }
}

// Opening the board leaves both pieces 34.5 s, too long to be confirmed. Five seconds later they
// have 29.5 s and go out in a single request, in the order of their cells.
TEST_F(MergeScreenTest, PiecesComingDueInOneSecondAreConfirmedTogether) {
    Merge().setMapEquipInfo(0, 0, Cooling(400001, 2, 35));
    Merge().setMapEquipInfo(0, 1, Cooling(400002, 3, 35));
    OpenBoard();
    EXPECT_EQ(Sent(kConfirm), 0u);
    Advance(5.0);
    ASSERT_EQ(Sent(kConfirm), 1u);
    const auto& guids = connector->Last(kConfirm)->body.at("guidList").as_array();
    ASSERT_EQ(guids.size(), 2u);
    EXPECT_EQ(guids[0].as_int64(), 400001);
    EXPECT_EQ(guids[1].as_int64(), 400002);
    // No answer has come, yet the pieces already asked for are not asked for again.
    Advance(3.0);
    EXPECT_EQ(Sent(kConfirm), 1u);
}

TEST_F(MergeScreenTest, ASpeedUpCostsAGemForEveryStartedQuarterHour) {
    struct Case {
        int64_t seconds;
        int32_t gems;
    };
    // The price rounds up: 960 s over 900 s is a little more than one quarter and costs 2, exactly
    // 900 s costs 1, a single second still costs 1, and no time left costs nothing.
    for (Case c : {Case{16 * 60, 2}, Case{15 * 60, 1}, Case{1, 1}, Case{0, 0}, Case{7200, 8}})
        EXPECT_EQ(QKMergeSpeedUpController::GemPrice(c.seconds, 900), c.gems) << c.seconds;
    // A unit of zero counts as one second, so 100 s cost 100 gems.
    EXPECT_EQ(QKMergeSpeedUpController::GemPrice(100, 0), 100) << "never divides by zero";

    Merge().setMapEquipInfo(0, 0, Cooling(500001, 4, 16 * 60));
    auto* popup = QKMergeSpeedUpController::createAndPopup(0, 0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->priceLabel->text, "2");
}

// Follows a gem speed-up from the tap on the piece to the closed popup. With 16 minutes left, the
// tap on the piece opens the popup and does not confirm it.
TEST_F(MergeScreenTest, AGemSpeedUpFinishesThePieceOnceTheServerHasAnswered) {
    Merge().setMapEquipInfo(0, 0, Cooling(500002, 4, 16 * 60));
    QKMergeMainController* screen = OpenBoard();
    int& finished = Count("MergeSpeedEnd");
    ASSERT_TRUE(Input::Tap(screen->ViewAt(0)->node()));
    Advance(0.5);
    auto* popup = UIManager::Instance().FindUI<QKMergeSpeedUpController>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Input::Tap(*popup->gemButton.Get())) << Input::LastMiss();
    Step(0);
    ASSERT_EQ(Sent(kSpeedUp), 1u);
    const auto& body = connector->Last(kSpeedUp)->body;
    // Paying with gems is sent as opType 1 with a cdTime of 0; the server's answer decides the new
    // gem count.
    EXPECT_EQ(body.at("opType").as_int64(), 1);
    EXPECT_EQ(body.at("cdTime").as_int64(), 0);
    // The result of this tap is not checked, since a button that no longer takes taps is as good
    // as one that ignores them; what counts is that no second request goes out.
    Input::Tap(*popup->gemButton.Get());
    Step(0);
    EXPECT_EQ(Sent(kSpeedUp), 1u) << "one speed-up at a time";

    // The seq is copied from the request, because an answer with another seq would not be taken as
    // the answer to the head of the queue.
    Answer(kSpeedUp,
           {{"type", "S2CEquipMergeCd"},
            {"errorCode", 0},
            {"guid", 500002},
            {"gems", 48},
            {"seq", body.at("seq")},
            {"equipInfo", {{"guid", 4}, {"itemId", 4}, {"itemCount", 1}, {"upgradeTime", -1}}}});
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(HProfileManager::Instance().Gems(), 48);
    Advance(1.5);
    EXPECT_EQ(UIManager::Instance().InstanceCount<QKMergeSpeedUpController>(), 0);
    // The finished piece comes with a guid of its own, 4 in place of 500002, and the view has to
    // take it over; status 0 goes with a piece that has no cool-down.
    EXPECT_EQ(screen->ViewAt(0)->equipInfo.guid, 4);
    EXPECT_EQ(screen->ViewAt(0)->cdStatus, 0);
}

TEST_F(MergeScreenTest, ASpeedUpTheGemsDoNotCoverOffersTheFirstGemPackThatDoes) {
    auto catalogue = QKS2CGetStore::Create();
    // The player lacks 50 gems, 100 needed less 50 owned. The first pack gives 30 and is too
    // small, so the second with 1200 is the one to offer.
    catalogue->Parse(json::value(*json::Parse(R"({"type":"S2CGetStore","gemsStore":{
        "subStoreType":4,"gems":[
          {"id":"com.quillory.velmorastin.gems1","price":99,"priceText":"$0.99",
           "items":[{"itemType":8,"itemCount":30}]},
          {"id":"com.quillory.velmorastin.gems2","price":499,"priceText":"$4.99",
           "items":[{"itemType":8,"itemCount":1200}]}]}})",
                                              "test")));
    StoreManager::Instance().onGetStoreResponse(*catalogue);
    Merge().setMapEquipInfo(0, 0, Cooling(500004, 4, 100 * 900));  // 100 gems; the player has 50
    auto* popup = QKMergeSpeedUpController::createAndPopup(0, 0);
    ASSERT_NE(popup, nullptr);
    Advance(0.5);
    ASSERT_TRUE(Input::Tap(*popup->gemButton.Get())) << Input::LastMiss();
    Advance(0.5);
    // The shortage is found before anything is sent, so the server sees no speed-up.
    EXPECT_EQ(Sent(kSpeedUp), 0u);
    auto* offer = UIManager::Instance().FindUI<QKReplenishGemController>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->gemProduct->id, "com.quillory.velmorastin.gems2");
    EXPECT_EQ(offer->gemLabel->text, "+1,200");
    EXPECT_EQ(offer->priceLabel->text, "$4.99");
    EXPECT_EQ(offer->moneyImage->sprite, "store_icon_gems2");
    // The scene is set while the offer is open, so that an order made from it carries "merge";
    // closing the offer has to clear it, or later orders would carry it as well.
    EXPECT_EQ(StoreManager::Instance().orderContext("order_scene"), "merge");
    offer->Close();
    Advance(1);
    EXPECT_EQ(StoreManager::Instance().orderContext("order_scene"), "") << "cleared when it goes";
}

TEST_F(MergeScreenTest, ARefusedSpeedUpShowsWhyAndLeavesThePiece) {
    Merge().setMapEquipInfo(0, 0, Cooling(500003, 4, 16 * 60));
    auto* popup = QKMergeSpeedUpController::createAndPopup(0, 0);
    Advance(0.5);
    ASSERT_TRUE(Input::Tap(*popup->gemButton.Get()));
    Step(0);
    // Code 721 drops the speed-up without a rebuild, so the piece keeps its guid and its cell. The
    // popup closes and the notice gives the reason.
    Answer(kSpeedUp, {{"type", "S2CEquipMergeCd"},
                      {"errorCode", 721},
                      {"guid", 500003},
                      {"gems", 50},
                      {"seq", connector->Last(kSpeedUp)->body.at("seq")}});
    ASSERT_NE(Notice(), nullptr);
    Advance(1);
    EXPECT_EQ(UIManager::Instance().InstanceCount<QKMergeSpeedUpController>(), 0);
    EXPECT_EQ(Merge().getMapEquipInfo(0, 0)->guid, 500003);
    EXPECT_EQ(HProfileManager::Instance().Gems(), 50);
}

// After 30 s about 60 s are left and the popup is still open; after 61.5 s only 28.5 s are left
// and it has gone, without a tap or an answer.
TEST_F(MergeScreenTest, ThePopupOfAPieceAboutToFinishClosesByItself) {
    Merge().setMapEquipInfo(0, 0, Cooling(500004, 4, 90));
    QKMergeSpeedUpController::createAndPopup(0, 0);
    Advance(30);
    EXPECT_EQ(UIManager::Instance().InstanceCount<QKMergeSpeedUpController>(), 1);
    Advance(31.5);
    EXPECT_EQ(UIManager::Instance().InstanceCount<QKMergeSpeedUpController>(), 0);
}

// Weapon 1 is worn at the start, so opening the board with a finished piece 3 on it brings up the
// wear popup without a tap.
TEST_F(MergeScreenTest, ABetterFinishedPieceIsWornOnceTheServerAgrees) {
    Put(0, 0, 3);
    QKMergeMainController* screen = OpenBoard();
    auto* wear = UIManager::Instance().FindUI<QKMergeUseEquipController>();
    ASSERT_NE(wear, nullptr);
    EXPECT_EQ(wear->_itemId, 3);
    EXPECT_EQ(wear->_equipType, "attack");
    // Read from the piece's own configuration row, which must outlive the reading.
    EXPECT_NE(wear->levelLabel->text.find('3'), std::string::npos) << wear->levelLabel->text;
    // The tap does hit the background, as the assertion shows, but it comes too early to count.
    ASSERT_TRUE(Input::Tap(*wear->node().Find("Bg")));
    Advance(1);
    EXPECT_EQ(Sent(kUseEquip), 0u) << "no tap counts before the presentation has ended";
    Advance(7);
    // Two taps in a row must send one request, so the popup has to ignore the second while the
    // first is unanswered.
    ASSERT_TRUE(Input::Tap(*wear->node().Find("Bg")));
    ASSERT_TRUE(Input::Tap(*wear->node().Find("Bg")));
    Step(0);
    ASSERT_EQ(Sent(kUseEquip), 1u);
    const auto& body = connector->Last(kUseEquip)->body;
    EXPECT_EQ(body.at("itemId").as_int64(), 3);
    EXPECT_EQ(body.at("equipType").as_string(), "attack");
    EXPECT_EQ(body.at("index").as_int64(), 0);
    Answer(kUseEquip, {{"type", "S2CUseEquip"},
                       {"errorCode", 0},
                       {"itemId", 3},
                       {"equipType", "attack"},
                       {"index", 0},
                       {"stars", 77}});
    // The weapon and the stars change with the answer, and the open board then shows the new star
    // count as well.
    EXPECT_EQ(HProfileManager::Instance().AttackWeapon(), 3);
    EXPECT_EQ(HProfileManager::Instance().Stars(), 77);
    Advance(2);
    EXPECT_EQ(UIManager::Instance().InstanceCount<QKMergeUseEquipController>(), 0);
    EXPECT_EQ(screen->starLabel->text, "77");
}

// After a refusal the popup stays open under the notice and closes once the notice is dismissed.
// Weapon 1 is still worn, which also lets the second code start from the same state.
TEST_F(MergeScreenTest, AWearThatTheServerRefusesClosesWithItsNotice) {
    for (int code : {731, 730}) {
        SCOPED_TRACE(code);
        Merge().handleErrorMsg(std::vector<EquipInfo>{}, 0);
        Put(0, 0, 3);
        QKMergeMainController* screen = OpenBoard();
        auto* wear = UIManager::Instance().FindUI<QKMergeUseEquipController>();
        ASSERT_NE(wear, nullptr);
        // Waits out the popup's presentation, during which taps do not count.
        Advance(8);
        ASSERT_TRUE(Input::Tap(*wear->node().Find("Bg")));
        Step(0);
        Answer(kUseEquip, {{"type", "S2CUseEquip"},
                           {"errorCode", code},
                           {"itemId", 3},
                           {"equipType", "attack"},
                           {"index", 0},
                           {"stars", 0}});
        NoticeController* notice = Notice();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(UIManager::Instance().InstanceCount<QKMergeUseEquipController>(), 1);
        notice->onClickYes();
        Advance(1);
        EXPECT_EQ(UIManager::Instance().InstanceCount<QKMergeUseEquipController>(), 0);
        EXPECT_EQ(HProfileManager::Instance().AttackWeapon(), 1);
        screen->onClose();
        Advance(1);
    }
}

// The merge service books the wear, whatever became of the popup: an answer after the popup
// closed or after the time-out is booked once without a notice, and the piece is not asked
// for again meanwhile; a wear cut with the connection ends at once and does not go again.
TEST_F(MergeScreenTest, AWearIsBookedOnceQuietlyWhenLateOrWithoutItsPopupAndACutOneEndsAtOnce) {
    struct Case {
        const char* name;
        bool timesOut;    // the answer comes after the time-out
        bool closeFirst;  // the popup goes before the answer
        bool cut;         // the connection goes instead of an answer
    };
    const Case cases[] = {
        {"answered in time after the popup closed", false, true, false},
        {"answered late while the popup shows", true, false, false},
        {"answered late after the popup closed", true, true, false},
        {"cut with the connection", false, false, true},
    };
    const json::object reply{{"type", "S2CUseEquip"}, {"errorCode", 0}, {"itemId", 3},
                             {"equipType", "attack"}, {"index", 0},     {"stars", 77}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A full new fixture for each case: a booked wear leaves weapon 3 on, after which piece 3
        // would no longer be a better one to offer. Each TearDown() is followed by a SetUp(), so
        // the framework's own calls still pair up.
        TearDown();
        MergeManager::Release();
        SetUp();
        Put(0, 0, 3);
        OpenBoard();
        auto* wear = UIManager::Instance().FindUI<QKMergeUseEquipController>();
        ASSERT_NE(wear, nullptr);
        Advance(8);
        ASSERT_TRUE(Input::Tap(*wear->node().Find("Bg")));
        Step(0);
        ASSERT_EQ(Sent(kUseEquip), 1u);
        // Kept now because the answer may come after the time-out and has to go to this very
        // request.
        const uint32_t id = connector->Last(kUseEquip)->id;
        if (c.cut) {
            connector->RaiseState(NetWorkState::DISCONNECTED);
            Step(0);
            ASSERT_NE(Notice(), nullptr);
            Notice()->onClickYes();
            Advance(1);
            // Fetched after the notice is confirmed, because the login and whatever follows it run
            // over the new connection and not the old one.
            testing::FakeNetConnection& again = network.Last();
            again.BringUp();
            again.Answer(again.Last("connector.entryHandler.login")->id,
                         Obj(R"({"type":"S2CLogin","reconnect":1,"serverTime":5,
                "profile":{"_id":"p1","island":{"id":1,"name":"isle1"}}})"));
            Step(0.1);
            // The new connection has seen no wear request, so the one that was cut is not repeated
            // after the login, and weapon 1 stays on.
            EXPECT_EQ(again.Last(kUseEquip), nullptr);
            EXPECT_EQ(HProfileManager::Instance().AttackWeapon(), 1);
            continue;
        }
        if (c.timesOut) {
            // Half a second over the limit, so the time-out has passed for certain. Unlike a
            // refusal, it leaves the popup open after its notice, which is why the background can
            // be tapped again.
            Advance(MergeManager::kUseEquipTimeout + 0.5);
            ASSERT_NE(Notice(), nullptr);
            Notice()->onClickYes();
            Advance(1);
            // Tapped again while the answer may still come, nothing goes out.
            ASSERT_TRUE(Input::Tap(*wear->node().Find("Bg")));
            Step(0);
            EXPECT_EQ(Sent(kUseEquip), 1u);
            // The second tap is met with a notice and not with a request; it is dismissed here so
            // that the final check for no notice concerns the late answer alone.
            ASSERT_NE(Notice(), nullptr);
            Notice()->onClickYes();
            Advance(1);
        }
        if (c.closeFirst) {
            wear->Close();
            Advance(1);
            ASSERT_EQ(UIManager::Instance().InstanceCount<QKMergeUseEquipController>(), 0);
        }
        // The same answer is delivered twice; the second has to change nothing and bring up no
        // notice.
        connector->AnswerKeeping(id, reply);
        connector->AnswerKeeping(id, reply);
        Step(0);
        EXPECT_EQ(HProfileManager::Instance().AttackWeapon(), 3);
        EXPECT_EQ(HProfileManager::Instance().Stars(), 77);
        EXPECT_EQ(Notice(), nullptr);
    }
}

TEST_F(MergeScreenTest, TheVideoButtonShowsWhatTheServersSlotTakesOffWhileAVideoIsReady) {
    // The label compares the time left with what the slot takes off: 1200 s and exactly 1800 s are
    // covered in full and read "FREE", while of 7200 s only 30 minutes go.
    EXPECT_EQ(QKMergeSpeedUpController::VideoLabel(20 * 60, 1800), "FREE");
    EXPECT_EQ(QKMergeSpeedUpController::VideoLabel(30 * 60, 1800), "FREE");
    EXPECT_EQ(QKMergeSpeedUpController::VideoLabel(2 * 3600, 1800), "-30min");

    Merge().setMapEquipInfo(0, 0, Cooling(510001, 6, 2 * 3600));
    auto* without = QKMergeSpeedUpController::createAndPopup(0, 0);
    ASSERT_NE(without, nullptr);
    // With no video ready the button is hidden and the gem button stands in the middle; with one
    // ready the gem button moves aside to make room.
    EXPECT_FALSE(without->videoButton->activeSelf());
    EXPECT_EQ(without->gemButton->transform().position.x, 0);
    without->Close();
    Advance(1);

    ReadyMergeVideo();
    auto* with = QKMergeSpeedUpController::createAndPopup(0, 0);
    ASSERT_NE(with, nullptr);
    EXPECT_TRUE(with->videoButton->activeSelf());
    EXPECT_EQ(with->gemButton->transform().position.x,
              QKMergeSpeedUpController::kGemButtonBesideVideoX);
    // The slot's 600 s give the 10 minutes, since the 7200 s left are more than that.
    EXPECT_EQ(with->videoButton->Find("Label")->GetComponent<Text>()->text, "-10min");
}

// The ad stand-in tells a shown video's callbacks in the orders networks use; only a rewarded
// video reaches the server, once, and any other ending lets the player try again.
TEST_F(MergeScreenTest, EachOrderOfTheVideosCallbacksSendsTheSpeedUpOnlyForAReward) {
    using C = sdk::AdMediation::Callback;
    struct Case {
        const char* name;
        std::vector<C> order;
        bool sent;
    };
    // The reward may come before or after the video is hidden, or twice; in each of these orders
    // one speed-up is expected. Without a reward none is.
    const Case cases[] = {
        {"watched", sdk::AdMediation::WatchedToTheEnd(), true},
        {"reward after hidden", {C::Displayed, C::Hidden, C::RewardReceived}, true},
        {"reward told twice",
         {C::Displayed, C::RewardReceived, C::RewardReceived, C::Hidden},
         true},
        {"closed early", {C::Displayed, C::Hidden}, false},
        {"display failed", {C::DisplayFailed}, false},
    };
    ReadyMergeVideo();
    int64_t guid = 520000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Views from earlier cases would otherwise count against the slot. The slot is there
        // because ReadyMergeVideo() has already answered the ad configuration.
        AdManager::Instance().getRewardAdSlot(RewardAdType::MERGE_SCENE)->watchCount = 0;
        // A video is used up by being shown, so each case needs a newly loaded one.
        sdk::AdMediation::Instance().Deliver(C::Loaded, testing::kMergeUnit);
        Merge().setMapEquipInfo(0, 0, Cooling(++guid, 6, 2 * 3600));
        auto* popup = QKMergeSpeedUpController::createAndPopup(0, 0);
        Advance(0.5);
        const size_t before = Sent(kSpeedUp);
        ASSERT_TRUE(Input::Tap(*popup->videoButton.Get())) << Input::LastMiss();
        EXPECT_FALSE(VideoButtonEnabled(*popup)) << "one video at a time";
        for (C callback : c.order) {
            sdk::AdMediation::Instance().Deliver(callback, testing::kMergeUnit);
            Step(0);
        }
        // Once a video is hidden, a reward may still follow within the grace time, so "closed
        // early" is settled only when that time has passed. Checking sooner would find the button
        // still disabled.
        Advance(AdManager::kRewardGraceSeconds + 0.1);
        ASSERT_EQ(Sent(kSpeedUp) - before, c.sent ? 1u : 0u);
        if (!c.sent) {
            EXPECT_TRUE(VideoButtonEnabled(*popup));
            popup->Close();
            Advance(1);
            continue;
        }
        const auto& body = connector->Last(kSpeedUp)->body;
        EXPECT_EQ(body.at("guid").as_int64(), guid);
        EXPECT_EQ(body.at("opType").as_int64(), QKMergeSpeedUpController::kOpVideo);
        EXPECT_EQ(body.at("cdTime").as_int64(), 600) << "the slot's seconds, not the piece's";
        Answer(kSpeedUp,
               {{"type", "S2CEquipMergeCd"},
                {"errorCode", 0},
                {"guid", guid},
                {"gems", 50},
                {"seq", body.at("seq")},
                {"equipInfo",
                 {{"guid", guid}, {"itemId", 6}, {"itemCount", 1}, {"upgradeTime", -1}}}});
        Advance(1);
        EXPECT_EQ(UIManager::Instance().InstanceCount<QKMergeSpeedUpController>(), 0);
        // Counted again after the answer, so a reward told twice cannot have left a second
        // speed-up waiting in the queue.
        EXPECT_EQ(Sent(kSpeedUp) - before, 1u);
    }
}

// The server's slot and the client's differ on purpose here, so that a client using its own 600 s
// would be found out.
TEST_F(MergeScreenTest, AVideoTakesOffWhatTheServerAnswersAndCountsAfterItsPopupClosed) {
    ReadyMergeVideo();
    const int64_t left = 2 * 3600;
    Merge().setMapEquipInfo(0, 0, Cooling(530001, 6, left));
    QKMergeMainController* screen = OpenBoard();
    int& finished = Count("MergeSpeedEnd");
    auto* popup = QKMergeSpeedUpController::createAndPopup(0, 0);
    Advance(0.5);
    ASSERT_TRUE(Input::Tap(*popup->videoButton.Get()));
    // The server shortens the cool-down by its own slot's 30 minutes, not the client's ten.
    const int64_t serverUpgrade = LoginManager::Instance().getServerTime() + (left - 1800) * 1000;
    for (auto callback : sdk::AdMediation::WatchedToTheEnd()) {
        sdk::AdMediation::Instance().Deliver(callback, testing::kMergeUnit);
        Step(0);
    }
    ASSERT_EQ(Sent(kSpeedUp), 1u);
    Answer(kSpeedUp,
           {{"type", "S2CEquipMergeCd"},
            {"errorCode", 0},
            {"guid", 530001},
            {"gems", 50},
            {"seq", connector->Last(kSpeedUp)->body.at("seq")},
            {"equipInfo",
             {{"guid", 530001}, {"itemId", 6}, {"itemCount", 1}, {"upgradeTime", serverUpgrade}}}});
    Advance(1);
    // The event is raised although the piece is still cooling, so it tells that the speed-up was
    // handled and not that the piece is finished.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Merge().getMapEquipInfo(0, 0)->upgradeTime, serverUpgrade);
    EXPECT_EQ(screen->ViewAt(0)->equipInfo.upgradeTime, serverUpgrade);
    EXPECT_EQ(screen->ViewAt(0)->cdStatus, 3) << "still cooling: 90 minutes are left";

    // A video rewarded after the player closed its popup is still sent.
    sdk::AdMediation::Instance().Deliver(sdk::AdMediation::Callback::Loaded, testing::kMergeUnit);
    popup = QKMergeSpeedUpController::createAndPopup(0, 0);
    Advance(0.5);
    ASSERT_TRUE(Input::Tap(*popup->videoButton.Get()));
    // Closed after the tap but before any callback of the video, so the reward has to find the
    // piece without the popup; the popup pointer is not used after this.
    popup->Close();
    Advance(1);
    for (auto callback : sdk::AdMediation::WatchedToTheEnd()) {
        sdk::AdMediation::Instance().Deliver(callback, testing::kMergeUnit);
        Step(0);
    }
    // Two in all, the one answered above and this one, which still carries the guid of the piece
    // whose popup was closed.
    ASSERT_EQ(Sent(kSpeedUp), 2u);
    EXPECT_EQ(connector->Last(kSpeedUp)->body.at("guid").as_int64(), 530001);
}

}  // namespace
}  // namespace tolvaro
