/*
 * Drives a tournament's progress bar: it lays out the current group of reward sections as boxes,
 * fills the bar to the collected amount and opens the reward popup when a section is full.
 * setActivityId has to come first, since it binds the clicks, stores the icons' resting places and
 * builds the group that the rest reads. Two sequences share these helpers: showProgressAnim slides
 * the bar in and out on its own and ends by running a pending completion, while
 * showFirstProgressAnim plays inside the standings board and ends by clearing the board's
 * animFlag. Both advance a section at a time, re-reading the event on every pass. Input is blocked
 * while they move and released before a popup opens.
 */
#include "tournament/TournamentProgressController.h"

#include <utility>

#include "cards/CardManager.h"
#include "cards/QKCardRewardTipController.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/ActivityManager.h"
#include "tournament/TournamentActivity.h"
#include "tournament/TournamentCommonRewardTipController.h"
#include "tournament/TournamentMainController.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "TournamentProgressController";
constexpr float kCardTipHeight = 0.45f;

TipLayout::Point PointOf(Vector3 v) {
    return {v.x, v.y, v.z};
}

}  // namespace

// Gives null for an empty path. Otherwise the path is registered under ClassName before OpenUI,
// which is called with the type alone and gets no path from here.
TournamentProgressController* TournamentProgressController::createTournamentProgress(
    const std::string& path) {
    if (path.empty())
        return nullptr;
    UIPathHelper::setUIPath(ClassName, path);
    return UIManager::Instance().OpenUI<TournamentProgressController>();
}

void TournamentProgressController::Init(const Args& args) {
    UIBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    // Template names count from 1 and the array from 0, so "Box1" lands in boxList[0].
    for (size_t i = 0; i < boxList.size(); ++i)
        boxList[i] = bind.Get<Image>("Box" + std::to_string(i + 1));
    progress = bind.Get<Image>("Progress");
    progressBack = bind.Get<Image>("ProgressBack");
    activityIcon = bind.Get<Image>("Icon");
    iconBack = bind.Get<Image>("IconBack");
}

// Looked up afresh on each call rather than stored, so a step that runs after the activity is gone
// gets null. The dynamic_cast also gives null when the id belongs to another kind of activity.
TournamentActivity* TournamentProgressController::event() const {
    if (!ActivityManager::HasInstance())
        return nullptr;
    return dynamic_cast<TournamentActivity*>(ActivityManager::Instance().getActivity(activityId));
}

int32_t TournamentProgressController::sectionIndex() const {
    const TournamentActivity* e = event();
    return e ? e->sectionIndex() : 0;
}

// Without an event both this and sectionIndex() give 0, so the test sectionIndex() >=
// sectionCount() covers "no event" as well as "all sections done".
int32_t TournamentProgressController::sectionCount() const {
    const TournamentActivity* e = event();
    return e ? static_cast<int32_t>(e->getCollectItems().size()) : 0;
}

void TournamentProgressController::setActivityId(int32_t id, TournamentMainController* board) {
    activityId = id;
    _board = board;
    auto bindClick = [this](Image* image, std::function<void(TournamentProgressController&)> fn) {
        if (!image)
            return;
        BindClick(image->node().GetComponent<Button>(), this, fn);
    };
    for (int32_t i = 0; i < 3; ++i)
        bindClick(boxList[static_cast<size_t>(i)].Get(),
                  [i](TournamentProgressController& bar) { bar.showRewardTip(i); });
    bindClick(activityIcon.Get(),
              [](TournamentProgressController& bar) { bar.showFinalRewardTip(kTipSeconds); });
    // The resting x positions must be read before resetProgress() puts the icon at x = 0;
    // showFirstProgressAnim() later moves both icons back to these values.
    if (Image* icon = activityIcon.Get())
        iconOriginPosX = icon->node().transform().position.x;
    if (Image* back = iconBack.Get())
        iconBackOriginPosX = back->node().transform().position.x;
    resetProgressRewardList(false);
}

