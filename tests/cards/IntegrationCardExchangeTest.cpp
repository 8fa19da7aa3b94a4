/*
 * Plays the card exchange through the real client against the local server: a guest logs in, skips
 * a wait for coins, trades cards for a chest, exchanges a wild card and sends a card. Each request
 * is started through a controller's own handler, and WaitFor then runs the client until the reply
 * shows in the profile or in a popup. The steps of the long test build on one another, so their
 * order matters. The second test covers a reply that arrives after the client has given up
 * waiting.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/ClientScenes.h"
#include "app/SceneManager.h"
#include "cards/CardManager.h"
#include "cards/QKCardChooseController.h"
#include "cards/QKCardForChestBuyController.h"
#include "cards/QKCardForChestController.h"
#include "cards/QKCardGetPopupController.h"
#include "cards/QKCardSendController.h"
#include "cards/QKWildCardController.h"
#include "cards/WildCardPopups.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Input.h"
#include "profile/HProfileManager.h"
#include "social/GiftsManager.h"
#include "support/LiveClientTest.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

// The guest's card exchange against the local server, whose fixtures answer the skip, the
// trade and the wild-card exchange: each ends with the profile and the cards its reply names.
class IntegrationCardExchangeTest : public testing::LiveClientTest {
  protected:
    // Gets from the login scene to the player scene as a guest. The scene counts as reached when
    // no next scene is pending and no popup is open, since a popup left from the login could get
    // in the way of those the tests look for.
    void EnterPlayerScene() {
        SceneLoader::LoadScene(ClientScenes::kLoginScene);
        ASSERT_TRUE(WaitFor([] { return Login() && Login()->LoginNodeShown(); }));
        ASSERT_TRUE(Input::Tap("LoginUI/LoginNode/BtnGuest")) << Input::LastMiss();
        ASSERT_TRUE(WaitFor(
            [] {
                if (!SceneManager::HasInstance() ||
                    SceneManager::Instance().loadingInfo().NextScene)
                    return false;
                IScene* scene = SceneManager::Instance().GetCurrScene();
                return scene && scene->Type() == SceneType::Player &&
                       UIManager::Instance().popUpCount() == 0;
            },
            30))
            << "no player scene, or a login popup stayed open";
    }
    static HProfileManager& PM() { return HProfileManager::Instance(); }
    static UIManager& UI() { return UIManager::Instance(); }
};

TEST_F(IntegrationCardExchangeTest, SkipTradeExchangeAndSendEndAsTheRepliesSay) {
    EnterPlayerScene();
    QKCardForChestBuyController::createAndPopup();
    QKCardForChestBuyController* list = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (list = UI().FindUI<QKCardForChestBuyController>()); }));
    // The cells count from 0 and the chests from 1: cell 2 is the chest that
    // getCardForChestInfo(3) describes, and cell 1 below is chest 2.
    ASSERT_EQ(list->cellList[2]->status, QKCardForChestBuyCellController::kBuy);
    const int64_t coins = PM().Coins();
    list->cellList[2]->onClick();
    ASSERT_TRUE(WaitFor([&] { return !list->RequestUnderWay(); }));
    EXPECT_EQ(PM().Coins(), coins - 500);  // the fixture's skip price
    EXPECT_EQ(PM().getCardForChestInfo(3).skipCount, 1);
    EXPECT_EQ(list->cellList[2]->status, QKCardForChestBuyCellController::kExchange);

    list->cellList[1]->onClick();
    QKCardForChestController* screen = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (screen = UI().FindUI<QKCardForChestController>()); }));
    // The screen opens with its cards already chosen, two copies of 104, so the trade can start
    // without picking any.
    EXPECT_EQ(screen->cardDataHelper->toCardMap(), (std::map<int32_t, int32_t>{{104, 2}}));
    screen->OnTrade();
    QKCardGetPopupController* chest = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (chest = UI().FindUI<QKCardGetPopupController>()); }, 15));
    EXPECT_EQ(PM().GetCardCount(104), 1);
    EXPECT_EQ(PM().GetCardCount(203), 1);  // the granted chest's cards are booked
    EXPECT_EQ(PM().getCardForChestInfo(2).skipCost, 300);
    // The chest popup takes a click at stage 1 and again at stage 3. Waiting for the stage keeps a
    // click from landing while the popup is still between the two.
    ASSERT_TRUE(WaitFor([&] { return chest->stage == 1; }));
    chest->OnClick();
    ASSERT_TRUE(WaitFor([&] { return chest->stage == 3; }));
    chest->OnClick();
    ASSERT_TRUE(WaitFor([] {
        return UI().ExistsUI<QKCardForChestBuyController>() &&
               !UI().ExistsUI<QKCardForChestController>();
    }));
    // 500 coins went for the skip and the trade brought 20000, a net gain of 19500 over the first
    // reading.
    EXPECT_EQ(PM().Coins(), coins - 500 + 20000);

    Item wild(ItemType::WildCard, 1, 1);
    wild.guid = 9;
    // The expiry lies a minute ahead of server time, in milliseconds, so the wild card is still
    // valid when it is exchanged.
    wild.expiredTime = LoginManager::Instance().getServerTime() + 60'000;
    CardManager::Instance().addWildCard(wild);
    auto* confirm = QKWildCardConfirmController::createAndPopup(wild, 205);
    ASSERT_NE(confirm, nullptr);
    confirm->OnConfirm();
    ASSERT_TRUE(WaitFor([] { return UI().ExistsUI<QKWildCardChooseOverController>(); }));
    EXPECT_EQ(PM().GetCardCount(205), 1);
    EXPECT_TRUE(CardManager::Instance().getWildCardList().empty());

    json::value sent = json::Parse(R"({"type":"S2CSendGifts",
        "cardSendInfo":{"countSent":1,"cards":{"103":1}}})",
                                   "IntegrationCardExchangeTest")
                           .value_or(json::value());
    // The reply is queued before OnSend makes the request. Its two numbers are checked below: 103
    // stands at one copy, and one card counts as sent.
    ASSERT_TRUE(Server().QueueReply("logic.socialHandler.sendGifts", sent.as_object()));
    auto* chooser = QKCardChooseController::createAndPopup("p200011", 103);
    ASSERT_NE(chooser, nullptr);
    chooser->OnSend();
    ASSERT_TRUE(WaitFor([] { return UI().ExistsUI<QKCardSendSuccessController>(); }));
    EXPECT_EQ(PM().GetCardCount(103), 1);
    EXPECT_EQ(GiftsManager::Instance().CardSentCount(), 1);
}

// The reply is held back 13 s and the client gives up after 10 s, which leaves about 3 s in which
// the card is not yet booked. In that gap a second exchange must be refused, or one wild card
// could be spent twice. The late reply then adds the card and removes the wild card, without a
// success popup.
TEST_F(IntegrationCardExchangeTest, AWildCardExchangeAnsweredAfterItsTimeOutIsStillBooked) {
    EnterPlayerScene();
    Item wild(ItemType::WildCard, 1, 1);
    wild.guid = 9;
    wild.expiredTime = LoginManager::Instance().getServerTime() + 600'000;
    CardManager::Instance().addWildCard(wild);
    const int32_t before = PM().GetCardCount(205);
    // Seconds past the exchange's 10 s time-out, so that a busy machine cannot hand both over in
    // one frame.
    ASSERT_TRUE(Server().DelayReply("logic.logicHandler.exchangeWildCard", 13'000));
    auto* confirm = QKWildCardConfirmController::createAndPopup(wild, 205);
    ASSERT_NE(confirm, nullptr);
    confirm->OnConfirm();
    ASSERT_TRUE(WaitFor([&] { return !confirm->netFlag; }, 14)) << "no time-out";
    EXPECT_EQ(PM().GetCardCount(205), before);
    EXPECT_FALSE(CardManager::Instance().ExchangeWildCard(wild, 205, nullptr))
        << "the exchange may still be answered";
    // About 3 s of the delay remain here, so 5 s are enough for the late reply.
    ASSERT_TRUE(WaitFor([&] { return PM().GetCardCount(205) == before + 1; }, 5));
    EXPECT_TRUE(CardManager::Instance().getWildCardList().empty());
    Pump(0.5);
    EXPECT_FALSE(UI().ExistsUI<QKWildCardChooseOverController>());
}

}  // namespace
}  // namespace tolvaro
