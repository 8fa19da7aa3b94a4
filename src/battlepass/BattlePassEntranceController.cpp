/*
 * Drives the battle pass icon on the HUD: a repeating tick keeps its countdown and visibility
 * current, and a reported gain plays as a chain of timers and tweens. The chain runs from
 * onActivityValueChanged through showActivityAnim (badges fly in) and playStrip (the strip slides
 * out and fills) to endGain, which passes control to the waiting callback or the main screen.
 * While it runs, _animating is set and touches are blocked, so every way out has to undo both and
 * release _gainCallback. The later steps look the event up again by id, since it may be gone by
 * then.
 */
#include "battlepass/BattlePassEntranceController.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "battlepass/BattlePassActivity.h"
#include "core/EventManager.h"
#include "core/SceneLeaveGuard.h"
#include "engine/Log.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/ActivityManager.h"
#include "events/ActivityParams.h"
#include "events/ActivityType.h"
#include "model/GameUtil.h"
#include "ui/AudioManager.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "BattlePassEntranceController";
constexpr double kSpeed = BattlePassGainPlan::kSpeed;

// Null when the template lacks the node, so callers test the result and a template may leave parts
// out.
template <class T>
T* Part(Node& root, std::string_view path) {
    Node* n = root.Find(path);
    return n ? n->GetComponent<T>() : nullptr;
}

void SetShown(Node* n, bool on) {
    if (n)
        n->SetActive(on);
}

void SetText(Node& root, std::string_view path, const std::string& text) {
    if (Text* t = Part<Text>(root, path))
        t->text = text;
}

// Cubic curve in x and y; z stays at the start's value. At t = 0.5 the four points weigh 1/8, 3/8,
// 3/8 and 1/8.
Vector3 Bezier(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    const float u = 1 - t;
    const auto mix = [&](float a, float b, float c, float d) {
        return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
    };
    return {mix(p0.x, p1.x, p2.x, p3.x), mix(p0.y, p1.y, p2.y, p3.y), p0.z};
}

}  // namespace

// The cap limits the badges, not the number shown: a gain of 20 gives 12 badges 0.04 s apart and
// the text "+20", a gain of 3 gives 3 badges 0.12 s apart. Zero or less gives no badges.
BattlePassGainPlan BattlePassGainPlan::For(int32_t gain) {
    BattlePassGainPlan plan;
    plan.badges = std::clamp(gain, 0, kMaxBadges);
    plan.spacing = (plan.badges > 4 ? 0.05 : 0.15) * kSpeed;
    plan.leadText = "+" + std::to_string(gain);
    return plan;
}

// The lead badge leaves after badges * spacing and flies for 0.75 * kSpeed = 0.6 s; the last 0.1 s
// is a pause. Three badges give 0.36 + 0.6 + 0.1 = 1.06 s. The 0.6 has to change together with the
// lead's flight time in showActivityAnim.
double BattlePassGainPlan::stripStart() const {
    return badges * spacing + 0.6 + 0.1;
}

BattlePassEntranceController* BattlePassEntranceController::createActivityIcon(
    const std::string& path) {
    if (path.empty())
        return nullptr;
    // OpenUI is given only the type, so the path has to be set under ClassName before the call.
    UIPathHelper::setUIPath(ClassName, path);
    return UIManager::Instance().OpenUI<BattlePassEntranceController>();
}

// Looked up on each call instead of kept as a pointer. Null when the manager is gone, the id is
// unknown or the event is of another type; callers have to handle that.
BattlePassActivity* BattlePassEntranceController::Activity() const {
    if (!ActivityManager::HasInstance())
        return nullptr;
    return dynamic_cast<BattlePassActivity*>(ActivityManager::Instance().getActivity(_activityId));
}

// The id has to be stored before refreshUI, which finds the event through it. The strip stays
// hidden until playStrip shows it.
void BattlePassEntranceController::setActivity(int32_t activityId) {
    _activityId = activityId;
    BindButton(this, &BattlePassEntranceController::onClick);
    SetShown(node().Find("Progress"), false);
    refreshUI();
}

