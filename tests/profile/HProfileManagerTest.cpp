/*
 * Checks the manager that holds the loaded player profile, from coins, spins and shields to bets,
 * cards, pets and the island, and the events it raises when they change. The fixture releases the
 * singletons around a case and copies three kinds of event into one list. Load() puts a known
 * profile in place and empties that list, so later entries come from the step under test. Bets
 * hang on the spin count: it picks a section, and the section picks a ladder of bets. Bet and
 * section also live in local storage, so they can outlast the manager.
 */
#include "profile/HProfileManager.h"

#include <gtest/gtest.h>

#include "app/ProfileWiring.h"
#include "core/EventManager.h"
#include "core/LocalStorage.h"
#include "core/LogManager.h"
#include "events/EventTestSupport.h"
#include "model/ItemChangeEventParam.h"
#include "model/ProfileChanges.h"
#include "net/messages/LoginMessages.h"
#include "support/ConfigFixture.h"
#include "support/ReportedErrors.h"
#include "support/TestIsolation.h"

namespace tolvaro {
namespace {

// A copy of one raised event, taken during the call so that nothing depends on how long the sender
// keeps its parameter. For an event that carries no item change the item fields keep their
// defaults.
struct Seen {
    std::string event;
    ItemType type = ItemType::None;
    int32_t itemNum = 0;
    int32_t toSpin = 0;
    std::string extra;
};

class HProfileManagerTest : public testing::ConfigFixture {
  protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        // The singletons outlive a case, so they are dropped here as well as in TearDown(); a
        // profile left behind would otherwise show through in this case.
        HProfileManager::Release();
        // Only the boosts and the slot are connected: each case fills the other hooks it needs.
        HProfileManager::services() = {};
        // Must follow the clearing above, which would wipe the hooks filled in here.
        InstallProfileWiring();
        EventManager::Release();
        for (std::string_view name :
             {EventManager::Keys::ItemChanged, EventManager::Keys::BetChanged,
              EventManager::Keys::SuperBet}) {
            // The connection is handed to the shared test connections so that it lasts beyond this
            // statement. It is made after EventManager::Release(), since the instance before that
            // is not the one the case will use.
            testing::TestConnections() +=
                EventManager::Instance().AddListener(name, [this, name](IEventParam* p) {
                    Seen s;
                    s.event = std::string(name);
                    // The cast gives null for a parameter of another type and for no parameter at
                    // all; the event is then recorded by name alone.
                    if (auto* item = dynamic_cast<ItemChangeEventParam*>(p)) {
                        s.type = item->ItemType;
                        s.itemNum = item->itemNum;
                        s.toSpin = item->toSpin;
                        s.extra = item->extraParam;
                    }
                    seen.push_back(s);
                });
        }
        // An islandEnd of -1 leaves the range open, so island 6 gets the capacity of 5, while
        // islands 1 to 4 have 3.
        WritePackaged({{"game_config", R"({"generalConfig":{}})"}, {"game_threshold", R"({"shield":[
                           {"islandStart":1,"islandEnd":4,"shieldCountMax":3},
                           {"islandStart":5,"islandEnd":-1,"shieldCountMax":5}]})"}});
    }
    void TearDown() override {
        HProfileManager::Release();
        HProfileManager::services() = {};
        LogManager::Release();
        EventManager::Release();
        ConfigFixture::TearDown();
    }

    HProfileManager& PM() { return HProfileManager::Instance(); }

    // Loads a profile on `island` with the given counts, then forgets the events it raised.
    void Load(int island, int64_t coins, int spins, int shields, int recoverThreshold = 0) {
        // Fields not set here keep the defaults of HProfile. The island gets five buildings, all
        // at 0.
        HProfile p;
        p._id = "p-1";
        p.island = Island{island, "isle", 0, std::vector<int32_t>(5, 0)};
        p.coins = coins;
        p.spins = spins;
        p.shields = shields;
        // SetProfile() announces five currencies, so the list is emptied after it and not before.
        // The manager is not released here: a case that needs fresh limits or sections does that
        // first.
        PM().SetProfile(p, recoverThreshold);
        seen.clear();
    }
    int Count(std::string_view event) const {
        return static_cast<int>(std::count_if(seen.begin(), seen.end(),
                                              [&](const Seen& s) { return s.event == event; }));
    }

