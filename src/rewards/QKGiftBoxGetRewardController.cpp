/*
 * Plays a granted gift box as one timed sequence and closes it on a tap. Open reads the arguments
 * and picks the box's look, then starts Present, a coroutine that bounces the box, opens it and
 * flies the icons out. clickStatus links the two halves: it stays 0 while the sequence runs, and
 * the last step of Present sets it to 3, the one value onClickCollect accepts. Both teardown paths
 * end in RunCloseCallback, which empties the stored callback as it takes it.
 */
#include "rewards/QKGiftBoxGetRewardController.h"

#include <utility>

#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/ScreenTemplate.h"
#include "rewards/BoxGrid.h"
#include "ui/AudioManager.h"
#include "ui/RewardItemBigController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "QKGiftBoxGetRewardController";

}  // namespace

QKGiftBoxGetRewardController* QKGiftBoxGetRewardController::createAndpopup(
    const Item& boxEffectItem, Vector3 boxStartPos, Action callback) {
    return UIManager::Instance().OpenPopup<QKGiftBoxGetRewardController>(
        Args{boxEffectItem, boxStartPos, std::move(callback)});
}

void QKGiftBoxGetRewardController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    tapLabel = bind.Get<Text>("tapLabel");
    rewardTransform = bind.Find("rewardTransform");
    // A tap anywhere collects; the button under the tap text as well.
    Node* collect = node().Find("CollectButton");
    // Both buttons share one handler; the clickStatus test in it turns a second press into
    // nothing.
    for (Button* button :
         {GetComponent<Button>(), collect ? collect->GetComponent<Button>() : nullptr})
        BindClick(button, this, &QKGiftBoxGetRewardController::onClickCollect);
}

// The popup's own opening animation is not played: the box's bounce is the opening.
void QKGiftBoxGetRewardController::Open(const Args& args) {
    // The base Open is not called, so activating the node and telling the manager about the popup
    // have to happen here.
    node().SetActive(true);
    UIManager::Instance().onOpenPopupUI();
    // The positions 0, 1 and 2 follow the Args list built in createAndpopup, so the two must
    // change together. An absent argument falls back to a default value.
    _boxEffectItem = ArgAt<Item>(args, 0).value_or(Item{});
    _boxStartPos = ArgAt<Vector3>(args, 1).value_or(Vector3{});
    _closeCallback = ArgAt<Action>(args, 2).value_or(nullptr);
    clickStatus = 0;
    if (Text* tap = tapLabel.Get())
        tap->node().SetActive(false);
    // A null item list counts as zero items and is turned away below.
    const size_t items = _boxEffectItem.items ? _boxEffectItem.items->size() : 0;
    Node* look = rewardTransform
                     ? rewardTransform->Find("Boxes/Box" + std::to_string(_boxEffectItem.itemId))
                     : nullptr;
    // Present dereferences the item list and takes offsets for its size without testing again, so
    // it may start only past this check. clickStatus is still 0 here, so taps do nothing until the
    // delayed close.
    if (!look || items == 0 || items > kMaxItems) {
        Log::Error(kTag, "Open(): gift box " + std::to_string(_boxEffectItem.itemId) + " with " +
                             std::to_string(items) + " items cannot be shown; it closes");
        delayClose();
        return;
    }
    // The handle is set only for an accepted box; DestroySelf uses it to hide the same look again.
    box = look;
    look->SetActive(true);
    Log::Info(kTag, "Open(): gift box " + std::to_string(_boxEffectItem.itemId) + " with " +
                        std::to_string(items) + " items");
    AudioManager::Instance().playEffectSound("act_reward");
    StartRoutine(Present());
}

