/*
 * Runs the gift box popup as a chain of delayed steps, with _clickStatus deciding what a tap
 * means: 0 ignores it, 1 sends the claim, 2 covers the opening of the box, 3 closes. Open sets the
 * box flying; the claim's reply reaches onClaimed, which goes on through OpenBox to ShowRewards,
 * and the last tap goes through CloseAfterClaim to Present. Delayed steps hold a Handle instead of
 * a raw pointer, because the popup may be gone when they fire. _step keeps the timer of the
 * current stage so that DestroySelf can cancel it.
 */
#include "viking/VikingSectionRewardController.h"

#include <utility>

#include "cards/CardItemGain.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Widgets.h"
#include "events/ActivityBoxController.h"
#include "net/NetErrorCode.h"
#include "profile/HProfileManager.h"
#include "ui/AudioManager.h"
#include "ui/EffectManager.h"
#include "ui/NoticeController.h"
#include "ui/RewardItemBigController.h"
#include "ui/UIManager.h"
#include "viking/VikingQuestActivity.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "VikingSectionRewardController";

}  // namespace

VikingSectionRewardController* VikingSectionRewardController::createAndPopup(
    VikingQuestActivity* activity, std::function<void(bool)> callback, Vector3 position) {
    if (!activity)
        return nullptr;
    // Open reads these back by position and type, so both must stay in step with its ArgAt calls.
    // Only the id of the activity travels; the event is looked up again whenever it is needed.
    return UIManager::Instance().OpenPopup<VikingSectionRewardController>(
        Args{activity->getActivityId(), std::move(callback), position});
}

// Row n - 1 holds the layout for n rewards: n = 3, i = 2 reads table[2][2], which is {200, 30, 0}.
// An index outside the table gives a default Vector3 instead of reading past the end.
Vector3 VikingSectionRewardController::RewardPosition(size_t n, size_t i) {
    static const std::vector<std::vector<Vector3>> table = {
        {{0, 30, 0}},
        {{-120, 30, 0}, {120, 30, 0}},
        {{-200, 30, 0}, {0, 30, 0}, {200, 30, 0}},
        {{-120, 30, 0}, {120, 30, 0}, {-120, 200, 0}, {120, 200, 0}},
        {{-200, 30, 0}, {-100, 30, 0}, {0, 200, 0}, {100, 200, 0}, {200, 370, 0}}};
    if (n == 0 || n > table.size() || i >= n)
        return {};
    return table[n - 1][i];
}

void VikingSectionRewardController::Init(const Args& args) {
    UIPopupBase::Init(args);
    if (Node* n = node().Find("TapButton"))
        BindClick(n->GetComponent<Button>(), this, &VikingSectionRewardController::onClickCollect);
}

void VikingSectionRewardController::Open(const Args& args) {
    activityId = ArgAt<int32_t>(args, 0).value_or(0);
    closeCallback = ArgAt<std::function<void(bool)>>(args, 1).value_or(nullptr);
    fromPos = ArgAt<Vector3>(args, 2).value_or(Vector3{});
    popupAnimFlag = false;
    UIPopupBase::Open(args);
    // Taps are ignored until the fly-in timer sets this to 1.
    _clickStatus = 0;
    for (const char* path : {"TapLabel", "EffectLight"})
        if (Node* n = node().Find(path))
            n->SetActive(false);
    VikingQuestActivity* event = VikingQuestActivity::getVikingQuestActivity(activityId);
    // Without the event or its data the index falls back to 0, so a box is still asked for.
    const int32_t index =
        event && event->getActivityData() ? event->getActivityData()->questIndex : 0;
    // The box takes one less than the gift box id, whereas the panel's gift icon puts the id
    // itself in its sprite name: id 3 means icon reward_icon_giftbox3 and argument 2 here.
    boxController =
        ActivityBoxController::createActivityBox(VikingQuestActivity::getGiftBoxId(index) - 1);
    if (ActivityBoxController* box = boxController.Get())
        if (Node* holder = node().Find("RewardTransform")) {
            box->node().SetParent(holder);
            box->node().transform().position = {0, -80, 1};
        }
    AudioManager::Instance().playSound("act_reward");
    // The box is a child of this holder, so it starts at fromPos at a fifth of its size and
    // reaches the origin at full size when the timer fires after 0.85 s.
    if (Node* holder = node().Find("RewardTransform")) {
        holder->transform().position = fromPos;
        holder->transform().scale = {0.2f, 0.2f, 1};
    }
    Handle<VikingSectionRewardController> self(this);
    _step = Timer::Delay(kFlyInSeconds, [self] {
        auto* popup = self.Get();
        if (!popup)
            return;
        if (Node* holder = popup->node().Find("RewardTransform")) {
            holder->transform().position = {};
            holder->transform().scale = {1, 1, 1};
        }
        for (const char* path : {"TapLabel", "EffectLight"})
            if (Node* n = popup->node().Find(path))
                n->SetActive(true);
        popup->_clickStatus = 1;
    });
}

