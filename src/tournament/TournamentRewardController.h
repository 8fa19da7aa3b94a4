#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "events/ActivitySectionRewardController.h"
#include "model/Reward.h"

namespace tolvaro {

class ActivityBoxController;
class CardItemGain;

// The tournament's section reward: a gift box flies in from the bar's box (or the icon) that
// was reached, the first tap claims it, the box opens and spreads the granted rewards, and the
// next tap presents (and credits) them and closes. Taps count only by `clickStatus`: 0 while
// animating, 1 ready to claim, 2 claimed and opening, 3 ready to close. At most five rewards
// stand in the row (more are presented and credited all the same, without a place of their
// own). Template as the base's.
class TournamentRewardController : public ActivitySectionRewardController {
  public:
    static constexpr std::string_view ClassName = "TournamentRewardController";
    static constexpr size_t kMaxShownRewards = 5;

    int32_t clickStatus = 0;
    Vector3 fromPos;
    std::vector<Item> rewardItems;
    std::optional<std::vector<Reward>> cardPackRewards;
    // The dynamic card won, shown back first and turned over once it has landed.
    Handle<CardItemGain> cardItemGain;

    // Null for an empty path or a template that is not there.
    static TournamentRewardController* createAndPopup(const std::string& path, int32_t activityId,
                                                      Callback callback, Vector3 fromPos);
    // Horizontal places (world units) of the i-th of `count` rewards; none past five.
    static std::optional<float> RewardOffset(size_t count, size_t index);

    void Open(const Args& args) override;
    void onClickCollect() override;

  protected:
    void layout() override;
    void onClaimGranted(const std::shared_ptr<QKS2CClaimActivityReward>& reply) override;
    void OnDestroy() override;

  private:
    void spreadRewards();
    void closeAnim();

    Handle<ActivityBoxController> _box;
};

}  // namespace tolvaro
