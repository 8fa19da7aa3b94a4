/*
 * Tests the service that reads pets from the player's profile and sends feeding, hatching and the
 * choice of the pet in battle to the server. Each test logs in over a fake connection with a fixed
 * profile, starts an operation, answers its request by hand and compares the callback, the profile
 * and the logged events. Much of it is about one promise: a callback runs exactly once, whether
 * the operation succeeds, fails, times out, is refused, loses its connection or is released. The
 * rest covers placeholders for pets not owned, rewards and skill experience carried over several
 * levels.
 */
#include "pets/PetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "data/TableManager.h"
#include "engine/ui/Input.h"
#include "model/ItemChangeEventParam.h"
#include "profile/HProfileManager.h"
#include "support/HeldAnalytics.h"
#include "support/NetTestSupport.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kFeed = "logic.logicHandler.feedPet";
constexpr const char* kHatch = "logic.logicHandler.hatchPet";
constexpr const char* kSelect = "logic.logicHandler.setPetInBattle";
// Path of the notice's confirm button in the node tree. Successive notices use the same path, so
// one has to be gone before the next can be tapped.
constexpr const char* kNoticeOk = "UIRoot/HighestPopupRoot/NoticeController000/OkButton";
// Pet 1 hatched at level 2, pet 2 an egg; pet 1 in battle; 12 stars.
constexpr const char* kLogin = R"({"type":"S2CLogin","serverTime":1767225600000,
    "profile":{"_id":"p1","island":{"id":1,"name":"isle1"},"stars":12,
      "petData":{"pets":{"1":{"id":1,"level":2,"curExp":30,"activeExpireTime":0,"status":1},
                         "2":{"id":2,"level":1,"curExp":0,"activeExpireTime":0,"status":0}},
                 "petInBattle":1,"petExp":500,"petFoodComm":3,"petFoodFree":1,
                 "freeFeedCD":1767225000000}}})";

Item Grant(ItemType type, int32_t id, int64_t count) {
    Item item;
    item.itemType = type;
    item.itemId = id;
    item.itemCount = count;
    return item;
}

PetSkillRet Gain(int32_t skillExp, int32_t levelSrc, int32_t levelDest) {
    PetSkillRet ret;
    ret.skillExp = skillExp;
    ret.levelSrc = levelSrc;
    ret.levelDest = levelDest;
    return ret;
}

struct FeedAnswer {
    // The defaults differ from a real answer: a failed feed reports 0 stars, so -1 shows that the
    // callback has not run.
    bool success = false;
    int32_t stars = -1;
    int calls = 0;
};

class PetManagerTest : public testing::NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        connector = &LoginGuest(kLogin);
        // Levels for pet 1 alone. Tests below depend on pets 2 and 3 having no table, so adding
        // one here changes their results.
        auto levels = json::Parse(R"({"1":[{"level":1,"exp":50},{"level":2,"exp":100},
                                           {"level":3,"exp":200,"stars":4}]})",
                                  "test");
        TableManager::loadServerPetData(&*levels);
        Step(0);
    }
    // Also called in the middle of a test to start a case afresh, so it has to leave nothing
    // behind that a following SetUp would trip over. The service is released first, while the
    // interface and the network it uses are still there.
    void TearDown() override {
        PetManager::Release();
        UIManager::DestroySelf();
        Step(0);
        NetTest::TearDown();
    }
    // Fetched anew on each call because some tests release the service and go on using it; a kept
    // reference would dangle.
    static PetManager& Pets() { return PetManager::Instance(); }
    static HProfile& Profile() { return *HProfileManager::Instance().ForTests().profile; }
    // Answers the latest request on the route. The step then delivers the reply, so callers can
    // check results straight away.
    void Answer(const char* route, std::string_view reply) {
        ASSERT_NE(connector->Last(route), nullptr) << route;
        connector->Answer(connector->Last(route)->id, Obj(reply));
        Step(0);
    }
    size_t Sent(const std::string& route) const {
        size_t n = 0;
        for (const auto& r : connector->requests)
            n += r.route == route;
        return n;
    }
    // Holds the answer by reference: it must outlive the operation, including one that is ended by
    // a release.
    PetManager::FeedCallback Record(FeedAnswer& answer) {
        return [&answer](bool ok, int32_t stars) {
            answer.success = ok;
            answer.stars = stars;
            ++answer.calls;
        };
    }
    static bool ConfirmNotice() {
        const bool tapped = Input::Tap(kNoticeOk);
        // The dialog closes with its animation before the next one takes its name.
        Advance(1.0);
        return tapped;
    }

    testing::FakeNetConnection* connector = nullptr;
};

