#pragma once

#include <array>
#include <boost/json/object.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "events/ActivityBase.h"
#include "model/Item.h"
#include "model/Product.h"
#include "model/Reward.h"
#include "net/NetManager.h"
#include "net/StateRequest.h"
#include "viking/QuestItem.h"

namespace tolvaro {

class QKS2CClaimQuestReward;
class QKS2CClaimQuestFreeItems;

// The viking quest (type 21): a chain of quests played on the event's own slot, paid in coins.
// The event keeps its configuration (quests, store offers, start-up gift, raid protection) and
// the player's latest record, the bet chosen on its slot ("VikingBet" per player), and sends
// the two claims whose replies change the player's state, applying them itself so that a
// screen closed meanwhile loses nothing.
class VikingQuestActivity : public ActivityBase {
  public:
    static constexpr const char* kBetKey = "VikingBet";
    static constexpr double kClaimTimeout = 20.0;
    // The gift-box picture of each quest of the chain.
    static constexpr std::array<int32_t, 10> giftBoxIdList{1, 4, 5, 2, 6, 7, 3, 8, 9, 10};
    // How many stages the reward list and how many cells the store can show.
    static constexpr size_t kShownQuests = 10;
    static constexpr size_t kShownProducts = 3;

    // The registry's event of that id as a viking quest, or null.
    static VikingQuestActivity* getVikingQuestActivity(int32_t activityId);
    // The registry's open viking quest (activity type 21), or null.
    static VikingQuestActivity* getOpenVikingQuestActivity();

    void onInit(const boost::json::object& config) override;
    void handleReLogin() override;
    bool showRedDot() const override { return true; }
    void onEntranceClicked() override;
    // Opens the section-reward popup at the centre; see the form with a position.
    void showRewardPopup(std::function<void(bool)> callback) override;
    // Opens the section-reward popup flying in from `position`; `callback` gets true when the
    // claim failed (once, when the popup goes).
    void showRewardPopup(std::function<void(bool)> callback, Vector3 position);

    // The current quest (the last one once the chain is done); none without a record or quests.
    const QuestItem* getCurrentQuestItem() const;
    // The current quest's ladder; none without a record.
    const std::vector<int64_t>* getBetList() const;
    int64_t getCurrentBet();
    void setCurrentBet(int64_t bet);
    static int32_t getGiftBoxId(int32_t questIndex);
    // The bonus wheel's win rates in hundredths of the bet; none while the table is missing
    // (looked up again next time).
    const std::vector<int32_t>* getTurnTableMultipleList();
    int64_t getRaidProtectTime() const;
    std::string getInstanceId() const;
    // The template of a symbol's animation in the event's bundle; empty for other symbols.
    static std::string getIconAnim(int32_t symbolId);
    static Vector3 getIconAnimPos(int32_t symbolId);
    // The quest chain is done: no current quest remains to be played.
    bool isChainDone() const;

    const std::vector<QuestItem>& getQuestItemList() const { return questItemList; }
    // The store offers, at most kShownProducts of them.
    const std::vector<std::shared_ptr<Product>>& getProducts() const { return products; }
    const std::vector<Item>& getStarUpItems() const { return freeItems; }
    int32_t getRaidProtectDuration() const { return raidProtectDuration; }
    const std::string& getPayTableTemplate() const { return payTableTemplatePath; }
    const std::string& getBigWinTemplate() const { return bigWinTemplatePath; }
    const std::string& getRewardListTemplate() const { return rewardListTemplatePath; }
    bool hasPopIntroduce = false;

    // ---- the claims, applied here whatever became of the screen that asked ----
    // Outcome of a claim as the screen presents it.
    struct ClaimResult {
        enum class Kind { Success, Failure, Timeout } kind = Kind::Timeout;
        int errorCode = 0;
        std::vector<Item> items;
        std::optional<std::vector<Reward>> cardPackRewards;
    };
    using ClaimCallback = std::function<void(const ClaimResult&)>;
    // Claims the current quest's reward. On success the new record moves the chain on and the
    // rewards are handed back for presentation, which credits them; a refusal applies the
    // reply's record, spins and coins. False (nothing sent) while a claim is under way, and
    // for a claim of the same quest that timed out and may still be answered, which `done`
    // hears as a time-out on the next frame. A reply after the time-out is applied here and its
    // rewards booked without a presentation, once.
    bool claimQuestReward(ClaimCallback done);
    // Claims the start-up gift; on success the record and the items are handed back likewise.
    bool claimFreeItems(ClaimCallback done);
    bool isClaiming() const;

    // ---- the event's slot ----
    static constexpr double kSpinTimeout = 10.0;
    // Told how a spin ended; answers whether a screen presents it (and pays its win).
    using SpinDone = std::function<bool(const StateRequest::Result&)>;
    // Sends spin `seq` of the current quest at `bet`, whose coins the caller has taken. A
    // successful reply's record is taken here before `done` hears of it. When no screen
    // presents the spin, and for a reply after the time-out (the caller gave the bet back
    // then), the server's coin total is booked here without a presentation, once; a spin that
    // ended unanswered with no screen to present it gives its bet back here.
    bool questSpin(int64_t bet, int32_t seq, SpinDone done);

  private:
    // No retry nor overlay: the screens show their own waiting.
    static RequestRules rulesOf(double timeoutSec);
    // Applies a reply of the quest claim to the event and the profile; the rewards are left to
    // the caller.
    ClaimResult applyQuestReward(const NetManager::S2CPtr& reply, int32_t index,
                                 const std::string& questsName);
    ClaimResult applyFreeItems(const NetManager::S2CPtr& reply);
    // A claim that ended without a reply, as the screen presents it.
    static ClaimResult unanswered(const StateRequest::Result& result);
    void bookQuietly(const ClaimResult& result) const;
    static void takeSpinRecord(const NetManager::S2CPtr& reply);
    static void bookSpinQuietly(const NetManager::S2CPtr& reply);

    std::vector<QuestItem> questItemList;
    std::vector<std::shared_ptr<Product>> products;
    std::vector<Item> freeItems;
    int32_t raidProtectDuration = 0;
    std::optional<std::vector<int32_t>> turnTableMultipleList;
    std::string payTableTemplatePath;
    std::string bigWinTemplatePath;
    std::string rewardListTemplatePath;
    int64_t bet = 0;
    // The quest the last claim asked for.
    std::string _questKey;
    StateRequest _questReward{"QKS2CClaimQuestReward", rulesOf(kClaimTimeout)};
    StateRequest _freeItems{"QKS2CClaimQuestFreeItems", rulesOf(kClaimTimeout)};
    StateRequest _spin{"QKS2CQuestSpin", rulesOf(kSpinTimeout)};
};

}  // namespace tolvaro
