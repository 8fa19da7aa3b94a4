#include "ui/EffectManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Util.h"
#include "engine/Log.h"
#include "hud/HudTestSupport.h"
#include "rewards/QKBoxGetRewardController.h"
#include "rewards/QKGiftBoxGetRewardController.h"
#include "ui/EffectFlyController.h"

namespace tolvaro {
namespace {

using testing::HudTest;

Item Box(ItemType type, std::vector<Item> inside, int32_t id = 3) {
    Item box(type, 1, id);
    box.items = std::move(inside);
    return box;
}

class EffectManagerTest : public HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        auto& s = EffectManager::services();
        s.onAddNoCard = [this](const auto&, EffectManager::Action next) {
            shown.push_back("CardPackRewardsOnly");
            next();
        };
        s.onGetOneCardReward = [this](const Item& card, const auto&, EffectManager::Action next) {
            shown.push_back("Card" + std::to_string(card.itemId));
            next();
        };
    }
    // The box popup that is open: "Box", "GiftBox" or "".
    static std::string OpenBox() {
        if (UIManager::Instance().FindUI<QKBoxGetRewardController>())
            return "Box";
        if (UIManager::Instance().FindUI<QKGiftBoxGetRewardController>())
            return "GiftBox";
        return "";
    }
    // Closes the open box popup as the player's last tap would.
    void ClosePopup() {
        const std::string kind = OpenBox();
        ASSERT_FALSE(kind.empty());
        shown.push_back(kind);
        // As at the end of its closing animation.
        if (auto* box = UIManager::Instance().FindUI<QKBoxGetRewardController>())
            box->DestroySelf();
        else
            UIManager::Instance().FindUI<QKGiftBoxGetRewardController>()->DestroySelf();
    }
    static HProfileManager& Profile() { return HProfileManager::Instance(); }
    static EffectManager& Effects() { return EffectManager::Instance(); }
    static size_t Flights() {
        size_t n = 0;
        Node& layer = Effects().node();
        for (size_t i = 0; i < layer.childCount(); ++i) {
            Node* c = layer.GetChild(i);
            n += !c->IsDestroying() && (c->GetComponent<EffectFlyCoinController>() ||
                                        c->GetComponent<EffectFlySpinController>());
        }
        return n;
    }

    std::vector<std::string> shown;
};

TEST_F(EffectManagerTest, GiftBoxThenMergedCoinsAndTheShieldIsLeftToItsCaller) {
    OpenHud();
    Profile().ForTests().shieldCapacity = 3;
    const std::vector<Item> items = {
        Item(ItemType::Coin, 500), Item(ItemType::Shield, 1),
        Box(ItemType::GiftBox, {Item(ItemType::Coin, 200), Item(ItemType::Card, 1, 44)})};
    const std::vector<Item> original = items;
    int calls = 0;
    Effects().showRewardAnim(
        items, [&] { ++calls; }, "daily");
    EXPECT_EQ(items, original) << "the caller's records are left as they were";
    EXPECT_EQ(OpenBox(), "GiftBox");
    EXPECT_EQ(Profile().GetCardCount(44), 1) << "the box credits its card";
    EXPECT_EQ(Profile().Coins(), 1000);
    ClosePopup();
    EXPECT_EQ(Flights(), 1u) << "one flight of the merged coins";
    EXPECT_EQ(Profile().Coins(), 1000) << "coins wait for their flight";
    Advance(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Profile().Coins(), 1700);
    EXPECT_EQ(Profile().Shields(), 0) << "the shield is neither shown nor credited by the run";
    EXPECT_EQ(Profile().GetCardCount(44), 1) << "the card once, by the box";
    EXPECT_EQ(Flights(), 0u);
    EXPECT_EQ(Effects().RunningRewardRuns(), 0u);
}

TEST_F(EffectManagerTest, ItemsTheirCallersCreditAreNeitherShownNorCredited) {
    OpenHud();
    Profile().ForTests().shieldCapacity = 3;
    Profile().ForTests().profile->petFoodFree = 2;
    const std::vector<Item> items = {
        Item(ItemType::Shield, 1),      Item(ItemType::Attack, 1),
        Item(ItemType::Raid, 1),        Item(ItemType::Card, 1, 44),
        Item(ItemType::Equip, 1, 7),    Item(ItemType::PetFoodFree, 3),
        Item(ItemType::QuestPayout, 5), Item(ItemType::QuestBonusWheel, 1),
        Item(ItemType::Coin, 40)};
    int calls = 0;
    Effects().showRewardAnim(
        items, [&] { ++calls; }, "event");
    EXPECT_EQ(Flights(), 1u) << "only the coins fly";
    Advance(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Profile().Coins(), 1040);
    EXPECT_EQ(Profile().Shields(), 0);
    EXPECT_EQ(Profile().GetCardCount(44), 0);
    EXPECT_EQ(Profile().getEquipInfoList()->has_value(), false);
    EXPECT_EQ(Profile().Profile().petFoodFree, 2);
    EXPECT_TRUE(shown.empty());
}