    std::vector<Seen> seen;
};

TEST_F(HProfileManagerTest, SetProfileAnnouncesEveryCurrencyAndKeysPlayerSettings) {
    HProfile p;
    p._id = "p-77";
    PM().SetProfile(p, 0);
    // No count was set in this profile, and still all five currencies are announced, in this fixed
    // order.
    std::vector<ItemType> types;
    for (const auto& s : seen)
        types.push_back(s.type);
    EXPECT_EQ(types, (std::vector<ItemType>{ItemType::Coin, ItemType::Gem, ItemType::Star,
                                            ItemType::Spins, ItemType::Shield}));
    EXPECT_EQ(LocalStorage::PlayerId(), "p-77");
    // The id keys the player's own settings, so it has to go with the manager, or settings could
    // be read for a player who is no longer loaded.
    HProfileManager::Release();
    EXPECT_FALSE(LocalStorage::PlayerId().has_value());
}

TEST_F(HProfileManagerTest, ShieldCapacityAndOverflow) {
    struct Case {
        int island, shields, grant, wantShields, wantToSpin;
    };
    // wantToSpin is what does not fit: shields + grant - capacity, or 0 if all of it fits. On
    // island 6, 4 + 4 - 5 = 3 go over and 5 stay, while 2 + 3 just fills the capacity and gives 0.
    const Case cases[] = {
        {1, 2, 3, 3, 2},  // two plus three at capacity 3
        {1, 0, 1, 1, 0}, {1, 3, 1, 3, 1},
        {6, 2, 3, 5, 0},  // capacity 5 from the table from island 5 on
        {6, 4, 4, 5, 3},
    };
    for (const auto& c : cases) {
        HProfileManager::Release();
        Load(c.island, 0, 0, c.shields);
        ASSERT_TRUE(PM().AddShields(c.grant, HProfileManager::Anim::Play, "slot_shield"));
        EXPECT_EQ(PM().Shields(), c.wantShields) << c.island << "/" << c.shields;
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].toSpin, c.wantToSpin);
        // The event carries the whole grant, with the surplus beside it in toSpin, and not the
        // amount that was stored.
        EXPECT_EQ(seen[0].itemNum, c.grant);
    }
    // These two checks rely on the last row above, which leaves island 6 with 5 shields. The
    // refused -1 must not change that.
    EXPECT_FALSE(PM().AddShields(-1, HProfileManager::Anim::None, ""));
    EXPECT_EQ(PM().shieldToExtraSpin(2), 2);  // 5 + 2 - 5
}

TEST_F(HProfileManagerTest, ShieldsNeverGoBelowZero) {
    Load(1, 0, 0, 1);
    // A cost above the stock succeeds and takes what is there, unlike CostSpins() and CostCoins(),
    // which refuse it.
    EXPECT_TRUE(PM().CostShields(3, "defend"));
    EXPECT_EQ(PM().Shields(), 0);
    EXPECT_FALSE(PM().CostShields(-1, ""));
    EXPECT_EQ(PM().Shields(), 0);
}

TEST_F(HProfileManagerTest, SpinCostsAndTheFullMark) {
    struct Case {
        int spins;
        int64_t cost;
        bool ok;
        int wantSpins;
        const char* extra;
    };
    // The mark is 50, the spin limit when no threshold is loaded. The extra text comes when a cost
    // crosses it: 52 - 5 = 47 does, 48 was below it before, and 55 - 5 = 50 still counts as full.
    // A null extra marks a refused cost, which must raise no event and leave the spins alone. A
    // cost equal to the stock is allowed.
    const Case cases[] = {
        {52, 5, true, 47, "changeToNotFull"},
        {48, 5, true, 43, ""},
        {55, 5, true, 50, ""},  // still at the mark
        {3, 5, false, 3, nullptr},
        {3, -1, false, 3, nullptr},
        {5, 5, true, 0, ""},
    };
    for (const auto& c : cases) {
        Load(1, 0, c.spins, 0);
        EXPECT_EQ(PM().CostSpins(c.cost, "slot"), c.ok) << c.spins << "-" << c.cost;
        EXPECT_EQ(PM().Spins(), c.wantSpins);
        if (c.extra) {
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].extra, c.extra) << c.spins;
        } else {
            EXPECT_TRUE(seen.empty());
        }
    }
}

