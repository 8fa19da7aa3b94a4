/*
 * Chooses a download's byte limit from its path suffix, matched case-sensitively, unless a size
 * was announced.
 */
#include "data/DownloadLimits.h"

namespace tolvaro {

uint64_t DownloadLimits::MaxBytes(std::string_view path) {
    if (path.ends_with(".bdl"))
        return kBundleBytes;
    if (path.ends_with(".png") || path.ends_with(".jpg"))
        return kPictureBytes;
    if (path.ends_with(".json"))
        return kTableBytes;
    if (path.ends_with(".version"))
        return kVersionBytes;
    return kOtherBytes;
}

// An announced 0 counts as no size and gives the kind's limit.
uint64_t DownloadLimits::MaxBytes(std::string_view path, const std::optional<uint64_t>& announced) {
    return announced && *announced > 0 ? *announced : MaxBytes(path);
}

}  // namespace tolvaro