TEST_F(PetManagerTest, ReadsGiveStoredPetsAndPlaceholdersForTheOthers) {
    const std::vector<PetInfo> list = Pets().getPetList();
    // The profile holds two pets; the third entry is a placeholder made up for an id without a
    // record.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].level, 2);
    EXPECT_TRUE(PetManager::isHatched(list[0]));
    EXPECT_TRUE(PetManager::isOwnedEgg(list[1]));
    EXPECT_TRUE(list[2].isEgg);
    EXPECT_EQ(list[2].id, 3);
    EXPECT_EQ(list[2].status, PetManager::kNotOwned);
    EXPECT_EQ(Pets().getPetInBattle(), 1);
    EXPECT_EQ(Pets().getPetExp(), 500);
    EXPECT_EQ(Pets().getPetFoodComm(), 3);
    EXPECT_EQ(Pets().getPetFoodFree(), 1);
    EXPECT_EQ(Pets().getFreeFeedCD(), 1767225000000);
    // A placeholder is never stored.
    EXPECT_EQ(Pets().getPetInfo(5).id, 5);
    EXPECT_TRUE(Pets().getPetInfo(5).isEgg);
    EXPECT_FALSE(Profile().pets.contains(5));
    EXPECT_EQ(Profile().pets.size(), 2u);
    // The reads follow the profile's record.
    Profile().pets.at(1).curExp = 40;
    // Level 2 needs 100, so 40 gives 0.4. Pet 3 has neither a record nor a level table and gives 0
    // instead of dividing by a missing value.
    EXPECT_FLOAT_EQ(PetManager::expProgress(Pets().getPetInfo(1)), 0.4f);
    EXPECT_FLOAT_EQ(PetManager::expProgress(Pets().getPetInfo(3)), 0.0f);
}

TEST_F(PetManagerTest, AProfileWithoutPetDataHasThreeNotOwnedPets) {
    HProfile bare;
    bare._id = "p1";
    // The new profile has no pet data at all, unlike the login's, so each read has to fall back to
    // its default.
    HProfileManager::Instance().SetProfile(bare, 10);
    for (const PetInfo& pet : Pets().getPetList()) {
        EXPECT_TRUE(pet.isEgg) << pet.id;
        EXPECT_EQ(pet.status, PetManager::kNotOwned) << pet.id;
    }
    EXPECT_EQ(Pets().getPetInBattle(), 0);
    EXPECT_EQ(Pets().getPetExp(), 0);
    EXPECT_EQ(Pets().getPetFoodComm(), 0);
}

TEST_F(PetManagerTest, GrantsOfEggsAndFoodGoThroughTheProfile) {
    struct Case {
        ItemType type;
        int32_t id;
        int32_t count;
        int32_t level;  // of pet `id` afterwards; 0: no record
        int32_t status;
    };
    const Case cases[] = {
        {ItemType::Pet, 3, 1, 1, PetManager::kEgg},      // a new egg
        {ItemType::Pet, 1, 1, 2, PetManager::kHatched},  // owned already: kept as it is
        {ItemType::Coin, 5, 1, 0, 0},                    // not an egg
    };
    for (const Case& c : cases) {
        // Goes through the general reward path, not the pet service, so this also covers the
        // hand-over between the two.
        HProfileManager::Instance().addRewardItems(std::vector<Item>{Grant(c.type, c.id, c.count)},
                                                   "test");
        const auto stored = Profile().pets.find(c.id);
        const PetInfo* pet = stored == Profile().pets.end() ? nullptr : &stored->second;
        // Level 0 in the table stands for no record: a coin with id 5 must not create pet 5.
        ASSERT_EQ(pet != nullptr, c.level > 0) << c.id;
        if (pet) {
            EXPECT_EQ(pet->level, c.level) << c.id;
            EXPECT_EQ(pet->status, c.status) << c.id;
            // Pet 1 keeps its 30 experience; a second egg must not reset a pet that is already
            // raised.
            EXPECT_EQ(pet->curExp, c.id == 1 ? 30 : 0) << c.id;
        }
    }

    std::vector<std::pair<ItemType, int32_t>> changes;
    ScopedConnection heard =
        EventManager::Instance().AddListener(EventManager::Keys::ItemChanged, [&](IEventParam* p) {
            auto* change = static_cast<ItemChangeEventParam*>(p);
            changes.emplace_back(change->ItemType, change->itemNum);
        });
    HProfileManager::Instance().addRewardItems(
        std::vector<Item>{Grant(ItemType::PetExp, 0, 250), Grant(ItemType::PetFoodComm, 0, 2)},
        "test");
    EXPECT_EQ(Pets().getPetExp(), 750);
    EXPECT_EQ(Pets().getPetFoodComm(), 5);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0], std::make_pair(ItemType::PetExp, 250));
    EXPECT_EQ(changes[1], std::make_pair(ItemType::PetFoodComm, 2));
}

