/*
 * Checks the golden card trade: which button a card gets, which cards may change hands, and how
 * the introduction popup and the card detail follow the event. A test writes the popup's bundle
 * where it needs one, loads a player, opens event 11 with a list of card ids and clicks the
 * activity's entrance. The click runs through the opener set in SetUp, which creates the popup.
 * The popup is then read through its node names, so the names written by WriteIntroduce and those
 * used by the accessors must agree.
 */
#include "cards/GoldenTradeIntroduceController.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "cards/QKCardItemPopupController.h"
#include "cards/QKCardSendController.h"
#include "events/ActivityManager.h"
#include "events/ActivityType.h"
#include "events/EventTestSupport.h"
#include "events/GoldenCardTradeActivity.h"
#include "net/LoginManager.h"
#include "social/QKBindFBController.h"
#include "support/CardTestSupport.h"

namespace tolvaro {
namespace {

// The lock is decided before the copies, so a locked card gets the same grey ask button with 0
// copies as with 3. Unlocked, the count picks the case: 0 asks, 1 shows a grey send button with
// the tip, since the last copy is kept, and 2 or more can send. The blue ask button is the one
// case drawn from the shared atlas.
TEST(GoldenTradeButtonTable, TheButtonFollowsTheLockAndTheCopiesOwned) {
    const auto grey = UIColor::GreyButtonColor;
    const auto white = UIColor::White;
    struct Case {
        bool locked;
        int32_t owned;
        const char* label;
        const char* sprite;
        bool shared, enabled;
        UIColorValue colour;
        bool tip;
    } cases[] = {
        {true, 0, "card_ask", "common_button_grey", false, false, grey, false},
        {true, 3, "card_ask", "common_button_grey", false, false, grey, false},
        {false, 1, "gift_button_send", "common_button_grey", false, false, grey, true},
        {false, 0, "card_ask", "common_button_darkblue", true, true, white, false},
        {false, 2, "gift_button_send", "common_button_green", false, true, white, false},
        {false, 3, "gift_button_send", "common_button_green", false, true, white, false},
    };
    for (const Case& c : cases) {
        const GoldenTradeButton b = GoldenTradeButton::For(c.locked, c.owned);
        // Names the case by its inputs, so a failure for an unlocked card with one copy reads "0
        // x1".
        SCOPED_TRACE(std::to_string(c.locked) + " x" + std::to_string(c.owned));
        EXPECT_EQ(b.label, c.label);
        EXPECT_EQ(b.sprite, c.sprite);
        EXPECT_EQ(b.sharedAtlas, c.shared);
        EXPECT_EQ(b.enabled, c.enabled);
        EXPECT_EQ(b.labelColor, c.colour);
        EXPECT_EQ(b.tip, c.tip);
    }
}

// Sets 1 to 3 (golden cards 109, 209, 309) and a player on island 2.
class GoldenTradeTest : public testing::CardTest {
  protected:
    void SetUp() override {
        CardTest::SetUp();
        WriteSets(3);
        LoginGuest();
        // The activity gets the way to open its popup from outside. Without this hook a click on
        // the entrance would not lead to GoldenTradeIntroduceController, whose Open needs the path
        // and the event id passed on here.
        GoldenCardTradeActivity::SetIntroduceOpener([](const std::string& path, int32_t id) {
            ActivityIntroducePopup::Open<GoldenTradeIntroduceController>(path, id);
        });
    }
    void TearDown() override {
        // The opener is set through a static function and would outlast the test, so it is cleared
        // first. The popups go next, then the activities, and the base fixture comes last.
        GoldenCardTradeActivity::SetIntroduceOpener(nullptr);
        UIManager::DestroySelf();
        Step(0);
        ActivityManager::Release();
        CardTest::TearDown();
    }
    // Opens the event under id 11, the id the tests later close. The cast to a reference throws if
    // the opened event is of another type, so a wrong type ends the test at once instead of giving
    // a null pointer.
    static GoldenCardTradeActivity& Trade(json::array cards) {
        return dynamic_cast<GoldenCardTradeActivity&>(testing::OpenEvent(
            11, ActivityType::GOLDEN_TRADE, "golden_trade", {{"tradableGoldenCards", cards}}));
    }
    // Builds the popup's node tree as JSON and stores it in the event's bundle. It has two slots,
    // numbered from 0: Card0 goes with Tip0 and Button0. It must run before the entrance is
    // clicked, because the popup is built from this bundle.
    static void WriteIntroduce() {
        json::array children;
        for (const char* label :
             {"TimeLabel", "CardTitleLabel", "TextLabel1", "TextLabel2", "TipLabel1", "TipLabel2"})
            children.push_back(json::object{{"name", label}, {"components", {{{"type", "Text"}}}}});
        children.push_back(json::object{{"name", "Cards"},
                                        {"children", {{{"name", "Card0"}}, {{"name", "Card1"}}}}});
        for (int i = 0; i < 2; ++i) {
            children.push_back(json::object{{"name", "Tip" + std::to_string(i)}});
            children.push_back(
                json::object{{"name", "Button" + std::to_string(i)},
                             {"components", {{{"type", "Image"}}, {{"type", "Button"}}}},
                             {"children",
                              {{{"name", "Label"},
                                {"components", {{{"type", "Text"}}, {{"type", "Shadow"}}}}}}}});
        }
        children.push_back(json::object{
            {"name", "CloseButton"}, {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}});
        testing::WriteBundle(
            std::filesystem::path(ResUtil::PersistDataPath()) / "Activity" / "golden_trade.bdl",
            {{"IntroductionPopup.json",
              boost::json::serialize(
                  json::object{{"name", "IntroductionPopup"}, {"children", children}})}});
    }
    // Looks the popup up anew at each call and gives null when none is open. The accessors below
    // use the result directly, so a test asserts that the popup exists before it calls them.
    static GoldenTradeIntroduceController* Popup() {
        return UIManager::Instance().FindUI<GoldenTradeIntroduceController>();
    }
    static Text* Text_(const std::string& path) {
        return Popup()->node().Find(path)->GetComponent<Text>();
    }
    // Slots count from 0 here, while the popup's handlers count from 1: onClick2 belongs to
    // Button1.
    static Button* Button_(size_t i) {
        return Popup()->node().Find("Button" + std::to_string(i))->GetComponent<Button>();
    }
    static bool TipShown(size_t i) {
        return Popup()->node().Find("Tip" + std::to_string(i))->activeSelf();
    }
};

TEST_F(GoldenTradeTest, OnlyListedCardsOfAnOpenTradeMayChangeHands) {
    LoadPlayer(2, {});
    EXPECT_FALSE(GoldenCardTradeActivity::canTradeGoldenCard(109)) << "no event";
    GoldenCardTradeActivity& trade = Trade({109, 209, 309});
    // Card 309 belongs to island 3 and the player is on island 2, yet the answer is yes: this
    // check looks at the event's list and not at the player's lock.
    EXPECT_TRUE(GoldenCardTradeActivity::canTradeGoldenCard(309)) << "beyond the two shown";
    EXPECT_FALSE(GoldenCardTradeActivity::canTradeGoldenCard(108)) << "not listed";
    EXPECT_EQ(trade.getTradeCards(), (std::vector<int32_t>{109, 209, 309}));
    EXPECT_TRUE(trade.showRedDot());
    testing::CloseEvent(11);
    EXPECT_FALSE(GoldenCardTradeActivity::canTradeGoldenCard(109)) << "a closed event";
    // The event opens again under the same id with an empty list, and none of the three earlier
    // cards may come back.
    EXPECT_TRUE(Trade({}).getTradeCards().empty());
}

// The two slots show two outcomes side by side: 109 with a single copy is grey with a tip, 209
// with three copies is green. The third listed card, 309, has no slot and is missing from the
// title too.
TEST_F(GoldenTradeTest, TheIntroductionDrawsEachCardsButtonAndRedrawsWhenCardsChange) {
    WriteIntroduce();
    LoadPlayer(2, {{109, 1}, {209, 3}});
    Trade({109, 209, 309}).onEntranceClicked();
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Text_("CardTitleLabel")->text, "c109 & c209");
    EXPECT_EQ(Text_("Button0/Label")->text, LocaleManager::L("gift_button_send"));
    EXPECT_FALSE(Button_(0)->interactable) << "a single copy stays";
    EXPECT_TRUE(TipShown(0));
    EXPECT_TRUE(Button_(1)->interactable);
    EXPECT_FALSE(TipShown(1));
    EXPECT_EQ(Popup()->node().Find("Button1")->GetComponent<Image>()->sprite,
              "common_button_green");

