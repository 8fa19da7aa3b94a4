#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Args.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "ui/TipLayout.h"
#include "ui/UITipsBase.h"

namespace tolvaro {

class CardItemShow;

// Points at a reward and shows the card it gives (template "UI/Card/CommonGoldenCardTip":
// "Root" with "Root/Bg", "Root/Arrow", "Root/Card", "Root/Normal" with "Reach" and "Icon",
// and "Root/Final"). It stands beside the point and flips to stay on the screen, closes on a
// tap anywhere after 0.5 s and by itself after its close time.
class QKCardRewardTipController : public UITipsBase {
  public:
    static constexpr std::string_view ClassName = "QKCardRewardTipController";

    Handle<CardItemShow> cardItem;
    Handle<RectTransform> rootNode, bgNode;
    Handle<Node> arrow, normalNode, finalNode;
    Handle<Text> reachLabel;
    Handle<Image> iconImage;

    int32_t cardId = 0;
    TipLayout::Point pos;
    float heightOffset = 0;
    std::string iconSprite;
    int32_t reachNum = 0;
    float closeTime = 0;
    TipLayout::Placement placed;

    static QKCardRewardTipController* createAndPopup(int32_t cardId, TipLayout::Point pos,
                                                     float heightOffset, std::string iconSprite,
                                                     int32_t reachNum, float closeTime);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void Close() override;
    void refreshUI();

  private:
    void adaptScreen();
    TimerHandle _closeTimer;
};

}  // namespace tolvaro
