/*
 * Shows the quest list as a tip beside a given position, with a countdown to the next renewal.
 * Open unpacks the arguments and calls fill, which builds one row per quest and starts the
 * one-second tick of refreshTime. The share quest's row leads out of the tip: it closes the main
 * screen and opens the invite popup.
 */
#include "battlepass/BattlePassInfoController.h"

#include <utility>

#include "battlepass/BattlePassActivity.h"
#include "battlepass/BattlePassIntroduceController.h"
#include "battlepass/BattlePassUiParts.h"
#include "core/LocaleManager.h"
#include "core/TimeUtil.h"
#include "data/ResManager.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/ActivityManager.h"
#include "net/LoginManager.h"
#include "social/QKInviteController.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"

namespace tolvaro {

using namespace battlepass;

namespace {

constexpr const char* kTag = "BattlePassInfoController";

}  // namespace

// Open reads these arguments back by index and type, so their order and types have to match there;
// an argument it cannot read falls back to a default.
BattlePassInfoController* BattlePassInfoController::createAndPopup(
    BattlePassIntroduceController& controller, const std::string& path, int32_t activityId,
    Vector3 pos, int32_t closeTime) {
    if (path.empty())
        return nullptr;
    UIPathHelper::setUIPath(ClassName, path);
    return UIManager::Instance().OpenTips<BattlePassInfoController>(
        Args{activityId, pos, Handle<BattlePassIntroduceController>(&controller), closeTime});
}

BattlePassActivity* BattlePassInfoController::Activity() const {
    if (!ActivityManager::HasInstance())
        return nullptr;
    return dynamic_cast<BattlePassActivity*>(ActivityManager::Instance().getActivity(_activityId));
}

// The id has to be set before fill, which looks the event up by it. The tip sits slightly off the
// given point: (1, 2, 0) becomes (1.45, 2.1, 0). A closeTime of zero or less leaves it open until
// something else closes it.
void BattlePassInfoController::Open(const Args& args) {
    activeTapToClose(0.5f, false);
    UITipsBase::Open(args);
    _activityId = ArgAt<int32_t>(args, 0).value_or(0);
    fromPos = ArgAt<Vector3>(args, 1).value_or(Vector3{});
    _controller = ArgAt<Handle<BattlePassIntroduceController>>(args, 2).value_or(
        Handle<BattlePassIntroduceController>());
    _closeTime = ArgAt<int32_t>(args, 3).value_or(0);
    node().transform().position = {fromPos.x + 0.45f, fromPos.y + 0.1f, fromPos.z};
    fill();
    Handle<BattlePassInfoController> self(this);
    if (_closeTime > 0)
        _closeTimer = Timer::Delay(_closeTime, [self] {
            if (self)
                self->Close();
        });
}

// Appends rows without removing earlier ones, so it is meant to run once per opening. Without the
// event it returns before the countdown starts; without the list or row template it logs an error
// and still starts it.
void BattlePassInfoController::fill() {
    BattlePassActivity* activity = Activity();
    if (!activity)
        return;
    Node* content = node().Find("ScrollView/Content");
    TemplatePtr rowTemplate =
        ResManager::Instance().LoadActivityPrefab(activity->getActivityName(), "InfoCell");
    if (!content || !rowTemplate) {
        Log::Error(kTag, "fill(): no ScrollView/Content or no InfoCell template");
    } else {
        const auto& quests = activity->getBattlePassQuest();
        Node* lastRow = nullptr;
        for (const BattlePassQuest& quest : quests) {
            Node& row = ScreenTemplate::Instantiate(*rowTemplate, content);
            row.transform().scale = {1, 1, 1};
            if (Image* icon = Part<Image>(row, "TaskIcon"))
                icon->sprite =
                    activity
                        ->getSpriteByName("battle_pass_quest" +
                                          std::to_string(static_cast<int32_t>(quest.passQuestType)))
                        .value_or("");
            SetText(row, "ScoreLabel", std::to_string(quest.rewardBadges));
            SetText(row, "TaskLabel", quest.getQuestDes());
            const int32_t target = quest.progressTarget();
            const int32_t value =
                quest.progressValue(activity->getQuestItemSubTaskValue(quest.passQuestId),
                                    activity->getQuestItemCurrentCount(quest.passQuestId));
            SetText(row, "ProgressLabel", std::to_string(value) + "/" + std::to_string(target));
            // A target of zero shows an empty bar instead of dividing by it.
            SetFill(row, "ProgressImage", target > 0 ? Ratio(value, target) : 0.f);
            if (quest.passQuestType == BattlePassQuestType::SHARE)
                BindClick(row.GetComponent<Button>(), this,
                          &BattlePassInfoController::onClickShare);
            lastRow = &row;
        }
        // The line separates a row from the next, so the last row drops it.
        if (lastRow)
            SetShown(*lastRow, "Line", false);
    }
    Handle<BattlePassInfoController> self(this);
    _timer = Timer::Repeat(1, [self] {
        if (self)
            self->refreshTime();
    });
    refreshTime();
}

void BattlePassInfoController::refreshTime() {
    BattlePassActivity* activity = Activity();
    if (!activity)
        return;
    // Both times are in milliseconds, and the division drops the remainder: 90,500 ms left shows
    // as 90 s. The clamp comes before the cast, so a large value cannot overflow int32_t.
    const int64_t left =
        (activity->getTaskUpdateTime() - LoginManager::Instance().getServerTime()) / 1000;
    // Past the renewal time and before the renewed quests arrive the countdown rests at zero.
    const int32_t seconds = static_cast<int32_t>(std::clamp<int64_t>(left, 0, INT32_MAX));
    SetText(
        node(), "TimeLabel",
        LocaleManager::LFormat("battlepass_task_refresh", TimeUtil::getLetterTime(seconds, true)));
}

// The main screen may already be gone, hence the Handle. Nothing after Close() uses a member, so
// the tip may be destroyed by then.
void BattlePassInfoController::onClickShare() {
    if (BattlePassIntroduceController* main = _controller.Get())
        main->Close();
    Close();
    QKInviteController::createAndPopup("battle_pass", nullptr);
}

// Stops the tick and the automatic close, either of which may still be pending when the tip is
// closed by hand.
void BattlePassInfoController::OnDestroy() {
    _timer.Cancel();
    _closeTimer.Cancel();
    UITipsBase::OnDestroy();
}

}  // namespace tolvaro
