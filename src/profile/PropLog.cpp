/*
 * Forwards item gains and uses to the analytics log, turning the item type into its description; a
 * gain also carries the type's name and one free parameter.
 */
#include "profile/PropLog.h"

#include "core/LogManager.h"
#include "model/ItemChangeReason.h"

namespace tolvaro {

void LogPropGet(ItemType type, int64_t count, const std::string& scene, const std::string& param1) {
    LogManager::logPropGet(ItemChangeReason::itemTypeToDes(type), ItemTypeName(type), count, scene,
                           param1);
}

void LogPropConsume(ItemType type, int64_t count, const std::string& scene) {
    LogManager::logPropConsume(ItemChangeReason::itemTypeToDes(type), count, scene);
}

}  // namespace tolvaro
