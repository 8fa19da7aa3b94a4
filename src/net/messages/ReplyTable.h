#pragma once

#include <string>
#include <utility>
#include <vector>

#include "net/messages/Protocol.h"

namespace tolvaro {

// Every reply type the client builds from the wire, in registration order, with the factory of
// its class. A type missing here is never built from the wire.
const std::vector<std::pair<std::string, S2CFactory>>& ReplyTypes();

}  // namespace tolvaro
