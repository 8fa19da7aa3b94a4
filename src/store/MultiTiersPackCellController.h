#pragma once

#include "store/FlipPackCellBase.h"

namespace tolvaro {

// A tier of the multi-tier list: its counter ("2/3" left of the limit), the locked look of a
// later tier (the event's sprite "<name>_<i+1>", else "<name>_3" for an even and "<name>_2"
// for an odd index), and in the flip variant the piece of the final picture it turns into.
class MultiTiersPackCellController : public FlipPackCellBase {
  public:
    static constexpr int kRewardItemWidth = 140;

    void setProductData(PackIntroducePopupBase& popup, std::shared_ptr<Product> product,
                        int32_t index) override;
    void refreshUI() override;
    void refreshBuyLabel() override;
    void showFinishAnim(std::function<void()> continuation) override;
    void showGatherAnim(std::function<void()> continuation) override;

  protected:
    MultiTiersPackActivity::MultiTierSubType flipSubType() const override {
        return MultiTiersPackActivity::MultiTierSubType::MULTI_TIER_FLIP;
    }
    std::optional<std::string> lockedSprite() const override;
    void afterUnlockPause(std::function<void()> done) override;
};

}  // namespace tolvaro