// Puts the bar in its collapsed starting state: boxes hidden, background scaled to no width, icon
// at the centre, fill empty. It leaves the group and currentBoxIndex as they are.
void TournamentProgressController::resetProgress() {
    for (const Handle<Image>& box : boxList)
        if (Image* b = box.Get())
            b->node().SetActive(false);
    if (Image* back = progressBack.Get()) {
        back->node().transform().scale.x = 0;
        back->node().transform().position.x = 0;
    }
    if (Image* icon = activityIcon.Get())
        icon->node().transform().position.x = 0;
    if (Image* fill = progress.Get())
        fill->fillAmount = 0;
    lastPercentValue = 0;
}

// Rebuilds the group for the section the event is at now, then places and pictures its boxes. With
// animFlag the fill starts at 0, ready for an animation; without it the bar jumps straight to its
// current value.
void TournamentProgressController::resetProgressRewardList(bool animFlag) {
    TournamentActivity* e = event();
    Image* fill = progress.Get();
    if (!e || !fill)
        return;
    group = TournamentProgressGroup::Of(e->getCollectItems(),
                                        e->getStageBoxList().value_or(std::vector<int32_t>{}),
                                        e->sectionIndex());
    const std::vector<float> percent = getPercentList();
    // The width comes from size.x, not from the scale, so the layout also works while the
    // background is collapsed to scale 0.
    const float width = progressBack ? progressBack->node().transform().size.x : 0;
    const int32_t r = e->sectionIndex();
    for (size_t i = 0; i < boxList.size(); ++i) {
        Image* box = boxList[i].Get();
        if (!box)
            continue;
        if (i >= group.sections.size()) {
            box->node().SetActive(false);
            continue;
        }
        // Sections already passed lose their box: with r = 4, a box for section 3 is hidden while
        // those for 4 and 5 stay. The index i still matches group.sections, so hidden boxes leave
        // the others in place.
        box->node().SetActive(group.sections[i].rewardIndex >= r);
        // Maps a percentage to an x around the bar's centre. With a width of 574, 25 percent gives
        // 600 * (0.25 - 0.5) = -150, 50 percent gives 0 and 100 percent gives 300.
        box->node().transform().position.x = (width + 26) * (percent[i] / 100.0f - 0.5f);
        const std::string picture = "box" + std::to_string(group.boxPictures[i]) + "_small";
        // A picture the event does not have leaves the box with the sprite it had before.
        if (e->getSpriteByName(picture))
            box->sprite = picture;
    }
    // With animFlag getPercent() is not called, so currentBoxIndex keeps its old value until the
    // next pass computes it.
    lastPercentValue = animFlag ? 0 : getPercent();
    fill->fillAmount = lastPercentValue;
}

std::vector<float> TournamentProgressController::getPercentList() const {
    const TournamentActivity* e = event();
    return e ? group.percents(e->getCollectItems()) : std::vector<float>{};
}

// Besides returning the fill it sets currentBoxIndex, the box whose reward the animations hand out
// next. So it has to run before a step reads that index; without an event the index is left alone.
float TournamentProgressController::getPercent() {
    const TournamentActivity* e = event();
    if (!e)
        return 0;
    const TournamentProgressGroup::Fill f =
        group.fill(e->getCollectItems(), e->collectCount(), e->sectionIndex());
    currentBoxIndex = f.boxIndex;
    return f.value;
}

void TournamentProgressController::showRewardList(bool anim) {
    if (!event() || group.empty())
        return;
    const int32_t r = sectionIndex();
    for (size_t i = 0; i < boxList.size(); ++i) {
        Image* box = boxList[i].Get();
        if (!box)
            continue;
        if (i >= group.sections.size() || group.sections[i].rewardIndex < r) {
            box->node().SetActive(false);
            continue;
        }
        box->node().SetActive(true);
        if (!anim)
            continue;
        Node& n = box->node();
        // The box is shrunk to nothing at once and grown by a timer, staggered by its index:
        // starts at 0, 0.15 and 0.3 seconds, so with a growth of 0.2 the third is done at 0.5.
        // That is the wait firstProgressStep() leaves for it.
        n.transform().scale = {0, 0, 0};
        Handle<Node> boxNode(&n);
        after(static_cast<double>(i) * 0.15, [boxNode] {
            if (Node* b = boxNode.Get())
                DOScale(*b, 1, 0.2);
        });
    }
}