    // Spare copies open the card-send popup, which leaves the introduction open.
    Popup()->onClick2();
    EXPECT_TRUE(UIManager::Instance().ExistsUI<QKCardSendController>());
    ASSERT_NE(Popup(), nullptr);

    // A second copy of 109 arrives: the button turns green.
    PM().AddCard(109, 1);
    // The count is raised before the event fires, because the redraw reads the copies owned at
    // that moment: 1 + 1 = 2 reaches the sending case. The popup is not opened again, so the
    // change must come from the redraw.
    EventManager::Instance().TriggerEvent(EventManager::Keys::CardRefresh);
    EXPECT_TRUE(Button_(0)->interactable);
    EXPECT_FALSE(TipShown(0));
}

// The list's order decides the slots, so the locked 309 lands in slot 0 and 209 in slot 1. Both
// are owned 0 times and both say ask; the lock alone makes one grey and the other blue.
TEST_F(GoldenTradeTest, ALockedCardCannotBeAskedForAndAMissingOneAsksAfterTheBinding) {
    WriteIntroduce();
    LoadPlayer(2, {});
    Trade({309, 209}).onEntranceClicked();
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Text_("Button0/Label")->text, LocaleManager::L("card_ask"));
    EXPECT_FALSE(Button_(0)->interactable) << "309 opens on island 3";
    EXPECT_FALSE(TipShown(0));
    EXPECT_EQ(Text_("Button1/Label")->text, LocaleManager::L("card_ask"));
    EXPECT_TRUE(Button_(1)->interactable);
    EXPECT_EQ(Popup()->node().Find("Button1")->GetComponent<Image>()->sprite,
              "common_button_darkblue");
    Popup()->onClick2();
    EXPECT_TRUE(UIManager::Instance().ExistsUI<QKBindFBController>())
        << "not logged in with the social network: the binding first";
    EXPECT_NE(Popup(), nullptr);
}

