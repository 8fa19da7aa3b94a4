#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cards/CardPopupBase.h"
#include "engine/Assets.h"
#include "engine/ui/Widgets.h"
#include "model/Item.h"
#include "model/Reward.h"

namespace tolvaro {

class CardPackItem;
class QKS2CClaimRewards;

// The reward of a completed set (template "UI/Card/CardPackCompletePopup"): the set's tile
// ("CardPack"), the spin line ("Spin", "Spin/Label"), the pet or other line ("Other",
// "Other/Label"), the boost lines ("Boost1" and "Boost2" with "Percent" and "Origin") and
// "CollectButton". Collect claims the reward from the server; the granted goods are then
// presented and the popup closes, running the reward sequence's next step.
class QKCardPackCompletePopupController : public CardPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKCardPackCompletePopupController";
    static constexpr float kSpinLineShiftedX = 135;

    Handle<CardPackItem> cardPackItem;
    Handle<Text> rewardText;
    Handle<Node> spinNode;
    Handle<Image> otherImage;
    Handle<Text> otherRewardLabel;
    Handle<Node> cardSetNode1;
    Handle<Text> cardSetPercent1;
    Handle<Text> cardSetOrigin1;
    Handle<Node> cardSetNode2;
    Handle<Text> cardSetPercent2;
    Handle<Text> cardSetOrigin2;

    int32_t _cardPackId = 0;
    Reward _cardPackReward;
    SpriteAtlasPtr petAtlas;
    SpriteAtlasPtr cardAtlas;

    // Arguments: the reward, the action run once the popup is gone. Null when it could not
    // open.
    static QKCardPackCompletePopupController* createAndPopup(const Reward& reward,
                                                             std::function<void()> onClosed);
    // What the count was before a boost of `percent`: count × 100 / (100 + percent) in whole
    // numbers.
    static int64_t AmountBeforeBoost(int64_t count, int32_t percent);

    using CardPopupBase::Init;
    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void Init();
    void RefreshRewardText();
    void OnCollect();
    bool RequestUnderWay() const { return _requesting; }

  private:
    void OnReply(const std::shared_ptr<QKS2CClaimRewards>& claim);
    void OnTimeout();

    bool _requesting = false;
};

}  // namespace tolvaro
