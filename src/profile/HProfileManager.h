#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ServiceHooks.h"
#include "core/Singleton.h"
#include "model/CardsForChestInfo.h"
#include "model/EquipInfo.h"
#include "model/HPlayer.h"
#include "model/HProfile.h"
#include "model/Item.h"
#include "model/ProfileChanges.h"
#include "model/TargetInfo.h"

namespace tolvaro {

// Holds the live profile and every rule for changing the player's currencies: coins, gems,
// spins, shields and stars, the shield capacity and spin limits, the bet ladders and the
// current bet. Every change is announced with "ItemChanged" (an ItemChangeEventParam),
// "BetChanged" or "SuperBet"; the spins of a reward shown to the player also with
// "SpinRewardPresented". Main thread only.
class HProfileManager : public Singleton<HProfileManager> {
  public:
    using Ladders = std::vector<std::vector<int32_t>>;

    // What the manager asks of the features above it (the card album, the bet-blast boost).
    // Each unset one is skipped (an unset query answers no), so the rules work before those
    // services exist; analytics are called directly.
    struct Services {
        // Whether the bet-blast boost runs: the high bet ladder.
        // Climbs: the boost is an event in events/, above profile/.
        std::function<bool()> betBlastOpen;
        // The card album marks a card that arrived for the first time, and its set, as new.
        // Climbs: the album's new marks are cards/', above profile/.
        std::function<void(int32_t)> markNewCard;
        // Every hook by name, with whether it is set.
        HookTable Hooks() const;
    };
    static Services& services();

    // Drops the profile (and with it the player id of per-player settings) and the instance.
    static void Release();

    // The live profile: whether the login has brought one, and the profile itself (an empty
    // one before that). Changes go through the operations below, so each keeps its rule.
    bool HasProfile() const { return _profile.has_value(); }
    const HProfile& Profile() const;

    // The limits the threshold table and the login set.
    int32_t ShieldCapacity() const { return SHIELD_CAPACITY; }
    int32_t MaxSpinCount() const { return MAX_SPIN_COUNT; }
    int32_t RecoverSpinsEachTime() const { return RECOVER_SPINS_EACH_TIME; }
    // The row of the bet ladders the player's spins reach.
    int32_t SpinSectionIndex() const { return spinSectionIndex; }

    // The state tests set up directly, bypassing the rules.
    struct TestState {
        std::optional<HProfile>& profile;
        int32_t& shieldCapacity;
        int32_t& recoverSpinsEachTime;
        int32_t& betIndex;
        int32_t& spinThreshold;
    };
    TestState ForTests();

    // Whether the HUD animates a gain (the counter counting up, the shields filling their row)
    // or only shows the new count.
    enum class Anim { None, Play };
    // Whether a change is told to the screens (the item-changed event), or kept quiet because
    // the caller shows it its own way.
    enum class Notify { Quiet, Screens };

    // Currencies.
    bool AddCoins(int64_t delta, const std::string& reason);
    bool CostCoins(int64_t num, const std::string& reason);
    void SetCoins(int64_t coins);
    bool AddGems(int64_t delta, const std::string& reason);
    bool CostGems(int64_t num, const std::string& reason);
    bool AddSpins(int64_t delta, Anim anim = Anim::None, std::function<void()> onAnimFinish = {},
                  const std::string& reason = {});
    bool CostSpins(int64_t delta, const std::string& reason);
    bool RefreshSpins(int64_t spins, Notify notify);
    bool RefreshRecoverTime(int64_t time);
    bool AddShields(int64_t delta, Anim anim, const std::string& reason);
    bool CostShields(int64_t delta, const std::string& reason);
    int32_t shieldToExtraSpin(int32_t shield) const;
    bool AddStars(int64_t delta, Notify notify);
    void SetStars(int64_t stars, Notify notify);

    int64_t Coins() const { return _profile ? _profile->coins : 0; }
    int32_t Gems() const { return _profile ? _profile->gems : 0; }
    int32_t Spins() const { return _profile ? _profile->spins : 0; }
    int32_t Shields() const { return _profile ? _profile->shields : 0; }
    int32_t Stars() const { return _profile ? _profile->stars : 0; }
    int64_t SpinsRecoverTime() const { return _profile ? _profile->spinsRecoverTime : 0; }
    int32_t IslandId() const { return _profile && _profile->island ? _profile->island->id : 0; }
    void SetIslandId(int32_t id);
    bool ReachedMaxIsland() const { return _profile && _profile->reachedMaxIsland == 1; }
    std::string UserId() const { return _profile ? _profile->_id : std::string(); }
    int32_t AttackWeapon() const { return _profile ? _profile->attackWeapon : 0; }
    void SetAttackWeapon(int32_t id);
    int32_t RaidWeapon() const { return _profile ? _profile->raidWeapon : 0; }
    void SetRaidWeapon(int32_t id);
    int32_t MergeSeqId() const { return _profile ? _profile->mergeSeq : 0; }
    void SetMergeSeqId(int32_t seq);

    // A reply's changes at once: each present field through its own call below, in the
    // record's order.
    void Apply(const ProfileChanges& changes);

    // Loading and limits.
    void SetProfile(HProfile newProfile, int32_t recoverSpinThreshold);
    void updateThreshold(int32_t recoverSpinThreshold);
    // The server's coin total after an operation: nothing when it was not sent, is below 1 or
    // equals the local count; otherwise it replaces the local count and the gap is reported.
    void checkCoins(std::optional<int64_t> coins);
    void SetReachedMaxIsland(int32_t reached);
    void updateIapCount(int32_t n);
    void updateIapTotal(int32_t n);

