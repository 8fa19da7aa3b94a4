/*
 * Draws the collect event's progress bar and animates newly won symbols into it. showIconAnim()
 * starts a chain of timed steps: symbols fly, "+N" shows, progressAnim() fills the bar, and
 * onFillDone() either ends the chain or passes to sectionComplete(), which empties the bar and
 * calls progressAnim() again. The stages look the event up by id anew, because it can end between
 * two steps. Pending steps sit in _anim and _tweens; activityEndToCallback() drops them, gives
 * input back and runs the caller's callback.
 */
#include "events/HSlotActivityController.h"

#include <algorithm>
#include <cmath>

#include "core/LogManager.h"
#include "core/TimeUtil.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/ActivityManager.h"
#include "events/CollectActivity.h"
#include "net/LoginManager.h"
#include "ui/AudioManager.h"
#include "ui/CollectRewardEffect.h"
#include "ui/EffectManager.h"
#include "ui/QKRewardTipController.h"
#include "ui/UIManager.h"
#include "ui/UIUtil.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "HSlotActivityController";
constexpr float kLeadStartScale = 0.3f;
// The two inner points of the flight curve, shared by all symbols; the start comes from the
// symbol's template and the end from the activity icon.
constexpr Vector3 kControl1{-1.05f, -0.04f, 1};
constexpr Vector3 kControl2{-1.58f, 0.71f, 1};

// Null when there is no registry, no such event or an event of another class, so callers test one
// pointer for all three.
CollectActivity* CollectOf(int32_t id) {
    if (!ActivityManager::HasInstance())
        return nullptr;
    return dynamic_cast<CollectActivity*>(ActivityManager::Instance().getActivity(id));
}

// Used for what the bar displays and for its clicks. The animation goes by CollectOf() and the id
// it was started with, so it does not switch events halfway.
CollectActivity* CurrentCollect() {
    if (!ActivityManager::HasInstance())
        return nullptr;
    return dynamic_cast<CollectActivity*>(ActivityManager::Instance().getCurrentCollectActivity());
}

// Without a login manager this is 0, which makes refreshTime() see a boom with an end time as
// still running.
int64_t ServerNow() {
    return LoginManager::HasInstance() ? LoginManager::Instance().getServerTime() : 0;
}

// Cubic Bezier curve: t = 0 gives p0 and t = 1 gives p3. At t = 0.5 the weights are 1/8, 3/8, 3/8
// and 1/8, so the inner points pull the path without lying on it.
Vector3 Bezier(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    const float u = 1 - t;
    auto mix = [&](float a, float b, float c, float d) {
        return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
    };
    return {mix(p0.x, p1.x, p2.x, p3.x), mix(p0.y, p1.y, p2.y, p3.y), mix(p0.z, p1.z, p2.z, p3.z)};
}

template <class T>
Handle<T> Part(Node& parent, const char* name) {
    return Handle<T>(&Node::Create(name, &parent).AddComponent<T>());
}

void SetScale(Node* n, float s) {
    if (n)
        n->transform().scale = {s, s, 1};
}

void ShowItem(Image* icon, Text* label, const Item& item) {
    if (icon) {
        icon->node().SetActive(true);
        // An item without a sprite leaves the previous picture in place, while the label below is
        // still updated.
        if (auto sprite = UIUtil::getItemSprite(item.itemType, false, item.itemId))
            icon->sprite = sprite->sprite;
    }
    if (label)
        label->text =
            UIUtil::getActivityItemCountValue(item.itemType, item.itemCount, item.itemId, true);
}

}  // namespace

