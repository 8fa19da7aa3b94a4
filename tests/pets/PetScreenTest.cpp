#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "data/TableManager.h"
#include "engine/DeviceInfo.h"
#include "engine/ui/Input.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/Widgets.h"
#include "pets/PetCellItemController.h"
#include "pets/PetManager.h"
#include "pets/PetScene.h"
#include "pets/PetSceneController.h"
#include "pets/PetSkillInfoController.h"
#include "pets/PetUIController.h"
#include "pets/QKStorePetController.h"
#include "store/StoreController.h"
#include "store/StoreManager.h"
#include "store/StoreTestSupport.h"
#include "support/TutorialSupport.h"
#include "ui/GuideUtil.h"
#include "ui/QKSmallTipController.h"
#include "ui/UIGuider.h"

namespace tolvaro {
namespace {

// These routes serve twice: to find the request that a tap has sent, and to name the request that
// a reply answers.
constexpr const char* kFeed = "logic.logicHandler.feedPet";
constexpr const char* kHatch = "logic.logicHandler.hatchPet";
constexpr const char* kSelect = "logic.logicHandler.setPetInBattle";
// Path of nodes from the UI root down to the button of the error notice, as Input::Tap looks it
// up.
constexpr const char* kNoticeOk = "UIRoot/HighestPopupRoot/NoticeController000/OkButton";
// One hour in milliseconds (60 * 60 * 1000), the unit of Now(), so both can be added directly.
constexpr int64_t kHour = 3'600'000;

// activeUntil is a moment on the server's clock, not a duration: callers pass Now() plus a span.
// The default 0 lies far in the past, so such a pet is hungry.
PetInfo Hatched(int32_t id, int32_t level, int32_t curExp, int64_t activeUntil = 0) {
    return PetInfo{id, level, curExp, activeUntil, PetManager::kHatched, false};
}

// Differs from Hatched(id, 1, 0) in the status alone, which is what makes the screen offer
// hatching.
PetInfo Egg(int32_t id) {
    return PetInfo{id, 1, 0, 0, PetManager::kEgg, false};
}

// The pet screen of a logged-in player whose store has a catalogue with discounted packs.
class PetScreenTest : public testing::StoreTest {
  protected:
    // The base set-up has to come first, since the last line already writes to the profile it
    // prepares.
    void SetUp() override {
        StoreTest::SetUp();
        testing::FinishTutorial();
        // Each row is an id, the key the screen asks for and the text; {0} is a place to be filled
        // in.
        LocaleManager::Instance().ResetTexts({
            {1, "pet_food_select", "Put the pet in battle first"},
            {2, "common_free", "Free"},
            {3, "pet_common_maxlevel", "Highest level"},
            {4, "pet_guide_hatch", "Tap the egg"},
            {5, "pet_unlock", "Opens on island {0}"},
            {6, "pet_hatch_des", "Complete the card set"},
        });
        // Records are keyed by pet id. "exp" is the span of that level, so a level 1 pet with 50
        // shows 50/100, and "stars" belongs to reaching the level: a level 1 pet announces the 5
        // stars of record 2. Pet 1 ends at level 3, where no next record exists; pets 2 and 3 have
        // a single level.
        auto levels = json::Parse(R"({"1":[
            {"level":1,"exp":100,"stars":0,"skillValue":10,"type":"coin"},
            {"level":2,"exp":200,"stars":5,"skillValue":12,"type":"coin"},
            {"level":3,"exp":400,"stars":7,"skillValue":14,"type":"coin"}],
            "2":[{"level":1,"exp":100,"skillValue":5,"type":"coin"}],
            "3":[{"level":1,"exp":100,"skillValue":5,"type":"shield"}]})",
                                  "test");
        TableManager::loadServerPetData(&*levels);
        // A known starting value, so that a feed answered with 15 stars can be told from one that
        // changed nothing.
        Profile().stars = 10;
    }
    // The guider and the pet manager go before the base class takes down what was set up before
    // them, so neither carries guide or request state into the next test.
    void TearDown() override {
        UIGuider::Release();
        PetManager::Release();
        StoreTest::TearDown();
    }
    // Returns a reference to the stored profile: writes take effect at once, and reads after a
    // reply see what the reply stored.
    static HProfile& Profile() { return *HProfileManager::Instance().ForTests().profile; }
    // Pets 1..3 of the profile (none for a pet not owned), the pet in battle and the stocks.
    static void Pets(std::vector<PetInfo> pets, int32_t inBattle, int32_t petExp = 300,
                     int32_t food = 3, int64_t freeFeedCD = 0) {
        // Looping tests call this once per case, so pets of the case before must go first.
        Profile().pets.clear();
        for (const PetInfo& p : pets)
            Profile().pets[p.id] = p;
        // Not checked against the pets given; one case names pet 7 on purpose although no such pet
        // is owned.
        Profile().petInBattle = inBattle;
        Profile().petExp = petExp;
        Profile().petFoodComm = food;
        // Also a moment on the server's clock: a value up to Now() means the free food is ready, a
        // later one that it is cooling down.
        Profile().freeFeedCD = freeFeedCD;
    }
    // The step of zero seconds lets the new screen run a frame before its widgets are read,
    // without using up any animation or cool-down time.
    static PetUIController* Open() {
        PetUIController* screen = UIManager::Instance().OpenUI<PetUIController>();
        Step(0);
        return screen;
    }
    // Looks the screen up anew on each call, so it gives null after the screen has closed, where a
    // pointer kept from Open() would dangle.
    static PetUIController* Screen() { return UIManager::Instance().FindUI<PetUIController>(); }
    // Asks for the whole chain of parents: a node that is active itself but sits under a hidden
    // one counts as not shown. An empty handle counts as not shown too.
    static bool Shown(const Handle<Node>& node) { return node && node->activeInHierarchy(); }
    // Does the same for a widget through its node. For a Handle<Node> the plain overload above is
    // the better match, so the two do not clash.
    template <class W>
    static bool Shown(const Handle<W>& widget) {
        return widget && widget->node().activeInHierarchy();
    }
    // Goes to the button itself instead of tapping at its place on the screen, so neither layout
    // nor what lies on top decides whether it is reached. A failed assertion leaves this helper
    // but not the calling test.
    static void Press(Handle<Button>& button) {
        ASSERT_TRUE(button);
        button->Press();
        Step(0);
    }
    // Answers the waiting feed request. Stars, experience food and common food are the totals
    // after the feed, not differences: 15 stars on a profile with 10 means 5 were earned. The pet
    // is written by its own ToJson, so the reply has the field names PetInfo uses.
    void AnswerFeed(const PetInfo& pet, int32_t stars, int32_t petExp, int32_t food,
                    int64_t freeFeedCD = 0) {
        ASSERT_TRUE(Reply(kFeed, R"({"type":"S2CFeedPet","errorCode":0,"petInfo":)" +
                                     json::Serialize(json::value(pet.ToJson())) + R"(,"stars":)" +
                                     std::to_string(stars) + R"(,"petExp":)" +
                                     std::to_string(petExp) + R"(,"petFoodComm":)" +
                                     std::to_string(food) + R"(,"freeFeedCD":)" +
                                     std::to_string(freeFeedCD) + "}"));
        Step(0);
    }
    // Runs the clock until the screen's animation is over (at most `seconds`).
    static void PlayOut(double seconds = 15) {
        // Looking the screen up on every round ends the loop if it closes midway. Reaching the
        // time limit is no failure here, so callers that care check isAnimating() afterwards. The
        // small steps let each phase of the show run its frames; 15 seconds are about 300 rounds.
        for (double t = 0; t < seconds && Screen() && Screen()->isAnimating(); t += 0.05)
            Advance(0.05, 0.05);
    }
    // Times in the profile are compared with the server's clock, so tests build them from this one
    // and not from the device's.
    static int64_t Now() { return PetManager::serverNowMs(); }
};

