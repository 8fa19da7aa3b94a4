/*
 * Keeps an icon's visibility flag in step with the HUD and turns the paths of an icon template
 * into live nodes. ReadTemplate only stores the paths; Bind resolves them later, so it must run
 * before timeNode or timeLabel is read.
 */
#include "events/ActivityEntranceBase.h"

#include <boost/json/object.hpp>

#include "core/EventManager.h"
#include "engine/Json.h"
#include "engine/ui/ClickBinding.h"
#include "events/ActivityManager.h"
#include "ui/HudServices.h"

namespace tolvaro {

void ActivityEntranceBase::SetIsIconShow(bool show) {
    // Callers may set the flag on each timer tick; without this return every tick would raise the
    // event and, for a hidden icon, ask the registry again.
    if (show == _isIconShow)
        return;
    _isIconShow = show;
    EventManager::Instance().TriggerEvent(EventManager::Keys::UpdateActivityIconPos);
    if (!show)
        ActivityManager::Instance().requestFutureActivity();
}

bool ActivityEntranceBase::CanOpenFromHud() {
    return hud::CanLeaveSlot(true) && !hud::IsIslandBuilding();
}

void ActivityEntranceHelper::ReadTemplate(const boost::json::object& fields) {
    json::Reader r(fields, "ActivityEntranceHelper");
    _timeNodePath = r.String("timeNode");
    _timeLabelPath = r.String("timeLabel");
    needShowTime = r.Bool("needShowTime", true);
}

void ActivityEntranceHelper::Bind() {
    if (_bound)
        return;
    _bound = true;
    if (!_timeNodePath.empty())
        timeNode = node().Find(_timeNodePath);
    if (!_timeLabelPath.empty())
        if (Node* label = node().Find(_timeLabelPath))
            timeLabel = label->GetComponent<Text>();
    if (Button* button = node().GetComponent<Button>()) {
        BindClick(button, this, &ActivityEntranceHelper::onClick);
    }
}

}  // namespace tolvaro
