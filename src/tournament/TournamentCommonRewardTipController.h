#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "model/CollectItem.h"
#include "ui/UITipsBase.h"

namespace tolvaro {

// What a section (or the grand, last section) of the tournament pays and at how many points,
// over the bar's box or icon. It extends to the left of a box unless there is no room, closes
// itself after its time and on a tap once half a second has passed. One at a time. Template
// (the common tip and the grand tip): "Root" and "Root/Bg" (pivots), "Root/Arrow",
// "Root/Normal" with "Reach" and "Collect" (Texts), "Root/Final" (a Text), "Root/Rewards",
// "Root/ActivityIcon".
class TournamentCommonRewardTipController : public UITipsBase {
  public:
    static constexpr std::string_view ClassName = "TournamentCommonRewardTipController";

    Handle<RectTransform> rootNode, bgNode;
    Handle<Node> arrow, normalNode, finalNode, rewardNode;
    Handle<Text> collectLabel, finalLabel, reachLabel;
    Handle<Image> activityIcon;
    int32_t activityId = 0;
    CollectItem collectItem;
    Vector3 fromPos;
    bool isFinal = false;
    double closeTime = 0;
    float pivotX = 0.9f;

    // Null while such a tip is open, for an empty path or a template that is not there.
    static TournamentCommonRewardTipController* createAndPopup(const std::string& path,
                                                               int32_t activityId,
                                                               const CollectItem& collectItem,
                                                               Vector3 pos, bool isFinal,
                                                               double closeTime);
    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void Close() override;

  private:
    void place();
    TimerHandle _closeTimer;
};

}  // namespace tolvaro
