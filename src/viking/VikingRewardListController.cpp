/*
 * Shows how far the player has come in the quest chain and which rewards are still ahead. Open
 * reads the event's quest list and current index, fills the grand prize from the last quest and
 * sets up the stages; without event data it closes at once. A touch on a slot opens a tip with
 * that quest's rewards. After the popup has appeared, an unfinished tutorial points at the prize
 * cell and, when the prize is a dynamic card, goes on through a card popup to the first stage.
 */
#include "viking/VikingRewardListController.h"

#include <algorithm>
#include <utility>

#include "cards/QKDynamicCardShowController.h"
#include "core/LocaleManager.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Widgets.h"
#include "ui/GuideMaskController.h"
#include "ui/GuideStep.h"
#include "ui/GuideUtil.h"
#include "ui/RewardItemController.h"
#include "ui/UIGuider.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"
#include "viking/VikingQuestActivity.h"
#include "viking/VikingQuestRewardTipController.h"

namespace tolvaro {

VikingRewardListController* VikingRewardListController::createAndPopup(
    const std::string& templatePath, int32_t id, std::function<void()> callback) {
    // An event without a template path gets no popup: the caller receives null and the callback is
    // not run.
    if (templatePath.empty())
        return nullptr;
    // The path is registered under ClassName before opening, since OpenPopup is given only the
    // type and the arguments.
    UIPathHelper::setUIPath(ClassName, templatePath);
    return UIManager::Instance().OpenPopup<VikingRewardListController>(
        Args{id, std::move(callback)});
}

std::string VikingRewardListController::StageState(int i, int32_t q) {
    // With q = 3, stage 2 is passed, stage 3 is current and stage 4 is still to be unlocked.
    if (i == q)
        return "stage_current";
    return i < q ? "stage_passed" : "stage_unlock";
}

void VikingRewardListController::Init(const Args& args) {
    UIPopupBase::Init(args);
    // The index is captured by value, so each button keeps its own stage number after the loop has
    // ended.
    for (int i = 0; i < kStages; ++i)
        if (Node* n = node().Find("Reward" + std::to_string(i)))
            BindClick(n->GetComponent<Button>(), this,
                      [i](VikingRewardListController& owner) { owner.onShowRewardDetail(i); });
    if (Node* n = node().Find("BtnClose"))
        BindClick(n->GetComponent<Button>(), this, &VikingRewardListController::Close);
}

void VikingRewardListController::Open(const Args& args) {
    activityId = ArgAt<int32_t>(args, 0).value_or(0);
    closeCallback = ArgAt<std::function<void()>>(args, 1).value_or(nullptr);
    UIPopupBase::Open(args);
    if (Node* n = node().Find("TitleLabel"))
        if (auto* t = n->GetComponent<Text>())
            t->text = LocaleManager::L("pirate_quest_rewards");
    if (Node* n = node().Find("TipLabel"))
        if (auto* t = n->GetComponent<Text>())
            t->text = LocaleManager::L("pirate_quest_grand_prize");
    VikingQuestActivity* event = VikingQuestActivity::getVikingQuestActivity(activityId);
    if (!event || !event->getActivityData()) {
        Close();
        return;
    }
    const auto& quests = event->getQuestItemList();
    const int32_t q = event->getActivityData()->questIndex;
    // Copied into the member, because grandPrize and the tutorial read it after this call; an
    // empty chain leaves no prize.
    rewardItemList = quests.empty() ? std::vector<Item>{} : quests.back().rewardList;
    if (Node* prize = node().Find("RewardNode"))
        for (const Item& item : rewardItemList)
            if (auto* view = RewardItemController::createRewardItem(*prize, item))
                view->node().transform().scale = {0.8f, 0.8f, 1};
    const std::string& name = event->getActivityName();
    // The smaller of ten and the chain's length: 7 quests show stages 0 to 6, 12 quests show
    // stages 0 to 9.
    const int shown = std::min<int>(kStages, static_cast<int>(quests.size()));
    for (int i = 0; i < kStages; ++i) {
        const bool inChain = i < shown;
        Node* stage = node().Find("Stage" + std::to_string(i));
        Node* slot = node().Find("Reward" + std::to_string(i));
        Node* line = i < kStages - 1 ? node().Find("PassLine" + std::to_string(i)) : nullptr;
        if (stage) {
            stage->SetActive(inChain);
            // When the event has no sprite for this state, the composed name itself is assigned.
            if (auto* image = stage->GetComponent<Image>())
                image->sprite = event->getSpriteByName(name + "_" + StageState(i, q))
                                    .value_or(name + "_" + StageState(i, q));
        }
        if (line)
            line->SetActive(inChain && i + 1 < shown && i < q);
        if (!slot)
            continue;
        // Passed stages lose their gift box together with its button; the current stage and those
        // after it keep both.
        slot->SetActive(inChain && i >= q);
        if (!inChain || i < q)
            continue;
        if (auto* box = RewardItemController::createRewardItem(
                *slot, Item(ItemType::GiftBox, 1, VikingQuestActivity::getGiftBoxId(i)))) {
            box->node().transform().scale = {0.68f, 0.68f, 1};
            // The slot's own button handles the touch and opens the tip, so the box takes no
            // clicks itself.
            box->disableClick();
        }
        const auto& rewards = quests[static_cast<size_t>(i)].rewardList;
        // One random card anywhere in the quest's rewards is enough for the badge.
        if (std::any_of(rewards.begin(), rewards.end(),
                        [](const Item& it) { return it.itemType == ItemType::RandomCard; })) {
            Node& badge = Node::Create("golden_card", slot);
            badge.AddComponent<Image>().sprite =
                event->getSpriteByName(name + "_golden_card").value_or(name + "_golden_card");
            badge.transform().position = {-20, -5, 0};
            badge.transform().scale = {0.6f, 0.6f, 1};
        }
        slot->transform().position.y = 55;
    }
}

void VikingRewardListController::ShowOver() {
    UIPopupBase::ShowOver();
    if (!GuideUtil::IsGuideFinished(GuideStep::VikingReward))
        Guide602();
}

void VikingRewardListController::Guide602() {
    Node* prize = node().Find("RewardNode");
    // Without a prize cell there is nothing to point at, and the step stays unfinished.
    if (!prize || prize->childCount() == 0 || rewardItemList.empty())
        return;
    // Cells are added in list order, so the last child is taken as the cell of
    // rewardItemList.back().
    Node& last = *prize->GetChild(prize->childCount() - 1);
    // The guide's callback runs later, when the cell or the popup may be gone, so both are held
    // through handles.
    Handle<RewardItemController> cell(last.GetComponent<RewardItemController>());
    const bool dynamicCard = rewardItemList.back().itemType == ItemType::DynamicCard;
    const Vector3 at = WorldPosition(last);
    Handle<VikingRewardListController> self(this);
    UIGuider::Instance().GuideCircle({at.x, at.y}, kPrizeGuideSize, kPrizeGuideSize,
                                     [self, cell, dynamicCard] {
                                         UIGuider::Instance().Hide();
                                         if (!self)
                                             return;
                                         // A plain prize only shows its tip; the step stays open
                                         // for the next visit.
                                         if (!dynamicCard) {
                                             if (RewardItemController* view = cell.Get())
                                                 view->onClickInfo();
                                             return;
                                         }
                                         // The stage tip follows through the card popup's
                                         // callback, or at once if that popup does not open;
                                         // without the second path the tutorial would stop here.
                                         if (!QKDynamicCardShowController::createAndPopup([self] {
                                                 if (self)
                                                     self->Guide602Stage();
                                             }))
                                             self->Guide602Stage();
                                     },
                                     {.showHand = true, .scale = kGuideScale});
}

void VikingRewardListController::Guide602Stage() {
    Node* slot = node().Find("Reward0");
    if (!slot)
        return;
    const Vector3 p = WorldPosition(*slot);
    Handle<VikingRewardListController> self(this);
    UIGuider::Instance().GuideWithTip(
        {p.x, p.y}, {1, 1}, {p.x, p.y + 1.5f, 0}, LocaleManager::L("pirate_quest_guide_4"), false,
        true, {0, 0},
        [self] {
            // Marked as finished before the check on self, so the step counts even if the popup
            // has gone by then.
            GuideUtil::SetGuideFinished(GuideStep::VikingReward);
            UIGuider::Instance().Hide();
            if (self)
                self->onShowRewardDetail(0);
        },
        false, GuideMaskController::MaskType::CircleHole, kGuideScale);
}

void VikingRewardListController::onShowRewardDetail(int index) {
    VikingQuestActivity* event = VikingQuestActivity::getVikingQuestActivity(activityId);
    if (!event || !event->getActivityData())
        return;
    const auto& quests = event->getQuestItemList();
    // The current quest counts as not yet done: at questIndex 3 a touch on stage 2 does nothing,
    // while stage 3 opens its tip. The size check also covers slots beyond a short chain.
    if (index < 0 || index >= static_cast<int>(quests.size()) ||
        index < event->getActivityData()->questIndex)
        return;
    Vector3 at{};
    if (Node* slot = node().Find("Reward" + std::to_string(index)))
        at = WorldPosition(*slot);
    VikingQuestRewardTipController::createAndPopup(quests[static_cast<size_t>(index)].rewardList,
                                                   at, 0.5f, 3.0f);
}

void VikingRewardListController::DestroySelf() {
    const bool once = !IsDestroyed();
    UIPopupBase::DestroySelf();
    if (!once)
        return;
    // Moved to a local, so the popup no longer holds the callback while it runs; an empty one is
    // skipped. The early return above keeps a repeated call from getting here.
    if (auto callback = std::move(closeCallback))
        callback();
}

}  // namespace tolvaro