HSlotActivityController& HSlotActivityController::Create(Node& parent) {
    Node& root = Node::Create("HSlotActivity", &parent);
    HSlotActivityController& bar = root.AddComponent<HSlotActivityController>();
    bar.activityProgressBack = Part<Image>(root, "ProgressBack");
    bar.activityProgress = Part<Image>(root, "Progress");
    bar.activityProgress->type = ImageType::Filled;
    bar.activityProgress->fillAmount = 0;
    bar.iconBack = Part<Image>(root, "IconBack");
    bar.activityIcon = Part<Image>(root, "ActivityIcon");
    // This is also where the symbols land: flySymbols() reads the node's world position as the end
    // of each flight.
    bar.activityIcon->node().transform().position = {-1.6f, 0.2f, 0};
    bar.rewardIcon = Part<Image>(root, "RewardIcon");
    bar.rewardLabel = Part<Text>(bar.rewardIcon->node(), "Label");
    bar.activityProgressLabel = Part<Text>(root, "ProgressLabel");
    bar.collectLabel = Part<Text>(root, "CollectLabel");
    bar.collectLabel->node().SetActive(false);
    bar.rewardEffect = Part<CollectRewardEffect>(bar.rewardIcon->node(), "RewardEffect");
    bar.rewardsBoomBack = &Node::Create("RewardsBoomBack", &root);
    bar.rewardsBoomIcon = Part<Image>(root, "RewardsBoomIcon");
    bar.rewardsBoomLabel = Part<Text>(bar.rewardsBoomIcon->node(), "Label");
    bar.rewardBoomEffect =
        Part<CollectRewardEffect>(bar.rewardsBoomIcon->node(), "RewardBoomEffect");
    bar.rewardsBoomAdd = &Node::Create("RewardsBoomAdd", &root);
    bar.timeLabel = Part<Text>(root, "TimeLabel");
    Handle<HSlotActivityController> self(&bar);
    BindClick(bar.rewardsBoomIcon->node().AddComponent<Button>(), &bar,
              &HSlotActivityController::onClickRewardsBoom);
    BindClick(bar.rewardIcon->node().AddComponent<Button>(), &bar,
              &HSlotActivityController::onClickRewardImage);
    // Ticks each second for as long as the bar lives, whether or not a boom is running;
    // refreshTime() returns early when there is none.
    bar._refreshTimer = Timer::Repeat(1.0, [self] {
        if (self)
            self->refreshTime();
    });
    return bar;
}

// A count that did not grow lets no symbol fly. The cap affects only the symbols: the "+N" label
// still shows the full gain.
int HSlotActivityController::flyCountFor(int32_t changed) {
    return std::clamp(changed, 0, kMaxFlyCount);
}

// More symbols start closer together: 4 take 4 * 0.15 = 0.6 s to set off, 5 take only 5 * 0.05 =
// 0.25 s.
double HSlotActivityController::flyIntervalFor(int flyCount) {
    return flyCount <= 4 ? 0.15 : 0.05;
}

// The time grows with the square root of the share gained, so big gains do not drag. A whole bar
// takes (3 * 10 + 8) / 60 = 0.63 s, a quarter (3 * 5 + 8) / 60 = 0.38 s, and no gain, or a max of
// 0, still takes 8 / 60 = 0.13 s.
double HSlotActivityController::fillSeconds(int32_t from, int32_t to, int32_t max) {
    const double gain = max > 0 ? std::max(0.0, static_cast<double>(to - from) / max) : 0.0;
    return (3 * std::sqrt(100 * gain) + 8) / 60;
}

// ---- the bar ----

void HSlotActivityController::initCollectActivity(bool isLogin) {
    CollectActivity* event = CurrentCollect();
    if (!event || !event->isOpen()) {
        hideActivityProgress();
        // A chain under way has to be ended here too, or its callback would wait and input would
        // stay held.
        if (animFlag)
            activityEndToCallback();
        return;
    }
    showActivityProgress();
    const ActivityData& record = *event->getActivityData();
    refreshProgress(record.collectCount, record.collectMax, true);
    refreshReward(*event, isLogin);
    // Sprites are looked up only when the event differs from the one last shown; a name without a
    // sprite keeps the image's old one.
    if (event->getActivityId() != currentActivityId) {
        auto skin = [event](Image* image, const std::string& name) {
            if (!image)
                return;
            if (auto sprite = event->getSpriteByName(name))
                image->sprite = *sprite;
        };
        skin(iconBack.Get(), event->iconBackName);
        skin(activityIcon.Get(), event->activityIconName);
        skin(activityProgress.Get(), event->progressName);
        skin(activityProgressBack.Get(), event->progressBackName);
    }
    currentActivityId = event->getActivityId();
}