TEST_F(PetScreenTest, TheScreenOpensOnTheEggElseThePetInBattleElsePetOne) {
    // hatch is the id of the egg waiting on the screen, or 0 if there is none; left and right tell
    // which arrows are visible.
    struct Case {
        const char* name;
        std::vector<PetInfo> pets;
        int32_t inBattle;
        int32_t shown, hatch;
        bool left, right;
    };
    const Case cases[] = {
        {"an owned egg comes first, without arrows",
         {Hatched(1, 2, 0), Egg(2)},
         1,
         2,
         2,
         false,
         false},
        {"else the pet in battle", {Hatched(1, 1, 0), Hatched(3, 1, 0)}, 3, 3, 0, true, false},
        {"else pet 1", {Hatched(2, 1, 0)}, 0, 1, 0, false, true},
        {"no pet at all shows pet 1 locked", {}, 0, 1, 0, false, true},
        {"a pet in battle the screen cannot show gives pet 1",
         {Hatched(1, 1, 0)},
         7,
         1,
         0,
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pets(c.pets, c.inBattle);
        PetUIController* screen = Open();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->shownPetId(), c.shown);
        EXPECT_EQ(screen->hatchPetId(), c.hatch);
        // An arrow shows where a neighbour exists, so pet 1 has no left one and pet 3 no right
        // one. An egg hides both, even for pet 2 in the middle.
        EXPECT_EQ(Shown(screen->leftButton), c.left);
        EXPECT_EQ(Shown(screen->rightButton), c.right);
        for (int32_t k = 1; k <= 3; ++k) {
            ASSERT_NE(screen->cell(k), nullptr);
            // Cells are laid out relative to the shown pet. With pet 3 shown, pets 1 and 2 sit at
            // -2 and -1 gaps and pet 3 at 0, the centre.
            EXPECT_FLOAT_EQ(screen->cell(k)->node().transform().position.x,
                            static_cast<float>((k - c.shown) * PetUIController::CellGap));
            // The centred pet has full size and its neighbours are scaled down.
            EXPECT_FLOAT_EQ(screen->cell(k)->node().transform().scale.x,
                            k == c.shown ? 1.0f : PetUIController::otherPetScale);
        }
        // The starting pet is chosen when the screen opens, so each case needs a new screen.
        screen->Close();
        Step(0);
    }
}

