#include "island/PlayerIslandManager.h"

#include <gtest/gtest.h>

#include "app/checks/CheckManager.h"
#include "events/EventTestSupport.h"
#include "island/IslandCompletion.h"
#include "island/PlayerIslandTestSupport.h"
#include "island/QKIslandFinishController.h"
#include "model/GoToNextIslandEventParam.h"
#include "net/messages/StoreMessages.h"
#include "store/QKReplenishController.h"
#include "store/StoreManager.h"
#include "support/BundleWriter.h"
#include "support/TempDataDir.h"

namespace tolvaro {
namespace {

class PlayerIslandManagerTest : public testing::SmallIslandTest {
  protected:
    void SetUp() override {
        SmallIslandTest::SetUp();
        Start({0, 0, 11, 0, 0}, 1000);
        testing::TestConnections() += EventManager::Instance().AddListener(
            EventManager::Keys::OnBuildBuilding, [this](IEventParam*) { ++built; });
    }

    int built = 0;
};

TEST_F(PlayerIslandManagerTest, TwoTapsSendTwoRequestsOneAfterTheOtherAndBothAnimate) {
    manager->OnFixOrShowShop(0);
    manager->OnFixOrShowShop(1);
    manager->OnFixOrShowShop(1);  // already queued
    Step(0);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(manager->QueueSize(), 2u);
    EXPECT_EQ(manager->UnderBuildCnt(), 2);
    EXPECT_TRUE(manager->IsUnderConstruction(0));
    EXPECT_TRUE(manager->IsUnderConstruction(1));
    EXPECT_EQ(
        json::Serialize(sent[0]->body),
        R"({"islandId":1,"buildingType":0,"buildingLevel":0,"fixFlag":0,"extraInfo":"island_00100"})");
    EXPECT_EQ(Profile().Coins(), 1000);  // nothing taken before the server confirms

    Reply(sent[0], R"(,"buildingLevel":1,"costCoins":100,"addedStars":2,"coins":900)");
    sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(json::AsInt32(sent[1]->body.at("buildingType")), 1);
    EXPECT_EQ(Profile().Coins(), 900);
    EXPECT_EQ(Profile().Profile().island->buildings->at(0), 1);
    EXPECT_EQ(manager->GetIslandData().House().Level, 1);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(Profile().Stars(), 5);  // stars fly when the hammer animation ends
    Advance(PlayerIslandManager::kBuildAnimSeconds);
    EXPECT_EQ(Profile().Stars(), 7);
    EXPECT_FALSE(manager->IsUnderConstruction(0));
    EXPECT_TRUE(manager->IsUnderConstruction(1));

    Reply(sent[1], R"(,"buildingLevel":1,"costCoins":110,"addedStars":1,"coins":790)");
    Advance(PlayerIslandManager::kBuildAnimSeconds);
    EXPECT_EQ(Profile().Coins(), 790);
    EXPECT_EQ(Profile().Stars(), 8);
    EXPECT_FALSE(manager->IsBuildIng());
    EXPECT_EQ(manager->RequestState(), PlayerIslandManager::State::Responded);
}

TEST_F(PlayerIslandManagerTest, AManagerGoneBeforeItsReplyIsNotCalled) {
    manager->OnFixOrShowShop(0);
    Step(0);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    Node::Destroy(manager->node());
    manager = nullptr;
    Step(0);
    Reply(sent[0], R"(,"buildingLevel":1,"costCoins":100,"addedStars":2,"coins":900)");
    Advance(PlayerIslandManager::kBuildAnimSeconds + PlayerIslandManager::kRequestTimeout);
    EXPECT_EQ(built, 0);
    EXPECT_EQ(Profile().Coins(), 1000);
    EXPECT_EQ(Profile().Stars(), 5);
    EXPECT_EQ(NetManager::Instance().PendingTimeoutCount(), 0u);
}

TEST_F(PlayerIslandManagerTest, RepliesThatAnswerNoPendingRequestChangeNothing) {
    manager->UpgradeBuilding(0);
    Step(0);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // A reply to this request that names another building is refused as a whole: the queue
    // goes, so the island never waits on a reply that cannot come.
    connector->Answer(sent[0]->id, Obj(R"({"type":"S2CBuildOrFix","buildingType":3,"islandId":1,
        "buildingLevel":1,"costCoins":130})"));
    Step(0);
    EXPECT_EQ(manager->RequestState(), PlayerIslandManager::State::Responded);
    EXPECT_EQ(manager->QueueSize(), 0u);
    EXPECT_FALSE(manager->IsUnderConstruction(0));
    EXPECT_EQ(Profile().Coins(), 1000);
    EXPECT_EQ(Profile().Profile().island->buildings->at(3), 0);

    manager->UpgradeBuilding(0);
    Step(0);
    sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    // The time-out ends the queue at once; the reply that comes after it is booked quietly.
    Advance(PlayerIslandManager::kRequestTimeout + 0.1);
    EXPECT_EQ(manager->RequestState(), PlayerIslandManager::State::Timeout);
    EXPECT_FALSE(manager->IsBuildIng());
    EXPECT_EQ(manager->QueueSize(), 0u);
    ASSERT_EQ(ui->notices.size(), 1u);
    EXPECT_EQ(ui->notices[0].code, -200);
    EXPECT_FALSE(manager->IsUnderConstruction(0));
    Reply(sent[1], R"(,"buildingLevel":1,"costCoins":100)");
    EXPECT_EQ(Profile().Coins(), 900);
    EXPECT_EQ(manager->GetIslandData().House().Level, 1);
    EXPECT_EQ(ui->notices.size(), 1u);
}

// A build answered after its time-out is booked once without a notice, and its building is not
// offered again meanwhile; a build cut with the connection ends at once and is not sent again
// after the relogin, whose island says what the server did.
TEST_F(PlayerIslandManagerTest, ALateBuildIsBookedOnceQuietlyAndACutOneEndsAtOnce) {
    struct Case {
        const char* name;
        int32_t type;
        bool cut;           // else answered after the time-out
        const char* reply;  // the late reply's keys after the building
        int32_t value;      // the building's value afterwards
        int64_t coins;      // the player had 1000
        int32_t stars;      // the player had 5
        int builtEvents;
    };
    const Case cases[] = {
        {"a late build", 0, false, R"(,"buildingLevel":1,"costCoins":100,"addedStars":2)", 1, 900,
         7, 1},
        {"a late repair", 2, false,
         R"(,"fixFlag":1,"buildingLevel":1,"costCoins":60,"addedStars":1,"coins":940)", 1, 940, 6,
         1},
        {"a late refusal: built already", 0, false, R"(,"errorCode":200,"buildingLevel":1)", 1,
         1000, 5, 0},
        {"a late refusal: the purse is out of step", 0, false,
         R"(,"errorCode":30,"coins":400,"stars":9)", 0, 400, 9, 0},
        {"a cut build", 0, true, nullptr, 1, 1000, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's listener comes again with the fresh services.
        testing::TestConnections().Clear();
        TearDown();
        SetUp();
        built = 0;
        if (c.type == 2)
            manager->FixBuilding(2);
        else
            manager->UpgradeBuilding(c.type);
        Step(0);
        ASSERT_EQ(Sent().size(), 1u);
        const uint32_t firstId = Last()->id;
        if (c.cut)
            connector->RaiseState(NetWorkState::DISCONNECTED);
        else
            Advance(PlayerIslandManager::kRequestTimeout + 0.1);
        // The island stops waiting at once and says so.
        EXPECT_EQ(manager->RequestState(), PlayerIslandManager::State::Timeout);
        EXPECT_FALSE(manager->IsBuildIng());
        EXPECT_FALSE(manager->IsUnderConstruction(c.type));
        ASSERT_EQ(ui->notices.size(), 1u);
        EXPECT_EQ(ui->notices[0].code, -200);
        if (c.cut) {
            testing::FakeNetConnection& again = network.Last();
            again.BringUp();
            again.Answer(again.Last("connector.entryHandler.login")->id,
                         Obj(R"({"type":"S2CLogin","reconnect":1,"serverTime":5,"profile":{
                "_id":"p1","island":{"id":1,"name":"isle_1","buildings":[1,0,11,0,0]}}})"));
            Step(0.1);
            EXPECT_EQ(again.Last(kBuildRoute), nullptr);
        } else {
            // Tapped again while the answer may still come, the building stays as it is.
            manager->OnFixOrShowShop(c.type);
            Step(0);
            EXPECT_EQ(Sent().size(), 1u);
            EXPECT_EQ(manager->QueueSize(), 0u);
            const std::string reply = R"({"type":"S2CBuildOrFix","islandId":1,"buildingType":)" +
                                      std::to_string(c.type) + c.reply + "}";
            connector->AnswerKeeping(firstId, Obj(reply));
            connector->AnswerKeeping(firstId, Obj(reply));
            Step(0);
        }
        Advance(PlayerIslandManager::kBuildAnimSeconds);
        EXPECT_EQ(Profile().Profile().island->buildings->at(static_cast<size_t>(c.type)), c.value);
        const BuildingData& shown = *manager->GetIslandData().GetBuildingData(c.type);
        EXPECT_EQ(shown.Level, BuildingState::Level(c.value));
        EXPECT_EQ(shown.Damaged, BuildingState::Damaged(c.value));
        EXPECT_EQ(Profile().Coins(), c.coins);
        EXPECT_EQ(Profile().Stars(), c.stars);
        EXPECT_EQ(built, c.builtEvents);
        EXPECT_EQ(ui->notices.size(), 1u);
    }
}

TEST_F(PlayerIslandManagerTest, TotalsReplyAndErrorCodes) {
    manager->FixBuilding(2);
    Step(0);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(json::AsInt32(sent[0]->body.at("fixFlag")), 1);
    EXPECT_EQ(json::AsInt32(sent[0]->body.at("buildingLevel")), 1);
    Reply(sent[0], R"(,"errorCode":202,"fixFlag":1,"buildingLevel":1,"costCoins":60,
        "addedStars":3,"coins":940,"stars":20)");
    Advance(PlayerIslandManager::kBuildAnimSeconds);
    EXPECT_EQ(Profile().Coins(), 940);
    EXPECT_EQ(Profile().Stars(), 20);  // the server's total; no extra stars fly
    EXPECT_FALSE(manager->GetIslandData().Nature().Damaged);

    struct Case {
        int code;
        std::string extra;
        int64_t coins;
        int notice;
        int32_t houseValue;
    };
    const Case cases[] = {{30, R"(,"coins":400,"stars":9)", 400, 0, 0},
                          {200, R"(,"buildingLevel":2)", 400, 90009, 2},
                          {77, "", 400, 77, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ui->notices.clear();
        manager->UpgradeBuilding(0);
        manager->UpgradeBuilding(4);
        Step(0);
        sent = Sent();
        Reply(sent.back(), R"(,"errorCode":)" + std::to_string(c.code) + c.extra);
        EXPECT_EQ(manager->QueueSize(), 0u);  // the whole queue goes, not only the head
        EXPECT_EQ(manager->UnderBuildCnt(), 0);
        EXPECT_EQ(Profile().Coins(), c.coins);
        EXPECT_EQ(Profile().Profile().island->buildings->at(0), c.houseValue);
        if (c.notice != 0) {
            ASSERT_EQ(ui->notices.size(), 1u);
            EXPECT_EQ(ui->notices[0].code, c.notice);
        } else {
            EXPECT_TRUE(ui->notices.empty());
        }
    }
}

// A build's reply that leaves its coin total out, or sends 0, says nothing about the purse: the
// price is taken and the rest stays.
TEST_F(PlayerIslandManagerTest, ABuildReplyWithoutACoinTotalKeepsThePurse) {
    const struct {
        int32_t type;
        const char* extra;
        int64_t coins;
        int32_t stars;
    } cases[] = {
        {0, R"(,"buildingLevel":1,"costCoins":100,"addedStars":1)", 900, 6},
        {0, R"(,"buildingLevel":2,"costCoins":200,"addedStars":1,"coins":0)", 700, 7},
        {1, R"(,"errorCode":202,"buildingLevel":1)", 700, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        manager->UpgradeBuilding(c.type);
        Step(0);
        Reply(Last(), c.extra);
        Advance(PlayerIslandManager::kBuildAnimSeconds + 0.1);
        EXPECT_EQ(Profile().Coins(), c.coins);
        EXPECT_EQ(Profile().Stars(), c.stars);
    }
}

TEST_F(PlayerIslandManagerTest, PricesWithDiscountAndWithoutEnoughCoins) {
    testing::OpenEvent(
        19, 19, "island_mania",
        {{"discountConfig", {{"discountPercent", 30}, {"buildingTypes", {0, 1, 2, 3, 4}}}}});
    EXPECT_EQ(manager->GetCurrPrice(manager->GetIslandData().House()), 70);
    EXPECT_EQ(manager->GetCurrPrice(manager->GetIslandData().Nature()), 42);  // repair 60
    BuildingData top = BuildingData::ConvertFrom(BuildingType::Pet, 1);       // beyond the list
    EXPECT_EQ(manager->GetCurrPrice(top), -1);  // a missing level stays missing under discount
    testing::CloseEvent(19);

    // The lack-of-coins queue offers the store's discount coins for the price, its order
    // context naming the source.
    auto catalogue = QKS2CGetStore::Create();
    catalogue->Parse(json::value(Obj(R"({"type":"S2CGetStore","boomStore":{"special":[
        {"id":"r.coins","priceText":"$2","items":[{"itemType":0,"itemCount":5000}]}]}})")));
    StoreManager::Instance().onGetStoreResponse(*catalogue);
    std::vector<std::string> tips;
    auto takeOffer = [&tips] {
        Step(0);
        auto* offer = UIManager::Instance().FindUI<QKReplenishController>();
        if (!offer)
            return;
        tips.push_back(StoreManager::Instance().orderContext("order_scene") + ":" +
                       std::to_string(CheckManager::Instance().buildPrice));
        offer->Close();
        Step(1);
    };
    Profile().SetCoins(50);
    manager->UpgradeBuilding(0);
    takeOffer();
    manager->FixBuilding(2);
    takeOffer();
    manager->FixBuilding(1);  // not damaged: nothing at all
    takeOffer();
    EXPECT_EQ(tips, (std::vector<std::string>{"build:100", "fix_building:60"}));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PlayerIslandManagerTest, ATapBuildsAnIntactBuildingOnlyWhereQuickBuildingIsOpen) {
    // The packaged configuration opens quick building on island 2. The login already read the
    // build's own configuration; this one is read afresh.
    ConfigManager::Release();
    ResManager::Release();
    testing::TempDataDir packaged;
    setenv("TOLVARO_PACKAGED_DIR", packaged.Path().c_str(), 1);
    testing::WriteBundle(
        packaged.Path() / "Config/configs.bdl",
        {{"game_config.json", R"({"generalConfig":{"quickBuild":{"openIslandId":2}}})"}});
    ConfigManager::Instance().initConfig(nullptr);
    unsetenv("TOLVARO_PACKAGED_DIR");
    manager->OnFixOrShowShop(0);  // intact, island 1: nothing
    manager->OnFixOrShowShop(2);  // damaged: repaired on every island
    manager->OnFixOrShowShop(2);
    Step(0);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(json::AsInt32(Sent()[0]->body.at("fixFlag")), 1);
    EXPECT_EQ(manager->QueueSize(), 1u);
    Profile().SetIslandId(2);
    manager->OnFixOrShowShop(0);
    EXPECT_EQ(manager->QueueSize(), 2u);
    EXPECT_TRUE(manager->IsQueued(0));
}

TEST_F(PlayerIslandManagerTest, CompletingTheIslandMovesThePlayerToTheNextOne) {
    std::vector<std::string> order;
    for (auto key : {EventManager::Keys::OnShowNextIsland, EventManager::Keys::OnGoToNextIsland})
        testing::TestConnections() +=
            EventManager::Instance().AddListener(key, [&order, key](IEventParam* p) {
                order.emplace_back(key);
                if (auto* next = dynamic_cast<GoToNextIslandEventParam*>(p))
                    order.push_back(next->islandMasterReward ? "master" : "no master");
            });
    manager->UpgradeBuilding(0);
    Step(0);
    Reply(Sent()[0], R"(,"buildingLevel":1,"costCoins":100,"addedStars":1,"coins":1400,
        "stars":30,"nextIslandId":2,"nextIslandConfig":{"id":2,"name":"isle_2","buildings":[]},
        "newIslandReward":{"id":1,"reason":2,"items":[{"itemType":0,"itemCount":500}]},
        "islandMasterReward":{"id":2,"reason":11,"items":[]},"recoverSpinThreshold":60)");
    EXPECT_EQ(Profile().Coins(), 900);
    Advance(PlayerIslandManager::kBuildAnimSeconds + 0.05);
    EXPECT_EQ(Profile().IslandId(), 2);
    EXPECT_EQ(Profile().Profile().island->name, "isle_2");
    EXPECT_EQ(*Profile().Profile().island->buildings, (std::vector<int32_t>{0, 0, 0, 0, 0}));
    EXPECT_NE(TableManager::GetIslandById(2), nullptr);
    EXPECT_EQ(manager->GetIslandData().Id, 2);
    EXPECT_TRUE(order.empty());
    Advance(IslandCompletion::kFinishPopupDelay + QKIslandFinishController::kOpenDelay + 0.5);
    auto* finish = UIManager::Instance().FindUI<QKIslandFinishController>();
    ASSERT_NE(finish, nullptr);
    EXPECT_TRUE(order.empty());  // the finish popup waits for the player
    finish->onNext();
    // The map sails and closes by itself, then the level-up box's three seconds before the
    // reward is presented.
    Advance(6.0 + 5.0 + 3.1);
    EXPECT_EQ(order, (std::vector<std::string>{"OnShowNextIsland", "OnGoToNextIsland", "master"}));
    EXPECT_EQ(Profile().Stars(), 30);
    EXPECT_EQ(Profile().Coins(), 1400);  // the new-island reward of 500 is credited
}

}  // namespace
}  // namespace tolvaro
