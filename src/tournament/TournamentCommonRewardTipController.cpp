/*
 * Shows the items a section pays in a small tip placed beside the point it was asked for.
 * createAndPopup registers the template path and passes the arguments, Init binds the nodes, and
 * Open unpacks the arguments into fields, fills the labels and rewards, and then has place choose
 * the side from those fields. The common and the final tip share this code: isFinal selects the
 * node shown and whether the pivots are touched.
 */
#include "tournament/TournamentCommonRewardTipController.h"

#include "core/LocaleManager.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/ActivityManager.h"
#include "ui/RewardItemController.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"

namespace tolvaro {

TournamentCommonRewardTipController* TournamentCommonRewardTipController::createAndPopup(
    const std::string& path, int32_t activityId, const CollectItem& collectItem, Vector3 pos,
    bool isFinal, double closeTime) {
    // The check for an open tip comes before the path is set, so a refused call leaves the path
    // registered for the class as it was.
    if (path.empty() || UIManager::Instance().ExistsUI<TournamentCommonRewardTipController>())
        return nullptr;
    UIPathHelper::setUIPath(ClassName, path);
    return UIManager::Instance().OpenTips<TournamentCommonRewardTipController>(
        Args{activityId, collectItem, pos, isFinal, closeTime});
}

void TournamentCommonRewardTipController::Init(const Args& args) {
    UITipsBase::Init(args);
    NodeBinder b(node(), loader().PrefabName);
    rootNode = b.Get<RectTransform>("Root");
    bgNode = b.Get<RectTransform>("Root/Bg");
    arrow = b.Find("Root/Arrow");
    normalNode = b.Find("Root/Normal");
    collectLabel = b.Get<Text>("Root/Normal/Collect");
    reachLabel = b.Get<Text>("Root/Normal/Reach");
    finalNode = b.Find("Root/Final");
    finalLabel = b.Get<Text>("Root/Final");
    rewardNode = b.Find("Root/Rewards");
    activityIcon = b.Get<Image>("Root/ActivityIcon");
}

void TournamentCommonRewardTipController::Open(const Args& args) {
    activeTapToClose(0.5f, true);
    UITipsBase::Open(args);
    // The first four arguments are required; only the close time may be left out, and then no
    // timer starts.
    if (args.size() <= 3) {
        Close();
        return;
    }
    activityId = ArgAt<int32_t>(args, 0).value_or(0);
    collectItem = ArgAt<CollectItem>(args, 1).value_or(CollectItem{});
    fromPos = ArgAt<Vector3>(args, 2).value_or(Vector3{});
    isFinal = ArgAt<bool>(args, 3).value_or(false);
    closeTime = ArgAt<double>(args, 4).value_or(0);
    if (Text* label = finalLabel.Get())
        label->text = LocaleManager::L("event_grand_reward");
    if (Text* label = reachLabel.Get())
        label->text = LocaleManager::L("event_reach");
    if (Node* n = finalNode.Get())
        n->SetActive(isFinal);
    if (Node* n = normalNode.Get())
        n->SetActive(!isFinal);
    if (Text* label = collectLabel.Get())
        label->text = std::to_string(collectItem.collectCount);
    if (Node* parent = rewardNode.Get()) {
        std::vector<Item> items{collectItem.item};
        if (collectItem.item2)
            items.push_back(*collectItem.item2);
        for (const Item& item : items)
            if (RewardItemController* shown =
                    RewardItemController::createRewardItem(*parent, item)) {
                const float scale = item.itemType == ItemType::RandomCard ? 1.3f
                                    : item.itemType == ItemType::WildCard ? 1.4f
                                                                          : 1.0f;
                shown->node().transform().scale = {scale, scale, 1};
            }
    }
    const ActivityBase* event = ActivityManager::HasInstance()
                                    ? ActivityManager::Instance().getActivity(activityId)
                                    : nullptr;
    // The icon keeps the sprite it already has when the event offers none by this name.
    if (Image* icon = activityIcon.Get(); icon && event)
        icon->sprite = event->getSpriteByName("activityIconSmall").value_or(icon->sprite);
    place();
    if (closeTime > 0) {
        // The handle is empty if the tip was destroyed before the time is up, and the timer then
        // calls nothing.
        Handle<TournamentCommonRewardTipController> self(this);
        _closeTimer = Timer::Delay(closeTime, [self] {
            if (self)
                self->Close();
        });
    }
}

void TournamentCommonRewardTipController::place() {
    pivotX = 0.9f;
    const float width = rootNode ? rootNode->sizeDelta().x : 0;
    // fromPos.x is scaled by 100 to compare it with the width. For a width of 400, x = 0.5 gives
    // -350 and flips the tip, while x = 1 gives -300 and keeps the pivot at 0.9.
    if (!isFinal && fromPos.x * 100 - width <= -320) {
        // No room on the left: the tip extends to the right of the box.
        pivotX = 0.1f;
        if (Node* a = arrow.Get())
            a->transform().position.x = -0.4f * width;
    }
    // The final tip keeps its template's pivots; only its position is set below.
    if (!isFinal) {
        if (RectTransform* root = rootNode.Get())
            root->pivot = {pivotX, 0};
        if (RectTransform* bg = bgNode.Get())
            bg->pivot = {pivotX, 0};
    }
    node().transform().position = {fromPos.x, fromPos.y + 0.45f, fromPos.z};
}

void TournamentCommonRewardTipController::Close() {
    // Cancelled first, so the timer cannot close a tip that was already closed early.
    _closeTimer.Cancel();
    UITipsBase::Close();
}

}  // namespace tolvaro