TEST_F(HProfileManagerTest, SpinLimitsOnlyRise) {
    Load(1, 0, 0, 0, 120);
    // The loaded threshold of 120 becomes the limit, and one recovery then brings 12. The lower
    // threshold of 80 that follows is ignored.
    EXPECT_EQ(PM().MaxSpinCount(), 120);
    EXPECT_EQ(PM().RecoverSpinsEachTime(), 12);
    PM().updateThreshold(80);
    EXPECT_EQ(PM().MaxSpinCount(), 120);
    EXPECT_TRUE(PM().RefreshSpins(70, HProfileManager::Notify::Quiet));
    EXPECT_TRUE(seen.empty());  // ignored flag: no event
    EXPECT_FALSE(PM().RefreshSpins(-1, HProfileManager::Notify::Screens));
    EXPECT_FALSE(PM().RefreshRecoverTime(-5));
}

TEST_F(HProfileManagerTest, CoinRulesAndServerTotals) {
    Load(1, 500, 0, 0);
    EXPECT_FALSE(PM().AddCoins(-1, "x"));
    EXPECT_FALSE(PM().CostCoins(501, "x"));
    // Spending the exact total is allowed and leaves 0. The 40 added next is the client total that
    // the table below starts from.
    EXPECT_TRUE(PM().CostCoins(500, "building_buy"));
    PM().AddCoins(40, "slot");

    // The rows share one running total and must stay in this order: the first four leave 40, the
    // fifth takes over 1, and the last compares 900 with that 1. A server total is taken over if
    // it was sent, is at least 1 and differs.
    const std::pair<std::optional<int64_t>, int64_t> cases[] = {
        // server total -> local afterwards
        {40, 40},            // equal: nothing
        {-1, 40},            // no answer: ignored
        {0, 40},             // below 1: ignored
        {std::nullopt, 40},  // not sent: ignored
        {1, 1},
        {900, 900},
    };
    testing::ReportedErrors reported;
    for (const auto& [server, local] : cases) {
        PM().checkCoins(server);
        EXPECT_EQ(PM().Coins(), local) << server.value_or(-99);
    }
    // The four rows that change nothing must report nothing either. The client figure in the
    // second report is the 1 taken over just before.
    EXPECT_EQ(reported.TypesAndMessages(" "),
              (std::vector<std::string>{"coin_inconsistent client:40,server:1",
                                        "coin_inconsistent client:1,server:900"}));
    // 900 plus the largest int64_t would overflow, which is undefined for signed integers, so the
    // limit has to be tested before the sum is made.
    PM().AddCoins(std::numeric_limits<int64_t>::max(), "x");
    EXPECT_EQ(PM().Coins(), std::numeric_limits<int64_t>::max());  // saturates, never wraps
}

