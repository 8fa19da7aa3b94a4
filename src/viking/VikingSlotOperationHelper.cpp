/*
 * Looks up the panel's widgets by path when the node awakes and routes button clicks outward. The
 * buttons are bound to this component's own methods, which forward to the std::function events, so
 * an owner can set or replace an event later without binding again. A click whose event is empty
 * does nothing.
 */
#include "viking/VikingSlotOperationHelper.h"

#include <string>

#include "engine/ui/ClickBinding.h"

namespace tolvaro {
namespace {

template <class T>
T* Part(Node& root, const std::string& path) {
    Node* n = root.Find(path);
    return n ? n->GetComponent<T>() : nullptr;
}

}  // namespace

void VikingSlotOperationHelper::Awake() {
    Node& root = node();
    spinProgress = Part<Image>(root, "SpinProgress");
    spinProgressLabel = Part<Text>(root, "SpinProgressLabel");
    giftIcon = Part<Image>(root, "MissionNode/GiftIcon");
    betLabel = Part<Text>(root, "BetLabel");
    btnAddBet = Part<Button>(root, "BtnAddBet");
    btnMinusBet = Part<Button>(root, "BtnMinusBet");
    btnInfo = Part<Button>(root, "BtnInfo");
    missionLabel = Part<Text>(root, "MissionNode/MissionLabel");
    tipsLabel = Part<Text>(root, "TipsLabel");
    resultLabel = Part<Text>(root, "ResultLabel");
    missionNode = root.Find("MissionNode");
    turntable = root.Find("Turntable");
    // Label nodes are numbered from 0: index 3 is filled from "Turntable/Payout3".
    for (size_t i = 0; i < payoutLabelList.size(); ++i)
        payoutLabelList[i] = Part<Text>(root, "Turntable/Payout" + std::to_string(i));
    bgmAudio = root.Find("BgmAudio");
    BindClick(btnAddBet, this, &VikingSlotOperationHelper::onAddBet);
    BindClick(btnMinusBet, this, &VikingSlotOperationHelper::onMinusBet);
    BindClick(btnInfo, this, &VikingSlotOperationHelper::onClickInfo);
    // The same node is looked up again as a Button, because giftIcon holds only its Image.
    BindClick(Part<Button>(root, "MissionNode/GiftIcon"), this,
              &VikingSlotOperationHelper::onClickRewardList);
}

void VikingSlotOperationHelper::onAddBet() {
    if (addBetEvent)
        addBetEvent();
}

void VikingSlotOperationHelper::onMinusBet() {
    if (minusBetEvent)
        minusBetEvent();
}

void VikingSlotOperationHelper::onClickInfo() {
    if (clickInfoEvent)
        clickInfoEvent();
}

void VikingSlotOperationHelper::onClickRewardList() {
    if (clickRewardListEvent)
        clickRewardListEvent();
}

}  // namespace tolvaro
