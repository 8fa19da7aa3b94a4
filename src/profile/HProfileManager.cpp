/*
 * Applies gains, costs and server corrections to one optional profile and derives the current bet
 * from the spins it holds. Currency operations change the count first, then raise the event and
 * log afterwards, so listeners already read the new value. Without a profile, getters answer with
 * zeros or empty values and changes do nothing. The bet is a row (spinSectionIndex) and a position
 * in it (betIndex), read from the normal or the craze ladders depending on _crazeInUse. SetProfile
 * has to come before other changes, because they need a profile and the shield capacity depends on
 * its island.
 */
#include "profile/HProfileManager.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/EventManager.h"
#include "core/EventParams.h"
#include "core/FirebaseManager.h"
#include "core/HookTables.h"
#include "core/LocalStorage.h"
#include "core/LogManager.h"
#include "data/ConfigManager.h"
#include "data/TableManager.h"
#include "engine/Log.h"
#include "model/ItemChangeEventParam.h"
#include "model/ItemChangeReason.h"
#include "profile/PropLog.h"

namespace tolvaro {
namespace {

constexpr std::string_view kTag = "HProfileManager";

// Counts from the server are trusted for their size, not for staying inside the field: sums
// saturate instead of wrapping.
int32_t ClampInt32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Two operands overflow only when they share a sign, so the sign of b alone tells which limit was
// passed.
int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t out = 0;
    if (__builtin_add_overflow(a, b, &out))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return out;
}

// Calling an empty std::function throws, so an unset hook is skipped here.
template <typename Fn, typename... Args>
void CallIfSet(const Fn& fn, Args&&... args) {
    if (fn)
        fn(std::forward<Args>(args)...);
}

// Neighbouring bounds form the row ranges, open below and closed above: 0 to 99 spins give row 0,
// 100 gives row 1, and 500 gives row 3. Eight bounds make seven ranges, one for each row of the
// default ladders below, so the three tables have to change together.
const std::vector<int32_t> kDefaultSpinSection = {
    -1, 99, 199, 499, 4999, 9999, 24999, std::numeric_limits<int32_t>::max()};
const HProfileManager::Ladders kDefaultNormal = {
    {1, 2, 3, 5},
    {1, 2, 3, 5, 10, 20},
    {1, 2, 3, 5, 10, 20, 40},
    {1, 2, 3, 5, 10, 20, 40, 100},
    {1, 2, 3, 10, 20, 40, 80, 100},
    {1, 2, 3, 10, 20, 40, 100, 200},
    {1, 2, 3, 10, 20, 40, 100, 200, 400},
};
// Shares its row numbers with the normal ladders, so switching between the two keeps
// spinSectionIndex and changes only the bets on offer.
const HProfileManager::Ladders kDefaultCraze = {
    {1, 2, 3, 5, 10, 20, 40},
    {1, 2, 3, 5, 10, 20, 40, 50, 100},
    {1, 2, 3, 5, 10, 20, 40, 50, 100},
    {1, 2, 3, 5, 10, 20, 40, 80, 100, 200},
    {1, 2, 3, 5, 10, 20, 40, 80, 100, 200},
    {1, 2, 3, 10, 20, 40, 100, 200, 400},
    {1, 2, 3, 10, 20, 40, 100, 200, 400, 800},
};

// BetList() returns a reference, so the empty answer must outlive the call.
const std::vector<int32_t>& EmptyLadder() {
    static const std::vector<int32_t> empty;
    return empty;
}

bool BetBlastOpen() {
    const auto& open = HProfileManager::services().betBlastOpen;
    return open && open();
}

}  // namespace

// The static is built on the first call, so hooks can be set during static initialization whatever
// the order of the source files.
HProfileManager::Services& HProfileManager::services() {
    static Services s;
    return s;
}

namespace {
const HookTables::Registration registration{HookTables::Of<&HProfileManager::services>()};
}  // namespace

HookTable HProfileManager::Services::Hooks() const {
    return HookTable::Of("HProfileManager", *this)
        .Add("betBlastOpen", betBlastOpen)
        .Add("markNewCard", markNewCard);
}

HProfileManager::HProfileManager()
    : SPIN_SECTION(kDefaultSpinSection),
      NORMAL_BET_SECTION(kDefaultNormal),
      BET_CRAZE_SECTION(kDefaultCraze) {}

