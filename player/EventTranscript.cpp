/*
 * Logs live events from two sources. Listeners set up in the constructor log joins and ends as the
 * event bus reports them, while Tick, once its time has come, walks the HUD's two icon maps and
 * puts every usable icon into a single line. Only the time of the next line is kept between ticks.
 */
#include "player/EventTranscript.h"

#include <cstdint>
#include <string>

#include "core/EventManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "events/ActivityManager.h"
#include "events/ActivityParams.h"
#include "hud/TopUIController.h"
#include "player/SessionView.h"
#include "ui/UIManager.h"

namespace tolvaro::player {

EventTranscript::EventTranscript() {
    using namespace tolvaro;
    auto& bus = EventManager::Instance();
    _joined = bus.AddListener(EventManager::Keys::JoinActivity, [](IEventParam* p) {
        // A parameter of another type casts to null and is passed over.
        auto* joined = dynamic_cast<joinActivityParam*>(p);
        if (!joined)
            return;
        std::string ids;
        // Each id brings its own leading space: ids 3 and 8 log as "live events joined: 3 8".
        for (int32_t id : joined->activityIdList)
            ids += " " + std::to_string(id);
        Log::Info(kTag, "live events joined:" + ids);
    });
    _ended = bus.AddListener(EventManager::Keys::ActivityEnd, [](IEventParam* p) {
        if (auto* ended = dynamic_cast<ActivityIdParam*>(p))
            Log::Info(kTag, "live event " + std::to_string(ended->activityId) + " ended");
    });
}

bool EventTranscript::Due() const {
    // The line is a walk over the HUD's icons: not made for a log that drops it.
    return tolvaro::Log::Level() <= tolvaro::LogLevel::Info && tolvaro::Time::time() >= _nextReport;
}

void EventTranscript::Tick() {
    using namespace tolvaro;
    if (!Due() || !UIManager::HasInstance())
        return;
    auto* hud = dynamic_cast<TopUIController*>(UIManager::Instance().topUIController.Get());
    if (!hud || hud->activityIconDic.empty() || !ActivityManager::HasInstance())
        return;
    // Set only once the HUD, its icons and the activity manager are there, so until then each Tick
    // tries again; a line made at 12 s puts the next at 17 s or later.
    _nextReport = Time::time() + 5;
    std::string line;
    for (const auto& [id, icon] : hud->activityIconDic) {
        const ActivityBase* event = ActivityManager::Instance().getActivity(id);
        // An icon whose event the manager does not know has no name to print and is left out.
        if (!icon || !event)
            continue;
        line += "; " + event->getActivityName() + " (" + std::to_string(id) + ") ";
        // A hidden icon keeps its entry, but its text is not read.
        if (!icon->activeInHierarchy())
            line += "hidden";
        else if (const Text* label = Shown(*icon))
            line += icon->name() + " " + label->text;
        else
            line += icon->name();
    }
    for (const auto& [key, icon] : hud->rechargeIconDic) {
        if (!icon)
            continue;
        line += "; offer " + key + " ";
        if (!icon->activeInHierarchy())
            line += "hidden";
        else if (const Text* label = Shown(*icon))
            line += icon->name() + " " + label->text;
        else
            line += icon->name();
    }
    Log::Info(kTag, "HUD event icons" + line);
}

const tolvaro::Text* EventTranscript::Shown(const tolvaro::Node& icon) {
    // Null for an icon without text, which the caller then logs by its node name alone.
    if (const auto* text = icon.GetComponentInChildren<tolvaro::Text>())
        return text;
    return nullptr;
}

}  // namespace tolvaro::player