void VikingSectionRewardController::onClickCollect() {
    if (_clickStatus == 3) {
        // Cleared before closing starts, so another tap during the closing delay can't run
        // CloseAfterClaim again.
        _clickStatus = 0;
        CloseAfterClaim();
        return;
    }
    if (_clickStatus != 1)
        return;
    VikingQuestActivity* event = VikingQuestActivity::getVikingQuestActivity(activityId);
    // With no event there is nothing to claim from; _claimed is still false, so nothing is
    // presented on the way out.
    if (!event) {
        Close();
        return;
    }
    // _clickStatus stays 1 while a claim is out, so this flag is what keeps a second tap from
    // sending another.
    if (onceFlag)
        return;
    Handle<VikingSectionRewardController> self(this);
    const bool sent = event->claimQuestReward([self](const VikingQuestActivity::ClaimResult& r) {
        using Kind = VikingQuestActivity::ClaimResult::Kind;
        if (auto* popup = self.Get())
            popup->onClaimed(r.kind == Kind::Success, r.errorCode, r.kind == Kind::Timeout, r.items,
                             r.cardPackRewards);
        else if (r.kind == Kind::Success)
            // The popup went while the claim was out: what the server granted is still shown.
            EffectManager::Instance().showRewardAnim(r.items, nullptr, "viking_quest",
                                                     r.cardPackRewards);
    });
    // If nothing was sent the flag stays false and the next tap tries again.
    onceFlag = sent;
}

void VikingSectionRewardController::onClaimed(bool success, int errorCode, bool timeout,
                                              std::vector<Item> items,
                                              std::optional<std::vector<Reward>> cardRewards) {
    Handle<VikingSectionRewardController> self(this);
    // Tested before success, because a time-out also arrives with success false and would
    // otherwise close the popup as a refusal. Clearing onceFlag is enough to allow a retry, since
    // _clickStatus is still 1.
    if (timeout) {
        NoticeController::Show("Notice", NetErrorCode::getDescription(-200), [self] {
            if (auto* popup = self.Get())
                popup->onceFlag = false;
        });
        return;
    }
    if (!success) {
        NoticeController::Show("Notice", NetErrorCode::getDescription(errorCode), [self] {
            if (auto* popup = self.Get()) {
                popup->onceFlag = false;
                // Set before Close, because DestroySelf hands this value to the callback.
                popup->_isError = true;
                popup->Close();
            }
        });
        return;
    }
    // From here on the rewards are owed: DestroySelf presents them if the popup goes during the
    // animations.
    _claimed = true;
    _clickStatus = 2;
    _rewardItems = std::move(items);
    cardPackRewards = std::move(cardRewards);
    OpenBox();
}

void VikingSectionRewardController::OpenBox() {
    if (Node* tap = node().Find("TapLabel"))
        tap->SetActive(false);
    Handle<VikingSectionRewardController> self(this);
    _step = Timer::Delay(kOpenSeconds, [self] {
        auto* popup = self.Get();
        if (!popup)
            return;
        if (Node* light = popup->node().Find("EffectLight"))
            light->SetActive(false);
        AudioManager::Instance().playSound("open_giftbox");
        auto shown = [self] {
            if (auto* p = self.Get())
                p->ShowRewards();
        };
        // Without a box the rewards appear directly, so the flow never waits for an animation that
        // can't run.
        if (ActivityBoxController* box = popup->boxController.Get())
            box->showBoxAnim(shown);
        else
            shown();
    });
}