void HProfileManager::Release() {
    if (HasInstance() && Instance()._profile)
        LocalStorage::ClearPlayerId();
    Singleton<HProfileManager>::Release();
}

// The parameter lives on this stack frame, so a handler must copy what it needs and not keep the
// pointer. It carries only the type; operations with an amount or an animation to report fill
// their own.
void HProfileManager::RaiseItemChanged(ItemType type) const {
    ItemChangeEventParam p;
    p.ItemType = type;
    EventManager::Instance().TriggerEvent(EventManager::Keys::ItemChanged, &p);
}

void HProfileManager::LogGet(ItemType type, int64_t count, const std::string& reason) const {
    LogPropGet(type, count, reason);
}

void HProfileManager::LogConsume(ItemType type, int64_t count, const std::string& reason) const {
    LogPropConsume(type, count, reason);
}

// ---- currencies ----

bool HProfileManager::AddCoins(int64_t delta, const std::string& reason) {
    // A negative gain is refused, while zero passes and still raises the event.
    if (delta < 0 || !_profile)
        return false;
    _profile->coins = SaturatingAdd(_profile->coins, delta);
    RaiseItemChanged(ItemType::Coin);
    if (!reason.empty())
        LogGet(ItemType::Coin, delta, reason);
    return true;
}

bool HProfileManager::CostCoins(int64_t num, const std::string& reason) {
    // A cost is paid in full or not at all: with 50 coins a cost of 60 returns false, and neither
    // the purse nor the log changes.
    if (!_profile || num < 0 || _profile->coins < num)
        return false;
    _profile->coins -= num;
    RaiseItemChanged(ItemType::Coin);
    if (!reason.empty())
        LogConsume(ItemType::Coin, num, reason);
    return true;
}

void HProfileManager::SetCoins(int64_t coins) {
    if (!_profile)
        return;
    _profile->coins = coins;
    RaiseItemChanged(ItemType::Coin);
}

bool HProfileManager::AddGems(int64_t delta, const std::string& reason) {
    if (delta < 0 || !_profile)
        return false;
    // The sum is formed in 64 bits, because a 32-bit addition could overflow before the clamp sees
    // it.
    _profile->gems = ClampInt32(int64_t{_profile->gems} + delta);
    RaiseItemChanged(ItemType::Gem);
    if (!reason.empty())
        LogGet(ItemType::Gem, delta, reason);
    return true;
}

bool HProfileManager::CostGems(int64_t num, const std::string& reason) {
    if (!_profile || num < 0 || _profile->gems < num)
        return false;
    _profile->gems = ClampInt32(_profile->gems - num);
    RaiseItemChanged(ItemType::Gem);
    if (!reason.empty())
        LogConsume(ItemType::Gem, num, reason);
    return true;
}

bool HProfileManager::AddSpins(int64_t delta, Anim anim, std::function<void()> onAnimFinish,
                               const std::string& reason) {
    if (delta < 0 || !_profile)
        return false;
    _profile->spins = ClampInt32(int64_t{_profile->spins} + delta);
    ItemChangeEventParam p;
    p.ItemType = ItemType::Spins;
    p.itemNum = ClampInt32(delta);
    p.anim = anim == Anim::Play;
    p.onAnimFinish = std::move(onAnimFinish);
    EventManager::Instance().TriggerEvent(EventManager::Keys::ItemChanged, &p);
    // Unlike the other gains, spins are logged even without a reason, under a fixed placeholder.
    LogGet(ItemType::Spins, delta, reason.empty() ? std::string("unknow") : reason);
    // Runs after the balance has grown, because the row is chosen from the new total while delta
    // only has to reach spinThreshold. With a threshold of 10, going from 95 to 100 spins leaves
    // the row alone, but going from 90 to 110 can lift it to row 1. Without force the row never
    // drops here.
    computeMaxBet(delta, false, 0);
    return true;
}

bool HProfileManager::CostSpins(int64_t delta, const std::string& reason) {
    if (!_profile || delta < 0 || _profile->spins - delta < 0)
        return false;
    // Fullness is taken before the subtraction so that only the crossing is flagged. With a limit
    // of 50, paying 5 from 52 leaves 47 and sets ChangeToNotFull; paying 5 more does not. The bet
    // row is not lowered here; checkMaxBet() does that.
    const bool wasFull = _profile->spins >= MAX_SPIN_COUNT;
    _profile->spins = ClampInt32(_profile->spins - delta);
    ItemChangeEventParam p;
    p.ItemType = ItemType::Spins;
    if (wasFull && _profile->spins < MAX_SPIN_COUNT)
        p.extraParam = ItemChangeEventParam::ChangeToNotFull;
    EventManager::Instance().TriggerEvent(EventManager::Keys::ItemChanged, &p);
    if (!reason.empty())
        LogConsume(ItemType::Spins, delta, reason);
    return true;
}

