#pragma once

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/ui/Widgets.h"
#include "model/Item.h"

namespace tolvaro {

// The large reward cell with a slowly turning light behind the picture. Template
// "RewardItemBig" of the "Common" bundle unless the caller passes another; parts
// "rewardImage", "rewardLabel", "buttonNode", "infoNode" and "effectLight".
class RewardItemBigController : public Component {
  public:
    static constexpr double kLightTurnSeconds = 120;

    Handle<Image> rewardImage;
    Handle<Text> rewardLabel;
    Handle<Node> buttonNode;
    Handle<Node> infoNode;
    Handle<Image> effectLight;

    static RewardItemBigController* createRewardItem(Node& parent, const Item& item,
                                                     TemplatePtr tmpl = nullptr);
    void setItem(const Item& item);
    void disableClick();
    // Its tip opens whether or not the picture is there yet.
    void onClickInfo();
    // Turns the light endlessly, one turn per two minutes.
    void showEffectLightAnim();
    const Item& item() const { return _item; }

  protected:
    void OnDestroy() override;

  private:
    void Bind();
    void TurnLight();

    Item _item;
    TweenHandle _effectTweener;
    bool _bound = false;
};

}  // namespace tolvaro
