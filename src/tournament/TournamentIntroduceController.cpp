/*
 * Tells a player how many points the tournament's ranking needs, how many they have and how long
 * is left. Open() writes the two point texts once, while a one-second timer keeps the remaining
 * time current until OnDestroy() cancels it. The tournament is found by id on each use, so a tick
 * or tap after it has gone does nothing.
 */
#include "tournament/TournamentIntroduceController.h"

#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/ActivityManager.h"
#include "tournament/TournamentActivity.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"

namespace tolvaro {
namespace {

// The cast also turns an activity of another type into null, so callers need a single test.
TournamentActivity* Find(int32_t id) {
    if (!ActivityManager::HasInstance())
        return nullptr;
    return dynamic_cast<TournamentActivity*>(ActivityManager::Instance().getActivity(id));
}

}  // namespace

TournamentIntroduceController* TournamentIntroduceController::createAndPopup(
    const std::string& path, int32_t activityId) {
    if (path.empty())
        return nullptr;
    UIPathHelper::setUIPath(ClassName, path);
    return UIManager::Instance().OpenPopup<TournamentIntroduceController>(Args{activityId});
}

void TournamentIntroduceController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder b(node(), loader().PrefabName);
    timeLabel = b.Get<Text>("TimeLabel");
    tipLabel = b.Get<Text>("TipLabel");
    contentLabel = b.Get<Text>("ContentLabel");
    btnInfo = b.Get<Button>("InfoButton");
    BindClick(btnInfo, this, &TournamentIntroduceController::onClickInfo);
    BindClick(b.Get<Button>("CloseButton"), this, &TournamentIntroduceController::Close);
}

void TournamentIntroduceController::Open(const Args& args) {
    UIPopupBase::Open(args);
    activityId = ArgAt<int32_t>(args, 0).value_or(0);
    TournamentActivity* event = Find(activityId);
    if (!event)
        return;
    Handle<TournamentIntroduceController> self(this);
    // The timer holds a handle instead of a bare pointer, so a tick that comes after the popup has
    // gone finds nothing to refresh.
    _timer = Timer::Repeat(1, [self] {
        if (self)
            self->refreshTime();
    });
    // Called directly so that the time is right from the start and does not wait for a tick.
    refreshTime();
    if (Text* tip = tipLabel.Get())
        tip->text = LocaleManager::LFormat("event_tournament_desc1", event->getRankMinCollect());
    if (Text* content = contentLabel.Get())
        content->text = LocaleManager::LFormat("event_tournament_score", event->collectCount());
    LogManager::logActivityShow(event->getActivityName());
}

void TournamentIntroduceController::refreshTime() {
    const TournamentActivity* event = Find(activityId);
    if (Text* label = timeLabel.Get(); label && event)
        label->text = LocaleManager::LFormat("event_time_left", event->getLeftTimeInStr());
}

void TournamentIntroduceController::onClickInfo() {
    // The description is placed at the info button, or at the origin when the template has none.
    if (TournamentActivity* event = Find(activityId))
        event->showDescription(btnInfo ? WorldPosition(btnInfo->node()) : Vector3{});
}

void TournamentIntroduceController::OnDestroy() {
    _timer.Cancel();
    UIPopupBase::OnDestroy();
}

}  // namespace tolvaro