TEST_F(PetManagerTest, AFeedStoresTheReplyAtOnceAndCountsTheStarsGained) {
    struct Case {
        int32_t stars;  // in the reply; the player has 12
        int32_t gained;
        int levelUp;
    };
    // The gain is the reply's stars minus the player's, never below 0: 16 - 12 gives 4, while 10 -
    // 12 gives 0 and not -2. The stored total still follows the reply, down to 10.
    const Case cases[] = {{12, 0, 0}, {16, 4, 1}, {10, 0, 0}};
    for (const Case& c : cases) {
        // The previous pass stored its reply's stars, so the count goes back to 12 for the gain to
        // come out as listed.
        HProfileManager::Instance().SetStars(12, HProfileManager::Notify::Quiet);
        FeedAnswer answer;
        Pets().feedPet(1, static_cast<int32_t>(ItemType::PetFoodComm), Record(answer));
        ASSERT_EQ(connector->Last(kFeed)->body.at("foodType").as_int64(), 15);
        EXPECT_TRUE(Pets().busy());
        Answer(kFeed, R"({"type":"S2CFeedPet","stars":)" + std::to_string(c.stars) +
                          R"(,"petExp":500,"petFoodComm":2,"freeFeedCD":1767229200000,
            "petInfo":{"id":1,"level":3,"curExp":10,"activeExpireTime":1767232800000,"status":1},
            "petLevelConfigList":[{"level":4,"exp":400}]})");
        EXPECT_EQ(answer.calls, 1);
        EXPECT_TRUE(answer.success);
        EXPECT_EQ(answer.stars, c.gained) << c.stars;
        EXPECT_FALSE(Pets().busy());
        EXPECT_EQ(Pets().getPetInfo(1).level, 3);
        EXPECT_EQ(Pets().getPetInfo(1).activeExpireTime, 1767232800000);
        EXPECT_EQ(Pets().getPetFoodComm(), 2);
        EXPECT_EQ(Pets().getFreeFeedCD(), 1767229200000);
        EXPECT_EQ(HProfileManager::Instance().Stars(), c.stars);
        // Level 4 is not in the table from SetUp; it comes from the list in the reply.
        ASSERT_NE(PetManager::levelData(1, 4, false), nullptr);
        const auto& log = testing::LastHeldAnalytics();
        EXPECT_EQ(log.event_name, "pet_feed");
        EXPECT_EQ(log.logEvent.Text("type"), "PetFoodComm");
        // Follows the stars gained, not the pet's level: in the first case the pet goes from level
        // 2 to 3 and this is still 0, because the stars stay at 12.
        EXPECT_EQ(log.logEvent.Int("level_up"), c.levelUp);
        EXPECT_EQ(log.logEvent.Int("use_state"), 1);
    }
}