void VikingSectionRewardController::ShowRewards() {
    Node* holder = node().Find("RewardTransform");
    // Caps only what is drawn: of seven items five get a view here, while Present still passes on
    // all seven.
    const size_t n = std::min(kShownRewards, _rewardItems.size());
    _shown = n;
    AudioManager::Instance().playSound("giftbox_reward");
    for (size_t i = 0; i < n && holder; ++i) {
        const Item& item = _rewardItems[i];
        // The first inner item names the card and its count. A dynamic card without inner items
        // falls through to the ordinary reward view.
        if (item.itemType == ItemType::DynamicCard && item.items && !item.items->empty()) {
            const Item& inner = item.items->front();
            HProfileManager::Instance().AddCard(inner.itemId,
                                                static_cast<int32_t>(inner.itemCount));
            if (CardItemGain* gain = CardItemGain::createCardItemGain(*holder, inner.itemId)) {
                gain->ShowBack();
                gain->setScale(0.5f);
                gain->node().transform().position = RewardPosition(n, i);
                gain->node().transform().scale = {0.7f, 0.7f, 1};
                _cardItemGain = Handle<CardItemGain>(gain);
            }
            continue;
        }
        if (RewardItemBigController* view =
                RewardItemBigController::createRewardItem(*holder, item)) {
            view->disableClick();
            view->node().transform().position = RewardPosition(n, i);
            view->node().transform().scale = {0.7f, 0.7f, 1};
        }
    }
    Handle<VikingSectionRewardController> self(this);
    // Without a card the closing tap is accepted after 0.7 s. With one, the card turns at that
    // point and the tap has to wait another 1.5 s, 2.2 s in all.
    _step = Timer::Delay(0.7, [self] {
        auto* popup = self.Get();
        if (!popup)
            return;
        CardItemGain* card = popup->_cardItemGain.Get();
        if (!card) {
            popup->_clickStatus = 3;
            return;
        }
        card->TurnToFront();
        popup->_step = Timer::Delay(1.5, [self] {
            if (auto* open = self.Get())
                open->_clickStatus = 3;
        });
    });
}

// Hands the rewards over at most once, and only after a successful claim; otherwise it just runs
// done so that the caller can go on.
void VikingSectionRewardController::Present(std::function<void()> done) {
    if (_presented || !_claimed) {
        if (done)
            done();
        return;
    }
    // Set before the animation starts: its done callback closes the popup, and the Present call in
    // DestroySelf must then find the work finished.
    _presented = true;
    VikingQuestActivity* event = VikingQuestActivity::getVikingQuestActivity(activityId);
    EffectManager::Instance().showRewardAnim(_rewardItems, std::move(done),
                                             event ? event->getActivityName() : "viking_quest",
                                             cardPackRewards);
}

void VikingSectionRewardController::CloseAfterClaim() {
    if (CardItemGain* card = _cardItemGain.Get())
        card->hideFlyStarNode();
    AudioManager::Instance().playSound("act_reward_close");
    if (ActivityBoxController* box = boxController.Get())
        box->closeBoxAnim();
    Handle<VikingSectionRewardController> self(this);
    _step = Timer::Delay(kCloseSeconds, [self] {
        auto* popup = self.Get();
        if (!popup)
            return;
        popup->FakeHide(true);
        // The popup is hidden but kept until the reward animation reports back, and only then
        // closed.
        popup->Present([self] {
            if (auto* p = self.Get())
                p->Close();
        });
    });
}

void VikingSectionRewardController::DestroySelf() {
    // Read before the base call, which may change it. A repeated DestroySelf stops after the base
    // call, so the callback runs once.
    const bool once = !IsDestroyed();
    UIPopupBase::DestroySelf();
    if (!once)
        return;
    _step.Cancel();
    Present(nullptr);
    if (ActivityBoxController* box = boxController.Get())
        box->Close();
    // Moved into a local, so the function being run doesn't depend on the member.
    if (auto callback = std::move(closeCallback))
        callback(_isError);
}

}  // namespace tolvaro