// Replaces the total instead of adding to it, so nothing is logged and the bet row stays. An equal
// value counts as success but raises no event.
bool HProfileManager::RefreshSpins(int64_t spins, Notify notify) {
    if (spins < 0 || !_profile)
        return false;
    const int32_t value = ClampInt32(spins);
    if (_profile->spins == value)
        return true;
    _profile->spins = value;
    if (notify == Notify::Screens)
        RaiseItemChanged(ItemType::Spins);
    return true;
}

bool HProfileManager::RefreshRecoverTime(int64_t time) {
    if (time < 0 || !_profile)
        return false;
    _profile->spinsRecoverTime = time;
    return true;
}

bool HProfileManager::AddShields(int64_t delta, Anim anim, const std::string& reason) {
    if (delta < 0 || !_profile)
        return false;
    // Shields fill up to the capacity and the rest is reported as spins. Holding 2 of 3 and
    // gaining 2 gives s = 4 and overflow = 1: the count becomes 3, the event carries itemNum 2 and
    // toSpin 1, and the log gets one shield and one spin. The spin balance itself is not changed
    // in this method.
    const int64_t s = int64_t{_profile->shields} + delta;
    const int64_t overflow = std::max<int64_t>(0, s - SHIELD_CAPACITY);
    _profile->shields = overflow == 0 ? ClampInt32(s) : SHIELD_CAPACITY;
    ItemChangeEventParam p;
    p.ItemType = ItemType::Shield;
    p.anim = anim == Anim::Play;
    p.itemNum = ClampInt32(delta);
    p.toSpin = ClampInt32(overflow);
    EventManager::Instance().TriggerEvent(EventManager::Keys::ItemChanged, &p);
    if (!reason.empty()) {
        LogGet(ItemType::Shield, delta - overflow, reason);
        if (overflow > 0)
            LogGet(ItemType::Spins, overflow, ItemChangeReason::SHIELD_TO_SPIN);
    }
    return true;
}

bool HProfileManager::CostShields(int64_t delta, const std::string& reason) {
    if (delta < 0 || !_profile)
        return false;
    // A cost beyond what the player holds (a stale reply, a double tap) empties the shields
    // instead of leaving a negative count that every later grant would first have to fill.
    const int64_t taken = std::min<int64_t>(delta, std::max(_profile->shields, 0));
    if (taken < delta)
        Log::Warning(kTag, "CostShields(): cost " + std::to_string(delta) + " with " +
                               std::to_string(_profile->shields) + " shields");
    _profile->shields = ClampInt32(std::max<int64_t>(0, _profile->shields - delta));
    RaiseItemChanged(ItemType::Shield);
    // Logs what was really removed: a cost of 3 with one shield held logs 1.
    if (!reason.empty())
        LogConsume(ItemType::Shield, taken, reason);
    return true;
}

// Answers what AddShields() would report as overflow, without changing anything, so it must be
// asked before the grant. Holding 2 with a capacity of 3, a gain of 3 gives 2.
int32_t HProfileManager::shieldToExtraSpin(int32_t shield) const {
    return ClampInt32(std::max<int64_t>(0, int64_t{Shields()} + shield - SHIELD_CAPACITY));
}

// Has no sign check, so a negative delta lowers the stars. Star changes are not logged here.
bool HProfileManager::AddStars(int64_t delta, Notify notify) {
    if (!_profile)
        return false;
    _profile->stars = ClampInt32(int64_t{_profile->stars} + delta);
    if (notify == Notify::Screens)
        RaiseItemChanged(ItemType::Star);
    return true;
}

void HProfileManager::SetStars(int64_t stars, Notify notify) {
    if (!_profile)
        return;
    _profile->stars = ClampInt32(stars);
    if (notify == Notify::Screens)
        RaiseItemChanged(ItemType::Star);
}

void HProfileManager::SetIslandId(int32_t id) {
    if (!_profile)
        return;
    // A profile may arrive without an island, so one is created to hold the id; an existing island
    // keeps its other fields.
    if (!_profile->island)
        _profile->island.emplace();
    _profile->island->id = id;
}

