/*
 * Keeps the version text as its own literal, separate from kClientVersion.
 */
#include "core/ClientVersion.h"

namespace tolvaro {

const char* ClientVersionText() {
    return "50";
}

}  // namespace tolvaro