    // Bets.
    void setBetSection(const std::optional<std::vector<int32_t>>& spinSection,
                       const std::optional<Ladders>& betSection,
                       const std::optional<Ladders>& betCrazeSection, int32_t status);
    void computeMaxBet(int64_t spins, bool forceCompute, int32_t outOldBet);
    void adjustBet(int32_t bet);
    void AddBet();
    void enableBetCrazeSection(bool isOpen);
    bool showSuperBet() const;
    bool checkMaxBet();
    // The ladder of the current section (empty when the table has none), the bet's index in it
    // and the bet (1 without a ladder).
    const std::vector<int32_t>& BetList() const;
    int32_t BetIndex() const;
    int32_t Bet() const;
    int32_t getMaxBet() const;
    const Ladders& betSection() const {
        return _crazeInUse ? BET_CRAZE_SECTION : NORMAL_BET_SECTION;
    }

    // Rewards and collections.
    bool addRewardItems(const std::optional<std::vector<Item>>& items, const std::string& reason);
    void addOneRewardItem(const Item& item, const std::string& reason);
    // Adds copies. A card the collection has never held brings its stars, the album's new
    // marks and "OnGetNewCard"; one whose table row is missing is only booked.
    void AddCard(int32_t cardId, int32_t cnt);
    void CostCard(int32_t cardId, int32_t cnt);
    void UpdateCard(int32_t cardId, int32_t cnt);
    bool HasCard(int32_t cardId) const;
    int32_t GetCardCount(int32_t cardId) const;
    std::vector<int32_t> getSpareCardIdList() const;
    CardsForChestInfo getCardForChestInfo(int32_t boxId) const;
    void updateCardsForChestInfo(int32_t boxId, const CardsForChestInfo& info);
    // Books the equipment in the bag and keeps it as obtained in play until the merge board
    // takes it onto its cells.
    void AddEquip(int32_t equipId, int32_t cnt);
    // Equipment obtained in play (a reward, a chest) and not yet on the merge board, oldest
    // first; taking empties it.
    const std::vector<EquipInfo>& InGameObtained() const { return _inGameObtained; }
    std::vector<EquipInfo> TakeInGameObtained();
    const std::optional<std::vector<EquipInfo>>* getEquipInfoList() const;
    void setEquipList(std::optional<std::vector<EquipInfo>> list);
    const std::optional<std::vector<Item>>* getBagItemList() const;
    const std::optional<std::vector<Item>>* getItemToActivitys() const;
    void addItemToActivity(const Item& item);
    void removeItemToActivity(int32_t itemId, int64_t guid);
    std::optional<HPlayer> getSelfInfo() const;

    // The player's own details.
    // The avatar and name the player chose (shown at once, before the server accepts them).
    void SetAvatarAndName(int32_t avatarId, const std::string& name);
    // The push token the server accepted for this player.
    void SetPushToken(const std::string& token);
    // The player has rated the game.
    void MarkRatedUs();
    void UpdateDailyWheel(int64_t runCDTime, int32_t buyCountDay, int64_t lastBuyTime);
    // The island as a reconnect's login names it: its buildings and progress, same id.
    void UpdateIsland(const std::optional<Island>& island);
    // The player moves on to island `id`: its buildings start from nothing, and it takes
    // `name` when one is given (nothing without an island).
    void StartIsland(int32_t id, const std::optional<std::string>& name);
    // A building of the player's island reached `level` (nothing without an island).
    void SetIslandBuilding(int32_t buildingType, int32_t level);
    // Items of the bag (wild cards and the like): one more, and the one of `type` with `guid`
    // gone.
    void AddBagItem(const Item& item);
    void RemoveBagItem(ItemType type, int64_t guid);

    // The target of the next raid (the coin king), as the login, spin and raid replies name it.
    const std::optional<TargetInfo>& raidTarget() const { return _raidTarget; }
    void setRaidTarget(const std::optional<TargetInfo>& target) { _raidTarget = target; }
    // Whether the last login created the player's account.
    bool isNewUser() const { return _isNewUser; }
    void setIsNewUser(bool newUser) { _isNewUser = newUser; }

  private:
    friend class Singleton<HProfileManager>;
    HProfileManager();

    void ApplyPets(const ProfileChanges& changes);
    void RaiseItemChanged(ItemType type) const;
    void CreditRewardItem(const Item& item, const std::string& reason, bool presented);
    // The pets' grants: an egg under the item's id (a pet the player owns already keeps its
    // record, so a second grant does not reset its growth), experience food and common food
    // (the stock grows, "ItemChanged" carries the gain, a non-empty reason logs it).
    void AddPetFromItem(const Item& item);
    void AddPetFood(ItemType type, int32_t add, const std::string& reason);
    void cacheBetInfo() const;
    void LogGet(ItemType type, int64_t count, const std::string& reason) const;
    void LogConsume(ItemType type, int64_t count, const std::string& reason) const;

    std::optional<HProfile> _profile;
    int32_t SHIELD_CAPACITY = 3;
    int32_t MAX_SPIN_COUNT = 50;
    int32_t RECOVER_SPINS_EACH_TIME = 5;
    std::vector<int32_t> SPIN_SECTION;
    Ladders NORMAL_BET_SECTION;
    Ladders BET_CRAZE_SECTION;
    int32_t spinSectionIndex = 0;
    int32_t betIndex = 0;
    int32_t spinThreshold = 10;
    bool _crazeInUse = false;
    std::optional<TargetInfo> _raidTarget;
    std::vector<EquipInfo> _inGameObtained;
    bool _isNewUser = false;
};

}  // namespace tolvaro