void HProfileManager::SetAttackWeapon(int32_t id) {
    if (_profile)
        _profile->attackWeapon = id;
}

void HProfileManager::SetRaidWeapon(int32_t id) {
    if (_profile)
        _profile->raidWeapon = id;
}

void HProfileManager::SetMergeSeqId(int32_t seq) {
    if (_profile)
        _profile->mergeSeq = seq;
}

// ---- replies ----

void HProfileManager::Apply(const ProfileChanges& changes) {
    // The order matters: a new total comes first, gains and the cost work on top of it, and the
    // server's check total is compared last. A total of 100 with a gain of 50 and a cost of 30
    // leaves 120, so a checked total of 120 passes without a correction. Stars follow the same
    // pattern, set before added.
    if (changes.coins)
        SetCoins(*changes.coins);
    for (const ProfileChanges::Coins& gain : changes.coinsAdded)
        AddCoins(gain.amount, gain.reason);
    if (changes.coinsCost)
        CostCoins(changes.coinsCost->amount, changes.coinsCost->reason);
    if (changes.stars)
        SetStars(*changes.stars, changes.showStars ? Notify::Screens : Notify::Quiet);
    if (changes.starsAdded)
        AddStars(*changes.starsAdded, changes.showStars ? Notify::Screens : Notify::Quiet);
    if (changes.checkedCoins)
        checkCoins(*changes.checkedCoins);
    if (changes.reachedMaxIsland)
        SetReachedMaxIsland(*changes.reachedMaxIsland);
    if (const auto& bets = changes.betSection)
        setBetSection(bets->spinSection, bets->betSection, bets->betCrazeSection, bets->status);
    if (changes.recoverSpinThreshold)
        updateThreshold(*changes.recoverSpinThreshold);
    if (_profile)
        ApplyPets(changes);
}

// ---- loading and limits ----

void HProfileManager::SetProfile(HProfile newProfile, int32_t recoverSpinThreshold) {
    // The profile is stored first because updateThreshold() looks up the shield capacity by its
    // island. The closing events come after the limits, so screens redraw with the new counts and
    // the new capacity together.
    _profile = std::move(newProfile);
    if (_profile->_id.empty())
        LocalStorage::ClearPlayerId();
    else
        LocalStorage::SetPlayerId(_profile->_id);
    updateThreshold(recoverSpinThreshold);
    for (ItemType type :
         {ItemType::Coin, ItemType::Gem, ItemType::Star, ItemType::Spins, ItemType::Shield})
        RaiseItemChanged(type);
}

void HProfileManager::updateThreshold(int32_t recoverSpinThreshold) {
    // Without the threshold table neither the shield capacity nor the spin limits change.
    const TableThreshold* table = TableManager::getThresholdCfg();
    if (table == nullptr)
        return;
    const json::Reader r(table->configObject, "game_threshold");
    // Starting from the current capacity means that an island no entry covers keeps what it had.
    int32_t capacity = SHIELD_CAPACITY;
    if (const json::array* shield = r.Array("shield")) {
        const int32_t island = IslandId();
        for (const auto& entry : *shield) {
            if (!entry.is_object()) {
                Log::Error("game_threshold", "key \"shield\": entry is not an object");
                continue;
            }
            const json::Reader e(entry.get_object(), "game_threshold");
            const int32_t start = e.Int32("islandStart");
            int32_t end = e.Int32("islandEnd");
            // An end of -1 leaves the range open: a start of 5 with an end of -1 covers island 5
            // and those after it. The first range that contains the island wins, so the order of
            // the entries counts.
            if (end == -1)
                end = 10000000;
            if (start <= island && island <= end) {
                const int32_t max = e.Int32("shieldCountMax", capacity);
                // A capacity below one would turn every shield into spins.
                if (max >= 1)
                    capacity = max;
                else
                    Log::Error("game_threshold",
                               "key \"shieldCountMax\": " + std::to_string(max) + " ignored");
                break;
            }
        }
    }
    if (capacity != SHIELD_CAPACITY) {
        SHIELD_CAPACITY = capacity;
        RaiseItemChanged(ItemType::Shield);
    }
    // The spin limit only grows; a threshold at or below the current one is ignored. The recovery
    // step is a tenth, rounded down: 60 gives 6 and 55 gives 5.
    if (MAX_SPIN_COUNT < recoverSpinThreshold) {
        MAX_SPIN_COUNT = recoverSpinThreshold;
        RECOVER_SPINS_EACH_TIME = recoverSpinThreshold / 10;
        RaiseItemChanged(ItemType::Spins);
    }
}