void BattlePassEntranceController::refreshUI() {
    BattlePassActivity* activity = Activity();
    if (!activity) {
        node().SetActive(false);
        return;
    }
    _activityType = activity->getActivityType();
    // isBattlePass makes this block run once, so repeated refreshes do not add the same listeners
    // again.
    if (_activityType == ActivityType::BATTLE_PASS && !isBattlePass) {
        isBattlePass = true;
        EventManager& bus = EventManager::Instance();
        _listeners.Add(bus.AddListener(EventManager::Keys::ActivityValueChanged, this,
                                       &BattlePassEntranceController::onActivityValueChanged));
        _listeners.Add(bus.AddListener(EventManager::Keys::RefreshBattlePassRedDot, this,
                                       &BattlePassEntranceController::refreshBattlePassRedDot));
    }
    _timer = StartTicking(this, &BattlePassEntranceController::refreshTime, interval);
    if (!needShowTime)
        SetShown(node().Find("Time"), false);
    refreshRedDot(true);
}

Text* BattlePassEntranceController::TimeLabel() {
    if (!_timeLabel)
        _timeLabel = Part<Text>(node(), "Time/Label");
    return _timeLabel.Get();
}

void BattlePassEntranceController::refreshTime() {
    BattlePassActivity* activity = Activity();
    Text* label = TimeLabel();
    // The template's Time/Label is needed for the whole tick: without it the open state and the
    // event's checks below are not reached either.
    if (!label || !activity)
        return;
    label->text = activity->getLeftTimeInStr();
    activity->checkActivityTaskUpdate();
    const bool open = activity->isOpen();
    node().SetActive(open);
    // IsIconShow is read before SetIsIconShow stores the new state below, so the change is
    // announced while the icon still counts as shown. With the order reversed, the closing tick
    // would find it already hidden and send nothing.
    if (activity->isItemToActivity() && IsIconShow() && !open) {
        itemToActivityChangedParam param;
        param.activityType = _activityType;
        param.triggerActivityId = _activityId;
        EventManager::Instance().TriggerEvent(EventManager::Keys::ItemToActivityChanged, &param);
    }
    SetIsIconShow(open);
    activity->checkActivityEnd();
}

void BattlePassEntranceController::refreshRedDot(bool) {
    BattlePassActivity* activity = Activity();
    SetShown(node().Find("redDotImage"), activity && activity->showRedDot());
}

void BattlePassEntranceController::refreshBattlePassRedDot(IEventParam*) {
    refreshRedDot(true);
}

void BattlePassEntranceController::onClick() {
    if (!CanOpenFromHud() || !SceneLeaveGuard::CanLeaveCurrent())
        return;
    if (BattlePassActivity* activity = Activity())
        activity->onEntranceClicked();
    refreshRedDot(false);
}

// Only gains of this icon's own event are shown. The _animating test keeps a second gain from
// replacing _gainCallback and starting another chain while one is running.
void BattlePassEntranceController::onActivityValueChanged(IEventParam* param) {
    auto* p = dynamic_cast<ActivityParam*>(param);
    if (!p || !p->activity || p->activity->getActivityType() != ActivityType::BATTLE_PASS ||
        p->activity->getActivityId() != _activityId || _animating)
        return;
    auto* activity = dynamic_cast<BattlePassActivity*>(p->activity);
    if (!activity)
        return;
    showActivityAnim(*activity, p->onAnimFinish);
}

