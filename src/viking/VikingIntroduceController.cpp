/*
 * Shows the introduction popup of a viking event, with a time label renewed every second and a
 * button leading to the viking scene. The popup keeps only the event's id and looks the event up
 * again on opening, on each clock tick and on a click, so an event that has gone in the meantime
 * is noticed.
 */
#include "viking/VikingIntroduceController.h"

#include "core/LocaleManager.h"
#include "core/SceneSwitcher.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Widgets.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"
#include "viking/VikingQuestActivity.h"

namespace tolvaro {
namespace {

Text* TextAt(Node& root, const char* path) {
    Node* n = root.Find(path);
    return n ? n->GetComponent<Text>() : nullptr;
}

}  // namespace

VikingIntroduceController* VikingIntroduceController::createAndPopup(
    const std::string& templatePath, VikingQuestActivity* activity) {
    if (templatePath.empty() || !activity)
        return nullptr;
    // The template is chosen by the caller, so its path is registered under the class name before
    // OpenPopup is asked for that class.
    UIPathHelper::setUIPath(ClassName, templatePath);
    return UIManager::Instance().OpenPopup<VikingIntroduceController>(
        Args{activity->getActivityId()});
}

void VikingIntroduceController::Init(const Args& args) {
    UIPopupBase::Init(args);
    BindClick(node(), "Button", this, &VikingIntroduceController::onClick);
    BindClick(node(), "BtnClose", this, &VikingIntroduceController::Close);
}

void VikingIntroduceController::Open(const Args& args) {
    activityId = ArgAt<int32_t>(args, 0).value_or(0);
    backAlpha = 145;
    UIPopupBase::Open(args);
    VikingQuestActivity* event = VikingQuestActivity::getVikingQuestActivity(activityId);
    // Leaves before any label is filled or the clock is started.
    if (!event) {
        Close();
        return;
    }
    if (Text* t = TextAt(node(), "TipsLabel1"))
        t->text = LocaleManager::LFormat("island_mania_desc_from",
                                         std::to_string(event->getStartIsland()));
    if (Text* t = TextAt(node(), "TipsLabel2"))
        t->text = LocaleManager::L("pirate_quest_popup_desc");
    if (Text* t = TextAt(node(), "ButtonLabel"))
        t->text = LocaleManager::L("pirate_quest_popup_button");
    // Fills the label now instead of leaving it to the first tick of the clock.
    RefreshTime();
    // The timer's function holds a handle, not a bare pointer, and a tick does nothing once the
    // handle gives null.
    Handle<VikingIntroduceController> self(this);
    _clock = Timer::Repeat(1.0, [self] {
        if (auto* popup = self.Get())
            popup->RefreshTime();
    });
}

void VikingIntroduceController::RefreshTime() {
    VikingQuestActivity* event = VikingQuestActivity::getVikingQuestActivity(activityId);
    // If the event is gone, the label keeps its last text.
    if (Text* t = TextAt(node(), "TimeLabel"); t && event)
        t->text = LocaleManager::LFormat("goldentrade_ends_in", event->getLeftTimeInStr());
}

void VikingIntroduceController::onClick() {
    VikingQuestActivity* event = VikingQuestActivity::getVikingQuestActivity(activityId);
    // The time is checked again because the event can run out while the popup is open; the popup
    // then just closes without a scene change.
    if (event && event->getLeftTime() > 0)
        if (SceneSwitcher* switcher = SceneSwitcher::Current())
            switcher->SwitchTo(SceneType::Viking);
    Close();
}

}  // namespace tolvaro
