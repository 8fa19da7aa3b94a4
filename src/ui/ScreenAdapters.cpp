/*
 * Fits UI nodes to the device: the adapters read their settings from the template, then change
 * their node's transform in Start.
 */
#include "ui/ScreenAdapters.h"

#include <boost/json.hpp>

#include "core/DeviceHelper.h"
#include "engine/Json.h"
#include "engine/Node.h"

namespace tolvaro {

void SafeAreaAdapter::ReadTemplate(const boost::json::object& fields) {
    direction = json::Reader(fields, "SafeAreaAdapter").Int32("direction", direction);
}

void SafeAreaAdapter::Start() {
    // Added to the position already set, so a second run would shift the node again.
    node().transform().position.y += DeviceHelper::Instance().getSafeAreaOffset(direction).y;
}

void PadAdapter::ReadTemplate(const boost::json::object& fields) {
    PadScale = static_cast<float>(json::Reader(fields, "PadAdapter").Double("PadScale", PadScale));
}

void PadAdapter::Start() {
    if (DeviceHelper::Instance().IsPad())
        node().transform().scale = {PadScale, PadScale, 1};
}

void Touchable::ReadTemplate(const boost::json::object& fields) {
    Text::ReadTemplate(fields);
    // Touches stay on unless the template sets the field itself; an explicit false is kept.
    if (!fields.contains("raycastTarget"))
        raycastTarget = true;
    text.clear();
}

void UIPanelManager::Awake() {
    SingletonPersistent::Awake();
    if (IsDuplicate())
        return;
    // A panel node assigned beforehand is kept.
    if (!_panelNode)
        _panelNode = &node();
    _panelNode->transform().size = DeviceHelper::Instance().getScreenSize();
}

}  // namespace tolvaro
