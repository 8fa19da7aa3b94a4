#pragma once

#include <functional>
#include <string_view>

#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/ui/Widgets.h"
#include "model/Item.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

// The banner shown before the slot hands over to the attack or the raid scene: a turning light
// behind the attack or raid icon, which pops in, rests and shrinks away. Arguments: the item
// type (attack 4, raid 5) and the step to run once the icon is gone (the scene switch); that
// step runs once, also when the banner is destroyed first.
class SlotResultController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "SlotResultController";
    // One full turn of the light.
    static constexpr double kLightTurnSeconds = 120;
    // From the callback to the banner's close.
    static constexpr double kCloseDelay = 0.66;

    static SlotResultController* createAndPopup(ItemType itemType, std::function<void()> callback);

    void Init(const Args& args) override;
    void Open(const Args& args) override;

    ItemType itemType = ItemType::None;
    Handle<Image> effectLight;
    Handle<Node> attackIcon;
    Handle<Node> raidIcon;
    Handle<Node> iconNode;

  protected:
    void OnDestroy() override;

  private:
    void TurnLight();
    void PlayIcon();
    void RunCallback();

    std::function<void()> closeCallback;
    TweenHandle _lightTurn;
};

}  // namespace tolvaro
