/*
 * Checks the two popups about pet skills: the one that replays a skill's gain and the tip that
 * describes the skill. A test loads level records, writes the pet into the profile and creates the
 * popup. The gain goes into the stored pet during that call, while the popup plays it on a pet of
 * its own, so stored and shown values are compared separately. Records and pet must be in place
 * before the popup is created.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LocaleManager.h"
#include "data/TableManager.h"
#include "engine/ui/Widgets.h"
#include "pets/PetSkillInfoController.h"
#include "pets/PetSkillOverController.h"
#include "profile/ProfileTestSupport.h"

namespace tolvaro {
namespace {

class PetSkillPopupsTest : public testing::PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartPlayer(4);
        // The {0} and {1} are filled by the popups. The percent sign is not part of the texts, so
        // it has to come with the value.
        LocaleManager::Instance().ResetTexts({
            {1, "pet_turtle_skill_show", "Your turtle guarded the island"},
            {2, "pet_turtle_skill_away", "Your turtle guarded the island while you were away"},
            {3, "pet_parrot_skill", "Raids pay {0} more"},
            {4, "pet_parrot_nextlevel", "Next level: {0} and {1} stars"},
            {5, "pet_des_maxlevel", "Highest level"},
            {6, "equip_level", "Level {0}"},
        });
    }
    // Level records of one pet: {level, exp, stars, skillValue}.
    static void Levels(int petId, const std::vector<std::vector<int>>& rows) {
        // Builds an object with the pet id as its key and the rows as a list. Each row needs all
        // four numbers, as they are read by position.
        std::string list;
        for (const auto& r : rows)
            list += std::string(list.empty() ? "" : ",") + R"({"level":)" + std::to_string(r[0]) +
                    R"(,"exp":)" + std::to_string(r[1]) + R"(,"stars":)" + std::to_string(r[2]) +
                    R"(,"skillValue":)" + std::to_string(r[3]) + R"(,"type":"coin"})";
        const auto map =
            json::Parse(R"({")" + std::to_string(petId) + R"(":[)" + list + "]}", "test");
        ASSERT_TRUE(map);
        TableManager::loadServerPetData(&*map);
    }
    // A reference to the stored record, so an assignment changes the profile and a later read
    // shows what the popup has stored.
    static PetInfo& Pet(int petId) {
        return HProfileManager::Instance().ForTests().profile->pets[petId];
    }
    // Null as soon as the popup has closed, which the replay loop uses as its end.
    static PetSkillOverController* Popup() {
        return UIManager::Instance().FindUI<PetSkillOverController>();
    }
};

// The replay of a skill's experience from the pet's record as it was, while the record itself
// holds the gain from the moment the popup is asked for.
struct ReplayCase {
    const char* name;
    int level, curExp;                          // the pet before
    int skillExp, levelDest;                    // the result
    std::vector<std::vector<int>> table;        // {level, exp, stars, skillValue}
    int storedLevel, storedExp;                 // the stored pet, at once and after the popup
    int shownLevel, shownExp, levelUps, stars;  // where the replay got, what the popup showed
};

TEST_F(PetSkillPopupsTest, TheGainIsStoredAtOnceAndTheReplayShowsItLevelByLevel) {
    // Two levels up: 50 + 170 = 220, less 100 for level 1 and 100 for level 2, leaves 20 at level
    // 3; the star shown is that of record 3. From 90 + 30 = 120, 20 remain at level 2, and its 7
    // stars are shown as 5. With record 2 missing the replay stops at level 2 with 0 and counts no
    // level-up, while level 3 is stored. A pet at level 3 with a result for level 2 stays at 3 and
    // gets 5 + 10 = 15.
    const ReplayCase cases[] = {
        {"same level: the experience is added in one step",
         1,
         10,
         30,
         1,
         {{1, 100, 1, 5}},
         1,
         40,
         1,
         40,
         0,
         0},
        {"two levels up: two level-ups, the bar restarting from 0 after each",
         1,
         50,
         170,
         3,
         {{1, 100, 2, 5}, {2, 100, 7, 6}, {3, 100, 1, 7}},
         3,
         20,
         3,
         20,
         2,
         1},
        {"a level-up to a record with 7 stars shows five",
         1,
         90,
         30,
         2,
         {{1, 100, 2, 5}, {2, 100, 7, 6}},
         2,
         20,
         2,
         20,
         1,
         5},
        {"a missing level record stops the replay, not the stored gain",
         1,
         50,
         200,
         3,
         {{1, 100, 2, 5}},
         3,
         50,
         2,
         0,
         0,
         0},
        {"a pet already past the result's level keeps its level",
         3,
         5,
         10,
         2,
         {{1, 100, 1, 5}, {2, 100, 1, 5}, {3, 100, 1, 5}},
         3,
         15,
         3,
         15,
         0,
         0},
    };
    for (const ReplayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Records of the case before would otherwise remain, and the case with the missing record
        // depends on levels 2 and 3 being absent.
        TableManager::ReleaseForTests();
        Levels(1, c.table);
        Pet(1) = PetInfo{1, c.level, c.curExp, 0, 1, false};
        PetSkillRet result;
        result.skillUsed = 1;
        result.skillExp = c.skillExp;
        result.levelSrc = c.level;
        result.levelDest = c.levelDest;
        int closed = 0;
        ASSERT_NE(PetSkillOverController::createAndPopup(1, 500, result, Vector3{0, 2, 0},
                                                         [&] { ++closed; }),
                  nullptr);
        // Checked before the clock moves: the stored pet has the gain already, while the popup's
        // own pet is still at the old level.
        EXPECT_EQ(Pet(1).level, c.storedLevel);
        EXPECT_EQ(Pet(1).curExp, c.storedExp);
        ASSERT_NE(Popup(), nullptr);
        EXPECT_EQ(Popup()->petInfo().level, c.level);
        int levelUps = 0, stars = 0;
        PetInfo shown;
        // At most 1200 rounds of 0.05, that is 60 seconds; a popup that does not close by itself
        // fails the check after the loop.
        for (int i = 0; i < 1200 && Popup(); ++i) {
            if (PetSkillOverController* open = Popup()) {
                // Read before each advance, because the popup may be gone after it. What remains
                // at the end is the last state that was visible.
                levelUps = open->levelUpsShown();
                stars = open->starsShown();
                shown = open->petInfo();
            }
            Advance(0.05, 0.05);
        }
        EXPECT_EQ(Popup(), nullptr);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(Pet(1).level, c.storedLevel);
        EXPECT_EQ(Pet(1).curExp, c.storedExp);
        EXPECT_EQ(shown.level, c.shownLevel);
        EXPECT_EQ(shown.curExp, c.shownExp);
        EXPECT_EQ(levelUps, c.levelUps);
        EXPECT_EQ(stars, c.stars);
        // One more second shows that the closing callback does not come a second time.
        Advance(1);
        EXPECT_EQ(closed, 1);
    }
}

TEST_F(PetSkillPopupsTest, APopupClosedEarlyLeavesTheWholeGainStored) {
    // The same numbers as the replay with two levels up: 50 + 170 ends at level 3 with 20.
    Levels(1, {{1, 100, 2, 5}, {2, 100, 3, 6}, {3, 100, 1, 7}});
    PetSkillRet result;
    result.skillUsed = 1;
    result.skillExp = 170;
    result.levelSrc = 1;
    result.levelDest = 3;
    Pet(1) = PetInfo{1, 1, 50, 0, 1, false};
    int closed = 0;
    ASSERT_NE(PetSkillOverController::createAndPopup(1, 10, result, Vector3{}, [&] { ++closed; }),
              nullptr);
    // One second in, the replay is still under way, so the popup exists to be closed.
    Advance(1.0, 0.05);
    Popup()->Close();
    Advance(1);
    EXPECT_EQ(closed, 1);
    // The extra parentheses keep the macro from splitting the braces at their commas. The values
    // are those of the finished gain, although the replay was cut short.
    EXPECT_EQ(Pet(1), (PetInfo{1, 3, 20, 0, 1, false}));
}

TEST_F(PetSkillPopupsTest, APetWithoutAnyLevelRecordClosesThePopupAndKeepsThePet) {
    // Without a record for its own level the pet gets nothing: neither the 50 experience nor level
    // 5 is stored, unlike a pet that merely lacks a later record. The callback still comes once.
    Pet(2) = PetInfo{2, 4, 7, 0, 1, false};
    PetSkillRet result;
    result.skillUsed = 1;
    result.skillExp = 50;
    result.levelDest = 5;
    int closed = 0;
    PetSkillOverController::createAndPopup(2, 100, result, Vector3{}, [&] { ++closed; });
    Advance(0.5);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Pet(2), (PetInfo{2, 4, 7, 0, 1, false}));
}

TEST_F(PetSkillPopupsTest, TheResultShowsCoinsForParrotAndSharkAndWordsForTheTurtle) {
    struct Case {
        int petId;
        int64_t coins;
        bool coinsShown;
        std::string text;
    };
    // For pet 3 the number is no amount to display but picks the sentence: 1 for a guarded island,
    // 0 for one guarded while the player was away.
    const Case cases[] = {
        {2, 1234567, true, "1,234,567"},
        {3, 1, false, "Your turtle guarded the island"},
        {3, 0, false, "Your turtle guarded the island while you were away"},
    };
    for (const Case& c : cases) {
        // Keeps the two cases of pet 3 apart in the output, as 31 and 30.
        SCOPED_TRACE(c.petId * 10 + c.coins);
        Levels(c.petId, {{1, 100, 1, 5}});
        Pet(c.petId) = PetInfo{c.petId, 1, 0, 0, 1, false};
        PetSkillOverController::createAndPopup(c.petId, c.coins, PetSkillRet{}, Vector3{}, {});
        PetSkillOverController* popup = Popup();
        ASSERT_NE(popup, nullptr);
        // One of the two texts is active and the other hidden, so coins and words are not shown
        // together.
        EXPECT_EQ(popup->coinText->node().activeSelf(), c.coinsShown);
        EXPECT_EQ(popup->desText->node().activeSelf(), !c.coinsShown);
        EXPECT_EQ(c.coinsShown ? popup->coinText->text : popup->desText->text, c.text);
        // The next case finds its popup by type, so this one must be gone by then.
        popup->Close();
        Advance(1);
    }
}

TEST_F(PetSkillPopupsTest, TheSkillTipDescribesThisLevelAndTheNextOrTheLastLevel) {
    // Both numbers of the next level come from its own record: at level 1 the tip promises the 8
    // and the 3 stars of record 2. Level 2 is the last one, so words take their place.
    Levels(1, {{1, 100, 2, 5}, {2, 200, 3, 8}});
    struct Case {
        int level;
        std::string next;
    };
    for (const Case& c : {Case{1, "Next level: 8% and 3 stars"}, Case{2, "Highest level"}}) {
        SCOPED_TRACE(c.level);
        Pet(1) = PetInfo{1, c.level, 0, 0, 1, false};
        PetSkillInfoController* tip =
            PetSkillInfoController::createAndPopup(1, Vector3{1, 1, 0}, Handle<Component>());
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->skillText->text, c.level == 1 ? "Raids pay 5% more" : "Raids pay 8% more");
        EXPECT_EQ(tip->nextLevelText->text, c.next);
        tip->Close();
        Step(0);
    }
}

}  // namespace
}  // namespace tolvaro
