/*
 * Drives a milestone box through two taps, with clickStatus as the state machine: Busy during the
 * fly-in, WaitOpen, Busy again while the box opens, WaitClose, then Closing. Open builds the box
 * and starts the fly-in, and onClickCollect acts only in the two waiting states. Tween ends and
 * timers move the state on, so each branch that has nothing to animate must set the next state
 * itself. The box is a separate object that CloseBox closes along with the popup.
 */
#include "rewards/QKQKDailyBonusGiftBoxPopController.h"

#include "engine/Node.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/ActivityBoxController.h"
#include "ui/RewardItemBigController.h"
#include "ui/UIManager.h"

namespace tolvaro {

QKQKDailyBonusGiftBoxPopController* QKQKDailyBonusGiftBoxPopController::createAndPopup(
    std::vector<Item> items, int boxIndex, std::function<void()> callback,
    TipLayout::Point fromPos) {
    return UIManager::Instance().OpenPopup<QKQKDailyBonusGiftBoxPopController>(
        Args{std::move(items), boxIndex, std::move(callback), fromPos});
}

std::vector<float> QKQKDailyBonusGiftBoxPopController::IconOffsets(size_t count) {
    // Counts up to five have fixed rows; two items stand at -120 and 120, closer together than the
    // -200 and 200 the formula below would give.
    switch (count) {
        case 0:
            return {};
        case 1:
            return {0};
        case 2:
            return {-120, 120};
        case 3:
            return {-200, 0, 200};
        case 4:
            return {-200, -66, 66, 200};
        case 5:
            return {-200, -100, 0, 100, 200};
        default:
            break;
    }
    std::vector<float> offsets;
    // Six items are 400 / 5 = 80 apart: -200, -120, -40, 40, 120, 200. The divisor cannot be zero,
    // since counts 0 and 1 have returned above.
    for (size_t i = 0; i < count; ++i)
        offsets.push_back(-200.0f + 400.0f * static_cast<float>(i) / static_cast<float>(count - 1));
    return offsets;
}

void QKQKDailyBonusGiftBoxPopController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    rewardNode = bind.Find("Reward");
    tapLabel = bind.Find("TapLabel");
    glowImage = bind.Get<Image>("Glow");
    collectButton = bind.Get<Button>("CollectButton");
    BindClick(collectButton, this, &QKQKDailyBonusGiftBoxPopController::onClickCollect);
}

void QKQKDailyBonusGiftBoxPopController::Open(const Args& args) {
    items = ArgAt<std::vector<Item>>(args, 0).value_or(std::vector<Item>{});
    boxIndex = ArgAt<int>(args, 1).value_or(0);
    _callback = ArgAt<std::function<void()>>(args, 2).value_or(nullptr);
    const auto from = ArgAt<TipLayout::Point>(args, 3).value_or(TipLayout::Point{});
    UIPopupBase::Open(args);
    // Taps are ignored from here until the tap label has popped in.
    clickStatus = Busy;
    _box = ActivityBoxController::createActivityBox(boxIndex);
    // The box travels with the reward node and stays under the popup's tap area.
    if (Node* reward = rewardNode.Get(); reward && _box) {
        _box->node().SetParent(reward);
        _box->node().transform().position = {0, -80, 1};
    }
    if (Node* tap = tapLabel.Get())
        tap->SetActive(false);
    if (Image* glow = glowImage.Get())
        glow->node().SetActive(false);
    // The reward node starts at a fifth of its size at the given point and grows while it moves to
    // the centre, taking the box along.
    if (Node* reward = rewardNode.Get()) {
        reward->transform().position = {from.x, from.y, 1};
        reward->transform().scale = {0.2f, 0.2f, 1};
        DOScale(*reward, 1, kFlyIn, Ease::InOutSine);
        DOLocalMove(*reward, {0, 0, 1}, kFlyIn, Ease::InOutSine);
    }
    Handle<QKQKDailyBonusGiftBoxPopController> self(this);
    // The label appears while the box is still flying: 0.1 delay, 0.2 growing and 0.1 settling
    // make the first tap count after 0.4 seconds, just before the 0.45 second flight ends.
    _timers += Timer::Delay(0.1, [self] {
        if (!self)
            return;
        if (Image* glow = self->glowImage.Get()) {
            glow->node().SetActive(true);
            glow->color.a = 0;
            DOFade(*glow, 1, 0.5);
        }
        Node* tap = self->tapLabel.Get();
        // With no label there is no tween whose end could set WaitOpen, so it is set here;
        // otherwise the box could not be opened.
        if (!tap) {
            self->clickStatus = WaitOpen;
            return;
        }
        tap->SetActive(true);
        tap->transform().scale = {0, 0, 1};
        Handle<Node> label(tap);
        DOScale(*tap, 1.2f, 0.2, Ease::Linear, [self, label] {
            if (Node* t = label.Get())
                DOScale(*t, 1, 0.1, Ease::Linear, [self] {
                    if (self)
                        self->clickStatus = WaitOpen;
                });
        });
    });
}

