#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Timer.h"
#include "model/Item.h"
#include "voyage/VoyagePopupBase.h"

namespace tolvaro {

// Pays the finished run out on the way back to the main scene: the bank's items merged, laid
// out in the event reward grid, collected with one tap from 1 s after opening through the
// reward presentation. Template "UI/ActivityCommon/VoyageMultiRewardPopup": "RewardNode",
// "TipsLabel", "CollectButton".
class VoyageMultiRewardController : public VoyagePopupBase {
  public:
    static constexpr std::string_view ClassName = "VoyageMultiRewardController";
    static constexpr double kClickDelaySeconds = 1.0;

    static VoyageMultiRewardController* createAndPopup(const std::vector<Item>& items,
                                                       std::function<void()> callback,
                                                       const std::string& reason);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void onClickCollect();

    const std::vector<Item>& itemList() const { return _itemList; }
    bool clickFlag = false;

  private:
    std::vector<Item> _itemList;
    std::string _reason;
    TimerHandle _clickTimer;
};

}  // namespace tolvaro
