#pragma once

#include <string>

#include "engine/Json.h"

namespace tolvaro {

// A copy of a message body fit for the log: values under keys that name secrets (tokens,
// passwords, receipts, signatures, e-mail, coupons, reward codes) and strings that look like e-mail
// addresses are replaced by "<redacted>"; device ids ("udid", "deviceId") are shortened as the
// device helper logs them; everything else stays readable.
json::value RedactForLog(const json::value& body);
std::string RedactedText(const json::value& body);

}  // namespace tolvaro
