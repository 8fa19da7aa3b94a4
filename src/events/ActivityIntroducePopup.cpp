/*
 * Runs the common part of an event's introduce popup: Init() binds the buttons, Open() takes the
 * event id from the first argument, and a repeating timer rewrites the time left. The event is
 * looked up by id each time instead of being kept as a pointer, since the registry can drop or
 * rebuild it while the popup is open.
 */
#include "events/ActivityIntroducePopup.h"

#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "events/ActivityManager.h"

namespace tolvaro {

void ActivityIntroducePopup::Init(const Args& args) {
    UIPopupBase::Init(args);
    timeLabel = Label("TimeLabel");
    if (Node* n = Part("Button"))
        BindClick(n->GetComponent<Button>(), this, &ActivityIntroducePopup::onClick);
    if (Node* n = Part("CloseButton"))
        BindClick(n->GetComponent<Button>(), this, &ActivityIntroducePopup::onClose);
}

void ActivityIntroducePopup::Open(const Args& args) {
    UIPopupBase::Open(args);
    _activityId = ArgAt<int32_t>(args, 0).value_or(0);
    initLocale();
    // The fixed texts are set before this test, so a popup for an unknown event still has them
    // until the delayed close.
    ActivityBase* event = activity();
    if (!event) {
        Log::Error(loader().UIType,
                   "Open(): event " + std::to_string(_activityId) + " is not known; it closes");
        delayClose();
        return;
    }
    Handle<ActivityIntroducePopup> self(this);
    _timer = Timer::Repeat(interval, [self] {
        if (self)
            self->refreshTime();
    });
    // The first tick comes only after `interval`, so the label is filled once by hand.
    refreshTime();
    fillContent();
    LogManager::logActivityShow(event->getActivityName());
}

ActivityBase* ActivityIntroducePopup::activity() const {
    return ActivityManager::HasInstance() ? ActivityManager::Instance().getActivity(_activityId)
                                          : nullptr;
}

void ActivityIntroducePopup::refreshTime() {
    // Once the event has left the registry the label keeps its last text.
    ActivityBase* event = activity();
    if (Text* label = timeLabel.Get(); label && event)
        label->text = LocaleManager::LFormat("goldentrade_ends_in", event->getLeftTimeInStr());
}

Node* ActivityIntroducePopup::Part(std::string_view path) const {
    return node().Find(path);
}

Text* ActivityIntroducePopup::Label(std::string_view path) const {
    Node* n = Part(path);
    return n ? n->GetComponent<Text>() : nullptr;
}

void ActivityIntroducePopup::SetText(std::string_view path, std::string text) const {
    if (Text* label = Label(path))
        label->text = std::move(text);
}

}  // namespace tolvaro