// With offsetY at -80 the box starts at -135, rises to -8, dips to -102 and rests at -80. Each
// wait equals the length of the move before it, so the moves follow one another without overlap.
// Handles are read again after every wait because a node may have gone meanwhile. The waits add up
// to 2.0 seconds before a tap counts.
Routine QKGiftBoxGetRewardController::Present() {
    const float y = static_cast<float>(offsetY);
    if (Node* b = box.Get()) {
        b->transform().position = {0, y - 55, 1};
        b->transform().scale = {0, 0, 0};
        DOScale(*b, 1.15f, 0.2);
        DOLocalMove(*b, Vector3{0, y + 72, 1}, 0.1);
    }
    co_await WaitForSeconds(0.1);
    if (Node* b = box.Get())
        DOLocalMove(*b, Vector3{0, y - 22, 1}, 0.1);
    co_await WaitForSeconds(0.1);
    if (Node* b = box.Get()) {
        DOLocalMove(*b, Vector3{0, y, 1}, 0.2);
        DOScale(*b, 1.0f, 0.2);
    }
    co_await WaitForSeconds(0.2);
    if (Text* tap = tapLabel.Get()) {
        tap->node().SetActive(true);
        DOScale(tap->node(), 1.2f, 0.12);
    }
    co_await WaitForSeconds(0.12);
    if (Text* tap = tapLabel.Get())
        DOScale(tap->node(), 0, 0.18);
    // 0.18 lets the tap text finish shrinking, and 0.1 is a pause before the box opens by itself.
    co_await WaitForSeconds(0.18 + 0.1);
    AudioManager::Instance().playEffectSound("open_giftbox");
    if (Node* b = box.Get())
        if (auto* animator = b->GetComponent<Animator>())
            animator->SetTrigger("open");
    co_await WaitForSeconds(kBoxOpenSeconds);
    AudioManager::Instance().playEffectSound("giftbox_reward");
    const auto& items = *_boxEffectItem.items;
    const auto& offsets = IconRow::Offsets(static_cast<int>(items.size()));
    for (size_t i = 0; i < items.size() && rewardTransform; ++i) {
        auto* icon = RewardItemBigController::createRewardItem(*rewardTransform, items[i]);
        // A failed icon leaves its slot empty, since offsets go by item index and the others do
        // not close up.
        if (!icon)
            continue;
        ++_icons;
        Node& v = icon->node();
        v.transform().position = {};
        v.transform().scale = {0, 0, 0};
        DOScale(v, 0.7f, 0.7, Ease::InOutSine);
        DOLocalMove(v, Vector3{offsets[i], 30, 1}, 0.7, Ease::InOutSine);
    }
    // Matches the 0.7 second flight, so the icons have landed before a tap can close the box.
    co_await WaitForSeconds(0.7);
    clickStatus = 3;
}

void QKGiftBoxGetRewardController::onClickCollect() {
    if (clickStatus != 3)
        return;
    // Leaving state 3 first keeps a second tap from starting the closing again.
    clickStatus = 0;
    Log::Info(kTag, "onClickCollect(): the gift box closes");
    AudioManager::Instance().playEffectSound("act_reward_close");
    if (Node* b = box.Get()) {
        if (auto* animator = b->GetComponent<Animator>())
            animator->SetTrigger("close");
        DOScale(*b, 0, 0.2);
    }
    Handle<QKGiftBoxGetRewardController> self(this);
    // Close waits for the rewards to shrink; without that node there is no tween to wait for, so
    // it runs at once. The tween holds a handle because the popup may be gone when it ends.
    if (Node* rewards = rewardTransform.Get())
        DOScale(*rewards, 0, 0.2, Ease::Linear, [self] {
            if (self)
                self->Close();
        });
    else
        Close();
}

void QKGiftBoxGetRewardController::DestroySelf() {
    if (Node* b = box.Get())
        b->SetActive(false);
    box.Reset();
    UIPopupBase::DestroySelf();
    RunCloseCallback();
}

// Covers a popup destroyed without DestroySelf. If that already ran, the callback is empty and
// nothing happens twice.
void QKGiftBoxGetRewardController::OnDestroy() {
    RunCloseCallback();
    UIPopupBase::OnDestroy();
}

void QKGiftBoxGetRewardController::RunCloseCallback() {
    // The member is emptied before the call, so a callback that leads back here finds nothing to
    // run.
    if (Action cb = std::exchange(_closeCallback, nullptr))
        cb();
}

}  // namespace tolvaro
