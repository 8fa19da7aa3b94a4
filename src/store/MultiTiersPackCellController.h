#pragma once

#include "store/PackCellBase.h"

namespace tolvaro {

// A tier of the multi-tier list: its counter ("2/3" left of the limit), the locked look of a
// later tier (the event's sprite "<name>_<i+1>", else "<name>_3" for an even and "<name>_2"
// for an odd index), and in the flip variant the piece of the final picture it turns into
// ("<name>_back<i+1>", part "Background/FinishImage").
class MultiTiersPackCellController : public PackCellBase {
  public:
    static constexpr int kRewardItemWidth = 140;

    bool _flip = false;
    Handle<Image> finishImage;

    void setProductData(PackIntroducePopupBase& popup, std::shared_ptr<Product> product,
                        int32_t index) override;
    void refreshUI() override;
    void refreshBuyLabel() override;
    void showFinishAnim(std::function<void()> continuation) override;
    // The cell folds into the final picture; the cell hides at its end.
    void showGatherAnim(std::function<void()> continuation);

  protected:
    std::optional<std::string> lockedSprite() const override;
    void afterUnlockPause(std::function<void()> done) override;

  private:
    void showTakenPicture();
};

}  // namespace tolvaro
