#pragma once

#include <cstdint>
#include <memory>

namespace tolvaro {

class ActivityBase;

// The event objects whose classes live with the store: the multi-tier pack (type 4) and the
// special offer (type 5). Null for any other type, which the event registry makes itself.
std::shared_ptr<ActivityBase> MakeOfferActivity(int32_t type);

}  // namespace tolvaro
