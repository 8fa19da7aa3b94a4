/*
 * Shows one piece of the merge board and keeps its cool-down, tutorial step and movements in step
 * with its data. setEquipInfo() is the way in: it resets the status, then refreshIcon() draws the
 * piece and, if it is cooling, starts a timer that calls refreshTime() every second. refreshTime()
 * turns the time left into cdStatus and saves the former value in _oldCdStatus, from which
 * CheckCountdownGuide() tells whether a cool-down has just begun or ended. tilePos is the piece's
 * resting place, which the merge preview swings out from and returns to.
 */
#include "merge/WeaponItemController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/LogManager.h"
#include "core/TimeUtil.h"
#include "data/ResManager.h"
#include "engine/Template.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/ScreenTemplate.h"
#include "merge/MergeManager.h"
#include "merge/QKMergeMainController.h"
#include "net/LoginManager.h"
#include "ui/EffectManager.h"
#include "ui/GuideUtil.h"
#include "ui/UIGuider.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

// How far the piece leans towards the merge cell in PullTowards(), in the same units as tilePos.
constexpr float kPull = 30;
// The countdown step waits this long, input blocked, before it shows.
constexpr double kGuideDelay = 0.5;
// The frame around the piece, in world units.
constexpr float kGuideFrame = 0.9f;

Text* TextAt(Node& root, const char* path) {
    Node* n = root.Find(path);
    return n ? n->GetComponent<Text>() : nullptr;
}

}  // namespace

WeaponItemController* WeaponItemController::Create(Node& parent) {
    UIManager::Instance();  // registers the UI's widgets the template uses
    TemplatePtr prefab = ResManager::Instance().LoadScenePrefab("Merge", "WeaponItem");
    if (!prefab)
        return nullptr;
    Node& root = ScreenTemplate::Instantiate(*prefab, &parent);
    return &root.AddComponent<WeaponItemController>();
}

// Parts missing from the template leave their handles empty, which is why later uses check them.
void WeaponItemController::Awake() {
    Node& root = node();
    if (Node* n = root.Find("Icon"))
        icon = n->GetComponent<Image>();
    if (Node* n = root.Find("HourGlass"))
        hourGlass = n->GetComponent<Image>();
    countdownNode = root.Find("Countdown");
    countdownLabel = TextAt(root, "Countdown/Label");
    speedUpIcon = root.Find("SpeedUp");
    freeIcon = root.Find("Free");
    debugLabel = TextAt(root, "Debug");
    _isOpen = true;
}

void WeaponItemController::OnDestroy() {
    _isOpen = false;
    _countdown = {};
    EndCountdownGuide();
}

bool WeaponItemController::Cooling() const {
    // A piece whose upgradeTime has passed still counts as cooling, and so does one with the value
    // 0. The state ends only when new data arrives, which is what the hourglass waits for.
    return equipInfo.guid > MergeManager::GUID_MIN && equipInfo.upgradeTime >= 0;
}

void WeaponItemController::setEquipInfo(const EquipInfo& info, bool isFinish) {
    equipInfo = info;
    // Going through 0 makes every new set of data a fresh start: a step running for the old data
    // ends here, and if the new data is cooling, refreshTime() sees a change from 0 and may begin
    // one.
    _oldCdStatus = cdStatus;
    cdStatus = 0;
    CheckCountdownGuide();
    // _timeAnim has to be cleared along with the routine, or showHourGlassAnim() would take the
    // hourglass for running and not start it again.
    _hourGlass.Stop();
    _timeAnim = false;
    if (Image* glass = hourGlass.Get())
        glass->node().SetActive(false);
    // FinishAnim() calls refreshIcon() itself once the piece has shrunk away, so the old picture
    // stays up until then. It shares _pull with the merge preview.
    if (isFinish)
        _pull = StartRoutine(FinishAnim());
    else
        refreshIcon();
}

void WeaponItemController::refreshIcon() {
    if (Image* picture = icon.Get()) {
        picture->sprite = MergeManager::getWeaponIconName(equipInfo.itemId);
        picture->material = Cooling() ? ImageMaterial::GrayScale : ImageMaterial::Default;
    }
    if (!Cooling()) {
        _countdown = {};
        cdStatus = 0;
        CheckCountdownGuide();
        showCountdown(false);
        for (const Handle<Node>& mark : {speedUpIcon, freeIcon})
            if (Node* n = mark.Get())
                n->SetActive(false);
        return;
    }
    // The countdown is shown before the refresh, because refreshTime() hides it again for the
    // hourglass when no time is left. The direct call also sets label and marks without waiting
    // for a tick.
    showCountdown(true);
    refreshTime();
    Handle<WeaponItemController> self(this);
    _countdown = Timer::Repeat(1.0, [self] {
        if (self)
            self->refreshTime();
    });
}

