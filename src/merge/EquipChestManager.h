#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/ui/UIEvent.h"
#include "model/Item.h"

namespace tolvaro {

class QKEquipChestController;

// One equipment chest waiting to be shown: the chest (its `items` are its contents), the world
// point it first shows at and what runs once its popup has closed.
struct GetEquipParams {
    Item ChestData;
    Vector3 FromPos;
    std::function<void()> OnFinish;
};

// Equipment chests (wooden 200, golden 201, magical 202) from building, the store and rewards.
// Their equipment is credited the moment a chest arrives and handed to the merge board; the
// chests are then shown one popup at a time, in the order they came. Main thread only.
class EquipChestManager : public Singleton<EquipChestManager> {
  public:
    using Action = std::function<void()>;

    // Credits the chest's equipment, hands it to the merge board, reports it and queues the
    // chest's popup; `fromWhere` is "build", "purchase" or "activity". `onFinish` runs once,
    // when this chest's popup has closed.
    void OnGetEquipChest(const Item& chestData, Vector3 fromPos, const std::string& fromWhere,
                         Action onFinish = {});
    // The same without the popup, for a chest the server granted while the player was told the
    // request had failed.
    static void CreditEquipChest(const Item& chestData, const std::string& fromWhere);
    bool IsProcessingGetEquip() const { return !_getEquipQueue.empty(); }
    size_t QueuedChests() const { return _getEquipQueue.size(); }

    // Runs each time the queue has been worked off, before the last chest's own `onFinish`.
    UIEvent<> OnProcessGetEquipEndEvent;
    // Runs `then` once: at once when no chest waits, else when the queue has been worked off
    // (with the end event's listeners).
    void AfterChestsShown(Action then);

    // The chest picture for the chest's item type, under `parent`; null without its template.
    static QKEquipChestController* GetEquipChest(const Item& chestData, Node& parent);

    // The analytics summary of a chest's contents: equipment id (decimal) to the pieces of it.
    static json::object EquipSummary(const Item& chestData);

  private:
    void ShowHead();
    void OnHeadClosed(uint64_t ticket);

    std::deque<GetEquipParams> _getEquipQueue;
    std::vector<Action> _afterShown;
    // Tells the head's close from a late close of a popup the queue has already moved past.
    uint64_t _headTicket = 0;
};

}  // namespace tolvaro