void HSlotActivityController::refreshProgress(int32_t value, int32_t maxValue,
                                              bool updateProgress) {
    const int32_t shown = std::min(value, maxValue);
    if (Text* label = activityProgressLabel.Get())
        label->text = std::to_string(shown) + "/" + std::to_string(maxValue);
    if (updateProgress)
        if (Image* fill = activityProgress.Get())
            fill->fillAmount = maxValue > 0 ? static_cast<float>(shown) / maxValue : 0;
    // The label and the fill are capped but the stored value is not: 120 of 100 shows "100/100"
    // and keeps 120. showIconAnim() later starts its fill from this value. Passing false for
    // `updateProgress` leaves the fill to a tween that is already moving it.
    progressValue = value;
}

void HSlotActivityController::refreshReward(CollectActivity& activity, bool isLogin) {
    if (Image* icon = rewardIcon.Get())
        icon->node().SetActive(true);
    const CollectItem* section = activity.getCurrentSectionItem();
    // With no current section the old reward and the boom parts stay as they are.
    if (!section)
        return;
    ShowItem(rewardIcon.Get(), rewardLabel.Get(), section->item);
    const std::optional<Item> boom = activity.getRewardsBoomItem();
    if (!boom) {
        for (Node* n : {rewardsBoomBack.Get(), rewardsBoomIcon ? &rewardsBoomIcon->node() : nullptr,
                        rewardsBoomAdd.Get()})
            if (n)
                n->SetActive(false);
        // An end time of 0 tells refreshTime() that there is nothing to count down.
        rewardsBoomEndTime = 0;
        return;
    }
    // The boom icon is missing from this list because ShowItem() activates it.
    for (Node* n : {rewardsBoomBack.Get(), rewardsBoomAdd.Get()})
        if (n)
            n->SetActive(true);
    ShowItem(rewardsBoomIcon.Get(), rewardsBoomLabel.Get(), *boom);
    rewardsBoomEndTime = activity.getRewardsBoomEndTime();
    // Fills the label now instead of at the next tick, up to a second later.
    refreshTime();
    const Vector3 at = rewardsBoomIcon ? WorldPosition(rewardsBoomIcon->node()) : Vector3{};
    activity.autoShowRewardsBoomTip(at, isLogin);
}

void HSlotActivityController::refreshTime() {
    Text* label = timeLabel.Get();
    if (rewardsBoomEndTime <= 0 || !label)
        return;
    const int64_t left = rewardsBoomEndTime - ServerNow();
    if (left > 0) {
        // The difference is divided by 1000 and capped before the cast, so a far-off end cannot
        // overflow the 32-bit argument.
        label->text = TimeUtil::getLetterTime(
            static_cast<int32_t>(std::min<int64_t>(left / 1000, INT32_MAX)), true);
        return;
    }
    label->text = "Finished";
    for (Node* n : {rewardsBoomBack.Get(), rewardsBoomIcon ? &rewardsBoomIcon->node() : nullptr})
        if (n)
            n->SetActive(false);
    // Makes the following ticks return early, so the end is handled once until refreshReward()
    // sets a new time.
    rewardsBoomEndTime = 0;
}

void HSlotActivityController::showActivityProgress() {
    node().SetActive(true);
}

void HSlotActivityController::hideActivityProgress() {
    node().SetActive(false);
}

void HSlotActivityController::onClickRewardsBoom() {
    if (CollectActivity* event = CurrentCollect())
        event->showRewardsBoomTip(
            rewardsBoomIcon ? WorldPosition(rewardsBoomIcon->node()) : Vector3{}, kBoomTipSeconds);
}

void HSlotActivityController::onClickRewardImage() {
    CollectActivity* event = CurrentCollect();
    const CollectItem* section = event ? event->getCurrentSectionItem() : nullptr;
    if (!section)
        return;
    const ItemType type = section->item.itemType;
    // Rewards of other kinds open no tip when tapped.
    if (type != ItemType::Box && type != ItemType::WildCard && type != ItemType::ItemToActivity)
        return;
    const Vector3 at = rewardIcon ? WorldPosition(rewardIcon->node()) : Vector3{};
    QKRewardTipController::createAndPopup({section->item}, {at.x, at.y}, 0.3f);
}

// ---- the collect animation ----