void WeaponItemController::refreshTime() {
    if (!Cooling())
        return;
    // Milliseconds become whole seconds, rounded down and never below 0: 5900 ms shows 5, while
    // 900 ms or a time already past gives 0. The hourglass can thus appear up to a second before
    // the time is really up.
    const int64_t left = std::max<int64_t>(
        (equipInfo.upgradeTime - LoginManager::Instance().getServerTime()) / 1000, 0);
    const MergeManager::Tunables& tunables = MergeManager::Instance().tunables();
    _oldCdStatus = cdStatus;
    // With limits of, say, 10 and 300 seconds, 301 left gives 3, 300 and 11 give 2, and 10 gives
    // 1. Status 2 exists only while autoFreeSeconds is below freeSeconds.
    if (left > tunables.autoFreeSeconds)
        cdStatus = left > tunables.freeSeconds ? 3 : 2;
    else
        cdStatus = 1;
    if (Node* n = speedUpIcon.Get())
        n->SetActive(cdStatus == 3);
    if (Node* n = freeIcon.Get())
        n->SetActive(cdStatus == 2);
    if (Text* label = countdownLabel.Get())
        label->text = TimeUtil::getLetterTime(static_cast<int32_t>(left), false);
    // The timer keeps ticking at zero, so this is reached every second; _timeAnim makes the
    // repeats harmless.
    if (left == 0)
        showHourGlassAnim();
    CheckCountdownGuide();
}

void WeaponItemController::CheckCountdownGuide() {
    if (cdStatus == _oldCdStatus)
        return;
    if (cdStatus == 0) {
        EndCountdownGuide();
        return;
    }
    QKMergeMainController* screen = board.Get();
    // Only a change from 0 begins a step. Moves such as 3 to 2 or 2 to 1 happen within one
    // cool-down and leave a running step alone.
    if (_oldCdStatus != 0 || CountdownGuideRunning() || !screen ||
        !screen->CountdownGuideMayStart())
        return;
    // A step is marked finished as it begins, not when it is tapped, so it is not offered again
    // even if it gets cut short. The next cool-down to start then takes the second step, and later
    // ones get none.
    if (!GuideUtil::IsGuideFinished(GuideStep::EquipCountdown)) {
        GuideUtil::SetGuideFinished(GuideStep::EquipCountdown);
        _guidingCountdown = true;
    } else if (!GuideUtil::IsGuideFinished(GuideStep::EquipCountdown2)) {
        GuideUtil::SetGuideFinished(GuideStep::EquipCountdown2);
        _guidingCountdown2 = true;
    } else {
        return;
    }
    _countdownReported = false;
    UIManager::Instance().ForbidInteract(true);
    Handle<WeaponItemController> self(this);
    // Posted, so that input comes back even when the piece is gone by then.
    Timer::Post(kGuideDelay, [self] {
        if (UIManager::HasInstance())
            UIManager::Instance().ForbidInteract(false);
        if (self)
            self->ShowCountdownGuide();
    });
}

void WeaponItemController::ShowCountdownGuide() {
    // The piece may have finished during the delay, in which case EndCountdownGuide() has already
    // cleared the step.
    if (!CountdownGuideRunning())
        return;
    _countdownGuideShown = true;
    // The second step skips the frame and the dialog and goes straight to the pointing hand.
    if (_guidingCountdown2) {
        PointAtPiece(true);
        return;
    }
    UIGuider& guider = UIGuider::Instance();
    const Vector3 at = WorldPosition(node());
    // The frame only shows the piece; the dialog's OK brings the hand that finishes it.
    guider.GuideRect({at.x, at.y}, kGuideFrame, kGuideFrame, nullptr, {.touchToHide = false});
    Handle<WeaponItemController> self(this);
    guider.GuideDialog(GuideDialogId::EquipCountdown, true, [self] {
        // The dialog can be answered after the step has ended; the hand must not appear then.
        if (self && self->_countdownGuideShown)
            self->PointAtPiece(false);
    });
}

void WeaponItemController::PointAtPiece(bool transparentMask) {
    // Read once, when the guide is put up: the frame does not follow a piece that moves
    // afterwards.
    const Vector3 at = WorldPosition(node());
    Handle<WeaponItemController> self(this);
    UIGuider::Instance().GuideRect({at.x, at.y}, kGuideFrame, kGuideFrame,
                                   [self] {
                                       if (self)
                                           self->OnGuidedTap();
                                   },
                                   {.showHand = true, .transparentMask = transparentMask});
}

void WeaponItemController::OnGuidedTap() {
    // Cleared first so that EndCountdownGuide() does not hide the guider a second time, when it
    // may be showing something else. The step itself stays marked as running until the cool-down
    // ends.
    _countdownGuideShown = false;
    UIGuider::Instance().Hide();
    ReportCountdownGuide();
    // What the piece's own tap does: a piece within its free time is confirmed, one with more
    // left offers the speed-up.
    if (QKMergeMainController* screen = board.Get())
        screen->OnPointerClick(*this);
}

