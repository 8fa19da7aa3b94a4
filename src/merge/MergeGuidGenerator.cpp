/*
 * Keeps one high-water mark that both methods only raise, so guids from Next strictly increase.
 */
#include "merge/MergeGuidGenerator.h"

#include <algorithm>

namespace tolvaro {

int64_t MergeGuidGenerator::Next(int64_t serverTimeMs) {
    _last = std::max(serverTimeMs * 100, _last + 1);
    return _last;
}

void MergeGuidGenerator::Reserve(int64_t guid) {
    _last = std::max(_last, guid);
}

}  // namespace tolvaro