void HSlotActivityController::holdInput() {
    // The flag pairs each ForbidInteract(true) with a single ForbidInteract(false). Several end
    // paths call releaseInput(), sometimes twice in one chain, and only the first call after a
    // hold reaches the UI manager.
    if (_inputHeld)
        return;
    _inputHeld = true;
    if (UIManager::HasInstance())
        UIManager::Instance().ForbidInteract(true);
}

void HSlotActivityController::releaseInput() {
    if (!_inputHeld)
        return;
    _inputHeld = false;
    if (UIManager::HasInstance())
        UIManager::Instance().ForbidInteract(false);
}

// Runs a step of the chain after `seconds` scaled by kSpeed. The steps capture a bare `this`, so
// the handle is tested before they run. The timers are gathered in _anim, which lets the end of
// the chain drop all pending ones at once.
void HSlotActivityController::after(double seconds, std::function<void()> fn) {
    Handle<HSlotActivityController> self(this);
    _anim += Timer::Delay(seconds * kSpeed, [self, fn = std::move(fn)] {
        if (self)
            fn();
    });
}

void HSlotActivityController::showIconAnim(int32_t activityId, std::function<void()> callback) {
    if (animFlag) {
        // One chain at a time: a second request ends at once rather than waiting forever.
        Log::Error(kTag, "showIconAnim(): an animation already runs; event " +
                             std::to_string(activityId) + " is not shown");
        if (callback)
            callback();
        return;
    }
    // Stored before the event is checked, so that an event which is missing or closed still
    // reports back through activityEndToCallback().
    _activityEndCallback = std::move(callback);
    CollectActivity* event = CollectOf(activityId);
    if (!event || !event->isOpen()) {
        activityEndToCallback();
        return;
    }
    animFlag = true;
    holdInput();
    const int32_t count = event->getChangedValue();
    const int flyCount = flyCountFor(count);
    const double interval = flyIntervalFor(flyCount);
    Log::Info(kTag, "showIconAnim(): event " + std::to_string(activityId) + " gained " +
                        std::to_string(count) + ", " + std::to_string(flyCount) + " symbols fly");
    AudioManager::Instance().playEffectSound("symbol_fly");
    flySymbols(activityId, flyCount);
    // The lead symbol grows (0.2), the others start, it waits for them and flies (0.75); then
    // "+N" pops (0.2), stays (0.5) and shrinks (0.1) before the bar fills.
    const double flown = 0.2 + interval * flyCount + 0.75;
    // Both steps are timed from now, not from each other. With 3 symbols `flown` is 0.2 + 3 * 0.15
    // + 0.75 = 1.4, so "+N" appears at 1.4 and the fill starts at 2.2, each times kSpeed.
    after(flown, [this, count] {
        clearFlights();
        if (Text* label = collectLabel.Get()) {
            label->text = "+" + std::to_string(count);
            label->node().SetActive(true);
            SetScale(&label->node(), 0);
            Handle<Node> n(&label->node());
            _tweens.push_back(Tween::To(
                &label->node(), 0, 1, 0.2 * kSpeed,
                [n](double v) { SetScale(n.Get(), static_cast<float>(v)); }, Ease::Linear, {},
                [n] { return static_cast<bool>(n); }));
        }
    });
    after(flown + 0.2 + 0.5 + 0.1, [this, activityId] {
        if (Text* label = collectLabel.Get())
            label->node().SetActive(false);
        // progressValue is read when this step runs, so a refresh during the flight moves the
        // start of the fill.
        progressAnim(activityId, progressValue);
    });
}