TEST_F(GoldenTradeTest, ASlotWithoutAListedCardStaysEmpty) {
    WriteIntroduce();
    LoadPlayer(2, {{209, 2}});
    Trade({209}).onEntranceClicked();
    ASSERT_NE(Popup(), nullptr);
    EXPECT_FALSE(Popup()->node().Find("Cards/Card1")->activeSelf());
    EXPECT_FALSE(Popup()->node().Find("Button1")->activeSelf());
    EXPECT_EQ(Popup()->cardAt(1), 0);
    // The handler is called directly although its button is hidden, so it has to cope with a slot
    // whose card id is 0 by itself.
    Popup()->onClick2();
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKCardSendController>());
    EXPECT_EQ(Text_("CardTitleLabel")->text, "c209");
}

// Server time is in milliseconds: 7'200'000 is two hours, so one second after the start the timer
// reads 01:59:59. Both cards are owned twice, which leaves the kind of card as the reason why 201
// shows no trade.
TEST_F(GoldenTradeTest, AGoldenCardsDetailCountsTheTradeDownUntilTheTradeCloses) {
    LoadPlayer(2, {{209, 2}, {201, 2}});
    constexpr int64_t now = 1'000'000;
    LoginManager::Instance().updateServerTime(now);
    testing::WriteEventBundle("golden_trade", {"golden_trade_golden_title"});
    testing::OpenEvent(11, ActivityType::GOLDEN_TRADE, "golden_trade",
                       {{"tradableGoldenCards", json::array{209}}, {"endTime", now + 7'200'000}});
    auto* plain = QKCardItemPopupController::createAndPopup(*TableManager::GetCardById(201));
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->goldenTradeNode->activeSelf()) << "not a golden card";
    plain->Close();
    // This second lets the first popup go and also moves the server clock, which is why the next
    // popup starts at 01:59:59 and not at 02:00:00.
    Advance(1);
    auto* popup = QKCardItemPopupController::createAndPopup(*TableManager::GetCardById(209));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->goldenTradeNode->activeSelf());
    EXPECT_EQ(popup->goldenTradeBg->sprite, "golden_trade_golden_title");
    EXPECT_EQ(popup->goldenTradeText->text, LocaleManager::LFormat("goldentrade_desc_send"));
    EXPECT_EQ(popup->goldenTradeTimer->text,
              LocaleManager::LFormat("goldentrade_ends_in", "01:59:59"));
    Advance(1);
    EXPECT_EQ(popup->goldenTradeTimer->text,
              LocaleManager::LFormat("goldentrade_ends_in", "01:59:58"));
    Advance(5);
    EXPECT_EQ(popup->goldenTradeTimer->text,
              LocaleManager::LFormat("goldentrade_ends_in", "01:59:53"))
        << "it keeps counting while the popup is open";
    testing::CloseEvent(11);
    // The popup stays open and learns of the closed event while time runs, so a second has to pass
    // before its trade part is hidden.
    Advance(1);
    EXPECT_FALSE(popup->goldenTradeNode->activeSelf()) << "the trade is over";
}

}  // namespace
}  // namespace tolvaro
