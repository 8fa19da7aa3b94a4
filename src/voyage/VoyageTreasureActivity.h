#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/ActivityBase.h"
#include "model/Item.h"
#include "net/NetManager.h"
#include "net/StateRequest.h"

namespace tolvaro {

// The voyage treasure (activity type 18): a run of stages with four cups each, one of them
// hiding the clown. The server decides every stage before the player taps; this event keeps the
// run's record, sends the three requests (open, revive, quit) and remembers which cup was tapped
// last, so a run that the clown ended can be shown again after a restart. The event lives in the
// registry only while its run lasts: the result step of the check queue forgets it after the
// quit.
class VoyageTreasureActivity : public ActivityBase {
  public:
    // Why a run ends, as the server counts it.
    enum class QuitType : int32_t { GiveUp = 1, Finish = 2, Death = 3, ForceGiveUp = 4 };
    static std::string QuitTypeName(QuitType type);

    static constexpr double kRequestTimeout = 10.0;
    // A refused quit is sent again this many times before the event is fetched anew.
    static constexpr int kQuitRetries = 2;
    static constexpr int32_t kCannotPay = 407;

    // ---- entry points ----
    static VoyageTreasureActivity* getVoyageTreasureActivity();
    // Switches to the voyage scene; checks nothing.
    static void enterVoygeTreasure();
    static void clearCurrentVoyageTreasure();

    // ---- event hooks ----
    void onInit(const boost::json::object& config) override;
    void setActivityData(const ActivityData& record) override;
    void updateActivityData(const ActivityData& record) override;
    void onJoinActivity() override;
    void onDestroy() override;
    std::optional<std::vector<std::string>> getItemToActivityPaths() const override;
    std::optional<std::vector<std::string>> getBoxItemPaths() const override;
    bool showRedDot() const override { return true; }
    void onEntranceClicked() override;
    bool isLoading() const override { return false; }

    // ---- queries ----
    // The stage being played; a finished run still names its last stage.
    int32_t getStage() const;
    bool isSpecialStage(int32_t stage) const;
    // Stages from the shown one to the next special stage; 0 when there is none.
    int32_t getSafeStageLeftCount() const;
    std::optional<Item> getSpecialStageItem() const;
    bool isDead() const;
    bool isFinish() const;
    void setShowStage(int32_t stage) { showStage = stage; }
    int32_t getShowStage() const { return showStage; }
    // Remembers the tapped cup (and the stage shown) in the settings store.
    void setOpenStage(int32_t viewIndex);
    int32_t getCacheOpenStage() const;
    int32_t getCacheViewIndex() const;
    std::vector<Item> getCurrentStateItem() const;
    std::vector<Item> getRewardItems() const;
    const std::optional<Item>& getCurrentReward() const { return currentReward; }
    int64_t getReviveCoins() const { return reviveCoins; }
    const std::vector<Item>& getFinalRewards() const { return finalRewards; }
    int32_t getStageLength() const { return stageLength; }
    const std::vector<int32_t>& getSpecialStageList() const { return specialStages; }
    int32_t getNetErrorCode() const { return netErrorCode; }
    const std::string& getUITemplatePath() const { return uiTemplatePath; }
    const std::string& getIntroducePath() const { return getIntroducePrefabPath(); }
    int64_t getGuid() const;
    // The coins value of the last revive reply; 0 when it named none.
    int64_t getReviveReplyCoins() const { return reviveReplyCoins; }
    // A quit was refused and the run may still be open on the server: the result step keeps
    // the event so the player can come back to it.
    bool isQuitUnsettled() const { return quitUnsettled; }
    // The server took a quit of this run (its pay-out, possibly empty, is in finalRewards).
    bool hasQuit() const { return quitDone; }
    // A request of this kind waits for its answer.
    bool isRequesting() const;

    // ---- requests (each callback runs once per answer that reaches it) ----
    // One of each kind at a time. Without an answer in time a notice offers to ask again; while
    // the first request may still be answered it is not sent twice, and a reply that comes late
    // is applied here without a notice and handed on when the player asks again.
    void openDiceCup(std::function<void()> callback);
    void revive(std::function<void()> callback);
    void quitActivity(QuitType quitType, std::function<void()> callback);

  private:
    static RequestRules requestRules();
    void sendOpen(std::function<void()> callback);
    void sendRevive(std::function<void()> callback);
    void sendQuit(QuitType quitType, std::function<void()> callback, int attempt);
    // Each applies a reply to the run; `late`: the request had timed out, so nothing is shown
    // and nothing sent again.
    void applyOpen(const NetManager::S2CPtr& reply);
    void applyRevive(const NetManager::S2CPtr& reply, bool late,
                     const std::shared_ptr<std::function<void()>>& callback);
    void applyQuit(const NetManager::S2CPtr& reply, QuitType quitType, int attempt, bool late,
                   const std::shared_ptr<std::function<void()>>& callback);
    // The time-out notice of a request that ended without an answer: its button hands on a
    // reply applied late meanwhile, or asks again.
    void onUnanswered(bool& answeredLate, std::function<void()> callback,
                      std::function<void()> again);
    void applyStage(const Item& item, int32_t stage, const std::vector<Item>& nextItems,
                    int32_t bestRewardIndex, int64_t newReviveCoins);
    // Shows the time-out notice; its button runs `again`.
    static void showTimeoutNotice(std::function<void()> again);
    void logActivityError(const std::string& text) const;
    std::string storageKey(std::string_view key) const;
    void initDownloadExtraPath() const;

    int32_t stageLength = 0;
    std::vector<int32_t> specialStages;
    std::vector<Item> specialItems;
    std::vector<int32_t> boxIds;
    std::vector<int32_t> activityItemIds;
    std::string uiTemplatePath;
    std::optional<Item> currentReward;
    int64_t reviveCoins = 0;
    int64_t reviveReplyCoins = 0;
    int32_t netErrorCode = 0;
    std::vector<Item> finalRewards;
    int32_t showStage = 0;
    int32_t openStage = 0;
    int32_t openViewIndex = 0;
    bool quitUnsettled = false;
    bool quitDone = false;
    mutable std::optional<std::map<std::string, std::string>> _boxPathDic;
    mutable std::optional<std::map<std::string, std::string>> _itemToActivityPathDic;
    StateRequest _open{"QKS2COpenDiceCup", requestRules()};
    StateRequest _revive{"QKS2CReviveVoyage", requestRules()};
    StateRequest _quit{"QKS2CQuitVoyage", requestRules()};
    // What the last open and revive asked for.
    std::string _openKey, _reviveKey;
    // A timed-out request of that kind was answered late and its reply applied.
    bool _openAnsweredLate = false;
    bool _reviveAnsweredLate = false;
    bool _quitAnsweredLate = false;
    // Cleared when the event goes, so late answers and notices find nothing to change.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tolvaro
