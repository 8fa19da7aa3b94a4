/*
 * Turns announced gifts into tappable bubbles and tapped bubbles into server claims.
 * ShowLuckyBubble reaches createBubbles, which builds one item per gift and starts its rise; from
 * there Update moves each bubble until it leaves the screen or is tapped. A tap hands the gift to
 * the layer's claimBubble and plays the burst without waiting for the server, and the profile is
 * credited only from a successful reply. Leaving the player scene hides the layer and, through
 * each bubble's own listeners, halts the rises.
 */
#include "events/LuckyBubbleController.h"

#include <algorithm>
#include <map>
#include <utility>

#include "core/EventManager.h"
#include "core/Util.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/NodeTweens.h"
#include "events/ActivityManager.h"
#include "events/LuckyBubbleActivity.h"
#include "net/NetManager.h"
#include "net/messages/ActivityMessages.h"
#include "profile/HProfileManager.h"
#include "ui/AudioManager.h"
#include "ui/UIManager.h"
#include "ui/UIUtil.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "LuckyBubbleController";
constexpr float kBubbleSize = 110;

Node& Part(Node& parent, const char* name, Vector2 size, Vector3 position = {}) {
    Node& n = Node::Create(name, &parent);
    n.transform().size = size;
    n.transform().position = position;
    return n;
}

// A handle whose node is gone is passed over, so callers need no check of their own.
void SetShown(const Handle<Node>& node, bool shown) {
    if (Node* n = node.Get())
        n->SetActive(shown);
}

Color ColorOf(UIColorValue c) {
    return Color{c.R(), c.G(), c.B(), c.A()};
}

}  // namespace

// ---- the bubble ----

LuckyBubbleItem& LuckyBubbleItem::Create(Node& parent) {
    // Builds the parts only; the bubble has no gift and does not move until setBubbleInfo is
    // called. The coin and spin icons share one position, which works because setBubbleInfo shows
    // at most one of them.
    Node& root = Part(parent, "Bubble", {kBubbleSize, kBubbleSize});
    auto& bubble = root.AddComponent<LuckyBubbleItem>();
    bubble.bubbleAnimator = &root.AddComponent<Animator>();
    Image& icon = Part(root, "BubbleIcon", {kBubbleSize, kBubbleSize}).AddComponent<Image>();
    icon.raycastTarget = false;
    bubble.bubbleIcon = &icon;
    Node& reward = Part(root, "RewardNode", {120, 60});
    bubble.rewardNode = &reward;
    bubble.coinNode = &Part(reward, "CoinNode", {40, 40}, {-40, 0, 0});
    bubble.spinNode = &Part(reward, "SpinNode", {40, 40}, {-40, 0, 0});
    Text& count = Part(reward, "CountLabel", {100, 40}, {20, 0, 0}).AddComponent<Text>();
    count.raycastTarget = false;
    bubble.countLabel = &count;
    Node& tap = Part(root, "BubbleBtn", {kBubbleSize, kBubbleSize});
    // The image is fully transparent: it gives the button an area to hit without covering the
    // icon. The icon and count label have raycasts turned off, so they don't take the tap
    // themselves.
    tap.AddComponent<Image>().color = Color{1, 1, 1, 0};
    BindClick(tap.AddComponent<Button>(), &bubble, &LuckyBubbleItem::onClick);
    bubble.bubbleBtn = &tap;
    return bubble;
}

void LuckyBubbleItem::setBubbleInfo(const Item& item, const std::optional<std::string>& sprite,
                                    LuckyBubbleController* controller, int32_t index) {
    _item = item;
    _controller = controller;
    _index = index;
    // The reward stays hidden during the rise; burst() reveals it. Its label and icons are filled
    // in now, so the tap has nothing left to look up.
    SetShown(rewardNode, false);
    if (Text* label = countLabel.Get()) {
        label->text =
            "+" + UIUtil::getItemCountValue(item.itemType, item.itemCount, item.itemId, true);
        label->color = ColorOf(UIUtil::getItemColor(item.itemType));
    }
    // Gifts other than coins and spins show neither icon, just the count.
    SetShown(coinNode, item.itemType == ItemType::Coin);
    SetShown(spinNode, item.itemType == ItemType::Spins);
    if (Image* icon = bubbleIcon.Get())
        icon->sprite = sprite.value_or(std::string());
    EventManager& bus = EventManager::Instance();
    Handle<LuckyBubbleItem> self(this);
    _connections += bus.AddListener(EventManager::Keys::ExitPlayerScene, [self](IEventParam*) {
        if (self)
            self->pause();
    });
    _connections += bus.AddListener(EventManager::Keys::ReturnToPlayerScene, [self](IEventParam*) {
        if (self)
            self->resume();
    });
    startRise(index);
}

