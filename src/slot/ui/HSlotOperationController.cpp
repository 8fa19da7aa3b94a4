/*
 * Builds the slot's control panel in code and shows the spin count with its fill bar, the bet and
 * short reward tips. It starts with Create() and ends with Release(); in between, values are
 * pushed in through the Refresh methods and a bet click goes out through AddBetAction. Widgets are
 * looked up through handles at each use, so a call after one has gone leaves it out. The spin
 * counter has a memory: lastSpin is where the next count-up starts.
 */
#include "slot/ui/HSlotOperationController.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "data/ConfigManager.h"
#include "engine/Node.h"
#include "engine/Timer.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/NodeTweens.h"

namespace tolvaro {
namespace {

Text& AddLabel(Node& parent, const char* name, bool active = true) {
    Node& n = Node::Create(name, &parent);
    n.SetActive(active);
    return n.AddComponent<Text>();
}

}  // namespace

HSlotOperationController& HSlotOperationController::Create(Node& parent) {
    Node& panel = Node::Create("SlotOperation", &parent);
    auto& c = panel.AddComponent<HSlotOperationController>();
    c.m_spinsLabel = &AddLabel(panel, "SpinCounter");
    Node& bar = Node::Create("SpinProgress", &panel);
    c.spinProgress = &bar.AddComponent<Image>();
    c.spinProgress->type = ImageType::Filled;
    // The bar only displays, so it must not catch clicks.
    c.spinProgress->raycastTarget = false;
    c.m_extraSpinsLabel = &AddLabel(panel, "SpinRegen");
    c.m_resultLabel = &AddLabel(panel, "ResultLabel");
    c.shieldToSpinLabel = &AddLabel(panel, "ShieldToSpin", false);
    Node& bet = Node::Create("BetButton", &panel);
    bet.transform().size = {2, 1};
    bet.transform().position = {-3, -4, 0};
    bet.AddComponent<Image>();
    c.m_betButton = &bet.AddComponent<Button>();
    BindClick(c.m_betButton, &c, &HSlotOperationController::AddBet);
    c.m_betLabel = &AddLabel(bet, "Label");
    Node& badge = Node::Create("SuperBetBadge", &panel);
    badge.SetActive(false);
    badge.transform().position = {-3, -3, 0};
    c.superBetNode = &badge;
    c.superBetLabel = &AddLabel(badge, "Label");
    Node& common = Node::Create("CommonHolder", &panel);
    Animator& animator = common.AddComponent<Animator>();
    // spinRewardAnim() triggers the clip by this same name, so the two strings must stay equal.
    animator.SetClip("spinMoveTip", {0.8, {}});
    c.commonHolder = &common;
    c.rewardSpinLabel = &AddLabel(common, "SpinTips");
    c.coinKingHolder = &Node::Create("CoinKingHolder", &panel);
    c.activityHolder = &Node::Create("ActivityHolder", &panel);
    return c;
}

void HSlotOperationController::Release() {
    // Hidden first, so the panel leaves the screen in either case; one already being destroyed is
    // not destroyed a second time.
    node().SetActive(false);
    if (!node().IsDestroying())
        Node::Destroy(node());
}

void HSlotOperationController::OnDestroy() {
    // Both tweens act on this panel's widgets and have no use once it goes.
    _counter.Kill();
    _shieldTip.Kill();
}

// The button is bound to this method rather than to the action, so AddBetAction can be set or
// replaced after Create().
void HSlotOperationController::AddBet() {
    if (AddBetAction)
        AddBetAction();
}

void HSlotOperationController::RefreshBetButton(int32_t islandId) {
    // The opening island itself counts: with a threshold of 5, island 5 shows the button and
    // island 4 hides it.
    if (Button* button = m_betButton.Get())
        button->node().SetActive(islandId >= ConfigManager::Instance().betOpenIsland());
}

void HSlotOperationController::RefreshBet(int64_t bet) {
    if (Text* label = m_betLabel.Get())
        label->text = "BET x" + std::to_string(bet);
}

void HSlotOperationController::SetSpinResult(const std::string& text) {
    if (Text* label = m_resultLabel.Get())
        label->text = text;
}

void HSlotOperationController::RefreshSpinExtraLabel(const std::string& text) {
    if (Text* label = m_extraSpinsLabel.Get())
        label->text = text;
}

// Spins may exceed the maximum, hence the clamp: 20 of 50 fills 0.4 of the bar, 60 of 50 fills it
// all.
void HSlotOperationController::SetFill(int32_t spins, int32_t maxSpin) {
    Image* bar = spinProgress.Get();
    if (!bar)
        return;
    // A table without a maximum shows a full bar instead of dividing by nothing.
    bar->fillAmount =
        maxSpin > 0 ? std::clamp(static_cast<float>(spins) / static_cast<float>(maxSpin), 0.f, 1.f)
                    : 1.f;
}

void HSlotOperationController::DrawCount(int32_t value, int32_t maxSpin) {
    if (Text* label = m_spinsLabel.Get())
        label->text = std::to_string(value) + "/" + std::to_string(maxSpin);
    SetFill(value, maxSpin);
}

void HSlotOperationController::RefreshSpinLabel(const std::string& spinText, int32_t spins,
                                                int32_t maxSpin, bool anim) {
    Text* label = m_spinsLabel.Get();
    if (!label)
        return;
    // A count still running would write over the new text.
    _counter.Kill();
    const int32_t from = lastSpin;
    const int32_t end = std::min(maxSpin, spins);
    // Stored uncapped and before the animation, so a call made during a count starts from that
    // count's goal, not from the number on screen.
    lastSpin = spins;
    // Only a rise that starts below the maximum is counted up; a drop, or a start at 60 of 50,
    // shows the final text at once.
    if (!anim || from >= maxSpin || maxSpin <= 0 || end <= from) {
        label->text = spinText;
        SetFill(spins, maxSpin);
        return;
    }
    // The time follows the distance: from 10 to 60 with a maximum of 50, the end is capped at 50
    // and the count takes 40 / 50, or 0.8, of kFullCountSeconds.
    const double seconds =
        static_cast<double>(end - from) / static_cast<double>(maxSpin) * kFullCountSeconds;
    Handle<HSlotOperationController> self(this);
    _counter = Tween::To(
        this, from, end, seconds,
        [self, maxSpin](double v) {
            if (HSlotOperationController* c = self.Get())
                c->DrawCount(static_cast<int32_t>(v), maxSpin);
        },
        Ease::Linear,
        [self, spinText, end, maxSpin] {
            HSlotOperationController* c = self.Get();
            if (!c)
                return;
            // The count stops at the capped value; the caller's text replaces it here and may show
            // more than the maximum.
            if (Text* l = c->m_spinsLabel.Get())
                l->text = spinText;
            c->SetFill(end, maxSpin);
        },
        [self] { return static_cast<bool>(self); });
}

void HSlotOperationController::shieldToSpinAnim(int32_t spins, std::function<void()> callback) {
    Text* label = shieldToSpinLabel.Get();
    // Without a label there is no animation, but the callback still runs at once, so whatever
    // waits for it goes on.
    if (!label) {
        if (callback)
            callback();
        return;
    }
    label->text = "+" + std::to_string(spins);
    Node& tip = label->node();
    tip.SetActive(true);
    tip.transform().scale = {0.1f, 0.1f, 1};
    Handle<Node> tipHandle(&tip);
    // The callback runs once, also when the tip goes away first.
    auto done = std::make_shared<std::function<void()>>(std::move(callback));
    // The copies of this lambda share one function through `done`. It is emptied before the call,
    // so a second run finds nothing, even one started from inside the callback. The tip is hidden
    // first, which lets the callback show it again.
    auto finish = [tipHandle, done] {
        if (Node* n = tipHandle.Get())
            n->SetActive(false);
        if (auto cb = std::exchange(*done, nullptr))
            cb();
    };
    // Growing takes 0.2, the hold 1.0 and shrinking 0.2, so the callback comes after about 1.4.
    // The node is looked up again after the hold, since it may be gone by then.
    _shieldTip = DOScale(tip, 1, 0.2, Ease::Linear, [tipHandle, finish] {
        Timer::Post(1.0, [tipHandle, finish] {
            Node* n = tipHandle.Get();
            if (!n) {
                finish();
                return;
            }
            DOScale(*n, 0.1f, 0.2, Ease::Linear, finish);
        });
    });
}

// The text is set before the trigger, so the clip starts with the new number. A missing label does
// not stop the clip.
void HSlotOperationController::spinRewardAnim(int64_t spins) {
    if (Text* label = rewardSpinLabel.Get())
        label->text = "+" + std::to_string(spins);
    if (Node* holder = commonHolder.Get())
        if (Animator* animator = holder->GetComponent<Animator>())
            animator->SetTrigger("spinMoveTip");
}

}  // namespace tolvaro