void QKQKDailyBonusGiftBoxPopController::onClickCollect() {
    if (clickStatus == WaitOpen) {
        // Busy keeps another tap from opening the box twice while its animation and the icon
        // flights run.
        clickStatus = Busy;
        if (Node* tap = tapLabel.Get())
            DOScale(*tap, 0, 0.3);
        OpenBox();
        return;
    }
    if (clickStatus != WaitClose)
        return;
    // Closing matches neither waiting state, so later taps fall through.
    clickStatus = Closing;
    if (ActivityBoxController* box = _box.Get())
        box->closeBoxAnim();
    Handle<QKQKDailyBonusGiftBoxPopController> self(this);
    if (Node* reward = rewardNode.Get())
        DOScale(*reward, 0, kCloseTime);
    // The close hangs on a timer instead of the shrink tween, so it also happens when the reward
    // node is missing.
    _timers += Timer::Delay(kCloseTime, [self] {
        if (self)
            self->Close();
    });
}

void QKQKDailyBonusGiftBoxPopController::OpenBox() {
    Handle<QKQKDailyBonusGiftBoxPopController> self(this);
    _timers += Timer::Delay(0.1, [self] {
        if (self && self->glowImage)
            self->glowImage->node().SetActive(false);
    });
    // Runs when the box animation calls it back, or directly when there is no box. The popup may
    // be gone by then, hence the handle check.
    auto showItems = [self] {
        if (!self)
            return;
        Node* reward = self->rewardNode.Get();
        if (!reward || self->items.empty()) {
            self->clickStatus = WaitClose;
            return;
        }
        const std::vector<float> offsets = IconOffsets(self->items.size());
        for (size_t i = 0; i < self->items.size(); ++i) {
            RewardItemBigController* icon =
                RewardItemBigController::createRewardItem(*reward, self->items[i]);
            // A failed icon leaves a gap, because offsets are looked up by item index.
            if (!icon)
                continue;
            Node& n = icon->node();
            n.transform().position = {0, 0, 1};
            n.transform().scale = {0, 0, 1};
            self->_icons.emplace_back(&n);
            DOScale(n, 0.7f, kIconFly, Ease::InOutSine);
            // All flights last kIconFly, so they end together, and each may set WaitClose.
            DOLocalMove(n, {offsets[i], 0.3f, 1}, kIconFly, Ease::InOutSine, [self] {
                if (self)
                    self->clickStatus = WaitClose;
            });
        }
        // If no icon could be made, no flight will end, and the second tap has to be allowed here.
        if (self->_icons.empty())
            self->clickStatus = WaitClose;
    };
    if (ActivityBoxController* box = _box.Get())
        box->showBoxAnim(showItems);
    else
        showItems();
}

void QKQKDailyBonusGiftBoxPopController::Close() {
    CloseBox();
    UIPopupBase::Close();
}

void QKQKDailyBonusGiftBoxPopController::CloseBox() {
    if (ActivityBoxController* box = _box.Get())
        box->Close();
    // Resetting the handle makes a second call do nothing; Close and OnDestroy both come through
    // here.
    _box.Reset();
}

void QKQKDailyBonusGiftBoxPopController::OnDestroy() {
    // Pending timers go first, then the box, for a popup destroyed without Close. The callback
    // runs after both.
    _timers.Clear();
    CloseBox();
    if (auto cb = std::move(_callback))
        cb();
    UIPopupBase::OnDestroy();
}

}  // namespace tolvaro