TEST_F(PetScreenTest, APetIsShownWithItsLevelSkillAndNextLevelOrTheHighestLevel) {
    // Replaces the fixture's texts with the one this test compares.
    LocaleManager::Instance().ResetTexts({{1, "pet_common_maxlevel", "Highest level"}});
    struct Case {
        int32_t level, curExp;
        std::string exp;
        float fill;
        bool nextStar;
        std::string nextStars;
    };
    // Level 1 with 50 of 100 fills half the bar and names the 5 stars of level 2. Level 3 with 100
    // of 400 fills a quarter and, having no next record, shows the words for the highest level.
    for (const Case& c :
         {Case{1, 50, "50/100", 0.5f, true, "5"}, Case{3, 100, "100/400", 0.25f, false, ""}}) {
        SCOPED_TRACE(c.level);
        // Active for another hour, which is why the hungry mark must be hidden below.
        Pets({Hatched(1, c.level, c.curExp, Now() + kHour)}, 1);
        PetUIController* screen = Open();
        EXPECT_EQ(screen->levelText->text, std::to_string(c.level));
        EXPECT_EQ(screen->expText->text, c.exp);
        EXPECT_FLOAT_EQ(screen->expBar->fillAmount, c.fill);
        EXPECT_EQ(Shown(screen->nextStar), c.nextStar);
        if (c.nextStar) {
            EXPECT_EQ(screen->nextStarCount->text, c.nextStars);
        } else {
            EXPECT_EQ(screen->nextValueText->text, "Highest level");
        }
        // The icon's name ends in the "type" of the pet's level records, here "coin".
        EXPECT_EQ(screen->skillIcon->sprite, "pet_skill_coin");
        EXPECT_TRUE(Shown(screen->selectedMark));
        EXPECT_FALSE(Shown(screen->hungryMark));
        EXPECT_FALSE(Shown(screen->lockNode));
        screen->Close();
        Step(0);
    }
}

