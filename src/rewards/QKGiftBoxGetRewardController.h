#pragma once

#include <functional>
#include <string_view>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Widgets.h"
#include "model/Item.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

// A gift box (type 17) the player was granted: the box bounces in, opens and its items fly
// out; a tap then closes it. It credits nothing. The box's look is the one its id names
// ("rewardTransform/Boxes/Box{id}"); a box without a look of its own, one with no items or
// more than five, closes at once. The close callback runs once, when the popup is gone.
class QKGiftBoxGetRewardController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKGiftBoxGetRewardController";
    using Action = std::function<void()>;
    static constexpr int kMaxItems = 5;
    static constexpr double kBoxOpenSeconds = 0.5;

    Handle<Text> tapLabel;
    Handle<Node> rewardTransform, box;
    Item _boxEffectItem;
    Vector3 _boxStartPos;
    int clickStatus = 0;
    int offsetY = -80;

    static QKGiftBoxGetRewardController* createAndpopup(const Item& boxEffectItem,
                                                        Vector3 boxStartPos, Action callback);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void DestroySelf() override;
    void onClickCollect();
    // Reward icons flown out so far.
    size_t iconCount() const { return _icons; }

  protected:
    void OnDestroy() override;

  private:
    Routine Present();
    void RunCloseCallback();

    Action _closeCallback;
    size_t _icons = 0;
};

}  // namespace tolvaro