TEST_F(PetManagerTest, AFailedFeedAnswersOnceWhenItsNoticeIsConfirmedAndChangesNothing) {
    struct Case {
        const char* name;
        std::optional<std::string> reply;  // none: the request times out
    };
    // The time-out goes last: the same pet's feed is refused while its answer may still come.
    const Case cases[] = {
        {"error", R"({"type":"S2CFeedPet","errorCode":3001})"},
        {"another pet's record", R"({"type":"S2CFeedPet","stars":20,"petExp":0,
            "petFoodComm":0,"petInfo":{"id":2,"level":9,"status":1}})"},
        {"time-out", std::nullopt},
    };
    // A copy, not a reference, so it can show that failed feeds leave the profile as it was.
    const HProfile before = Profile();
    for (const Case& c : cases) {
        FeedAnswer answer;
        Pets().feedPet(1, static_cast<int32_t>(ItemType::PetExp), Record(answer));
        if (c.reply)
            Answer(kFeed, *c.reply);
        else
            Advance(10.5, 0.5);
        // A failed feed puts up a notice first and keeps the callback until the player confirms
        // it. The service stays busy for that time, so the caller cannot start anything behind the
        // notice.
        EXPECT_EQ(answer.calls, 0) << c.name;
        EXPECT_TRUE(Pets().busy()) << c.name;
        // Nothing else goes out while the notice is up.
        FeedAnswer refused;
        Pets().feedPet(1, static_cast<int32_t>(ItemType::PetExp), Record(refused));
        // The refusal is immediate and does not wait for the notice that is already up.
        EXPECT_EQ(refused.calls, 1) << c.name;
        EXPECT_FALSE(refused.success) << c.name;
        ASSERT_TRUE(ConfirmNotice()) << c.name << ": " << Input::LastMiss();
        EXPECT_EQ(answer.calls, 1) << c.name;
        EXPECT_FALSE(answer.success) << c.name;
        EXPECT_EQ(answer.stars, 0) << c.name;
        EXPECT_FALSE(Pets().busy()) << c.name;
        // This matters most for the reply with pet 2's record: it carries no error, but it answers
        // a feed of pet 1, so none of its values may be stored, not even its 20 stars.
        EXPECT_EQ(Profile().pets, before.pets) << c.name;
        EXPECT_EQ(Profile().petExp, before.petExp) << c.name;
        EXPECT_EQ(Profile().stars, before.stars) << c.name;
    }
    // One request for each case; the refused feeds never reached the connection.
    EXPECT_EQ(Sent(kFeed), 3u);
}