void WeaponItemController::ReportCountdownGuide() {
    // The exchange comes first in the condition, so a step is logged at most once, whether its tap
    // or its end gets here first. It counts as reported even when there is no log manager.
    if (std::exchange(_countdownReported, true) || !LogManager::HasInstance())
        return;
    LogManager::LogNewbie(_guidingCountdown ? "free1" : "free2");
}

void WeaponItemController::EndCountdownGuide() {
    if (!CountdownGuideRunning())
        return;
    if (std::exchange(_countdownGuideShown, false) && UIGuider::HasInstance())
        UIGuider::Instance().Hide();
    // Has to come before the flags are cleared, since the report picks "free1" or "free2" by them.
    ReportCountdownGuide();
    _guidingCountdown = false;
    _guidingCountdown2 = false;
}

void WeaponItemController::showHourGlassAnim() {
    if (_timeAnim)
        return;
    _timeAnim = true;
    showCountdown(false);
    if (Image* glass = hourGlass.Get())
        glass->node().SetActive(true);
    _hourGlass = StartRoutine(HourGlass());
}

// One round takes 2.5 s: the glass is turned at 0.5 s, turned back at 1.75 s and turned again at
// 3.0 s, so each side stays up for 1.25 s. The loop ends only when the routine is stopped.
Routine WeaponItemController::HourGlass() {
    // Turns over and back for as long as the piece waits for the server.
    for (;;) {
        co_await WaitForSeconds(0.5);
        if (Image* glass = hourGlass.Get())
            glass->node().transform().rotation.z = -180;
        co_await WaitForSeconds(0.75 + 0.5);
        if (Image* glass = hourGlass.Get())
            glass->node().transform().rotation.z = 0;
        co_await WaitForSeconds(0.75);
    }
}

void WeaponItemController::showCountdown(bool show) {
    if (Node* n = countdownNode.Get())
        n->SetActive(show);
}

void WeaponItemController::setTile(int32_t newRow, int32_t newCol, int32_t newIndex) {
    row = newRow;
    col = newCol;
    index = newIndex;
    if (Text* label = debugLabel.Get())
        label->text =
            std::to_string(index) + "\n" + std::to_string(row) + "," + std::to_string(col);
}

void WeaponItemController::moveToPosition(Vector3 pos, double duration) {
    // Set to the goal at once, not on arrival, so a merge preview that starts during the move
    // swings around the new place.
    tilePos = pos;
    DOLocalMove(node(), pos, duration);
}

void WeaponItemController::setPosition(Vector3 pos) {
    tilePos = pos;
    // A move still running would go on writing the position and carry the piece away from where it
    // is put here.
    Tween::Kill(&node());
    node().transform().position = pos;
}

void WeaponItemController::showCanMergeAnim(Vector3 target) {
    // Snaps an earlier preview back first, so that two pull loops never run on one piece and the
    // new one starts from rest.
    stopCanMergeAnim(true);
    isShowCanMergeAnim = true;
    _pull = StartRoutine(PullTowards(target));
}

void WeaponItemController::stopCanMergeAnim(bool snap) {
    // _pull may hold the finish animation instead; without a preview under way it must be left to
    // run.
    if (!isShowCanMergeAnim)
        return;
    isShowCanMergeAnim = false;
    _pull.Stop();
    if (snap)
        setPosition(tilePos);
    else
        moveToPosition(tilePos, 0.1);
}

Routine WeaponItemController::PullTowards(Vector3 target) {
    const float dx = target.x - tilePos.x, dy = target.y - tilePos.y;
    // The lower bound of 1 avoids a division by zero when the target is the piece's own place; it
    // then simply stays there. From (0, 0) towards (60, 80) the length is 100 and the piece is
    // pulled to (18, 24).
    const float length = std::max(std::sqrt(dx * dx + dy * dy), 1.0f);
    const Vector3 pulled{tilePos.x + dx / length * kPull, tilePos.y + dy / length * kPull,
                         tilePos.z};
    for (;;) {
        co_await WaitForSeconds(0.3);
        DOLocalMove(node(), pulled, 0.7, Ease::OutSine);
        co_await WaitForSeconds(0.7);
        DOLocalMove(node(), tilePos, 0.3);
        co_await WaitForSeconds(0.3 + 0.1);
    }
}

// Swells, shrinks to nothing, and comes back with the new picture. The swap happens at scale 0,
// after 0.4 s, so the player does not see it change.
Routine WeaponItemController::FinishAnim() {
    EffectManager::Instance().getEffectObject("Effect/Prefab/merge", &node());
    DOScale(node(), 1.2f, 0.2);
    co_await WaitForSeconds(0.2);
    DOScale(node(), 0.0f, 0.2);
    co_await WaitForSeconds(0.2);
    refreshIcon();
    DOScale(node(), 1.0f, 0.5);
}

}  // namespace tolvaro