// Counts this bar's own blocks so that OnDestroy() can give back exactly those still held. Each
// call needs one unblock().
void TournamentProgressController::block() {
    ++_blocks;
    UIManager::Instance().ForbidInteract(true);
}

void TournamentProgressController::unblock() {
    // With no block of its own left, the bar sends no release.
    if (_blocks <= 0)
        return;
    --_blocks;
    if (UIManager::HasInstance())
        UIManager::Instance().ForbidInteract(false);
}

// Runs a step later, unless the bar is gone by then. Steps passed in may therefore capture a plain
// `this`; the timer is kept in _timers, which OnDestroy() clears.
void TournamentProgressController::after(double seconds, std::function<void()> then) {
    Handle<TournamentProgressController> self(this);
    _timers += Timer::Delay(seconds, [self, then = std::move(then)] {
        if (self)
            then();
    });
}

void TournamentProgressController::slide(float x, std::function<void()> then) {
    // The move's end is also timed, so a bar whose tween is cut still goes on.
    DOLocalMove(node(), {x, 0, 0}, kMoveTime);
    after(kMoveTime, std::move(then));
}

// The next step hangs on the timer, not on the tween, and the exact value is written first, so the
// bar ends at `value` even if the tween stopped short. The duration depends on the distance from
// the present fill.
void TournamentProgressController::fillTo(float value, std::function<void()> then) {
    Image* fill = progress.Get();
    const float from = fill ? fill->fillAmount : 0;
    const double seconds = TournamentFillSeconds(from, value);
    if (fill)
        DOFillAmount(*fill, value, seconds);
    after(seconds, [this, value, then = std::move(then)] {
        if (Image* f = progress.Get())
            f->fillAmount = value;
        then();
    });
}

void TournamentProgressController::finish(std::function<void()> callback) {
    if (callback)
        callback();
}

// An index outside the boxes, or a box that is missing, falls back to the position of the bar
// itself, so a popup or tip has a place to start from.
Vector3 TournamentProgressController::boxPosition(int32_t index) const {
    if (index >= 0 && index < static_cast<int32_t>(boxList.size()))
        if (const Image* box = boxList[static_cast<size_t>(index)].Get())
            return WorldPosition(box->node());
    return WorldPosition(node());
}

// Keeps the callback in _pending across the whole chain of steps. When no section is left it runs
// at once, before this call returns.
void TournamentProgressController::showProgressAnim(std::function<void()> callback) {
    _pending = std::move(callback);
    // _pending is emptied before the callback runs, so a callback that destroys the bar or starts
    // a new animation does not get run a second time.
    auto done = [this] { finish(std::exchange(_pending, nullptr)); };
    if (sectionIndex() >= sectionCount()) {
        node().SetActive(false);
        done();
        return;
    }
    node().SetActive(true);
    node().transform().position = {kHidePosX, 0, 0};
    block();
    slide(0, [this] {
        unblock();
        continueProgressAnim(nullptr);
    });
}