void HProfileManager::checkCoins(std::optional<int64_t> coins) {
    // Servers fill a total they do not know with 0, so only a positive total that differs
    // corrects the local purse.
    if (!_profile || !coins || *coins < 1 || *coins == _profile->coins)
        return;
    // Kept before SetCoins() overwrites it, since the report needs both totals.
    const int64_t local = _profile->coins;
    SetCoins(*coins);
    LogManager::logError(LogManager::ErrorLogType::COIN_INCONSISTENT,
                         "client:" + std::to_string(local) + ",server:" + std::to_string(*coins));
}

void HProfileManager::SetReachedMaxIsland(int32_t reached) {
    if (!_profile)
        return;
    // The raw number is stored, but only the value 1 counts as reached, here and in
    // ReachedMaxIsland().
    _profile->reachedMaxIsland = reached;
    FirebaseManager::Instance().setIslandMax(reached == 1);
}

void HProfileManager::updateIapCount(int32_t n) {
    if (!_profile)
        return;
    _profile->iapCount = n;
    FirebaseManager::Instance().setIapInfo("iapCount", std::to_string(n));
}

void HProfileManager::updateIapTotal(int32_t n) {
    if (!_profile)
        return;
    _profile->iapTotal = n;
    FirebaseManager::Instance().setIapInfo("iapTotal", std::to_string(n));
}

// ---- bets ----

const std::vector<int32_t>& HProfileManager::BetList() const {
    const Ladders& ladders = betSection();
    if (ladders.empty())
        return EmptyLadder();
    // The row is capped because a server table may have fewer rows than the index expects: index 6
    // with three rows reads row 2. The result refers into the ladders, so it must not be held
    // across setBetSection(). The row can itself be empty, which callers check.
    const size_t row = std::min<size_t>(std::max(spinSectionIndex, 0), ladders.size() - 1);
    return ladders[row];
}

int32_t HProfileManager::BetIndex() const {
    const auto& list = BetList();
    if (list.empty())
        return 0;
    // The stored position may come from a longer ladder, so it is clamped on reading: position 7
    // on a ladder of four gives 3.
    return std::clamp<int32_t>(betIndex, 0, static_cast<int32_t>(list.size()) - 1);
}

int32_t HProfileManager::Bet() const {
    const auto& list = BetList();
    return list.empty() ? 1 : list[static_cast<size_t>(BetIndex())];
}

int32_t HProfileManager::getMaxBet() const {
    const auto& list = BetList();
    // Takes the last entry as the highest, so each ladder has to be in ascending order.
    return list.empty() ? 1 : list.back();
}

void HProfileManager::cacheBetInfo() const {
    // The bet is saved by value, not by position, so it can be found again after the ladder has
    // changed.
    LocalStorage::SetInt(LocalStorage::Key::BetSection, spinSectionIndex,
                         LocalStorage::Scope::Player);
    LocalStorage::SetInt(LocalStorage::Key::Bet, Bet(), LocalStorage::Scope::Player);
}

// Looks the bet up by value in the current ladder, so the row and _crazeInUse must be set before
// the call. A bet the ladder lacks falls back to the first entry. It neither saves nor announces
// the result.
void HProfileManager::adjustBet(int32_t bet) {
    const auto& list = BetList();
    auto it = std::find(list.begin(), list.end(), bet);
    betIndex = it == list.end() ? 0 : static_cast<int32_t>(it - list.begin());
}

