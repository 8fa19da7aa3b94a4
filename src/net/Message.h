#pragma once

#include <boost/json/value.hpp>
#include <cstdint>
#include <string>

namespace tolvaro::pomelo {

// Bits 1 to 3 of a data package's flag byte.
enum class MessageType : uint8_t {
    MSG_REQUEST = 0,
    MSG_NOTIFY = 1,
    MSG_RESPONSE = 2,
    MSG_PUSH = 3,
};

// A decoded data package. A response carries the route its request was sent on.
struct Message {
    MessageType type = MessageType::MSG_PUSH;
    std::string route;
    uint32_t id = 0;
    boost::json::value data;
};

}  // namespace tolvaro::pomelo
