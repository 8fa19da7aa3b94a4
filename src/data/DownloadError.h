#pragma once

#include "core/IEventParam.h"

namespace tolvaro {

// "DownloadingError": a download stopped (its waiting overlay should go) or goes on again (the
// overlay should show again).
struct downloadError : IEventParam {
    bool abort = false;
    bool resume = false;
};

}  // namespace tolvaro