void HProfileManager::setBetSection(const std::optional<std::vector<int32_t>>& spinSection,
                                    const std::optional<Ladders>& betSectionRows,
                                    const std::optional<Ladders>& betCrazeSection, int32_t status) {
    // Status 1 or missing spin bounds leave the present tables untouched. Otherwise all three are
    // replaced, and a ladder set that was not sent becomes empty, which makes the bet 1.
    if (!spinSection || spinSection->empty() || status == 1)
        return;
    SPIN_SECTION = *spinSection;
    NORMAL_BET_SECTION = betSectionRows.value_or(Ladders{});
    BET_CRAZE_SECTION = betCrazeSection.value_or(Ladders{});
    if (status == 0) {
        _crazeInUse = false;
        const int64_t stored =
            LocalStorage::GetInt(LocalStorage::Key::BetSection, 0, LocalStorage::Scope::Player);
        // A saved row above 0 is restored, capped to the new table: saved row 6 with three rows
        // becomes 2. Zero stands both for row 0 and for nothing saved, so the row is then computed
        // from the spins.
        if (stored > 0) {
            const int64_t last = std::max<int64_t>(0, int64_t(NORMAL_BET_SECTION.size()) - 1);
            spinSectionIndex = static_cast<int32_t>(std::min(stored, last));
            adjustBet(ClampInt32(
                LocalStorage::GetInt(LocalStorage::Key::Bet, 0, LocalStorage::Scope::Player)));
        } else {
            // The 100 is not a number of spins won; it only has to pass the spinThreshold check,
            // which is 10 by default.
            computeMaxBet(100, true, 0);
        }
    } else {
        // Any other status uses the craze ladders only while the boost is running, and ignores the
        // saved bet.
        _crazeInUse = BetBlastOpen();
        computeMaxBet(100, true, 0);
    }
}

// Picks the row for the spins held and carries the bet over by value. From row 0 with bet 5 on the
// default normal ladders, 600 spins give row 3, which contains 5, so the bet stays. With 6000
// spins row 4 has no 5, so the bet falls to 1 and BetChanged is raised. The spins argument serves
// only as a gate, and a positive outOldBet names the bet to keep instead of the current one.
void HProfileManager::computeMaxBet(int64_t spins, bool forceCompute, int32_t outOldBet) {
    if (spins < spinThreshold || IslandId() < ConfigManager::Instance().betOpenIsland())
        return;
    int32_t target = 0;
    const int64_t have = Spins();
    for (size_t i = 0; i + 1 < SPIN_SECTION.size(); ++i) {
        if (SPIN_SECTION[i] < have && have <= SPIN_SECTION[i + 1]) {
            target = static_cast<int32_t>(i);
            break;
        }
    }
    // Without force the row can only rise, so an ordinary gain never takes a higher ladder away.
    if (target <= spinSectionIndex && !forceCompute)
        return;
    // Read before the row changes, because Bet() depends on the row.
    const int32_t oldBet = Bet();
    if (outOldBet <= 0)
        outOldBet = oldBet;
    const int32_t oldSection = spinSectionIndex;
    spinSectionIndex = target;
    if (target > 0 && oldSection == 0)
        EventManager::Instance().TriggerEvent(EventManager::Keys::SuperBet);
    adjustBet(outOldBet);
    const bool betChanged = Bet() != oldBet;
    // Saves on a new row even when the bet is the same, since both values are restored together.
    if (spinSectionIndex != oldSection || betChanged)
        cacheBetInfo();
    if (betChanged)
        EventManager::Instance().TriggerEvent(EventManager::Keys::BetChanged);
}

void HProfileManager::AddBet() {
    const auto& list = BetList();
    if (list.empty())
        return;
    // Steps from the clamped position and wraps at the end: on the ladder 1, 2, 3, 5 the bet after
    // 5 is 1.
    betIndex = (BetIndex() + 1) % static_cast<int32_t>(list.size());
    cacheBetInfo();
    EventManager::Instance().TriggerEvent(EventManager::Keys::BetChanged);
}

void HProfileManager::enableBetCrazeSection(bool isOpen) {
    // Must be read before the flag flips, because the same position can mean another bet on the
    // other ladder. In default row 4, position 5 is 20 on the craze ladder but 40 on the normal
    // one; passing 20 to computeMaxBet() lets it be found again at position 4.
    const int32_t oldBet = Bet();
    if (isOpen) {
        _crazeInUse = true;
        adjustBet(oldBet);
    } else {
        _crazeInUse = false;
        computeMaxBet(100, true, oldBet);
        if (spinSectionIndex > 0)
            EventManager::Instance().TriggerEvent(EventManager::Keys::SuperBet);
    }
    if (Bet() != oldBet)
        EventManager::Instance().TriggerEvent(EventManager::Keys::BetChanged);
}

bool HProfileManager::showSuperBet() const {
    if (IslandId() < ConfigManager::Instance().betOpenIsland())
        return false;
    if (spinSectionIndex > 0)
        return true;
    return BetBlastOpen();
}

