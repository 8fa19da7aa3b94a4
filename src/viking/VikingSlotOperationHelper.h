#pragma once

#include <array>
#include <functional>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

// The quest panel's template component: it finds the panel's parts under its node by their
// names and raises the panel's four button events. A missing part stays empty and the panel
// does without it.
class VikingSlotOperationHelper : public Component {
  public:
    Handle<Image> spinProgress;
    Handle<Text> spinProgressLabel;
    Handle<Image> giftIcon;
    Handle<Text> betLabel;
    Handle<Button> btnAddBet;
    Handle<Button> btnMinusBet;
    Handle<Button> btnInfo;
    Handle<Text> missionLabel;
    Handle<Text> tipsLabel;
    Handle<Text> resultLabel;
    Handle<Node> missionNode;
    Handle<Node> turntable;
    std::array<Handle<Text>, 8> payoutLabelList;
    Handle<Node> bgmAudio;

    std::function<void()> addBetEvent;
    std::function<void()> minusBetEvent;
    std::function<void()> clickInfoEvent;
    std::function<void()> clickRewardListEvent;

    void onAddBet();
    void onMinusBet();
    void onClickInfo();
    void onClickRewardList();

  protected:
    void Awake() override;
};

}  // namespace tolvaro
