#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/IEventParam.h"
#include "model/Product.h"

namespace tolvaro {

// "OnTriggerStore": the trigger packs a spin reply names, raised by the slot for the store
// beside it.
struct TriggerStoreEventParam : IEventParam {
    std::vector<std::shared_ptr<TriggerProduct>> triggerStore;
};

// "OnActivityProducts": the event offers a reply of the event registry names (a list left out
// is not sent), raised for the store above the registry.
struct ActivityProductsEventParam : IEventParam {
    std::optional<std::vector<std::shared_ptr<Product>>> superSaleStore;
    std::optional<std::vector<std::shared_ptr<Product>>> multiTiersStore;
};

}  // namespace tolvaro