// Without a template, a gain or an effect layer nothing flies, yet showIconAnim() keeps its timing
// and the chain goes on to the label and the fill.
void HSlotActivityController::flySymbols(int32_t activityId, int32_t flyCount) {
    CollectActivity* event = CollectOf(activityId);
    TemplatePtr prefab = event ? event->getFlyIconPrefab() : nullptr;
    if (!prefab || flyCount <= 0 || !EffectManager::HasInstance())
        return;
    Node& layer = EffectManager::Instance().node();
    const Vector3 end = activityIcon ? WorldPosition(activityIcon->node()) : Vector3{};
    const double interval = flyIntervalFor(flyCount);
    for (int i = 0; i < flyCount; ++i) {
        Node& symbol = ScreenTemplate::Instantiate(*prefab, &layer);
        symbol.transform().scale = {kLeadStartScale, kLeadStartScale, 1};
        Handle<Node> n(&symbol);
        _flights.push_back(n);
        const Vector3 start = symbol.transform().position;
        // All symbols are created at once and wait in place; the first one leaves last. With 3
        // symbols the second and third set off at 0.2 and 0.35 and land at 0.7 and 0.85, while the
        // first waits until 0.65 and lands at 1.4, just when "+N" is due.
        const double wait = i == 0 ? 0.2 + interval * flyCount : interval * (i - 1) + 0.2;
        const double fly = i == 0 ? 0.75 : 0.5;
        after(wait, [this, n, start, end, fly] {
            _tweens.push_back(Tween::To(
                n.Get(), 0, 1, fly * kSpeed,
                [n, start, end](double t) {
                    if (Node* s = n.Get())
                        s->transform().position =
                            Bezier(start, kControl1, kControl2, end, static_cast<float>(t));
                },
                Ease::InQuart,
                [n] {
                    if (Node* s = n.Get())
                        Node::Destroy(*s);
                },
                [n] { return static_cast<bool>(n); }));
        });
    }
}

// Symbols that landed have destroyed themselves and their handles give null here; this removes the
// ones cut off in flight.
void HSlotActivityController::clearFlights() {
    for (Handle<Node>& n : _flights)
        if (Node* s = n.Get())
            Node::Destroy(*s);
    _flights.clear();
}

// Runs two tweens side by side, one for the fill and one for the number on the label. The number's
// tween carries the chain on, so the chain continues even if the fill image is gone. Unlike the
// delays of after(), these durations are not scaled by kSpeed.
void HSlotActivityController::progressAnim(int32_t activityId, int32_t currentValue) {
    CollectActivity* event = CollectOf(activityId);
    if (!event || !event->isOpen()) {
        activityEndToCallback();
        return;
    }
    const int32_t max = event->getCollectMax(-1);
    const int32_t end = std::min(max, event->getCollectLeftCount(-1));
    // A bar already past the count (a record that went down) fills nothing and counts down.
    const int32_t from = std::min(currentValue, end);
    // From 20 to 70 of 100 the gain is 0.5, which gives (3 * 7.07 + 8) / 60 = 0.49 s.
    double duration = fillSeconds(from, end, max);
    if (Image* fill = activityProgress.Get()) {
        Handle<Image> image(fill);
        const double a = max > 0 ? static_cast<double>(from) / max : 0;
        const double b = max > 0 ? static_cast<double>(end) / max : 0;
        _tweens.push_back(Tween::To(
            fill, a, b, duration,
            [image](double v) {
                if (Image* i = image.Get())
                    i->fillAmount = static_cast<float>(v);
            },
            Ease::Linear, {}, [image] { return static_cast<bool>(image); }));
    }
    // When the bar gets full the number finishes up to 0.25 s ahead of the fill, so onFillDone()
    // starts the section's effects early. A whole bar counts in 0.63 - 0.25 = 0.38 s; from 90 to
    // 100 of 100 only 0.04 s would remain, so the floor of 0.1 s applies.
    if (end >= max)
        duration = std::max(0.1, duration - 0.25);
    Handle<HSlotActivityController> self(this);
    _tweens.push_back(Tween::To(
        this, from, end, duration,
        [self, max](double v) {
            // Rounded so that the label shows whole numbers; false keeps this from fighting the
            // fill tween over the bar.
            if (self)
                self->refreshProgress(static_cast<int32_t>(std::lround(v)), max, false);
        },
        Ease::Linear,
        [self, activityId, end, max] {
            if (self)
                self->onFillDone(activityId, end, max);
        },
        [self] { return static_cast<bool>(self); }));
}

void HSlotActivityController::onFillDone(int32_t activityId, int32_t end, int32_t max) {
    refreshProgress(end, max, true);
    CollectActivity* event = CollectOf(activityId);
    if (!event || !event->isOpen()) {
        activityEndToCallback();
        return;
    }
    // The order matters: addCollectIndex() is reached only with a full bar. When it returns false
    // there is no further section to animate, and the chain ends like that of a partly filled bar.
    if (end < max || !event->addCollectIndex()) {
        endWithRewardCheck(activityId);
        return;
    }
    sectionComplete(activityId);
}