TEST_F(EffectManagerTest, EveryBoxIsMergedAndShownInOrder) {
    OpenHud();
    const std::vector<Item> items = {
        Item(ItemType::Coin, 10),
        Box(ItemType::GiftBox, {Item(ItemType::Coin, 50), Item(ItemType::Spins, 5)}),
        Box(ItemType::Box, {Item(ItemType::Coin, 100), Item(ItemType::Gem, 3)})};
    const std::vector<Item> prepared = EffectManager::PrepareRewardList(items);
    std::vector<ItemType> order;
    for (const Item& item : prepared)
        order.push_back(item.itemType);
    EXPECT_EQ(order, (std::vector<ItemType>{ItemType::Box, ItemType::GiftBox, ItemType::Gem,
                                            ItemType::Spins, ItemType::Coin}));
    EXPECT_EQ(prepared.back().itemCount, 160);

    const int spins = Profile().Spins();
    int calls = 0;
    Effects().showRewardAnim(
        items, [&] { ++calls; }, "event");
    ClosePopup();
    ClosePopup();
    EXPECT_EQ(shown, (std::vector<std::string>{"Box", "GiftBox"}));
    Advance(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Profile().Coins(), 1160);
    EXPECT_EQ(Profile().Spins(), spins + 5);
    EXPECT_EQ(Profile().Gems(), 3);
}

TEST_F(EffectManagerTest, StarsFlyFiveAtMostAndTheWholeCountIsCredited) {
    OpenHud();
    const int stars = Profile().Stars();
    int calls = 0;
    Effects().showRewardAnim(std::vector<Item>{Item(ItemType::Star, 12)}, [&] { ++calls; });
    auto starsFlying = [] {
        size_t n = 0;
        Node& layer = Effects().node();
        for (size_t i = 0; i < layer.childCount(); ++i)
            n += layer.GetChild(i)->name() == "CommonFlyStar" && !layer.GetChild(i)->IsDestroying();
        return n;
    };
    EXPECT_EQ(starsFlying(), 5u);
    // The fifth leaves at 0.6 s, arrives at 1.15 s and has faded at 1.25 s.
    Advance(1.2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Profile().Stars(), stars);
    Advance(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Profile().Stars(), stars + 12);
    EXPECT_EQ(starsFlying(), 0u);
}

TEST_F(EffectManagerTest, DynamicCardsShowTheDrawnCardOnlyWhenAsked) {
    OpenHud();
    Item dynamic = Box(ItemType::DynamicCard, {Item(ItemType::Card, 1, 77)});
    int calls = 0;
    Effects().showRewardAnim(std::vector<Item>{dynamic}, [&] { ++calls; });
    Effects().showRewardAnim(
        std::vector<Item>{dynamic}, [&] { ++calls; }, "", {}, true);
    EXPECT_EQ(shown, (std::vector<std::string>{"CardPackRewardsOnly", "Card77"}));
    EXPECT_EQ(calls, 2);
}

TEST_F(EffectManagerTest, EmptyListsAndUnflyableItemsCompleteAtOnce) {
    OpenHud();
    int calls = 0;
    Effects().showRewardAnim(std::nullopt, [&] { ++calls; });
    Effects().showRewardAnim(std::vector<Item>{}, [&] { ++calls; });
    Effects().showRewardAnim(std::vector<Item>{Item(ItemType::Attack, 1)}, [&] { ++calls; });
    EXPECT_EQ(calls, 3);
    std::vector<std::string> errors;
    Log::SetSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error)
            errors.push_back(line);
    });
    Item star(ItemType::Star, 1);
    Effects().DoPlayFlyEffect([&] { ++calls; }, nullptr, &star, {});
    Effects().DoPlayFlyEffect([&] { ++calls; }, nullptr, nullptr, {});
    Log::SetSink({});
    EXPECT_EQ(calls, 5);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Unsupported item type for flying: "), std::string::npos);
}

TEST_F(EffectManagerTest, ItemToActivityJoinsAfterTheLastItem) {
    OpenHud();
    std::vector<std::string> order;
    ScopedConnection join = EventManager::Instance().AddListener(
        EventManager::Keys::EventTicketsCredited, [&](IEventParam*) { order.push_back("join"); });
    Effects().showRewardAnim(
        std::vector<Item>{Item(ItemType::ItemToActivity, 1, 5), Item(ItemType::Pet, 1, 2)},
        [&] { order.push_back("callback"); });
    EXPECT_EQ(order, (std::vector<std::string>{"join", "callback"}));
    ASSERT_NE(*Profile().getItemToActivitys(), std::nullopt);
    EXPECT_EQ((*Profile().getItemToActivitys())->size(), 1u);
}