// One pass of the sliding sequence. A null callback keeps the pending one, which is how the
// sequence calls itself for the next section. The block taken here is released on each way out: in
// `end`, before the popup, or before the next pass.
void TournamentProgressController::continueProgressAnim(std::function<void()> callback) {
    if (callback)
        _pending = std::move(callback);
    auto end = [this] {
        node().SetActive(false);
        unblock();
        finish(std::exchange(_pending, nullptr));
    };
    block();
    const int32_t r = sectionIndex();
    TournamentActivity* e = event();
    if (!e || r >= sectionCount() || group.empty()) {
        slide(kHidePosX, end);
        return;
    }
    if (r < group.lastRewardIndex) {
        lastPercentValue = getPercent();
        fillTo(lastPercentValue, [this, end] {
            TournamentActivity* ev = event();
            const auto& record = ev ? ev->getActivityData() : std::nullopt;
            // A section that is not full ends the sequence: at 7 of 10 the bar holds for a moment
            // and slides out, at 10 of 10 it goes on to the reward popup.
            if (!record || record->collectCount < record->collectMax) {
                after(kHoldSeconds, [this, end] { slide(kHidePosX, end); });
                return;
            }
            // The popup needs input, so the block goes before it opens. That is why the error
            // branch below hides the bar and finishes without an unblock().
            unblock();
            const int32_t box = currentBoxIndex;
            const Vector3 from = boxPosition(box);
            if (box >= 0 && box < static_cast<int32_t>(boxList.size()))
                if (Image* b = boxList[static_cast<size_t>(box)].Get())
                    b->node().SetActive(false);
            // The popup can outlive the bar, so its callback checks a handle instead of using
            // `this`.
            Handle<TournamentProgressController> self(this);
            ev->showTournamentRewardPopup(
                [self](bool isError) {
                    TournamentProgressController* bar = self.Get();
                    if (!bar)
                        return;
                    if (isError) {
                        bar->node().SetActive(false);
                        bar->finish(std::exchange(bar->_pending, nullptr));
                        return;
                    }
                    bar->continueProgressAnim(nullptr);
                },
                from);
        });
        return;
    }
    // The group is finished: the bar slides out, is rebuilt for the next group while hidden with
    // its fill at 0, and slides back in. The block is held over both moves.
    slide(kHidePosX, [this] {
        resetProgressRewardList(true);
        slide(0, [this] {
            unblock();
            continueProgressAnim(nullptr);
        });
    });
}

void TournamentProgressController::showFirstProgressAnim() {
    if (sectionIndex() >= sectionCount()) {
        node().SetActive(false);
        endFirstInRank();
        return;
    }
    node().SetActive(true);
    block();
    // Only x travels back to the stored place; y is kept as it is. The background is unfolded once
    // the icons have arrived.
    if (Image* back = iconBack.Get())
        DOLocalMove(back->node(), {iconBackOriginPosX, back->node().transform().position.y, 0},
                    kMoveTime);
    if (Image* icon = activityIcon.Get())
        DOLocalMove(icon->node(), {iconOriginPosX, icon->node().transform().position.y, 0},
                    kMoveTime);
    after(kMoveTime, [this] {
        if (Image* back = progressBack.Get())
            back->node().transform().scale.x = 1;
        unblock();
        showFinalRewardTip(1.5);
        firstProgressStep(true);
    });
}