// Picks the path and timing. The path runs from 100 units below the screen to 100 above; as half a
// bubble is 55 units, it is out of view at both ends. On a screen 1920 high, h is 1060. The
// sideways place is a column 120 apart plus a small shift: u = 30 and c = -1 give x = -90.
void LuckyBubbleItem::startRise(int32_t index) {
    const Vector2 screen = UIManager::UIScreenSize();
    const float h = screen.y * 0.5f + 100;
    const int u = Util::getRandomNum(0, 100);
    const int c = Util::getRandomNum(-2, 2);
    node().transform().position = Vector3{static_cast<float>(u + c * 120), -h, 0};
    Rise rise;
    // Places are 0.8 s apart and the shift is at most 0.4 s either way, so bubbles start in batch
    // order. Place 1 waits 0.4 to 1.2 s, place 3 waits 2.0 to 2.8 s.
    rise.delay = index * 0.8 + Util::getRandomNum(-40, 40) / 100.0;
    rise.duration = flyTimeBase + Util::getRandomNum(-1, 3);
    rise.fromY = -h;
    rise.toY = h;
    _rise = rise;
}

void LuckyBubbleItem::Update() {
    if (!_rise || pauseFlag)
        return;
    Rise& r = *_rise;
    // Time is added only while not paused, so a pause freezes the wait before the start as well as
    // the movement, and resuming continues from the same spot.
    r.elapsed += Time::deltaTime();
    const double moving = r.elapsed - r.delay;
    if (moving <= 0)
        return;
    // Progress is linear and capped at 1, so a long frame can't carry the bubble past its end.
    // With a delay of 1.2 s and a duration of 13 s, an elapsed time of 7.7 s gives 6.5 / 13 = 0.5,
    // the middle of the screen.
    const double t = std::min(1.0, moving / r.duration);
    node().transform().position.y = static_cast<float>(r.fromY + (r.toY - r.fromY) * t);
    if (t >= 1) {
        // Nobody tapped it: the gift leaves the screen with it.
        _rise.reset();
        Node::Destroy(node());
    }
}

void LuckyBubbleItem::pause() {
    if (!pauseFlag)
        pauseFlag = true;
}

void LuckyBubbleItem::resume() {
    if (pauseFlag)
        pauseFlag = false;
}

// The flag is set before anything else and never cleared, which is what limits a bubble to one
// claim. The claim goes out before the burst, so it does not depend on the animation or on the
// bubble still existing when the answer comes.
void LuckyBubbleItem::onClick() {
    if (clickFlag)
        return;
    clickFlag = true;
    SetShown(bubbleBtn, false);
    if (LuckyBubbleController* controller = _controller.Get())
        controller->claimBubble(_item);
    if (Animator* animator = bubbleAnimator.Get())
        animator->SetTrigger("boom");
    burst();
    if (AudioManager::HasInstance())
        AudioManager::Instance().playSound("bubble_boom_" +
                                           std::to_string(Util::getRandomNum(1, 9)));
}

void LuckyBubbleItem::burst() {
    Node* reward = rewardNode.Get();
    if (!reward)
        return;
    // Scaled to zero before it is activated, so the reward grows from nothing instead of flashing
    // at full size.
    reward->transform().scale = {0, 0, 1};
    reward->SetActive(true);
    // The burst runs whether or not the player stays in the player scene.
    _rise.reset();
    DOScale(*reward, 1, 0.4);
    DOLocalMove(*reward, Vector3{30, 90, 0}, 0.8);
    Handle<Node> shown(reward);
    // The shrink starts at 1.3 s and takes 0.15 s, ending exactly at kBurstSeconds, when the
    // bubble is destroyed. Change these times together, or the reward is cut off or lingers.
    _burstTimers += Timer::Delay(1.3, [shown] {
        if (Node* n = shown.Get())
            DOScale(*n, 0, 0.15);
    });
    Handle<LuckyBubbleItem> self(this);
    _burstTimers += Timer::Delay(kBurstSeconds, [self] {
        if (self)
            Node::Destroy(self->node());
    });
}

void LuckyBubbleItem::OnDestroy() {
    _rise.reset();
    _connections.Clear();
    _burstTimers.Clear();
}

// ---- the layer ----