void BattlePassEntranceController::showActivityAnim(BattlePassActivity& activity,
                                                    std::function<void()> callback) {
    _animating = true;
    _gainCallback = std::move(callback);
    UIManager::Instance().ForbidInteract(true);
    const BattlePassGainPlan plan = BattlePassGainPlan::For(activity.getChangedValue());
    Node* animNode = node().Find("AnimNode");
    TemplatePtr prefab = activity.getFlyIconPrefab();
    if (animNode && prefab && plan.badges > 0) {
        // The negated position of AnimNode is its parent's origin as seen from AnimNode, provided
        // the node is neither scaled nor rotated. Badges start there and end at AnimNode's own
        // origin.
        const Vector3 from = {-animNode->transform().position.x, -animNode->transform().position.y,
                              0};
        // The control points bend the path: from (-100, -200) they are (-100, -100) and (-50, 0),
        // so a badge leaves vertically and arrives horizontally.
        const Vector3 c1{from.x, from.y / 2, 0};
        const Vector3 c2{from.x / 2, 0, 0};
        // The badge is destroyed when it lands. The tween callbacks hold a Handle, since the badge
        // can disappear earlier together with the icon; `this` is captured bare and relies on
        // OnDestroy clearing _anim, whose timers call this lambda.
        const auto fly = [this, from, c1, c2](Handle<Node> n, double seconds, Ease ease) {
            _tweens.push_back(Tween::To(
                n.Get(), 0, 1, seconds,
                [n, from, c1, c2](double t) {
                    if (Node* s = n.Get())
                        s->transform().position =
                            Bezier(from, c1, c2, Vector3{}, static_cast<float>(t));
                },
                ease,
                [n] {
                    if (Node* s = n.Get())
                        Node::Destroy(*s);
                },
                [n] { return static_cast<bool>(n); }));
        };
        Node& lead = ScreenTemplate::Instantiate(*prefab, animNode);
        lead.transform().position = from;
        lead.transform().scale = {0.3f, 0.3f, 1};
        SetShown(lead.Find("backAlpha"), true);
        SetText(lead, "numLabel", plan.leadText);
        AudioManager::Instance().playSound("symbol_fly");
        Handle<Node> leadHandle(&lead);
        _tweens.push_back(Tween::To(
            &lead, 0.3, 1, 0.2 * kSpeed,
            [leadHandle](double v) {
                if (Node* s = leadHandle.Get())
                    s->transform().scale = {static_cast<float>(v), static_cast<float>(v), 1};
            },
            Ease::Linear, {}, [leadHandle] { return static_cast<bool>(leadHandle); }));
        // The badges without a number leave first, from 0 s on. With three badges they go at 0 and
        // 0.12 s, and the lead follows at 0.36 s.
        for (int i = 1; i < plan.badges; ++i) {
            Node& badge = ScreenTemplate::Instantiate(*prefab, animNode);
            badge.transform().position = from;
            badge.transform().scale = {0.3f, 0.3f, 1};
            SetShown(badge.Find("numLabel"), false);
            Handle<Node> n(&badge);
            _anim += Timer::Delay((i - 1) * plan.spacing,
                                  [fly, n] { fly(n, 0.5 * kSpeed, Ease::InQuart); });
        }
        _anim += Timer::Delay(plan.badges * plan.spacing,
                              [fly, leadHandle] { fly(leadHandle, 0.75 * kSpeed, Ease::InQuart); });
    }
    Handle<BattlePassEntranceController> self(this);
    // Started outside the branch above, so a gain without badges, prefab or AnimNode still reaches
    // the strip and endGain.
    _anim += Timer::Delay(plan.stripStart(), [self] {
        if (BattlePassEntranceController* icon = self.Get())
            icon->playStrip();
    });
}