TEST_F(PetScreenTest, SwipesAreRaisedOncePerPressAndMoveTheRowOnePetAtATime) {
    // The swipe threshold follows the screen height: a height of 1000 gives the sensitivity of 70
    // checked below. Fixing the height keeps the distances in the cases meaningful on every
    // machine.
    DeviceFacts facts = DeviceInfo::Get();
    facts.screenHeight = 1000;
    DeviceInfo::Set(facts);
    Pets({Hatched(1, 1, 0), Hatched(2, 1, 0), Hatched(3, 1, 0)}, 0);
    PetUIController* screen = Open();
    // Without a scene the swipe controller has to be put on a node and tied to the screen by hand.
    Node& holder = Node::Create("PetSceneController");
    PetSceneController& swipes = holder.AddComponent<PetSceneController>();
    swipes.setPetUIController(screen);
    EXPECT_FLOAT_EQ(swipes.moveSensitivity(), 70);
    std::vector<ScreenSwipeDirection> raised;
    auto listening = EventManager::Instance().AddListener(
        EventManager::Keys::PetSceneSwiped, [&](IEventParam* p) {
            raised.push_back(dynamic_cast<SwipingScreenEventParam*>(p)->Direction);
        });
    // The cases build on one another: shownAfter counts from the pet the case before left in the
    // centre, so reordering them changes the expected pets. A swipe to the left brings the next
    // pet, one to the right the pet before. No direction means that no event may be raised.
    struct Case {
        const char* name;
        Vector2 move;
        std::optional<ScreenSwipeDirection> direction;
        int32_t shownAfter;
    };
    const Case cases[] = {
        {"a short move is no swipe", {40, 40}, std::nullopt, 1},
        {"to the right at pet 1 stays", {100, 20}, ScreenSwipeDirection::Right, 1},
        {"to the left shows the next pet", {-100, 20}, ScreenSwipeDirection::Left, 2},
        {"as wide as high counts as sideways", {-80, 80}, ScreenSwipeDirection::Left, 3},
        {"to the left at pet 3 stays", {-100, 0}, ScreenSwipeDirection::Left, 3},
        {"upwards does nothing", {10, 100}, ScreenSwipeDirection::Up, 3},
        {"downwards does nothing", {10, -100}, ScreenSwipeDirection::Down, 3},
        {"to the right shows the pet before", {100, 0}, ScreenSwipeDirection::Right, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        raised.clear();
        Pointer::Press({300, 500});
        Step(0);
        // The halfway point stays below the threshold in every case, for example 50 across for a
        // move of 100, so the event belongs to the second move.
        Pointer::MoveTo({300 + c.move.x / 2, 500 + c.move.y / 2});
        Step(0);
        Pointer::MoveTo({300 + c.move.x, 500 + c.move.y});
        // A short move must not be doubled like the others: twice 40 is 80, which would pass the
        // threshold of 70 and become a swipe.
        Step(0);
        // Moving on while still pressed raises nothing more.
        if (c.direction) {
            Pointer::MoveTo({300 + 2 * c.move.x, 500 + 2 * c.move.y});
            Step(0);
        }
        Pointer::Release();
        Step(0);
        // One event at most per press, although the pointer went on to twice the distance. The
        // assertion also guards the access to raised[0].
        ASSERT_EQ(raised.size(), c.direction ? 1u : 0u);
        if (c.direction) {
            EXPECT_EQ(raised[0], *c.direction);
        }
        // A swipe while the row moves is not taken.
        if (screen->isAnimating()) {
            Pointer::Press({300, 500});
            Step(0);
            Pointer::MoveTo({100, 500});
            Step(0);
            Pointer::Release();
            Step(0);
        }
        // Long enough for the row to come to rest, which the next case needs for its own swipe to
        // be taken.
        Advance(0.6, 0.05);
        EXPECT_FALSE(screen->isAnimating());
        EXPECT_EQ(screen->shownPetId(), c.shownAfter);
        EXPECT_FLOAT_EQ(screen->cell(c.shownAfter)->node().transform().scale.x, 1.0f);
    }
    Node::Destroy(holder);
    Step(0);
}

TEST_F(PetScreenTest, ASwipeOnAPopupOverTheSceneLeavesTheRowWhereItIs) {
    // Pet 1 is in battle and therefore shown first, which leaves room for two moves to the right
    // end.
    Pets({Hatched(1, 1, 0), Hatched(2, 1, 0), Hatched(3, 1, 0)}, 1, 300, 0);
    PetUIController* screen = Open();
    Node& holder = Node::Create("PetSceneController");
    holder.AddComponent<PetSceneController>().setPetUIController(screen);
    // What lies over the screen during the swipe. StoreClosed closes the popup that the Store case
    // left open, so these two must follow each other in this order.
    enum Popup { None, Store, StoreClosed };
    struct Case {
        const char* name;
        Popup popup;
        int32_t shownAfter;
    };
    const Case cases[] = {
        {"with nothing over the screen the row moves", None, 2},
        {"over the pet store the row stays", Store, 2},
        {"once the store has closed the row moves again", StoreClosed, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.popup == Store) {
            QKStorePetController::createAndPopup(
                ItemType::PetFoodComm,
                StoreManager::Instance().getDiscountProducts(ItemType::PetFoodComm));
            // Gives the popup time to open before the swipe; the same wait further down lets it
            // close completely.
            Advance(1);
            ASSERT_TRUE(UIManager::Instance().FindUI<QKStorePetController>());
        }
        if (c.popup == StoreClosed) {
            UIManager::Instance().FindUI<QKStorePetController>()->Close();
            Advance(1);
            ASSERT_FALSE(UIManager::Instance().FindUI<QKStorePetController>());
        }
        // The same swipe to the left in each case, so the popup is the one thing that differs: pet
        // 1 to 2, then still 2, then 3.
        const Vector2 from{300, 500};
        Pointer::Press(from);
        Step(0);
        Pointer::MoveTo({from.x - 200, from.y});
        Step(0);
        Pointer::Release();
        Step(0);
        Advance(0.6, 0.05);
        EXPECT_EQ(screen->shownPetId(), c.shownAfter);
    }
    Node::Destroy(holder);
    Step(0);
}

TEST_F(PetScreenTest, FeedingNeedsThePetInBattleAndFoodElseATipOrTheStore) {
    // Inside this test these names hide others: Button is no longer the widget type, and Sent is
    // an outcome instead of the fixture's count of requests. Requests are therefore counted
    // through the connector.
    enum Button { Free, Common, Exp };
    enum Outcome { Sent, Tip, PetStore, Nothing };
    struct Case {
        const char* name;
        Button button;
        int32_t inBattle, petExp, food;
        int64_t freeInMs;  // the free food's cool-down from now
        Outcome outcome;
    };
    // The battle check comes before the stock check: experience food with a stock of 0 gives the
    // tip, not the store, while the pet is not in battle. A cool-down of -1000 ended a second ago.
    // With inBattle 0 the screen still opens on pet 1, so the same pet is tapped throughout.
    const Case cases[] = {
        {"free food for the pet in battle", Free, 1, 300, 3, -1000, Sent},
        {"common food for the pet in battle", Common, 1, 300, 3, 0, Sent},
        {"experience food for the pet in battle", Exp, 1, 300, 3, 0, Sent},
        {"free food for a pet not in battle", Free, 0, 300, 3, -1000, Tip},
        {"common food for a pet not in battle", Common, 0, 300, 3, 0, Tip},
        {"experience food for a pet not in battle", Exp, 0, 0, 3, 0, Tip},
        {"common food without stock", Common, 1, 300, 0, 0, PetStore},
        {"experience food without stock", Exp, 1, 0, 3, 0, PetStore},
        {"free food still cooling down", Free, 1, 300, 3, kHour, Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pets({Hatched(1, 1, 0), Hatched(2, 1, 0)}, c.inBattle, c.petExp, c.food,
             Now() + c.freeInMs);
        PetUIController* screen = Open();
        // The connector keeps the requests of earlier cases, so the difference is what this tap
        // has sent.
        const size_t before = connector->requests.size();
        Press(c.button == Free     ? screen->freeButton
              : c.button == Common ? screen->foodButton
                                   : screen->expButton);
        EXPECT_EQ(connector->requests.size() - before, c.outcome == Sent ? 1u : 0u);
        if (c.outcome == Sent) {
            EXPECT_EQ(connector->requests.back().route, kFeed);
        }
        // A tap that ends in a tip, in the store or in nothing must not leave the screen waiting
        // for an answer.
        EXPECT_EQ(screen->netBusy(), c.outcome == Sent);
        EXPECT_EQ(UIManager::Instance().ExistsUI<QKSmallTipController>(), c.outcome == Tip);
        QKStorePetController* store = UIManager::Instance().FindUI<QKStorePetController>();
        EXPECT_EQ(store != nullptr, c.outcome == PetStore);
        // Taps wait while the request is out.
        if (c.outcome == Sent) {
            // Both presses would do something on an idle screen: there are 300 of experience food
            // to feed, and pet 2 stands to the right.
            const size_t sent = connector->requests.size();
            Press(screen->expButton);
            Press(screen->rightButton);
            EXPECT_EQ(connector->requests.size(), sent);
            EXPECT_EQ(screen->shownPetId(), 1);
        }
        if (store)
            store->Close();
        screen->Close();
        // Gives a tip time to go away; the cases after the tips expect that none exists.
        Advance(3);
        // The feeds sent here get no answer. A new manager for the next case keeps the open
        // request from blocking its taps.
        PetManager::Release();
    }
}

TEST_F(PetScreenTest, WithoutDiscountedPacksInTheStoreShortFoodOpensTheStore) {
    // Throws away the catalogue with the discounted packs from the set-up, so there is nothing for
    // the pet store popup to offer.
    StoreManager::Release();
    Pets({Hatched(1, 1, 0)}, 1, 300, 0);
    PetUIController* screen = Open();
    // Counted after opening the screen, so that a request made earlier is not taken for the one
    // the press causes.
    const size_t asked = Sent(testing::kGetStore);
    Press(screen->foodButton);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKStorePetController>());
    // The store asks for its catalogue before it opens on the pet food.
    EXPECT_EQ(Sent(testing::kGetStore), asked + 1);
    EXPECT_EQ(Sent(kFeed), 0u);
}

TEST_F(PetScreenTest, AFeedThatCrossesALevelFillsTheBarShowsTheLevelUpThenTheActiveTime) {
    // 80 of the 100 that level 1 takes, and a single common food: the feed crosses a level and
    // empties the stock as well.
    Pets({Hatched(1, 1, 80)}, 1, 300, 1);
    PetUIController* screen = Open();
    Press(screen->foodButton);
    ASSERT_TRUE(screen->netBusy());
    // A gain of 60 gives 140; 100 complete level 1 and 40 remain of the 200 of level 2. The 5
    // stars of record 2 raise the total from 10 to 15.
    const PetInfo fed = Hatched(1, 2, 40, Now() + 2 * kHour);
    AnswerFeed(fed, 15, 300, 0);
    // The stored state is the server's as soon as the answer is in, not when the show ends.
    EXPECT_EQ(Profile().pets[1], fed);
    EXPECT_EQ(Profile().stars, 15);
    EXPECT_EQ(Profile().petFoodComm, 0);
    EXPECT_FALSE(screen->netBusy());
    EXPECT_TRUE(screen->isAnimating());
    // The stock is redrawn with the answer, while the level and the bar wait for the animation.
    EXPECT_EQ(screen->foodStockText->text, "0");
    // Back, arrows and the information do nothing meanwhile.
    Press(screen->infoButton);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<PetSkillInfoController>());
    // Lands in the middle of the show, when the bar has run full for the old level and the
    // level-up is up. A change to the timing of the animation moves this point.
    Advance(2.5, 0.05);
    EXPECT_FLOAT_EQ(screen->expBar->fillAmount, 1.0f);
    EXPECT_TRUE(Shown(screen->levelUpNode));
    // After the level-up the bar belongs to the new level, so the text reads 40/200 and the
    // level-up node is hidden again.
    PlayOut();
    EXPECT_FALSE(screen->isAnimating());
    EXPECT_EQ(screen->levelUpsShown(), 1);
    EXPECT_EQ(screen->levelText->text, "2");
    EXPECT_EQ(screen->expText->text, "40/200");
    EXPECT_TRUE(screen->petActive());
    EXPECT_FALSE(Shown(screen->levelUpNode));
    // The last common food is gone: the pet store offers more.
    EXPECT_TRUE(UIManager::Instance().ExistsUI<QKStorePetController>());
}