// An answer after the time-out is stored once, without a notice, and the same pet's operation
// is refused meanwhile; an operation cut with its connection ends at once and does not go again
// after the relogin, whose profile says what the server did.
TEST_F(PetManagerTest, ALateAnswerIsStoredOnceQuietlyAndACutOperationEndsAtOnce) {
    using Start = std::function<void(PetManager&, PetManager::DoneCallback)>;
    // These wrappers give the three operations one shape so that a single loop can run them. The
    // feed's star count is dropped because just success matters here.
    const Start feed = [](PetManager& pets, PetManager::DoneCallback done) {
        pets.feedPet(1, static_cast<int32_t>(ItemType::PetFoodComm),
                     [done](bool ok, int32_t) { done(ok); });
    };
    const Start hatch = [](PetManager& pets, PetManager::DoneCallback done) {
        pets.hatchEgg(2, std::move(done));
    };
    const Start select = [](PetManager& pets, PetManager::DoneCallback done) {
        pets.setPetInBattle(2, std::move(done));
    };
    struct Case {
        const char* name;
        const char* route;
        const Start* start;
        bool cut;  // else the answer comes after the time-out
        const char* reply;
        std::function<bool()> stored;
        const char* logged;  // the analytics event of a stored answer
    };
    // Each check is false right after login, where pet 1 is level 2 with 3 food, pet 2 is an egg
    // and pet 1 is in battle. A true result can therefore come only from the late answer.
    const auto fed = [] { return Pets().getPetInfo(1).level == 3 && Pets().getPetFoodComm() == 2; };
    const auto hatched = [] { return Pets().getPetInfo(2).status == PetManager::kHatched; };
    const auto selected = [] { return Pets().getPetInBattle() == 2; };
    const Case cases[] = {
        {"a late feed", kFeed, &feed, false,
         R"({"type":"S2CFeedPet","stars":12,"petExp":500,"petFoodComm":2,
             "petInfo":{"id":1,"level":3,"curExp":0,"activeExpireTime":0,"status":1}})",
         fed, "pet_feed"},
        {"a late hatch", kHatch, &hatch, false,
         R"({"type":"S2CHatchPet","petInBattle":1,"petFoodComm":3,"petExp":500})", hatched,
         nullptr},
        {"a late choice of the pet in battle", kSelect, &select, false,
         R"({"type":"S2CSetPetInBattle","petId":2})", selected, "pet_select"},
        {"a cut feed", kFeed, &feed, true, nullptr, fed, nullptr},
        {"a cut choice of the pet in battle", kSelect, &select, true, nullptr, selected, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new login: an operation that timed out keeps blocking its pet, and a
        // cut case leaves its connection dead. SetUp also points the connector at the new
        // connection.
        TearDown();
        SetUp();
        std::vector<bool> answers;
        const auto record = [&answers](bool ok) { answers.push_back(ok); };
        (*c.start)(Pets(), record);
        // Kept so that the answer can still be given to this very request after it has timed out.
        const uint32_t id = connector->Last(c.route)->id;
        if (c.cut)
            connector->RaiseState(NetWorkState::DISCONNECTED);
        else
            Advance(10.5, 0.5);
        // The notice is up at once; the caller hears of the failure when it is confirmed.
        ASSERT_TRUE(ConfirmNotice()) << Input::LastMiss();
        EXPECT_EQ(answers, std::vector<bool>{false});
        EXPECT_FALSE(c.stored());
        if (c.cut) {
            // The relogin brings its own connection. No request on it means that the cut operation
            // was not sent again, and the service must be free for new ones.
            testing::FakeNetConnection& again = LoginGuest(kLogin);
            EventManager::Instance().TriggerEvent(EventManager::Keys::OnReconnectSuccess);
            Step(0);
            EXPECT_EQ(again.Last(c.route), nullptr);
            EXPECT_FALSE(Pets().busy());
            continue;
        }
        // Asked again while the answer may still come, it goes nowhere.
        (*c.start)(Pets(), record);
        Step(0);
        ASSERT_TRUE(ConfirmNotice()) << Input::LastMiss();
        EXPECT_EQ(answers, (std::vector<bool>{false, false}));
        EXPECT_EQ(Sent(c.route), 1u);
        // Counts the events logged so far under the case's name, or 0 for the hatch, which lists
        // none. The comparison below is with the count before the answer, so earlier events do not
        // matter.
        const auto logs = [&c] {
            const auto names = testing::HeldAnalyticsNames();
            return c.logged ? std::count(names.begin(), names.end(), c.logged) : 0;
        };
        const auto logged = logs();
        // The same answer is delivered twice. The second must change nothing: one event is logged,
        // no notice appears and the caller, already told of the failure, is not called again.
        connector->AnswerKeeping(id, Obj(c.reply));
        connector->AnswerKeeping(id, Obj(c.reply));
        Step(0);
        EXPECT_TRUE(c.stored());
        EXPECT_FALSE(Input::Tap(kNoticeOk));
        EXPECT_EQ(answers.size(), 2u);
        EXPECT_EQ(logs(), logged + (c.logged ? 1 : 0));
    }
}

TEST_F(PetManagerTest, FeedPreconditionsOfTheServiceRefuseAtOnce) {
    FeedAnswer notFood;
    // Coins are not pet food, so the callback fails during the call itself and nothing is sent.
    Pets().feedPet(1, static_cast<int32_t>(ItemType::Coin), Record(notFood));
    EXPECT_EQ(notFood.calls, 1);
    EXPECT_FALSE(notFood.success);
    FeedAnswer first, second;
    Pets().feedPet(1, static_cast<int32_t>(ItemType::PetFoodFree), Record(first));
    // A second feed while the first is on its way fails at once and leaves the first waiting.
    Pets().feedPet(1, static_cast<int32_t>(ItemType::PetFoodFree), Record(second));
    EXPECT_EQ(Sent(kFeed), 1u);
    EXPECT_EQ(second.calls, 1);
    EXPECT_FALSE(second.success);
    EXPECT_EQ(first.calls, 0);
    // The one on its way is answered by the release, before its answerer goes.
    PetManager::Release();
    EXPECT_EQ(first.calls, 1);
    EXPECT_FALSE(first.success);
}