bool HProfileManager::checkMaxBet() {
    // Lets the row come down once the spins no longer cover the bet. With 30 spins and bet 40 in
    // row 3, the forced computation picks row 0 of the default ladders, which has no 40, so the
    // bet becomes 1. While the boost runs, nothing is lowered.
    if (spinSectionIndex > 0 && Spins() < Bet() && !BetBlastOpen()) {
        computeMaxBet(100, true, 0);
        EventManager::Instance().TriggerEvent(EventManager::Keys::SuperBet);
        return true;
    }
    return false;
}

// ---- rewards and collections ----

bool HProfileManager::addRewardItems(const std::optional<std::vector<Item>>& items,
                                     const std::string& reason) {
    // False means there was nothing to credit; true does not promise that each item had an effect,
    // as a batch passes over some types.
    if (!items || items->empty())
        return false;
    for (const Item& item : *items)
        CreditRewardItem(item, reason, false);
    return true;
}

void HProfileManager::addOneRewardItem(const Item& item, const std::string& reason) {
    CreditRewardItem(item, reason, true);
}

// Both ways of crediting share one switch. A presented item (one at a time, as its effect ends)
// also takes stars, the golden-card entry, stored event items and the slot's spin text, and
// leaves a prop-get line for any other type; a batch credits only currencies and pets.
void HProfileManager::CreditRewardItem(const Item& item, const std::string& reason,
                                       bool presented) {
    switch (item.itemType) {
        case ItemType::Coin:
            AddCoins(item.itemCount, reason);
            break;
        case ItemType::Spins:
            // The spins are credited before SpinRewardPresented goes out, so its listeners find
            // them in the balance.
            AddSpins(item.itemCount, Anim::None, {}, reason);
            if (presented) {
                SpinRewardPresentedParam shown;
                shown.spins = item.itemCount;
                EventManager::Instance().TriggerEvent(EventManager::Keys::SpinRewardPresented,
                                                      &shown);
            }
            break;
        case ItemType::Gem:
            AddGems(item.itemCount, reason);
            break;
        case ItemType::Pet:
            AddPetFromItem(item);
            break;
        case ItemType::PetExp:
        case ItemType::PetFoodComm:
            AddPetFood(item.itemType, ClampInt32(item.itemCount), reason);
            break;
        case ItemType::Star:
            if (presented)
                AddStars(item.itemCount, Notify::Screens);
            break;
        case ItemType::RandomCard:
            // Only logs the card and does not add it. The flag is true while at most one copy is
            // held, so a first copy booked beforehand still counts as the first, and a second copy
            // does not.
            if (presented && item.items && !item.items->empty()) {
                const int32_t cardId = item.items->front().itemId;
                LogManager::logGoldenCardGet(cardId, GetCardCount(cardId) < 2, reason);
            }
            break;
        case ItemType::ItemToActivity:
            if (presented)
                addItemToActivity(item);
            break;
        default:
            if (presented)
                LogGet(item.itemType, item.itemCount, reason);
            break;
    }
}

void HProfileManager::AddPetFromItem(const Item& item) {
    if (!_profile)
        return;
    if (_profile->pets.contains(item.itemId)) {
        Log::Info(kTag, "addPetFromItem(): pet " + std::to_string(item.itemId) +
                            " is owned; kept as it is");
        return;
    }
    PetInfo egg;
    egg.id = item.itemId;
    egg.level = 1;
    egg.status = PetInfo::kEgg;
    _profile->pets[egg.id] = egg;
}

void HProfileManager::AddPetFood(ItemType type, int32_t add, const std::string& reason) {
    if (!_profile)
        return;
    // Every type but PetExp lands in the common food stock, so callers must pass only the two food
    // types.
    int32_t& stock = type == ItemType::PetExp ? _profile->petExp : _profile->petFoodComm;
    stock = ClampInt32(int64_t{stock} + add);
    ItemChangeEventParam p;
    p.ItemType = type;
    p.itemNum = add;
    EventManager::Instance().TriggerEvent(EventManager::Keys::ItemChanged, &p);
    if (!reason.empty())
        LogGet(type, add, reason);
}

void HProfileManager::AddCard(int32_t cardId, int32_t cnt) {
    if (!_profile)
        return;
    if (!_profile->cardData)
        _profile->cardData.emplace();
    // A false result ends the grant here, so further steps such as stars and marks happen only
    // when the collection reports true.
    if (!_profile->cardData->AddCard(cardId, cnt))
        return;
    const TableCard* row = TableManager::GetCardById(cardId);
    if (row == nullptr)
        return;
    // Stars and the album mark come before the event, so its listeners see both in place.
    AddStars(row->starLevel, Notify::Screens);
    CallIfSet(services().markNewCard, cardId);
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnGetNewCard);
}

