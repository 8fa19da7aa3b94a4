#include <gtest/gtest.h>

#include "data/TableManager.h"
#include "engine/SceneLoader.h"
#include "pets/PetManager.h"
#include "profile/HProfileManager.h"
#include "support/LiveNetTest.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

// The pet service against the local game server, which keeps the pets of each connection
// from the login fixture on (pet 1 an egg; 300 experience food, 3 common food, free food
// ready; levels of 100, 200, 400 experience, the second and third paying 5 and 10 stars).
class IntegrationPetTest : public testing::LiveNetTest {
  protected:
    void SetUp() override {
        LiveNetTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TableManager::ReleaseForTests();
        HProfileManager::Release();
        ASSERT_TRUE(GuestLogin());
        ASSERT_TRUE(firstLogin && firstLogin->profile && firstLogin->petLevelConfigMap);
        HProfileManager::Instance().SetProfile(*firstLogin->profile, 0);
        const json::value levels = *firstLogin->petLevelConfigMap;
        TableManager::loadServerPetData(&levels);
    }
    void TearDown() override {
        PetManager::Release();
        UIManager::DestroySelf();
        Pump(0.05);
        LiveNetTest::TearDown();
    }
    // Runs one operation to its answer.
    bool Done(const std::function<void(std::function<void(bool)>)>& start) {
        std::optional<bool> answer;
        start([&](bool ok) { answer = ok; });
        return WaitFor([&] { return answer.has_value(); }) && *answer;
    }
    bool Feed(ItemType food, int32_t* stars = nullptr) {
        return Done([&](std::function<void(bool)> done) {
            PetManager::Instance().feedPet(1, static_cast<int32_t>(food),
                                           [done, stars](bool ok, int32_t gained) {
                                               if (stars)
                                                   *stars = gained;
                                               done(ok);
                                           });
        });
    }
};

TEST_F(IntegrationPetTest, HatchFeedAndLevelUpKeepTheServersState) {
    auto pets = []() -> PetManager& { return PetManager::Instance(); };
    ASSERT_TRUE(PetManager::isOwnedEgg(pets().getPetInfo(1)));
    const int32_t starsBefore = HProfileManager::Instance().Stars();
    ASSERT_TRUE(Done([&](auto done) { pets().hatchEgg(1, done); }));
    EXPECT_TRUE(PetManager::isHatched(pets().getPetInfo(1)));
    EXPECT_EQ(pets().getPetInBattle(), 1);

    // Free food (20 experience) and common food (60) keep it at level 1 and make it active.
    ASSERT_TRUE(Feed(ItemType::PetFoodFree));
    EXPECT_GT(pets().getFreeFeedCD(), LoginManager::Instance().getServerTime());
    ASSERT_TRUE(Feed(ItemType::PetFoodComm));
    EXPECT_EQ(pets().getPetInfo(1).level, 1);
    EXPECT_EQ(pets().getPetInfo(1).curExp, 80);
    EXPECT_EQ(pets().getPetFoodComm(), 2);
    EXPECT_TRUE(
        PetManager::isActive(pets().getPetInfo(1), LoginManager::Instance().getServerTime()));
    // The free food is cooling down: the server refuses it and nothing changes.
    const PetInfo fed = pets().getPetInfo(1);
    bool refused = true;
    pets().feedPet(1, static_cast<int32_t>(ItemType::PetFoodFree),
                   [&](bool ok, int32_t) { refused = !ok; });
    ASSERT_TRUE(WaitFor([] { return SceneLoader::FindComponent<NoticeController>() != nullptr; }));
    EXPECT_EQ(pets().getPetInfo(1), fed);
    // Released with its notice still up, the service answers the refused feed.
    PetManager::Release();
    EXPECT_TRUE(refused);

    // The experience food (300) crosses two levels, whose stars the server grants.
    int32_t gained = 0;
    ASSERT_TRUE(Feed(ItemType::PetExp, &gained));
    EXPECT_EQ(pets().getPetInfo(1).level, 3);
    EXPECT_EQ(pets().getPetInfo(1).curExp, 80);
    EXPECT_EQ(pets().getPetExp(), 0);
    EXPECT_EQ(gained, 15);
    EXPECT_EQ(HProfileManager::Instance().Stars(), starsBefore + 15);
    EXPECT_FLOAT_EQ(PetManager::expProgress(pets().getPetInfo(1)), 0.2f);
}

}  // namespace
}  // namespace tolvaro
