#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "model/Item.h"
#include "ui/TipLayout.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

// Opens a daily-bonus milestone box: the box (the shared gift-box animation of its index)
// flies in from its place on the track, a tap opens it and shows its items, a second tap
// closes the popup.
//
// Arguments by position: 0 items (vector<Item>), 1 box index (int), 2 close callback
// (std::function<void()>), 3 the world position the box flies from (TipLayout::Point).
class ActivityBoxController;

class QKQKDailyBonusGiftBoxPopController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKQKDailyBonusGiftBoxPopController";
    enum ClickStatus { Busy = 0, WaitOpen = 1, WaitClose = 3, Closing = 4 };
    static constexpr double kFlyIn = 0.45, kIconFly = 0.7, kCloseTime = 0.2;

    Handle<Node> rewardNode, tapLabel;
    Handle<Image> glowImage;
    Handle<Button> collectButton;
    std::vector<Item> items;
    int boxIndex = 0;
    int clickStatus = Busy;

    static QKQKDailyBonusGiftBoxPopController* createAndPopup(std::vector<Item> items, int boxIndex,
                                                              std::function<void()> callback,
                                                              TipLayout::Point fromPos);
    // The horizontal offsets of the shown items, by their count (spread evenly past five).
    static std::vector<float> IconOffsets(size_t count);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void Close() override;
    void onClickCollect();
    int IconCount() const { return static_cast<int>(_icons.size()); }

  protected:
    void OnDestroy() override;

  private:
    void OpenBox();
    void CloseBox();
    std::function<void()> _callback;
    std::vector<Handle<Node>> _icons;
    // The animated box of the milestone's kind, opened by the first tap.
    Handle<ActivityBoxController> _box;
    TimerHandles _timers;
};

}  // namespace tolvaro