// The reward icons grow for 0.25, hold for 0.125 and shrink back for 0.625, so the next section
// begins at 1.0, each times kSpeed. The bar then fills from 0 with what the event still counts; if
// that reaches the new max, onFillDone() leads back here, once per completed section.
void HSlotActivityController::sectionComplete(int32_t activityId) {
    Log::Info(kTag, "sectionComplete(): event " + std::to_string(activityId) +
                        " completed a section; the bar goes on to the next");
    for (const Handle<CollectRewardEffect>& effect : {rewardEffect, rewardBoomEffect})
        if (CollectRewardEffect* e = effect.Get())
            e->startPulse();
    AudioManager::Instance().playEffectSound("collect_reward");
    scaleRewardIcons(1.25f, 0.25);
    after(0.25 + 0.125, [this] { scaleRewardIcons(1, 0.625); });
    after(0.25 + 0.125 + 0.625, [this, activityId] {
        CollectActivity* event = CollectOf(activityId);
        if (!event || !event->isOpen()) {
            activityEndToCallback();
            return;
        }
        refreshProgress(0, event->getCollectMax(-1), true);
        progressAnim(activityId, 0);
        // The icons shrink to nothing before refreshReward() swaps their pictures, so the change
        // itself is not seen; the new fill is already running meanwhile.
        scaleRewardIcons(0, 0.15);
        after(0.15, [this, activityId] {
            if (CollectActivity* open = CollectOf(activityId))
                refreshReward(*open, false);
            scaleRewardIcons(1, 0.2);
        });
    });
}

void HSlotActivityController::scaleRewardIcons(float to, double seconds) {
    for (Image* icon : {rewardIcon.Get(), rewardsBoomIcon.Get()}) {
        if (!icon)
            continue;
        Handle<Node> n(&icon->node());
        // Starts from the present scale, so a step that follows an unfinished one continues
        // without a jump.
        const float from = icon->node().transform().scale.x;
        _tweens.push_back(Tween::To(
            &icon->node(), from, to, seconds * kSpeed,
            [n](double v) { SetScale(n.Get(), static_cast<float>(v)); }, Ease::Linear, {},
            [n] { return static_cast<bool>(n); }));
    }
}

void HSlotActivityController::endWithRewardCheck(int32_t activityId) {
    // The player taps the reward popup, so input comes back before it opens.
    releaseInput();
    CollectActivity* event = CollectOf(activityId);
    if (!event || !event->hasSectionReward()) {
        activityEndToCallback();
        return;
    }
    Handle<HSlotActivityController> self(this);
    // animFlag stays set while the popup is open, so a showIconAnim() call in that time is turned
    // away; the flag clears when the popup reports back.
    event->showRewardPopup([self](bool) {
        if (self)
            self->activityEndToCallback();
    });
}

// The common end of a chain, also for one that never got going. A second call finds the callback
// already taken and does not run it again.
void HSlotActivityController::activityEndToCallback() {
    _anim.Clear();
    for (TweenHandle& t : _tweens)
        t.Kill();
    _tweens.clear();
    clearFlights();
    if (Text* label = collectLabel.Get())
        label->node().SetActive(false);
    releaseInput();
    animFlag = false;
    // Runs last and is taken out of the member first, because the callback may call showIconAnim()
    // again: it then finds animFlag clear, and the callback it stores is not wiped afterwards.
    if (std::function<void()> cb = std::exchange(_activityEndCallback, nullptr))
        cb();
}

void HSlotActivityController::OnDestroy() {
    _refreshTimer.Cancel();
    _anim.Clear();
    for (TweenHandle& t : _tweens)
        t.Kill();
    _tweens.clear();
    clearFlights();
    // A bar destroyed in mid-chain has to give input back itself, since no later step will run to
    // do it.
    releaseInput();
    animFlag = false;
    // The slot's settle goes on once, after the frame that destroys the bar.
    if (std::function<void()> cb = std::exchange(_activityEndCallback, nullptr))
        Timer::Post(0, std::move(cb));
}

}  // namespace tolvaro