// Unlike AddCard(), this does not create a missing collection, and no event is raised here.
void HProfileManager::CostCard(int32_t cardId, int32_t cnt) {
    if (_profile && _profile->cardData)
        _profile->cardData->CostCard(cardId, cnt);
}

void HProfileManager::UpdateCard(int32_t cardId, int32_t cnt) {
    if (_profile && _profile->cardData)
        _profile->cardData->UpdateCard(cardId, cnt);
}

bool HProfileManager::HasCard(int32_t cardId) const {
    return _profile && _profile->cardData && _profile->cardData->HasCard(cardId);
}

int32_t HProfileManager::GetCardCount(int32_t cardId) const {
    return _profile && _profile->cardData ? _profile->cardData->GetCardCount(cardId) : 0;
}

std::vector<int32_t> HProfileManager::getSpareCardIdList() const {
    return _profile && _profile->cardData ? _profile->cardData->getSpareCardIdList()
                                          : std::vector<int32_t>{};
}

CardsForChestInfo HProfileManager::getCardForChestInfo(int32_t boxId) const {
    if (_profile) {
        // Uses find so that asking for an unknown box adds no entry; the caller then gets a
        // default record.
        auto it = _profile->cardsForChestInfoDic.find(boxId);
        if (it != _profile->cardsForChestInfoDic.end())
            return it->second;
    }
    return {};
}

void HProfileManager::updateCardsForChestInfo(int32_t boxId, const CardsForChestInfo& info) {
    if (_profile)
        _profile->cardsForChestInfoDic[boxId] = info;
}

void HProfileManager::AddEquip(int32_t equipId, int32_t cnt) {
    if (!_profile)
        return;
    if (!_profile->bagData)
        _profile->bagData.emplace();
    auto& bag = *_profile->bagData;
    // The bag merges by id while the obtained list keeps one entry per call. Adding 1 and then 2
    // of the same equipment to an empty bag leaves one bag entry of 3 and two obtained entries.
    auto it = std::find_if(bag.begin(), bag.end(),
                           [equipId](const EquipInfo& e) { return e.itemId == equipId; });
    if (it != bag.end())
        it->itemCount = ClampInt32(int64_t{it->itemCount} + cnt);
    else
        bag.emplace_back(equipId, cnt);
    _inGameObtained.emplace_back(equipId, cnt);
}

std::vector<EquipInfo> HProfileManager::TakeInGameObtained() {
    // Hands the list over and leaves an empty one behind, so equipment is taken only once.
    return std::exchange(_inGameObtained, {});
}

// The two layers differ: a null pointer means no profile, an empty optional means a profile
// without a list. The pointer leads into the live profile, so later changes show through it.
const std::optional<std::vector<EquipInfo>>* HProfileManager::getEquipInfoList() const {
    return _profile ? &_profile->bagData : nullptr;
}

// Replaces the whole bag and leaves the list of equipment obtained in play as it is.
void HProfileManager::setEquipList(std::optional<std::vector<EquipInfo>> list) {
    if (_profile)
        _profile->bagData = std::move(list);
}

const std::optional<std::vector<Item>>* HProfileManager::getBagItemList() const {
    return _profile ? &_profile->bagItem : nullptr;
}

const std::optional<std::vector<Item>>* HProfileManager::getItemToActivitys() const {
    return _profile ? &_profile->activityItems : nullptr;
}

void HProfileManager::addItemToActivity(const Item& item) {
    if (!_profile)
        return;
    if (!_profile->activityItems)
        _profile->activityItems.emplace();
    // Items are not merged, so equal ones stay separate entries.
    _profile->activityItems->push_back(item);
}

void HProfileManager::removeItemToActivity(int32_t itemId, int64_t guid) {
    if (!_profile || !_profile->activityItems)
        return;
    auto& items = *_profile->activityItems;
    // The id and the guid must both match, and one entry at most is removed; without a match
    // nothing happens.
    auto it = std::find_if(items.begin(), items.end(),
                           [&](const Item& i) { return i.itemId == itemId && i.guid == guid; });
    if (it != items.end())
        items.erase(it);
}

std::optional<HPlayer> HProfileManager::getSelfInfo() const {
    if (!_profile)
        return std::nullopt;
    return HPlayer::getPlayerFromProfile(*_profile);
}

}  // namespace tolvaro
