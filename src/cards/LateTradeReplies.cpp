#include "cards/LateTradeReplies.h"

#include <string>

#include "engine/Log.h"

namespace tolvaro {

void LateTradeReplies::Hold(int64_t key, std::unique_ptr<NetRequestProcessor> request) {
    Wait& wait = _waits[key];
    wait.request = std::move(request);
    wait.window = Timer::Delay(kWindowSeconds, [this, key] {
        if (Settle(key))
            Log::Warning("LateTradeReplies", "the trade of " + std::to_string(key) +
                                                 " had no reply after its time-out; it may be "
                                                 "asked again");
    });
}

bool LateTradeReplies::Settle(int64_t key) {
    auto it = _waits.find(key);
    if (it == _waits.end())
        return false;
    // The processor may be delivering the reply right now; it holds what it is calling.
    _waits.erase(it);
    return true;
}

}  // namespace tolvaro