TEST_F(HProfileManagerTest, AppliedChangesTouchOnlyTheirFieldsInTheRecordsOrder) {
    using Coins = ProfileChanges::Coins;
    // With the 150 spins loaded below, 99 < 150 <= 999 gives section 1, whose ladder {1, 2, 10}
    // ends in 10. That is the maxBet expected by the row with new ladders.
    const ProfileChanges::BetSection ladders{
        {-1, 99, 999}, {{1, 2}, {1, 2, 10}}, {{1, 2}, {1, 2, 10}}, 0};
    // The defaults describe the loaded profile untouched, so a row names just what its changes
    // move. The loop compares the other values as well and so catches a change that spills over.
    struct Case {
        const char* what;
        ProfileChanges changes;
        int64_t coins = 1000;
        int32_t stars = 0;
        std::vector<std::string> raised{};
        bool reachedMax = false;
        int32_t maxSpins = 50;
        int32_t maxBet = 5;
    };
    // The last row shows why the order counts: coins are set to 500, the cost of 200 leaves 300,
    // and the check against 300 agrees, giving two Coin events and not three. A check made before
    // the cost would find 500 against 300. Gains raise one event apiece on the way to 1000 + 100 +
    // 50 = 1150, while starsAdded raises none.
    const Case cases[] = {
        {"nothing", {}},
        {"the server's totals, shown",
         {.coins = 400, .stars = 12, .showStars = true},
         400,
         12,
         {"Coin", "Star"}},
        {"gains, then the star total",
         {.coinsAdded = {Coins{100, "slot_raid"}, Coins{50, "slot_raid_pet"}},
          .stars = 3,
          .showStars = true},
         1150,
         3,
         {"Coin", "Coin", "Star"}},
        {"a price", {.coinsCost = Coins{300, "building_buy"}}, 700, 0, {"Coin"}},
        {"stars a flying star counts in later", {.starsAdded = 2}, 1000, 2, {}},
        {"a coin total that differs", {.checkedCoins = 900}, 900, 0, {"Coin"}},
        {"a coin total that agrees", {.checkedCoins = 1000}, 1000, 0, {}},
        {"the last island", {.reachedMaxIsland = 1}, 1000, 0, {}, true},
        {"new ladders", {.betSection = ladders}, 1000, 0, {"SuperBet"}, false, 50, 10},
        {"a higher spin limit", {.recoverSpinThreshold = 120}, 1000, 0, {"Spins"}, false, 120},
        {"several, in the record's order",
         {.coins = 500,
          .coinsCost = Coins{200, "building_fix"},
          .stars = 4,
          .showStars = true,
          .checkedCoins = 300,
          .recoverSpinThreshold = 120},
         300,
         4,
         {"Coin", "Coin", "Star", "Spins"},
         false,
         120},
    };
    // Turns an event into a short text to compare. A bet event keeps its key, and an item type the
    // rows do not expect shows its number, so a failure tells which one came.
    auto name = [](const Seen& s) -> std::string {
        if (s.event != EventManager::Keys::ItemChanged)
            return s.event;
        switch (s.type) {
            case ItemType::Coin:
                return "Coin";
            case ItemType::Star:
                return "Star";
            case ItemType::Spins:
                return "Spins";
            default:
                return "item " + std::to_string(static_cast<int>(s.type));
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Spin limits only rise and bets are stored, so without a new manager and empty storage
        // one row would change the result of the next.
        HProfileManager::Release();
        LocalStorage::DeleteAll();
        Load(3, 1000, 150, 0);
        PM().Apply(c.changes);
        std::vector<std::string> raised;
        for (const Seen& s : seen)
            raised.push_back(name(s));
        EXPECT_EQ(raised, c.raised);
        EXPECT_EQ(PM().Coins(), c.coins);
        EXPECT_EQ(PM().Stars(), c.stars);
        // A higher spin limit announces Spins, but the count itself must stay at the 150 loaded.
        EXPECT_EQ(PM().Spins(), 150);
        EXPECT_EQ(PM().IslandId(), 3);
        EXPECT_EQ(PM().ReachedMaxIsland(), c.reachedMax);
        EXPECT_EQ(PM().MaxSpinCount(), c.maxSpins);
        EXPECT_EQ(PM().getMaxBet(), c.maxBet);
    }
}

TEST_F(HProfileManagerTest, BetSectionsFollowTheSpinCount) {
    struct Case {
        int island, spins;
        int wantSection;
        int superBets;
    };
    // A section reaches from just above its lower bound up to and including the next one: 99 is
    // still in section 0 and 100 is in 1. SuperBet is raised when the section moves, so the rows
    // that stay in 0 expect none.
    const Case cases[] = {
        {3, 500, 3, 1},                                    // 499 < 500 <= 4999
        {3, 99, 0, 0},                                     // -1 < 99 <= 99
        {3, 100, 1, 1}, {3, 30000, 6, 1}, {2, 500, 0, 0},  // below the bet island: nothing moves
    };
    for (const auto& c : cases) {
        HProfileManager::Release();
        LocalStorage::DeleteAll();
        Load(c.island, 0, c.spins, 0);
        PM().computeMaxBet(100, true, 0);
        EXPECT_EQ(PM().SpinSectionIndex(), c.wantSection) << c.spins;
        EXPECT_EQ(Count(EventManager::Keys::SuperBet), c.superBets) << c.spins;
    }
    // A gain below the threshold never moves the section.
    HProfileManager::Release();
    Load(3, 500, 0, 0);
    // 500 spins belong to section 3, as in the first row, but a gain of 9 is too small to have the
    // section worked out again.
    PM().computeMaxBet(9, true, 0);
    EXPECT_EQ(PM().SpinSectionIndex(), 0);
}

TEST_F(HProfileManagerTest, StoredBetAndReconnectOnLadderUpdates) {
    Load(3, 0, 500, 0);
    LocalStorage::SetInt(LocalStorage::Key::BetSection, 2, LocalStorage::Scope::Player);
    // Section 2 has the ladder {1, 5, 10}. The 7 is not on it and gives way to 1, while the 10
    // stored further down is on it and is kept.
    LocalStorage::SetInt(LocalStorage::Key::Bet, 7,
                         LocalStorage::Scope::Player);  // not on the new ladder
    const std::vector<int32_t> spin = {-1, 99, 199, 499};
    const HProfileManager::Ladders normal = {{1, 2}, {1, 2, 5}, {1, 5, 10}};
    PM().setBetSection(spin, normal, normal, 0);
    EXPECT_EQ(PM().SpinSectionIndex(), 2);
    EXPECT_EQ(PM().Bet(), 1);  // the first bet

    LocalStorage::SetInt(LocalStorage::Key::Bet, 10, LocalStorage::Scope::Player);
    PM().setBetSection(spin, normal, normal, 0);
    EXPECT_EQ(PM().Bet(), 10);

    // This ladder holds no 10, so a bet that stays 10 shows that neither of the next two calls
    // took it over.
    const HProfileManager::Ladders other = {{50}};
    PM().setBetSection(spin, other, other, 1);  // reconnect: ignored
    EXPECT_EQ(PM().Bet(), 10);
    PM().setBetSection(std::vector<int32_t>{}, other, other, 0);  // empty: ignored
    EXPECT_EQ(PM().Bet(), 10);

    // The bet stands at 10, the end of {1, 5, 10}, so one step leads back to 1. The change is
    // announced once and written to storage at once.
    seen.clear();
    PM().AddBet();  // wraps from the last to the first
    EXPECT_EQ(PM().Bet(), 1);
    EXPECT_EQ(Count(EventManager::Keys::BetChanged), 1);
    EXPECT_EQ(LocalStorage::GetInt(LocalStorage::Key::Bet, 0, LocalStorage::Scope::Player), 1);

    // With no ladder to choose from, the bet and the highest bet both read 1, so a spin never has
    // a bet of 0.
    PM().setBetSection(spin, HProfileManager::Ladders{}, std::nullopt, 0);  // no ladders at all
    EXPECT_EQ(PM().Bet(), 1);
    EXPECT_EQ(PM().getMaxBet(), 1);
}

TEST_F(HProfileManagerTest, BetBlastLaddersAndChecks) {
    Load(3, 0, 150, 0);
    PM().computeMaxBet(100, true, 0);
    ASSERT_EQ(PM().SpinSectionIndex(), 1);
    // AddBet() goes round the ladder, so this loop ends because 20 is on the ladder of section 1.
    // If that ladder changes, the bet looked for must change with it, or the loop runs forever.
    while (PM().Bet() != 20)
        PM().AddBet();
    // Switching ladders raises the highest bet on offer from 20 to 100 but leaves the chosen bet
    // at 20.
    PM().enableBetCrazeSection(true);
    EXPECT_EQ(PM().BetList().back(), 100);  // the bet-blast ladder of section 1
    EXPECT_EQ(PM().Bet(), 20);
    PM().enableBetCrazeSection(false);
    EXPECT_EQ(PM().BetList().back(), 20);
    EXPECT_TRUE(PM().showSuperBet());

    PM().CostSpins(140, "slot");  // 10 spins left, bet 20
    // The cost above raises events of its own, so the list is emptied before counting. The 10
    // spins left no longer cover the bet of 20, which the check answers with true and one
    // SuperBet.
    seen.clear();
    EXPECT_TRUE(PM().checkMaxBet());
    EXPECT_EQ(Count(EventManager::Keys::SuperBet), 1);
    // While bet blast is open a bet the spins no longer cover stays.
    testing::OpenEvent(13, 13, "bet_blast");
    EXPECT_FALSE(PM().checkMaxBet());
}

TEST_F(HProfileManagerTest, RewardsCardsAndEquipment) {
    WritePackaged({{"game_config", R"({"generalConfig":{}})"},
                   {"cards_en", R"([{"id":101,"starLevel":4}])"}});
    Load(1, 0, 0, 0);
    // A missing list is refused. A list with an item it does not handle is still accepted: the
    // shield is passed over and the rest is credited.
    EXPECT_FALSE(PM().addRewardItems(std::nullopt, "daily"));
    EXPECT_TRUE(PM().addRewardItems(std::vector<Item>{{ItemType::Coin, 100},
                                                      {ItemType::Spins, 5},
                                                      {ItemType::Gem, 2},
                                                      {ItemType::PetExp, 3},
                                                      {ItemType::Shield, 1}},
                                    "daily"));
    EXPECT_EQ(PM().Coins(), 100);
    EXPECT_EQ(PM().Spins(), 5);
    EXPECT_EQ(PM().Gems(), 2);
    EXPECT_EQ(PM().Shields(), 0);  // not a reward-list currency
    EXPECT_EQ(PM().Profile().petExp, 3);

    PM().AddCard(101, 1);  // first copy: the card's stars
    PM().AddCard(101, 1);
    PM().AddCard(555, 1);  // no table row: only booked
    // The second copy of 101 adds to the count but not to the stars, which stay at 4, and makes
    // the card a spare. 555 has a single copy and so is not in the spare list.
    EXPECT_EQ(PM().Stars(), 4);
    EXPECT_EQ(PM().GetCardCount(101), 2);
    EXPECT_EQ(PM().getSpareCardIdList(), std::vector<int32_t>{101});

    // Both gains are of equipment 3. The profile merges them into one entry of 1 + 2 = 3, while
    // the obtained list keeps them apart as 1 and 2.
    PM().AddEquip(3, 1);
    PM().AddEquip(3, 2);
    ASSERT_TRUE(*PM().getEquipInfoList());
    EXPECT_EQ((*PM().getEquipInfoList())->at(0).itemCount, 3);
    // Each gain waits for the merge board as it came; taking them leaves none.
    ASSERT_EQ(PM().InGameObtained().size(), 2u);
    EXPECT_EQ(PM().InGameObtained()[1].itemCount, 2);
    EXPECT_EQ(PM().TakeInGameObtained().size(), 2u);
    EXPECT_TRUE(PM().InGameObtained().empty());

    // Id 42 and guid 9 must both match for a removal, so another item of the same activity is not
    // taken by mistake: 42 with 8 leaves the list as it is.
    Item event(ItemType::ItemToActivity, 1, 42);
    event.guid = 9;
    PM().addOneRewardItem(event, "quest");
    PM().removeItemToActivity(42, 8);
    EXPECT_EQ((*PM().getItemToActivitys())->size(), 1u);
    PM().removeItemToActivity(42, 9);
    EXPECT_TRUE((*PM().getItemToActivitys())->empty());
    // A chest that nothing was stored for gives a default value instead of failing.
    EXPECT_EQ(PM().getCardForChestInfo(4), CardsForChestInfo{});
}

TEST_F(HProfileManagerTest, PlayerDetailsChangeOnlyOnceAProfileIsLoaded) {
    const PetInfo turtle{3, 2, 40, 0, 1, false};
    Item wild(ItemType::WildCard, 1, 7);
    wild.guid = 11;
    // The same changes run twice, without and with a profile, so the two halves differ in nothing
    // but the loading.
    auto changeAll = [&] {
        PM().Apply({.pets = {turtle}, .petExp = 5, .petInBattle = 3});
        PM().SetAvatarAndName(4, "Captain");
        PM().StartIsland(2, std::string("isle_2"));
        PM().SetIslandBuilding(1, 3);
        PM().AddBagItem(wild);
    };
    changeAll();
    EXPECT_FALSE(PM().HasProfile());
    EXPECT_EQ(PM().Profile(), HProfile{}) << "before the login: an empty profile, unchanged";

    Load(1, 0, 0, 0);
    changeAll();
    // The reference stays bound to the manager's own profile, so the checks further down see the
    // later StartIsland() and RemoveBagItem() calls through it.
    const HProfile& p = PM().Profile();
    EXPECT_TRUE(seen.empty()) << "plain details raise no currency notice";
    EXPECT_EQ(p.pets.at(3), turtle);
    EXPECT_EQ(p.petExp, 5);
    EXPECT_EQ(p.petInBattle, 3);
    EXPECT_EQ(p.petFoodComm, 0) << "a field the record leaves out stays";
    EXPECT_EQ(p.name, "Captain");
    EXPECT_EQ(p.avatarId, 4);
    ASSERT_TRUE(p.island);
    EXPECT_EQ(p.island->id, 2);
    EXPECT_EQ(p.island->name, "isle_2");
    // Buildings are counted from 0, so SetIslandBuilding(1, 3) fills the second place. Starting
    // the next island sets all five back to 0.
    EXPECT_EQ(*p.island->buildings, (std::vector<int32_t>{0, 3, 0, 0, 0}));
    PM().StartIsland(3, std::nullopt);
    EXPECT_EQ(p.island->name, "isle_2") << "no new name: the old one stays";
    EXPECT_EQ(*p.island->buildings, std::vector<int32_t>(5, 0));
    PM().SetIslandBuilding(9, 1);  // no such building
    EXPECT_EQ(*p.island->buildings, std::vector<int32_t>(5, 0));

    // The guid fits but the type does not, so nothing is removed; an item leaves the bag when both
    // match.
    PM().RemoveBagItem(ItemType::RandomCard, 11);
    ASSERT_EQ(p.bagItem->size(), 1u) << "only the item of that type leaves";
    PM().RemoveBagItem(ItemType::WildCard, 11);
    EXPECT_TRUE(p.bagItem->empty());
}

}  // namespace
}  // namespace tolvaro