TEST_F(PetScreenTest, AFeedWithinTheLevelFillsTheBarWithoutLevelUp) {
    Pets({Hatched(1, 1, 0)}, 1, 300, 3);
    PetUIController* screen = Open();
    Press(screen->expButton);
    // 60 of 100 stays inside level 1, so the bar goes to 0.6. The experience food drops from 300
    // to 0 while the 3 common ones remain.
    AnswerFeed(Hatched(1, 1, 60), 10, 0, 3);
    PlayOut();
    EXPECT_EQ(screen->levelUpsShown(), 0);
    EXPECT_EQ(screen->expText->text, "60/100");
    EXPECT_FLOAT_EQ(screen->expBar->fillAmount, 0.6f);
    EXPECT_EQ(screen->expStockText->text, "0");
    // The experience food is used up: the pet store for it opens.
    QKStorePetController* store = UIManager::Instance().FindUI<QKStorePetController>();
    ASSERT_NE(store, nullptr);
}

TEST_F(PetScreenTest, AFailedRequestLeavesTheScreenAsItWasOnceTheNoticeIsConfirmed) {
    // Set once for both cases: the second relies on the first having left the egg and the profile
    // untouched. The egg is shown first although pet 1 is in battle.
    Pets({Hatched(1, 1, 10), Egg(2)}, 1);
    struct Case {
        const char* name;
        const char* route;
        std::optional<std::string> reply;  // none: the request times out
    };
    const Case cases[] = {
        {"a refused hatch", kHatch, R"({"type":"S2CHatchPet","errorCode":8002})"},
        {"a hatch that times out", kHatch, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PetUIController* screen = Open();
        ASSERT_EQ(screen->shownPetId(), 2);
        // Touching the cell of an owned egg is what sends the hatch request.
        screen->cell(2)->onPetTouch();
        ASSERT_TRUE(screen->netBusy());
        // A refusal arrives at once; without a reply, 10.5 seconds take the request past its time
        // limit.
        if (c.reply)
            ASSERT_TRUE(Reply(c.route, *c.reply));
        else
            Advance(10.5, 0.5);
        Step(0);
        // The failure alone does not free the screen. It stays busy behind the notice until OK is
        // tapped, so no second hatch can be sent from there.
        EXPECT_TRUE(screen->netBusy());
        ASSERT_TRUE(Input::Tap(kNoticeOk)) << Input::LastMiss();
        Advance(1.0);
        EXPECT_FALSE(screen->netBusy());
        EXPECT_FALSE(screen->isAnimating());
        EXPECT_EQ(screen->hatchPetId(), 2);
        EXPECT_EQ(Profile().pets[2], Egg(2));
        screen->Close();
        Step(0);
    }
}

TEST_F(PetScreenTest, AnOwnedEggHatchesShowsThePetAndIsCollectedIntoTheRow) {
    // The egg is pet 2, so there is a pet to its left to which the row could move once the egg is
    // collected.
    Pets({Hatched(1, 1, 0), Egg(2)}, 1, 300, 3);
    PetUIController* screen = Open();
    ASSERT_EQ(screen->hatchPetId(), 2);
    EXPECT_FALSE(Shown(screen->topRight));
    // A swipe cannot leave the egg.
    Press(screen->leftButton);
    EXPECT_EQ(screen->shownPetId(), 2);
    screen->cell(2)->onPetTouch();
    ASSERT_TRUE(Reply(kHatch, R"({"type":"S2CHatchPet","errorCode":0,"petInBattle":1,
                                  "petFoodComm":3,"petExp":300})"));
    Step(0);
    // The reply carries no pet record; the hatched status is set for the pet that was asked for,
    // before the show begins.
    EXPECT_EQ(Profile().pets[2].status, PetManager::kHatched);
    EXPECT_TRUE(screen->isAnimating());
    // The show runs up to the collect button and then waits. It still counts as animating, so the
    // row and the other buttons stay blocked until the press.
    Advance(4, 0.05);
    EXPECT_TRUE(Shown(screen->collectButton));
    EXPECT_TRUE(screen->isAnimating());
    Press(screen->collectButton);
    Advance(0.6, 0.05);
    EXPECT_FALSE(screen->isAnimating());
    EXPECT_EQ(screen->hatchPetId(), 0);
    EXPECT_TRUE(Shown(screen->topRight));
    EXPECT_TRUE(Shown(screen->topLeft));
    EXPECT_TRUE(Shown(screen->leftButton));
    EXPECT_FALSE(Shown(screen->hatchNode));
    // Now the player may move, and set the new pet in battle.
    Press(screen->selectButton);
    // The hatch left pet 1 in battle, so the change to 2 comes from this reply.
    ASSERT_TRUE(Reply(kSelect, R"({"type":"S2CSetPetInBattle","errorCode":0,"petId":2})"));
    Step(0);
    EXPECT_EQ(Profile().petInBattle, 2);
    EXPECT_TRUE(Shown(screen->selectedMark));
    PlayOut();
    EXPECT_FALSE(screen->isAnimating());
    // The same press that had no effect while the egg was waiting now moves the row to pet 1.
    Press(screen->leftButton);
    PlayOut();
    EXPECT_EQ(screen->shownPetId(), 1);
}

TEST_F(PetScreenTest, TheFreeFoodCountsDownAndTurnsGreenWithinASecondOfItsTime) {
    // Two and a half seconds ahead: the text drops the fraction and reads 00:00:02.
    Pets({Hatched(1, 1, 0)}, 1, 300, 3, Now() + 2500);
    PetUIController* screen = Open();
    EXPECT_FALSE(screen->freeFoodAvailable());
    EXPECT_FALSE(screen->freeButton->interactable);
    EXPECT_EQ(screen->freeImage->sprite, "pet_btn_gray");
    EXPECT_EQ(screen->freeText->text, "00:00:02");
    // 3.1 seconds go past the 2.5 with more than half a second to spare, so a text that is
    // refreshed once a second has caught up too.
    Advance(3.1, 0.1);
    EXPECT_TRUE(screen->freeFoodAvailable());
    EXPECT_TRUE(screen->freeButton->interactable);
    EXPECT_EQ(screen->freeImage->sprite, "pet_btn_green");
    EXPECT_EQ(screen->freeText->text, "Free");
}

TEST_F(PetScreenTest, TheFirstHatchRunsTheGuideToTheFirstMeal) {
    // Clears the finished guide steps and what is stored on the device; a step already marked as
    // finished would not run again.
    GuideUtil::InitFinishedGuides({});
    LocalStorage::DeleteAll();
    // No pet is in battle yet. The hatch reply below puts pet 1 there, without which the tap on
    // the food would end in a tip.
    Pets({Egg(1)}, 0, 300, 3);
    PetUIController* screen = Open();
    ASSERT_EQ(screen->shownPetId(), 1);
    EXPECT_FALSE(GuideUtil::IsGuideFinished(GuideStep::PetClickEgg));
    screen->cell(1)->onPetTouch();
    ASSERT_TRUE(Reply(kHatch, R"({"type":"S2CHatchPet","errorCode":0,"petInBattle":1,
                                  "petFoodComm":3,"petExp":300})"));
    Step(0);
    // The step is finished by the server's answer, before the hatching show has played.
    EXPECT_TRUE(GuideUtil::IsGuideFinished(GuideStep::PetClickEgg));
    Advance(4, 0.05);
    Press(screen->collectButton);
    Advance(0.6, 0.05);
    // The guide points at the common food; its tap feeds the pet and finishes the step.
    GuideMaskWithTipController* tip = UIGuider::Instance().GetOrCreateMaskWithTipGuide();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->node().activeSelf());
    // Taps at the button's place on the screen instead of using Press, so the tap has to get past
    // the guide's mask as a player's would.
    const Vector3 food = WorldPosition(screen->foodButton->node());
    ASSERT_TRUE(Input::TapAt({food.x, food.y})) << Input::LastMiss();
    Step(0);
    EXPECT_TRUE(GuideUtil::IsGuideFinished(GuideStep::PetClickFood));
    EXPECT_EQ(Sent(kFeed), 1u);
}