// Draws the stage as it stood before the gain, then fills it. If the event is gone there is
// nothing to draw, but the touch block is lifted and the waiting callback still runs.
void BattlePassEntranceController::playStrip() {
    BattlePassActivity* activity = Activity();
    if (!activity) {
        _animating = false;
        UIManager::Instance().ForbidInteract(false);
        if (std::function<void()> callback = std::exchange(_gainCallback, nullptr))
            callback();
        return;
    }
    const int32_t last = activity->getLastStage();
    const int32_t cur = activity->getCurStage();
    const int32_t lastTotal = activity->getLastTotalCollectCount();
    Node* strip = node().Find("Progress");
    SetShown(strip, true);
    if (strip)
        strip->transform().position.x = hidePosX;
    // Past the last stage the strip shows the bonus spins in place of the stage number, so exactly
    // one of the two nodes is meant to be visible.
    SetText(node(), "Progress/Stage/Label",
            std::to_string(std::min(activity->getMaxStage(), last)));
    SetText(node(), "Progress/Spin/Label", std::to_string(activity->getBonusStageSpins()));
    SetShown(node().Find("Progress/Stage"), last <= activity->getMaxStage());
    SetShown(node().Find("Progress/Spin"), last > activity->getMaxStage());
    const int32_t c = activity->getCollectMax(lastTotal);
    const float start = c > 0 ? static_cast<float>(activity->getCollectCount(lastTotal)) / c : 0;
    // Leaving the stage fills the bar to the end; progress in the new stage is not drawn here.
    // Within a stage it stops at the current share: 5 of 20 before and 15 now runs from 0.25 to
    // 0.75.
    const float goal = cur != last ? 1.f
                       : c > 0     ? static_cast<float>(activity->getCurCollectCount()) / c
                                   : 1.f;
    // max keeps the difference from turning negative if the goal lies below the start.
    const double fill = kSpeed * GameUtil::getDiffPercentTime(std::max(goal, start), start);
    Image* bar = Part<Image>(node(), "Progress/Bar");
    if (bar)
        bar->fillAmount = start;
    Handle<Node> stripHandle(strip);
    const double slide = moveTime * kSpeed;
    if (strip)
        _tweens.push_back(Tween::To(
            strip, hidePosX, 0, slide,
            [stripHandle](double x) {
                if (Node* s = stripHandle.Get())
                    s->transform().position.x = static_cast<float>(x);
            },
            Ease::Linear, {}, [stripHandle] { return static_cast<bool>(stripHandle); }));
    Handle<Image> barHandle(bar);
    Handle<BattlePassEntranceController> self(this);
    const bool rose = cur > last;
    // The fill starts when the slide ends, after 0.5 * 0.8 = 0.4 s by default. endGain hangs on a
    // timer, not on the tween's completion, so the gain also ends when the template has no bar.
    _anim += Timer::Delay(slide, [self, barHandle, start, goal, fill, rose] {
        BattlePassEntranceController* icon = self.Get();
        if (!icon)
            return;
        if (Image* b = barHandle.Get())
            icon->_tweens.push_back(Tween::To(
                b, start, goal, fill,
                [barHandle](double v) {
                    if (Image* i = barHandle.Get())
                        i->fillAmount = static_cast<float>(v);
                },
                Ease::Linear, {}, [barHandle] { return static_cast<bool>(barHandle); }));
        icon->_anim += Timer::Delay(fill, [self, rose] {
            if (BattlePassEntranceController* i = self.Get())
                i->endGain(rose);
        });
    });
}

// State is reset before control is passed on: the callback is moved out, so it cannot run twice,
// and _animating is already false if it reports another gain. When the stage rose, the main screen
// receives the callback; otherwise it runs here.
void BattlePassEntranceController::endGain(bool stageRose) {
    _animating = false;
    std::function<void()> callback = std::exchange(_gainCallback, nullptr);
    UIManager::Instance().ForbidInteract(false);
    BattlePassActivity* activity = Activity();
    if (activity)
        activity->clearChangedValue();
    if (activity && stageRose)
        activity->openBattlePassMain(callback, true);
    else if (callback)
        callback();
    // The filled strip rests for 0.7 s, then slides back and is switched off. Touches are already
    // allowed during this.
    Handle<BattlePassEntranceController> self(this);
    _anim += Timer::Delay(0.7, [self] {
        BattlePassEntranceController* icon = self.Get();
        Node* strip = icon ? icon->node().Find("Progress") : nullptr;
        if (!strip)
            return;
        Handle<Node> s(strip);
        const float hide = icon->hidePosX;
        icon->_tweens.push_back(Tween::To(
            strip, strip->transform().position.x, hide, icon->moveTime * kSpeed,
            [s](double x) {
                if (Node* n = s.Get())
                    n->transform().position.x = static_cast<float>(x);
            },
            Ease::Linear,
            [s] {
                if (Node* n = s.Get())
                    n->SetActive(false);
            },
            [s] { return static_cast<bool>(s); }));
    });
}

// Timers and tweens are stopped before the callback runs, so no step of the chain can follow it.
// The HasInstance test covers a shutdown in which the UI manager goes first.
void BattlePassEntranceController::OnDestroy() {
    _listeners = ScopedConnections();
    _timer.Cancel();
    _anim.Clear();
    for (TweenHandle& t : _tweens)
        t.Kill();
    _tweens.clear();
    if (_animating) {
        // Gone mid-gain: the touch block is lifted and whoever waits for the gain goes on.
        _animating = false;
        if (UIManager::HasInstance())
            UIManager::Instance().ForbidInteract(false);
        if (BattlePassActivity* activity = Activity())
            activity->clearChangedValue();
        if (std::function<void()> callback = std::exchange(_gainCallback, nullptr))
            callback();
    }
    ActivityEntranceBase::OnDestroy();
}

}  // namespace tolvaro
