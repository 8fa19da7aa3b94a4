/*
 * Follows the daily wheel from its configuration request to the credited coins: when the manager
 * unlocks it, how free, bought and video spins reach the server, and how the screen turns, stops
 * and pays. Login asks for the configuration, and a test answers it before it uses the wheel. A
 * spin goes out as wheelType 1, 2 or 3, and the gridIndex of the reply decides where the wheel
 * rests. Store, purchase and ad callbacks are played by hand, one frame at a time. The managers
 * are singletons, so the teardown releases them for the next test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/EventManager.h"
#include "core/EventParams.h"
#include "core/LocaleManager.h"
#include "core/TimeUtil.h"
#include "data/ResManager.h"
#include "data/TableManager.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Input.h"
#include "model/GoToNextIslandEventParam.h"
#include "rewards/DailyWheelManager.h"
#include "rewards/QKDailyWheelController.h"
#include "sdk/AdMediation.h"
#include "sdk/PurchaseService.h"
#include "store/AdTestSupport.h"
#include "store/StoreManager.h"
#include "store/ads/AdManager.h"
#include "support/NetTestSupport.h"
#include "support/TutorialSupport.h"
#include "ui/AudioManager.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kConfig = "logic.logicHandler.getDailyWheelConfig";
constexpr const char* kRun = "logic.logicHandler.runWheel";
constexpr const char* kScreen = "UIRoot/SceneRoot/QKDailyWheelController000/";
constexpr const char* kNotice = "UIRoot/HighestPopupRoot/NoticeController000/";
// A whole number of days, 20,454 * 86,400,000 ms, so it is midnight UTC: one second earlier is
// already yesterday, which the purchase cases rely on.
constexpr int64_t kNow = 1767225600000;  // the login reply's server time
// Prize r is r * 100, so an amount on the screen shows which reward index it came from. buyBet
// multiplies the prizes of the golden wheel by ten, and buyLimitDay allows two purchases a day.
constexpr const char* kConfigReply = R"({"type":"S2CGetDailyWheelConfig","common":
    {"openIsland":1,"cdTime":86400,"buyLimitDay":2,"buyBet":10},
    "coins":{"storeItem":"wheel.gold","coins_1":100,"coins_2":200,"coins_3":300,"coins_4":400,
             "coins_5":500,"coins_6":600,"coins_7":700,"coins_8":800}})";

// The store's catalogue holding the wheel's product only.
constexpr const char* kStoreReply = R"({"type":"S2CGetStore","errorCode":0,
    "dailyWheelStore":{"subStoreType":9,"wheel":[{"id":"wheel.gold","price":99,
        "priceText":"$0.99","items":[{"itemType":0,"itemCount":0}]}]}})";
constexpr const char* kGetStore = "logic.logicHandler.getStore";
constexpr const char* kGrantRoute = "logic.logicHandler.grantProduct";
// The ad configuration holding the wheel's slot only: five videos a day.
constexpr const char* kAdConfigReply = R"({"type":"S2CGetAdConfigNew","errorCode":0,
    "clientConfig":{"configRewardAd":[{"id":4,"placementId":"wheel-unit","desc":"wheel",
        "limitPerDay":5,"countBonus":[],"equipCDTime":0}]}})";

using WheelRun = std::optional<DailyWheelManager::RunResult>;
using testing::kWheelUnit;
using Purchase = sdk::PurchaseService;
using Video = sdk::AdMediation::Callback;

// Logs in a guest past the tutorials and leaves store and ads unloaded, so a test that needs them
// calls LoadStore or LoadAds itself. The helpers then answer requests and play SDK callbacks as
// the server and the platform would.
class DailyWheelTest : public testing::NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        connector = &LoginGuest();
        testing::FinishTutorial();
        // The base that the payout is measured against: a prize of 500 has to end at 1500.
        HProfileManager::Instance().ForTests().profile->coins = 1000;
        // Past the server's spin tutorial.
        HProfileManager::Instance().ForTests().profile->spinCount = 100;
        LocaleManager::Instance().Init();
        TableManager::ResetLocaleTexts();
        Step(0);
    }
    void TearDown() override {
        // The wheel screen draws on the wheel, store and ad managers, so it is destroyed and given
        // a frame before they are released.
        UIManager::DestroySelf();
        Step(0);
        DailyWheelManager::Release();
        StoreManager::Release();
        AdManager::Release();
        ResManager::Release();
        AudioManager::Release();
        LocaleManager::Release();
        NetTest::TearDown();
    }
    DailyWheelManager& Wheel() { return DailyWheelManager::Instance(); }
    void AnswerLast(const char* route, std::string_view reply) {
        // Leaves this helper alone when no request was made; the test itself carries on.
        ASSERT_NE(connector->Last(route), nullptr) << route;
        connector->Answer(connector->Last(route)->id, Obj(reply));
        Step(0);
    }
    // Login has already sent the request, so this answers it without asking for the configuration
    // again.
    void Configure() { AnswerLast(kConfig, kConfigReply); }
    // The store with its catalogue from the server.
    void LoadStore() {
        // This call makes the store request that the next line answers, so the order matters.
        StoreManager::Instance().initSoreData(1);
        AnswerLast(kGetStore, kStoreReply);
        Step(0);
    }
    // The ad service with its configuration and the ad SDK started.
    void LoadAds() {
        AdManager::Instance().init();
        AnswerLast(testing::kGetAdConfig, kAdConfigReply);
        Step(0);
    }
    // Needs LoadAds first, because the slot comes from the ad configuration.
    static AdSlot& WheelSlot() {
        return *AdManager::Instance().getRewardAdSlot(RewardAdType::DAILY_WHEEL);
    }
    // Plays the SDK's callbacks of the shown wheel video, one per frame.
    static void PlayVideo(const std::vector<Video>& order) {
        for (Video c : order) {
            // A frame after each callback lets the ad service handle it before the next arrives,
            // so the order of the list is the order it sees.
            sdk::AdMediation::Instance().Deliver(c, kWheelUnit);
            Step(0);
        }
    }
    size_t Sent(const std::string& route) const {
        // Counts all requests on the route since login, including those that timed out.
        size_t n = 0;
        for (const auto& r : connector->requests)
            n += r.route == route;
        return n;
    }
    QKDailyWheelController& OpenScreen() {
        auto* screen = UIManager::Instance().OpenUI<QKDailyWheelController>();
        EXPECT_NE(screen, nullptr);
        Step(0);
        return *screen;
    }
    static bool Shown(const std::string& path) {
        Node* n = SceneLoader::FindNode(path);
        // Looks at the whole chain of parents, so a node under a hidden wheel counts as hidden. A
        // missing node does as well.
        return n && n->activeInHierarchy();
    }
    static bool InputForbidden() {
        // The mask may not exist yet, and then input is free.
        return UIManager::Instance().interactMask &&
               UIManager::Instance().interactMask->isForbidTouch();
    }
    // Turns the wheel on fixed 1/60 s frames until it rests again; the states it went through,
    // in order, without repeats.
    static std::vector<QKDailyWheelController::ROTARYSTATE> TurnUntilRest(
        QKDailyWheelController& w, double limitSeconds = 20) {
        // The state is read after each frame and stored when it differs from the last one stored,
        // so a state entered twice would appear twice. The limit ends the loop without a failure,
        // which is why callers check the final state themselves.
        std::vector<QKDailyWheelController::ROTARYSTATE> states;
        for (double t = 0; t < limitSeconds && w.Turning(); t += 1.0 / 60) {
            Step(1.0 / 60);
            if (states.empty() || states.back() != w.State())
                states.push_back(w.State());
        }
        return states;
    }

    testing::FakeNetConnection* connector = nullptr;
};

TEST_F(DailyWheelTest, LoginAsksForTheConfigurationAndItUnlocksTheWheel) {
    int raised = 0;
    // The handle is kept in a local so that the listener, which writes to raised, lasts as long as
    // the test.
    ScopedConnection init = EventManager::Instance().AddListener(
        EventManager::Keys::OnInitDailyWheel, [&](IEventParam*) { ++raised; });
    ASSERT_EQ(Sent(kConfig), 1u);
    EXPECT_EQ(connector->Last(kConfig)->body.at("islandId").as_int64(), 1);
    EXPECT_FALSE(Wheel().canShowEntrance());
    Configure();
    EXPECT_TRUE(Wheel().isInit);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(Wheel().canShowEntrance());
    EXPECT_EQ(Wheel().buyBet, 10);
    EXPECT_EQ(Wheel().storeItem, "wheel.gold");
    // Reward index r pays the coins of position r - 1, clamped into the eight.
    EXPECT_EQ(Wheel().getGridCoins(1), 100);
    // Reward index 8 is the last position. Index 0 is held at the first and 12 at the last, so no
    // index reads outside the eight prizes.
    EXPECT_EQ(Wheel().getGridCoins(8), 800);
    EXPECT_EQ(Wheel().getGridCoins(0), 100);
    EXPECT_EQ(Wheel().getGridCoins(12), 800);
    // The same island asks no more; a higher one asks again.
    Wheel().init(1);
    EXPECT_EQ(Sent(kConfig), 1u);
    // Asking for another island drops the loaded configuration at once, before a reply arrives.
    Wheel().init(2);
    EXPECT_EQ(Sent(kConfig), 2u);
    EXPECT_FALSE(Wheel().isInit);
}

TEST_F(DailyWheelTest, ConfigurationTimeOutLeavesTheWheelLockedAndAsksAgainLater) {
    Advance(10.5, 0.5);
    EXPECT_FALSE(Wheel().isInit);
    // The timed-out request must leave nothing pending, and the same island may then ask again,
    // unlike after a successful reply.
    EXPECT_EQ(Net().PendingTimeoutCount(), 0u);
    EXPECT_FALSE(Wheel().canShowEntrance());
    Wheel().init(1);
    ASSERT_EQ(Sent(kConfig), 2u);
    Configure();
    EXPECT_TRUE(Wheel().canShowEntrance());
}

TEST_F(DailyWheelTest, FailedOrIncompleteConfigurationKeepsTheWheelLocked) {
    // A reply without an error code is not enough: with an empty common block and no coins the
    // wheel stays locked too.
    for (std::string_view reply : {R"({"type":"S2CGetDailyWheelConfig","errorCode":7})",
                                   R"({"type":"S2CGetDailyWheelConfig","common":{}})"}) {
        SCOPED_TRACE(reply);
        Wheel().init(Wheel().isInit ? 1 : 1);
        AnswerLast(kConfig, reply);
        EXPECT_FALSE(Wheel().isInit);
        EXPECT_FALSE(Wheel().canShowEntrance());
    }
}

TEST_F(DailyWheelTest, GoldenWheelShowsAfterTheFreeSpinUntilBoughtToday) {
    Configure();
    struct Case {
        int64_t cd, lastBuy;
        bool golden;
    };
    // The golden wheel needs two things: the cooldown is still running, and the last purchase was
    // not made today. The last two rows differ by one second across midnight, which is what
    // separates today from yesterday.
    const Case cases[] = {
        {kNow - 1, 0, false},                 // free spin available
        {kNow + 3600000, 0, true},            // never bought
        {kNow + 3600000, kNow, false},        // bought earlier today
        {kNow + 3600000, kNow - 1000, true},  // bought yesterday
    };
    for (const Case& c : cases) {
        HProfileManager::Instance().ForTests().profile->updateDailyWheel(c.cd, 0, c.lastBuy);
        EXPECT_EQ(Wheel().isShowGolden(), c.golden) << c.cd << " " << c.lastBuy;
    }
    HProfileManager::Instance().ForTests().profile->updateDailyWheel(kNow + 1, 2, 0);
    // Two purchases meet the configured buyLimitDay of 2.
    EXPECT_TRUE(Wheel().isReachBuyLimit());
}

TEST_F(DailyWheelTest, SecondSpinIsRefusedWhileOneIsOnItsWay) {
    Configure();
    std::vector<WheelRun> first, second;
    EXPECT_TRUE(Wheel().runWheel(1, [&](WheelRun r) { first.push_back(r); }));
    // The refusal is the return value alone. The second callback is never called, so a caller has
    // to look at the result of runWheel.
    EXPECT_FALSE(Wheel().runWheel(3, [&](WheelRun r) { second.push_back(r); }));
    EXPECT_EQ(Sent(kRun), 1u);
    AnswerLast(kRun, R"({"type":"S2CRunWheel","gridIndex":4,"coins":400,
        "dailyWheel":{"runCDTime":1767229200000,"buyCountDay":0,"lastBuyTime":0}})");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_TRUE(first[0]);
    EXPECT_EQ(first[0]->rewardIndex, 4);
    EXPECT_TRUE(second.empty());
    // The cooldown in the reply, one hour after kNow, is stored in the profile.
    EXPECT_EQ(HProfileManager::Instance().Profile().dailyWheelCD, 1767229200000);
    // Free again for the next one.
    EXPECT_TRUE(Wheel().runWheel(1, [&](WheelRun r) { second.push_back(r); }));
}

TEST_F(DailyWheelTest, BoughtSpinThatTimedOutIsSentAgainOnOk) {
    // The path of a bought spin is purchase, grant, run, result. The callback has to fire once at
    // the end of it, either with a spin or empty, and a timeout in between must not end it.
    Configure();
    LoadStore();
    Purchase& platform = Purchase::Instance();
    // Lists the product and queues no outcome, so the first purchase comes back as cancelled. The
    // second one has a result queued for it.
    platform.SetListedProduct({"wheel.gold", "$0.99", "Golden spin", 0.99});
    std::vector<WheelRun> results;
    // A purchase the player cancels answers the wheel once, with no spin.
    Wheel().purchaseForWheel([&](WheelRun r) { results.push_back(r); });
    Step(0);
    Step(0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0]);
    results.clear();
    platform.QueuePurchase(Purchase::Purchased("o-1"));
    Wheel().purchaseForWheel([&](WheelRun r) { results.push_back(r); });
    Step(0);
    std::vector<std::string> bought;
    for (const auto& call : platform.Calls().CallsOf("PurchaseService", "BuyProduct"))
        bought.push_back(std::string(call.args.at("productId").as_string()));
    ASSERT_EQ(bought, (std::vector<std::string>{"wheel.gold", "wheel.gold"}));
    // The answer to the grant request does not start the spin; the grant that the server pushes
    // later does.
    AnswerLast(kGrantRoute, R"({"type":"S2CGrantProduct","errorCode":0,"orderId":"o-1"})");
    EXPECT_EQ(Sent(kRun), 0u);

    // A purchase of another product raises the same event and must not start a wheel spin.
    PurchaseEventParam other;
    other.productId = "coins.pack";
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnPurchaseSuccess, &other);
    EXPECT_EQ(Sent(kRun), 0u);
    // The server's grant of the wheel's product.
    connector->Push(Obj(R"({"type":"S2CPurchaseGrant","errorCode":0,"orderId":"o-1",
        "productId":"wheel.gold","items":[],"iapCount":1,"iapTotal":99,"price":99})"));
    Step(0);
    EXPECT_TRUE(results.empty()) << "a granted purchase does not end empty-handed";
    ASSERT_EQ(Sent(kRun), 1u);
    EXPECT_EQ(connector->Last(kRun)->body.at("wheelType").as_int64(), 2);

    Advance(10.5, 0.5);
    EXPECT_TRUE(results.empty()) << "the paid spin is still owed";
    EXPECT_TRUE(Wheel().boughtRunWaiting());
    // Neither a new purchase nor a free spin pushes in before it.
    Wheel().purchaseForWheel([&](WheelRun r) { results.push_back(r); });
    // While a paid spin is waiting, a further purchase is answered at once with an empty result
    // instead of being charged on top.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0]);
    results.clear();
    // While the first may still be answered it is not sent twice: the notice comes back.
    EXPECT_TRUE(Input::Tap(std::string(kNotice) + "OkButton")) << Input::LastMiss();
    Step(0);
    Step(0);
    // Confirming the notice early sends nothing, since the server could still answer the first
    // request and the player would get two spins for one payment. After the next 60 s the same
    // confirmation does send it.
    EXPECT_EQ(Sent(kRun), 1u);
    EXPECT_TRUE(Wheel().boughtRunWaiting());
    Advance(60, 0.5);
    auto* again = UIManager::Instance().FindUI<NoticeController>();
    ASSERT_NE(again, nullptr);
    again->onClickYes();
    Step(0);
    ASSERT_EQ(Sent(kRun), 2u);
    EXPECT_EQ(connector->Last(kRun)->body.at("wheelType").as_int64(), 2);
    AnswerLast(kRun, R"({"type":"S2CRunWheel","gridIndex":7,"coins":7000,
        "dailyWheel":{"runCDTime":1767229200000,"buyCountDay":1,"lastBuyTime":1767225600000}})");
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0]);
    // Reward index 7 is worth 700, times the buyBet of 10.
    EXPECT_EQ(results[0]->coins, 7000);
    EXPECT_EQ(HProfileManager::Instance().Profile().dailyWheelBuyCount, 1);
}

TEST_F(DailyWheelTest, NoProductOrNoStoreSpinsNothing) {
    Configure();
    std::vector<WheelRun> results;
    // Without a loaded store there is no product to buy, and the callback runs before
    // purchaseForWheel returns, with no frame in between.
    Wheel().purchaseForWheel([&](WheelRun r) { results.push_back(r); });
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0]);
    EXPECT_EQ(Sent(kRun), 0u);
}

// The grid of each reward index and where the wheel comes to rest for it, on fixed frames.
TEST_F(DailyWheelTest, SpinsStopAtTheGridOfTheRewardIndex) {
    Configure();
    HProfileManager::Instance().ForTests().profile->updateDailyWheel(kNow - 1, 0, 0);
    auto& screen = OpenScreen();
    struct Case {
        int32_t rewardIndex;
        int32_t grid;
        float restMod360;
    };
    // Columns are reward index, grid and resting angle. A grid is 45 degrees wide and rests at (8
    // - grid) * 45: grid 1 at 315, grid 7 at 45. Grid 0 comes to a full 360, which is 0 after the
    // modulo.
    const Case cases[] = {{1, 0, 0},   {7, 1, 315}, {3, 2, 270}, {5, 3, 225},
                          {2, 4, 180}, {8, 5, 135}, {4, 6, 90},  {6, 7, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rewardIndex);
        EXPECT_EQ(QKDailyWheelController::GridOfRewardIndex(c.rewardIndex), c.grid);
        // Called directly with no coins, so no request goes out, and neither cooldown nor balance
        // changes between the eight cases.
        screen.onGetRewardIndex(c.rewardIndex, 0);
        // Two frames past the steady turning time, by which the wheel has to be slowing down.
        Advance(QKDailyWheelController::rotationTime + 2.0 / 60, 1.0 / 60);
        ASSERT_EQ(screen.State(), QKDailyWheelController::ROTARYSTATE::DECELERATE_ROTATE);
        const float atStop = std::fmod(screen.TotalAngle(), 360.0f);
        TurnUntilRest(screen);
        EXPECT_EQ(screen.State(), QKDailyWheelController::ROTARYSTATE::READY);
        EXPECT_TRUE(screen.ResultShown());
        EXPECT_FLOAT_EQ(std::fmod(screen.TotalAngle(), 360.0f), c.restMod360);
        // At least two whole turns after the stop order.
        EXPECT_GE(screen.TotalAngle() - atStop, 720.0f);
        EXPECT_GT(screen.PointerTicks(), 16);
        // Collecting and waiting out the flight brings the screen back to idle for the next case.
        screen.onClickCollect();
        Advance(3.5, 0.25);
    }
    // Index 1 rests at exactly 360 degrees on top of the turns; index 6 at 45.
    EXPECT_FLOAT_EQ(QKDailyWheelController::StopAngleOfGrid(0), 360.0f);
    EXPECT_FLOAT_EQ(QKDailyWheelController::StopAngleOfGrid(7), 45.0f);
}

TEST_F(DailyWheelTest, StopOrderedWhileAcceleratingTakesEffectOnlyWhenSteady) {
    Configure();
    auto& screen = OpenScreen();
    screen.onGetRewardIndex(6, 600);
    // Two frames are enough to be speeding up and too few to have reached steady speed.
    Step(1.0 / 60);
    Step(1.0 / 60);
    ASSERT_EQ(screen.State(), QKDailyWheelController::ROTARYSTATE::ACCELERATE_ROTATE);
    // The order is remembered, as StopClicked shows, and is carried out after the steady phase.
    // The list of states below would lack STEADY_ROTATE if the wheel braked at once.
    screen.StopAt(6);
    EXPECT_TRUE(screen.StopClicked());
    const auto states = TurnUntilRest(screen);
    using S = QKDailyWheelController::ROTARYSTATE;
    EXPECT_EQ(states, (std::vector<S>{S::ACCELERATE_ROTATE, S::STEADY_ROTATE, S::DECELERATE_ROTATE,
                                      S::SHOW_RESULT, S::READY}));
    EXPECT_FLOAT_EQ(std::fmod(screen.TotalAngle(), 360.0f), 45.0f);
}

TEST_F(DailyWheelTest, RewardIndexOutsideTheWheelStopsItWithANoticeAndFreesInput) {
    Configure();
    auto& screen = OpenScreen();
    // Just below the range, just above it, and negative. None has a grid to stop at.
    for (int32_t index : {0, 9, -3}) {
        SCOPED_TRACE(index);
        const int64_t coins = HProfileManager::Instance().Coins();
        screen.onGetRewardIndex(index, 500);
        // The wheel starts turning and locks input before the bad index ends it, so the way out
        // has to undo all of it: the mask, canLeave and wheelAnimFlag.
        EXPECT_TRUE(InputForbidden());
        EXPECT_FALSE(screen.canLeave);
        Advance(2.5, 1.0 / 60);
        EXPECT_FALSE(screen.Turning());
        EXPECT_EQ(screen.State(), QKDailyWheelController::ROTARYSTATE::READY);
        EXPECT_FALSE(InputForbidden());
        EXPECT_TRUE(screen.canLeave);
        EXPECT_FALSE(screen.wheelAnimFlag);
        EXPECT_EQ(UIManager::Instance().InstanceCount<NoticeController>(), 1);
        EXPECT_EQ(HProfileManager::Instance().Coins(), coins);
        // Closed between rounds so that the count of one notice holds for each index.
        UIManager::Instance().CloseUI<NoticeController>();
        Step(0.5);
    }
}

TEST_F(DailyWheelTest, FreeSpinFromTheScreenCreditsTheCoinsAndChangesToTheGoldenWheel) {
    Configure();
    auto& screen = OpenScreen();
    EXPECT_TRUE(Shown(std::string(kScreen) + "FreeButton"));
    EXPECT_TRUE(Shown(std::string(kScreen) + "CommonWheel"));
    EXPECT_FALSE(Shown(std::string(kScreen) + "GoldenWheel"));
    // Grid 1 belongs to reward index 7, hence 700 here and 7,000 on the golden wheel further down.
    EXPECT_EQ(SceneLoader::FindNode(std::string(kScreen) + "CommonWheel/Turntable/Coin1")
                  ->GetComponent<Text>()
                  ->text,
              "700");
    ASSERT_TRUE(Input::Tap(std::string(kScreen) + "FreeButton")) << Input::LastMiss();
    ASSERT_EQ(Sent(kRun), 1u);
    EXPECT_EQ(connector->Last(kRun)->body.at("wheelType").as_int64(), 1);
    AnswerLast(kRun, R"({"type":"S2CRunWheel","gridIndex":5,"coins":500,
        "dailyWheel":{"runCDTime":1767229200000,"buyCountDay":0,"lastBuyTime":0}})");
    EXPECT_TRUE(screen.wheelAnimFlag);
    EXPECT_FALSE(Shown(std::string(kScreen) + "FreeButton"));
    TurnUntilRest(screen);
    EXPECT_TRUE(Shown(std::string(kScreen) + "CollectButton"));
    EXPECT_EQ(
        SceneLoader::FindNode(std::string(kScreen) + "Reward/Label")->GetComponent<Text>()->text,
        "500");
    EXPECT_FALSE(InputForbidden());
    Advance(0.5, 0.1);
    ASSERT_TRUE(Input::Tap(std::string(kScreen) + "CollectButton")) << Input::LastMiss();
    Advance(2.5, 0.1);
    // Brackets the payout: the balance still stands at 1000 after 2.5 s and has the 500 added by
    // 2.7 s, so the coins are credited when the flight ends and not on the tap.
    EXPECT_EQ(HProfileManager::Instance().Coins(), 1000);  // still flying
    Advance(0.2, 0.1);
    EXPECT_EQ(HProfileManager::Instance().Coins(), 1500);
    // No golden spin bought today: the golden wheel slides in with the cooldown.
    Advance(0.7, 0.1);
    EXPECT_TRUE(screen.isGoldenTurntable);
    EXPECT_TRUE(Shown(std::string(kScreen) + "GoldenWheel"));
    EXPECT_FALSE(Shown(std::string(kScreen) + "CommonWheel"));
    EXPECT_TRUE(Shown(std::string(kScreen) + "GoldenButton"));
    EXPECT_TRUE(Shown(std::string(kScreen) + "Countdown"));
    EXPECT_EQ(SceneLoader::FindNode(std::string(kScreen) + "GoldenWheel/Turntable/Coin1")
                  ->GetComponent<Text>()
                  ->text,
              "7,000");
    // The lock set for the spin is lifted once the change of wheels is over; the player can tap
    // and leave again.
    EXPECT_FALSE(InputForbidden());
    EXPECT_TRUE(screen.canLeave);
    EXPECT_FALSE(screen.wheelAnimFlag);
}

TEST_F(DailyWheelTest, ScreenShowsTheWheelAndButtonsTheCountersAllow) {
    Configure();
    struct Case {
        const char* name;
        int64_t cd;
        int32_t bought;
        int64_t lastBuy;
        bool golden, freeEnabled, goldenEnabled, countdown;
    };
    // In the third row the golden spin was bought today, so the common wheel stays with a grey
    // free button and no countdown. In the last row the limit of two is reached without a purchase
    // today, so the golden wheel shows with its button disabled.
    const Case cases[] = {
        {"free", kNow - 1, 0, 0, false, true, true, false},
        {"golden", kNow + 3600000, 0, 0, true, false, true, true},
        {"bought today", kNow + 3600000, 1, kNow, false, false, true, false},
        {"buy limit", kNow + 3600000, 2, 0, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HProfileManager::Instance().ForTests().profile->updateDailyWheel(c.cd, c.bought, c.lastBuy);
        auto& screen = OpenScreen();
        EXPECT_EQ(screen.isGoldenTurntable, c.golden);
        EXPECT_EQ(Shown(std::string(kScreen) + "GoldenWheel"), c.golden);
        EXPECT_EQ(Shown(std::string(kScreen) + "CommonWheel"), !c.golden);
        EXPECT_EQ(Shown(std::string(kScreen) + "FreeButton"), !c.golden);
        EXPECT_EQ(screen.freeButton.button->interactable, c.freeEnabled);
        EXPECT_EQ(screen.freeButton.image->sprite,
                  c.freeEnabled ? "daily_wheel_button" : "common_button_grey");
        // On the common wheel the golden button is not checked, so goldenEnabled has no effect in
        // those rows.
        if (c.golden) {
            EXPECT_EQ(screen.goldenButton.button->interactable, c.goldenEnabled);
        }
        EXPECT_EQ(Shown(std::string(kScreen) + "Countdown"), c.countdown);
        // The label shows the hour left at once and counts on from there.
        EXPECT_EQ(screen.expireTime, c.cd > kNow ? 3599 : -1);
        screen.Close();
        Step(0);
    }
}

TEST_F(DailyWheelTest, CooldownEndBringsTheFreeSpinBack) {
    Configure();
    HProfileManager::Instance().ForTests().profile->updateDailyWheel(kNow + 2000, 0, 0);
    auto& screen = OpenScreen();
    ASSERT_TRUE(screen.isGoldenTurntable);
    EXPECT_EQ(screen.countdownLabel->text, TimeUtil::getLetterTime(2, true));
    // The cooldown ends at kNow + 2000, and this puts the server time one second past it. When the
    // countdown runs out, the free spin is therefore due by the server time too.
    LoginManager::Instance().updateServerTime(kNow + 3000);
    Advance(4, 0.5);
    EXPECT_EQ(screen.expireTime, -1);
    EXPECT_FALSE(screen.isGoldenTurntable);
    EXPECT_TRUE(Shown(std::string(kScreen) + "CommonWheel"));
    EXPECT_TRUE(Shown(std::string(kScreen) + "FreeButton"));
    EXPECT_FALSE(Shown(std::string(kScreen) + "GoldenButton"));
    EXPECT_TRUE(screen.freeButton.button->interactable);
}

TEST_F(DailyWheelTest, VideoSpinRunsOnlyAfterAWatchedVideo) {
    Configure();
    // Free spin used and golden spin bought today, which leaves the video as the one way to spin.
    HProfileManager::Instance().ForTests().profile->updateDailyWheel(kNow + 3600000, 1, kNow);
    LoadAds();
    // Two of five watched leaves the three in the button's text, FREE 3/5.
    WheelSlot().watchCount = 2;
    sdk::AdMediation& ads = sdk::AdMediation::Instance();
    auto shows = [&ads] { return ads.Calls().CallsOf("AdMediation", "ShowRewardedAd").size(); };
    // The ad service logs each showing of a video button.
    int buttonShows = 0;
    // Level and sink are global and the sink refers to a local counter, so both are put back as
    // soon as the screen has opened.
    const LogLevel level = Log::Level();
    Log::OverrideLevel(LogLevel::Info);
    Log::SetSink([&](LogLevel, const std::string& line) {
        buttonShows += line.find("the video button of wheel shows") != std::string::npos;
    });
    ads.Deliver(Video::Loaded, kWheelUnit);
    auto& screen = OpenScreen();
    Log::SetSink(nullptr);
    Log::OverrideLevel(level);
    ASSERT_TRUE(Shown(std::string(kScreen) + "VideoButton"));
    EXPECT_EQ(screen.videoButton.label->text, "FREE 3/5");
    EXPECT_GT(buttonShows, 0);

    ASSERT_TRUE(Input::Tap(std::string(kScreen) + "VideoButton")) << Input::LastMiss();
    ASSERT_EQ(shows(), 1u);
    EXPECT_EQ(
        ads.Calls().CallsOf("AdMediation", "ShowRewardedAd")[0].args.at("adUnitId").as_string(),
        kWheelUnit);
    EXPECT_TRUE(screen.wheelAnimFlag);
    // Closed before its reward: the wheel hears so once the reward's grace is over.
    PlayVideo({Video::Displayed, Video::Hidden});
    // A reward may still arrive after the video is hidden, so the wheel is not released until that
    // grace time has passed. Without a reward neither the watch count nor the server sees the
    // video.
    Advance(AdManager::kRewardGraceSeconds + 0.1, 0.05);
    EXPECT_FALSE(screen.wheelAnimFlag);
    EXPECT_EQ(Sent(kRun), 0u);
    EXPECT_EQ(WheelSlot().getWatchCount(), 2);

    // The first video is used up, so another has to be loaded and the button refreshed before it
    // can be tapped.
    ads.Deliver(Video::Loaded, kWheelUnit);
    screen.RefreshVideoButton();
    ASSERT_TRUE(Input::Tap(std::string(kScreen) + "VideoButton")) << Input::LastMiss();
    ASSERT_EQ(shows(), 2u);
    PlayVideo(sdk::AdMediation::WatchedToTheEnd());
    // The count rises with the completed video, ahead of the spin's reply, and the error that
    // follows does not hold the wheel.
    EXPECT_EQ(WheelSlot().getWatchCount(), 3);
    ASSERT_EQ(Sent(kRun), 1u);
    EXPECT_EQ(connector->Last(kRun)->body.at("wheelType").as_int64(), 3);
    AnswerLast(kRun, R"({"type":"S2CRunWheel","errorCode":9})");
    EXPECT_FALSE(screen.wheelAnimFlag) << "a failed spin leaves the wheel idle";
    EXPECT_FALSE(screen.Turning());
}

TEST_F(DailyWheelTest, VideoThatCannotStartFreesTheWheelAtOnce) {
    Configure();
    HProfileManager::Instance().ForTests().profile->updateDailyWheel(kNow + 3600000, 1, kNow);
    LoadAds();
    auto& screen = OpenScreen();
    EXPECT_EQ(WheelSlot().getLimitCount(), 5);
    EXPECT_EQ(WheelSlot().getWatchCount(), 0);
    EXPECT_FALSE(Shown(std::string(kScreen) + "VideoButton")) << "no video loaded";
    // The button is hidden and cannot be tapped, so the handler is called directly. It has to
    // release the wheel itself, since no SDK callback will follow.
    screen.onClickVideo();
    EXPECT_FALSE(screen.wheelAnimFlag) << "no video: answered at once";
    EXPECT_TRUE(
        sdk::AdMediation::Instance().Calls().CallsOf("AdMediation", "ShowRewardedAd").empty());
    EXPECT_FALSE(Shown(std::string(kScreen) + "VideoButton"));
    EXPECT_EQ(Sent(kRun), 0u);
}

TEST_F(DailyWheelTest, NextIslandAsksForItsConfiguration) {
    Configure();
    // The profile moves to the new island before the event is raised, and the request carries its
    // id.
    HProfileManager::Instance().ForTests().profile->island->id = 2;
    GoToNextIslandEventParam param;
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnGoToNextIsland, &param);
    ASSERT_EQ(Sent(kConfig), 2u);
    EXPECT_EQ(connector->Last(kConfig)->body.at("islandId").as_int64(), 2);
    EXPECT_FALSE(Wheel().isInit) << "the last island's prizes no longer hold";
}

TEST_F(DailyWheelTest, GoldenPriceComesFromTheStoreAndFollowsItsUpdates) {
    Configure();
    HProfileManager::Instance().ForTests().profile->updateDailyWheel(kNow + 3600000, 0, 0);
    // The platform lists no price yet: the catalogue's price shows.
    LoadStore();
    auto& screen = OpenScreen();
    EXPECT_EQ(screen.goldenPriceLabel->text, "Spin for $0.99");
    // A catalogue the server pushes asks the platform again, which now lists a local price.
    Purchase::Instance().SetListedProduct({"wheel.gold", "0,99 EUR", "Golden spin", 0.99});
    // The push takes the place of a new store request. The frames after it let the platform's
    // price arrive and reach the label of the screen that is already open.
    connector->Push(Obj(kStoreReply));
    Step(0);
    Step(0);
    EXPECT_EQ(screen.goldenPriceLabel->text, "Spin for 0,99 EUR");
}

}  // namespace
}  // namespace tolvaro