TEST_F(PetScreenTest, APetWithoutLevelRecordsIsShownAndFedWithoutDividingByItsSpan) {
    // No level table at all: the screen shows the experience without a span, and a feed plays
    // through without dividing by a span it does not have.
    TableManager::ReleaseForTests();
    // The set-up has already loaded a table, so it has to be released before the screen opens.
    Pets({Hatched(1, 1, 0), Hatched(2, 4, 30)}, 2, 300, 3);
    PetUIController* screen = Open();
    ASSERT_EQ(screen->shownPetId(), 2);
    // The experience stands alone, without "/" and a span, and the progress is 0 instead of a
    // quotient.
    EXPECT_EQ(screen->expText->text, "30");
    EXPECT_FLOAT_EQ(screen->expProgressValue(), 0.0f);
    Press(screen->foodButton);
    // From 30 to 90 at the same level: the gain is stored, but with no span there is no level-up
    // to show.
    AnswerFeed(Hatched(2, 4, 90, Now() + kHour), 10, 300, 2);
    PlayOut();
    EXPECT_FALSE(screen->isAnimating());
    EXPECT_EQ(screen->levelUpsShown(), 0);
    EXPECT_EQ(Profile().pets[2].curExp, 90);
    // Once shown again the pet has its experience and an empty bar.
    EXPECT_EQ(screen->expText->text, "90");
    EXPECT_FLOAT_EQ(screen->expBar->fillAmount, 0.0f);
}

