/*
 * Polled tick by tick, this taps its way through equipment chest popups and keeps count of them. A
 * popup not seen before is numbered and logged, then its stage decides: at 1 a tap opens it, at 3
 * a tap collects, and at other stages the time is watched. The counters and the stuck flag set
 * here are what Finished() judges by.
 */
#include "player/ScriptedChests.h"

#include <string>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Input.h"
#include "merge/EquipChestManager.h"
#include "merge/MergeManager.h"
#include "player/SessionView.h"
#include "ui/UIManager.h"

namespace tolvaro::player {

bool ScriptedChests::Tick() {
    using namespace tolvaro;
    if (!UIManager::HasInstance())
        return true;
    auto* popup = UIManager::Instance().FindUI<QKEquipGetPopupController>(true);
    // No popup gives false. One at stage 4 still counts as showing and gives true, but gets no
    // further taps.
    if (!popup || popup->_stage == 4)
        return popup != nullptr;
    // The handle remembers which popup was counted last, so a chest is numbered and logged once
    // however many ticks it stays.
    if (popup != _seen.Get()) {
        _seen = Handle<QKEquipGetPopupController>(popup);
        ++_shown;
        std::string contents;
        if (popup->_chestData.items)
            for (const Item& item : *popup->_chestData.items)
                contents += " " + MergeManager::getWeaponIconName(item.itemId) + " x" +
                            std::to_string(item.itemCount);
        Log::Info(kTag, "equipment chest " + std::to_string(_shown) + " (" +
                            ItemTypeName(popup->_chestData.itemType) + ") flies in:" + contents +
                            "; chests waiting " +
                            std::to_string(EquipChestManager::Instance().QueuedChests()));
    }
    if (Time::time() < _nextTap)
        return true;
    if (popup->_stage != _stage) {
        _stage = popup->_stage;
        _stageSince = Time::time();
    }
    if (popup->_stage != 1 && popup->_stage != 3) {
        // Flying in and dealing the pieces take a few seconds; longer means it is stuck.
        if (!_stageLogged && Time::time() - _stageSince > kStageSeconds) {
            // The flag is not reset for later chests, so a single stuck stage keeps Finished()
            // false for good and is logged once.
            _stageLogged = true;
            Log::Error(kTag, "chest " + std::to_string(_shown) + " waits at stage " +
                                 std::to_string(popup->_stage));
        }
        return true;
    }
    // The popup takes taps once the UI lets touches through again.
    const InteractMaskController* mask = UIManager::Instance().interactMask.Get();
    if (mask && mask->isForbidTouch())
        return true;
    // Set before the tap is tried, so a missed tap waits its 0.4 seconds as well: after a try at
    // 10.0 the next comes at 10.4 or later.
    _nextTap = Time::time() + 0.4;
    const bool collect = popup->_stage == 3;
    Image* bg = popup->bg.Get();
    if (!bg || !Input::Tap(bg->node())) {
        Log::Warning(kTag, "chest " + std::to_string(_shown) + " took no tap (" +
                               Input::LastMiss() + "); the player taps again");
        return true;
    }
    // Storing the chest's number instead of adding one keeps a repeated tap on the same chest from
    // counting twice.
    if (collect)
        _collected = _shown;
    if (collect)
        Log::Info(kTag, "the player collects " + std::to_string(popup->_items.size()) +
                            " pieces of chest " + std::to_string(_shown) +
                            "; they fly to the equipment button");
    else
        Log::Info(kTag, "the player taps chest " + std::to_string(_shown) + " open");
    return true;
}

}  // namespace tolvaro::player