void TournamentProgressController::firstProgressStep(bool first) {
    block();
    TournamentActivity* e = event();
    const int32_t r = sectionIndex();
    if (!e || r >= sectionCount() || !e->isOpen() || group.empty()) {
        node().SetActive(false);
        unblock();
        endFirstInRank();
        return;
    }
    if (r < group.lastRewardIndex) {
        lastPercentValue = getPercent();
        showRewardList(first);
        after(first ? 0.5 : 0.0, [this] {
            fillTo(lastPercentValue, [this] {
                TournamentActivity* ev = event();
                const auto& record = ev ? ev->getActivityData() : std::nullopt;
                if (!record || record->collectCount < record->collectMax) {
                    after(kHoldSeconds, [this] {
                        unblock();
                        endFirstInRank();
                    });
                    return;
                }
                unblock();
                const int32_t box = currentBoxIndex;
                const Vector3 from = boxPosition(box);
                if (box >= 0 && box < static_cast<int32_t>(boxList.size()))
                    if (Image* b = boxList[static_cast<size_t>(box)].Get())
                        b->node().SetActive(false);
                // The board is hidden while the reward popup shows. After a claim without error
                // reOpen() brings it back and the next pass starts from its callback, where the
                // bar is looked up again because it may have gone meanwhile.
                if (TournamentMainController* board = _board.Get())
                    board->FakeHide(true);
                Handle<TournamentProgressController> self(this);
                ev->showTournamentRewardPopup(
                    [self](bool isError) {
                        TournamentProgressController* bar = self.Get();
                        if (!bar)
                            return;
                        TournamentMainController* board = bar->_board.Get();
                        if (isError || !board) {
                            bar->endFirstInRank();
                            return;
                        }
                        board->reOpen([self] {
                            if (TournamentProgressController* again = self.Get())
                                again->firstProgressStep(false);
                        });
                    },
                    from);
            });
        });
        return;
    }
    if (Image* back = progressBack.Get())
        back->node().transform().scale.x = 0;
    // The pause equals the time the sliding sequence spends moving out and in. The background
    // returns first, then the new group is built with an empty fill, and 0.5 seconds later the
    // boxes are in place for the next pass.
    after(2 * kMoveTime, [this] {
        if (Image* back = progressBack.Get())
            back->node().transform().scale.x = 1;
        resetProgressRewardList(true);
        showRewardList(true);
        after(0.5, [this] {
            unblock();
            firstProgressStep(false);
        });
    });
}

void TournamentProgressController::endFirstInRank() {
    if (TournamentMainController* board = _board.Get())
        board->resetAnimFlag();
}

// `index` counts within the current group, not over the whole tournament. A dynamic card gets the
// card tip, which shows the first gold card and not the section's own item; other rewards use the
// common tip.
void TournamentProgressController::showRewardTip(int32_t index) {
    TournamentActivity* e = event();
    if (!e || index < 0 || index >= static_cast<int32_t>(group.sections.size()))
        return;
    const CollectItem& section = group.sections[static_cast<size_t>(index)];
    const Vector3 at = boxPosition(index);
    if (section.item.itemType == ItemType::DynamicCard) {
        QKCardRewardTipController::createAndPopup(
            CardManager::Instance().getFirstGoldCardId(), PointOf(at), kCardTipHeight,
            e->getSpriteByName("activityIconSmall").value_or(""), section.collectCount,
            static_cast<float>(kTipSeconds));
        return;
    }
    TournamentCommonRewardTipController::createAndPopup(kRewardTip, activityId, section, at, false,
                                                        kTipSeconds);
}

// Takes the last of all the event's sections, whichever group is showing, and points at the icon,
// or at the bar if there is no icon.
void TournamentProgressController::showFinalRewardTip(double closeTime) {
    TournamentActivity* e = event();
    if (!e || e->getCollectItems().empty())
        return;
    const CollectItem& last = e->getCollectItems().back();
    const Vector3 at = activityIcon ? WorldPosition(activityIcon->node()) : WorldPosition(node());
    if (last.item.itemType == ItemType::DynamicCard) {
        QKCardRewardTipController::createAndPopup(CardManager::Instance().getFirstGoldCardId(),
                                                  PointOf(at), kCardTipHeight, "", 0,
                                                  static_cast<float>(closeTime));
        return;
    }
    TournamentCommonRewardTipController::createAndPopup(kGrandRewardTip, activityId, last, at, true,
                                                        closeTime);
}

// Timers are cleared first so that no step runs on a half-closed bar. Then the blocks still held
// are given back, since the steps that would have released them will not run, and a waiting
// completion is called so that its caller can go on.
void TournamentProgressController::OnDestroy() {
    _timers.Clear();
    while (_blocks > 0)
        unblock();
    if (std::function<void()> pending = std::exchange(_pending, nullptr)) {
        Log::Info(kTag, "the bar of event " + std::to_string(activityId) +
                            " went mid-animation; its completion runs now");
        pending();
    }
    UIBase::OnDestroy();
}

}  // namespace tolvaro