TEST_F(PetScreenTest, TheSceneOpensTheScreenHidesTheHudAndTakesEverythingAwayWhenLeft) {
    Pets({Hatched(1, 1, 0)}, 1);
    int exits = 0;
    // Registered before the scene starts, so the count covers its whole life and must end at
    // exactly one.
    auto listening = EventManager::Instance().AddListener(EventManager::Keys::OnExitPetScene,
                                                          [&](IEventParam*) { ++exits; });
    PetScene scene;
    // Preparing creates the controller; entering then opens the screen and connects the two. Hence
    // the order of the calls and of the checks.
    scene.OnPrepareEnter({});
    ASSERT_NE(scene.petSceneController(), nullptr);
    EXPECT_EQ(scene.petSceneController()->node().name(), "PetSceneController");
    scene.OnEnter(nullptr);
    Step(0);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(scene.petSceneController()->petUIController(), Screen());
    EXPECT_EQ(SceneLeaveGuard::Current(), &scene);
    EXPECT_TRUE(scene.canLeaveScene());
    // A running animation alone must hold the player in the scene, and the guard has to ask the
    // scene for it. It is switched off again so that the scene is left from an idle state.
    Screen()->setAnimating(true);
    EXPECT_FALSE(SceneLeaveGuard::CanLeaveCurrent());
    Screen()->setAnimating(false);
    // Leaving undoes both steps: the screen and the controller go, the guard lets go of the scene,
    // and the exit event is raised once.
    scene.OnLeave();
    Step(0);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(scene.petSceneController(), nullptr);
    EXPECT_EQ(SceneLeaveGuard::Current(), nullptr);
}

}  // namespace
}  // namespace tolvaro