void LuckyBubbleController::createAndPopup() {
    // Each lucky bubble event calls this from its onInit; the check keeps a second event from
    // opening a second layer, which would answer the same announcement with duplicate bubbles.
    UIManager& ui = UIManager::Instance();
    if (!ui.ExistsUI<LuckyBubbleController>())
        ui.OpenUI<LuckyBubbleController>();
}

void LuckyBubbleController::Init(const Args& args) {
    UIMaskBase::Init(args);
    // Falls back to a node made in code when the template has none, so createBubbles has a parent
    // to put bubbles under.
    Node* layer = node().Find("BubbleLayer");
    bubbleLayer = layer ? layer : &Node::Create("BubbleLayer", &node());
}

void LuckyBubbleController::Open(const Args& args) {
    UIMaskBase::Open(args);
    EventManager& bus = EventManager::Instance();
    Handle<LuckyBubbleController> self(this);
    _connections += bus.AddListener(EventManager::Keys::ExitPlayerScene, [self](IEventParam*) {
        if (self)
            SetShown(self->bubbleLayer, false);
    });
    _connections += bus.AddListener(EventManager::Keys::ShowLuckyBubble, this,
                                    &LuckyBubbleController::OnShowLuckyBubbles);
    _connections += bus.AddListener(EventManager::Keys::ReturnToPlayerScene, [self](IEventParam*) {
        if (self)
            SetShown(self->bubbleLayer, true);
    });
}

void LuckyBubbleController::OnShowLuckyBubbles(IEventParam* param) {
    if (auto* bubbles = dynamic_cast<luckyBubbleParam*>(param))
        createBubbles(bubbles->bubbleItems, bubbles->activityId);
}

void LuckyBubbleController::createBubbles(const std::vector<Item>& items, int32_t activityId) {
    auto* event = dynamic_cast<LuckyBubbleActivity*>(
        ActivityManager::HasInstance() ? ActivityManager::Instance().getActivity(activityId)
                                       : nullptr);
    Node* layer = bubbleLayer.Get();
    // Record updates announce empty lists too, so a missing event is logged only when gifts would
    // actually be lost.
    if (!event || !layer) {
        if (!items.empty())
            Log::Error(kTag, "createBubbles(): no lucky bubble event " +
                                 std::to_string(activityId) + "; no bubbles");
        return;
    }
    const int32_t variants = event->getBubbleTypeCount();
    int32_t index = 0;
    for (const Item& item : items) {
        // Each bubble draws its own variant. When the atlas holds no variants, 1 is used, and the
        // bubble may end up with an empty sprite name while still being tappable.
        const int32_t variant = variants > 0 ? Util::getRandomNum(1, variants + 1) : 1;
        // The index is raised before it is passed, so the first bubble gets place 1 and its start
        // delay can't be negative.
        LuckyBubbleItem::Create(*layer).setBubbleInfo(item, event->getBubbleSprite(variant), this,
                                                      ++index);
    }
}

void LuckyBubbleController::claimBubble(const Item& item) {
    if (!NetManager::HasInstance()) {
        Log::Error(kTag, "claimBubble(): no connection to claim with");
        return;
    }
    auto request = std::make_shared<QKC2SClaimBubbles>();
    request->bubbles = {item};
    // Every burst is a claim of its own, the bubbles without a server id too.
    ++_claimsInFlight;
    // The running number is the key, so several bubbles tapped in quick succession are separate
    // requests even when their gifts are equal. The first callback ends the claim in any outcome
    // and lowers the count; the second handles a late reply and leaves the count alone, since the
    // time-out already lowered it. Both hold a plain this, so the layer must outlive them.
    _claims.Send(
        std::to_string(++_lastClaim), request,
        [this](const StateRequest::Result& result) {
            --_claimsInFlight;
            if (result.reply)
                onClaimReply(result.reply);
            else
                Log::Error(kTag, std::string("claimBubble(): the claim ended ") +
                                     ToString(result.outcome) + "; nothing granted");
        },
        [this](const NetManager::S2CPtr& reply) { onClaimReply(reply); });
}

// Shared by timely and late replies. A null or foreign reply is treated like a refusal, with -1
// logged when there is none at all. What gets credited is the list in the reply, not the item that
// was tapped.
void LuckyBubbleController::onClaimReply(const NetManager::S2CPtr& base) {
    auto reply = std::dynamic_pointer_cast<QKS2CClaimBubbles>(base);
    if (!reply || !reply->Succeed()) {
        Log::Error(kTag, "claimBubble(): the claim was refused (" +
                             std::to_string(base ? base->errorCode : -1) + "); nothing granted");
        return;
    }
    HProfileManager::Instance().addRewardItems(reply->bubbles, "lucky_bubble");
}

}  // namespace tolvaro