TEST_F(PetManagerTest, HatchAndSetInBattleStoreTheReplies) {
    std::vector<bool> answers;
    Pets().hatchEgg(2, [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(connector->Last(kHatch)->body.at("petId").as_int64(), 2);
    // The reply has no record of the pet, just the totals, so the service itself turns the stored
    // egg into a hatched pet and keeps its level 1.
    Answer(kHatch, R"({"type":"S2CHatchPet","petInBattle":2,"petFoodComm":6,"petExp":800,
        "petLevelConfigList":[{"level":1,"exp":60}]})");
    ASSERT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(Pets().getPetInfo(2).status, PetManager::kHatched);
    EXPECT_EQ(Pets().getPetInfo(2).level, 1);
    EXPECT_EQ(Pets().getPetInBattle(), 2);
    EXPECT_EQ(Pets().getPetFoodComm(), 6);
    EXPECT_EQ(Pets().getPetExp(), 800);
    // Pet 2 had no level table before; the list in the reply creates one.
    EXPECT_EQ(PetManager::levelData(2, 1, false)->exp, 60);

    Pets().setPetInBattle(1, [&](bool ok) { answers.push_back(ok); });
    Answer(kSelect, R"({"type":"S2CSetPetInBattle","petId":1})");
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_EQ(Pets().getPetInBattle(), 1);
    EXPECT_EQ(testing::LastHeldAnalytics().event_name, "pet_select");
    // The level of pet 1, the pet chosen, as stored in the profile; the reply names the pet and
    // nothing more.
    EXPECT_EQ(testing::LastHeldAnalytics().logEvent.Int("pet_level"), 2);
}

TEST_F(PetManagerTest, AReleaseAnswersTheOperationInFlightOnce) {
    int calls = 0;
    bool success = true;
    Pets().setPetInBattle(2, [&](bool ok) {
        ++calls;
        success = ok;
    });
    PetManager::Release();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(success);
    // The server's answer still arrives after the release. It must neither call back a second time
    // nor change the pet in battle, which stays 1.
    Answer(kSelect, R"({"type":"S2CSetPetInBattle","petId":2})");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Pets().getPetInBattle(), 1);
}

TEST_F(PetManagerTest, ASkillGainWalksTheLevelTableAndIsStoredAtOnce) {
    struct Case {
        const char* name;
        int32_t petId;
        PetSkillRet ret;
        int32_t level, curExp;
    };
    // Each pet starts at level 2 with 30; pet 1 needs 100 at level 2 and 200 from level 3 on
    // (the last record stands for the levels past it); pet 2 has no level table.
    const Case cases[] = {
        {"same level", 1, Gain(50, 2, 2), 2, 80},
        {"two levels", 1, Gain(300, 2, 4), 4, 30},
        {"past the table", 1, Gain(900, 2, 6), 6, 230},
        {"destination below", 1, Gain(5, 2, 1), 2, 35},
        {"missing record", 2, Gain(500, 2, 3), 2, 30},
    };
    // Experience is added first, then each level's need is taken off until the destination is
    // reached. "Two levels": 30 + 300 = 330, less 100 and 200 leaves 30 at level 4. "Past the
    // table": 930 less 100 and three times 200 leaves 230 at level 6, where it stops although 230
    // exceeds 200. "Destination below" adds 5 and keeps level 2. Without a table the gain is
    // dropped.
    for (const Case& c : cases) {
        // The gain is stored, so each pass sets the pet back to level 2 with 30.
        PetInfo start = Pets().getPetInfo(c.petId);
        start.level = 2;
        start.curExp = 30;
        Pets().updatePetInfo(start);
        // Returns the record as it was before the gain, so a caller has both ends of the change:
        // this one and the stored one.
        const PetInfo before = Pets().applySkillGain(c.petId, c.ret);
        EXPECT_EQ(before.level, 2) << c.name;
        EXPECT_EQ(before.curExp, 30) << c.name;
        EXPECT_EQ(Pets().getPetInfo(c.petId).level, c.level) << c.name;
        EXPECT_EQ(Pets().getPetInfo(c.petId).curExp, c.curExp) << c.name;
    }
    // A pet without a record gets no gain: the placeholder comes back and nothing is written to
    // the profile.
    EXPECT_TRUE(Pets().applySkillGain(3, Gain(10, 1, 1)).isEgg);
    EXPECT_FALSE(Profile().pets.contains(3));
}

}  // namespace
}  // namespace tolvaro
