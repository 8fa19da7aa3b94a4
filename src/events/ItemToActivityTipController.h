#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/ui/Widgets.h"
#include "ui/TipLayout.h"
#include "ui/UITipsBase.h"

namespace tolvaro {

// The tip about an event item tapped in a reward list: the event's picture, how long the event
// will run once used, and for coin boom and island mania their badge. Template
// "UI/ActivityCommon/ItemToActivityTip": "Root" (with "Background", "Introduce", "Label",
// "Arrow", "ManiaDiscount" + "/Label", "ManiaEntire" + "/Label", "BoomDiscount" + "/Label").
class ItemToActivityTipController : public UITipsBase {
  public:
    static constexpr std::string_view ClassName = "ItemToActivityTipController";

    Handle<RectTransform> rootNode, bgNode;
    Handle<Image> introduceImage;
    Handle<Text> introduceLabel;
    Handle<Node> arrow;
    Handle<Image> islandManiaDiscountImage, islandManiaEntireImage, coinBoomDiscountImage;
    Handle<Text> islandManiaDiscountLabel, islandManiaEntireLabel, coinBoomDiscountLabel;
    TipLayout::Point fromPos;
    int32_t activityId = 0;
    float heightOffset = 0;
    std::map<std::string, int32_t> introduceOffsetDic;

    // Nothing while such a tip is open.
    static ItemToActivityTipController* createAndPopup(int32_t activityId,
                                                       TipLayout::Point position,
                                                       float heightOffset);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void refreshUI();
};

}  // namespace tolvaro