TEST_F(EffectManagerTest, MultiRewardFliesTogetherAndCreditsTheSumAfterTheLast) {
    OpenHud();
    int calls = 0;
    Effects().showMultiRewardAnim(
        std::vector<Item>{Item(ItemType::Coin, 10), Item(ItemType::Coin, 20),
                          Item(ItemType::Coin, 30)},
        {{-100, 0, 0}, {0, -200, 0}, {100, -400, 0}}, [&] { ++calls; }, "multi");
    EXPECT_EQ(Flights(), 3u);
    EXPECT_EQ(Profile().Coins(), 1000);
    Advance(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Profile().Coins(), 1060);
}

TEST_F(EffectManagerTest, FlightsAimAtTheirTargets) {
    struct Case {
        Vector3 target;
        float coin;
        float spin;
    } cases[] = {
        {{0, 886, 0}, 180, 180},   // straight above
        {{886, 0, 0}, 270, 90},    // to the right: mirror images
        {{-886, 0, 0}, 270, 270},  // to the left: the same
    };
    Item coin(ItemType::Coin, 1);
    Item spin(ItemType::Spins, 1);
    for (const auto& c : cases) {
        Node& target = Node::Create("Target");
        target.transform().position = c.target;
        Effects().DoPlayFlyEffect({}, &target, &coin, {});
        Effects().DoPlayFlyEffect({}, &target, &spin, {});
        Node& layer = Effects().node();
        auto* coinFlight =
            layer.GetChild(layer.childCount() - 2)->GetComponent<EffectFlyCoinController>();
        auto* spinFlight =
            layer.GetChild(layer.childCount() - 1)->GetComponent<EffectFlySpinController>();
        ASSERT_NE(coinFlight, nullptr);
        ASSERT_NE(spinFlight, nullptr);
        EXPECT_NEAR(coinFlight->particle->node().transform().rotation.z, c.coin, 1e-3);
        EXPECT_NEAR(spinFlight->particle->node().transform().rotation.z, c.spin, 1e-3);
        EXPECT_NEAR(coinFlight->startLifetimeMin, 0.66f, 1e-4) << "8.86 units at coin speed";
        EXPECT_NEAR(coinFlight->startLifetimeMax, 0.70f, 1e-4);
        EXPECT_GE(coinFlight->particle->duration, 0.66 - 1e-4);
        EXPECT_LE(coinFlight->particle->duration, 0.70 + 1e-4);
        Advance(3);
        Node::Destroy(target);
    }
}

TEST_F(EffectManagerTest, NumbersRollOnlyWhenTheyChange) {
    Node& n = Node::Create("Label");
    Text& label = n.AddComponent<Text>();
    label.text = "keep";
    Effects().showNumChangeAnim(label, 5, 5);
    Advance(1.1);
    EXPECT_EQ(label.text, "keep");
    Effects().showNumChangeAnim(label, 0, 1234567);
    Advance(0.5);
    EXPECT_NE(label.text, Util::toThreeParts(1234567));
    Advance(0.6);
    EXPECT_EQ(label.text, Util::toThreeParts(1234567));
}

TEST_F(EffectManagerTest, SlotWinBurstsArePooledPerLevel) {
    Node& parent = Node::Create("Slot");
    Effects().showSlotWinCoin(SlotWinLevel::SmallWin, parent, {});
    Advance(0.2);
    Effects().showSlotWinCoin(SlotWinLevel::SmallWin, parent, {});
    EXPECT_EQ(Effects().SlotWinPoolSize(SlotWinLevel::SmallWin), 2u) << "the first still plays";
    Advance(2);
    Effects().showSlotWinCoin(SlotWinLevel::SmallWin, parent, {});
    EXPECT_EQ(Effects().SlotWinPoolSize(SlotWinLevel::SmallWin), 2u) << "a stopped one is reused";
    EXPECT_EQ(Effects().SlotWinPoolSize(SlotWinLevel::BigWin), 0u);
    EXPECT_EQ(Count("get_small_coin"), 3);

    // A burst starts where the slot's coins come from, wherever its parent is.
    parent.transform().position = {100, 50, 0};
    Effects().showSlotWinCoin(SlotWinLevel::BigWin, parent, {30, -200, 0});
    ASSERT_EQ(Effects().SlotWinPoolSize(SlotWinLevel::BigWin), 1u);
    Node* burst = nullptr;
    for (size_t i = 0; i < parent.childCount(); ++i)
        if (parent.GetChild(i)->name() == "dajinbi")
            burst = parent.GetChild(i);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(WorldPosition(*burst), (Vector3{30, -200, 0}));
}

}  // namespace
}  // namespace tolvaro
