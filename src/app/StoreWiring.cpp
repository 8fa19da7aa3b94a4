/*
 * Fills two hooks of other services with calls into the store: the slot's trigger-offer list and
 * the live-event registry's activity products. The store is looked up when a hook fires, not while
 * the hooks are installed.
 */
#include "app/StoreWiring.h"

#include "events/ActivityRequests.h"
#include "slot/SlotServices.h"
#include "store/StoreManager.h"

namespace tolvaro {
namespace {

StoreManager& Store() {
    return StoreManager::Instance();
}

}  // namespace

void InstallStoreWiring() {
    SlotServices& slot = slotServices();
    slot.updateTriggerStore = [](const std::vector<std::shared_ptr<TriggerProduct>>& list) {
        Store().updateTriggerStore(list);
    };

    ActivityRequests::services().updateActivityProducts =
        [](const std::optional<StoreManager::Products>& superSale,
           const std::optional<StoreManager::Products>& multiTiers) {
            Store().updateActivityProducts(superSale, multiTiers);
        };
}

}  // namespace tolvaro
