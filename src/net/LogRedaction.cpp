/*
 * Makes a copy of a JSON body with sensitive values masked before it is logged. RedactForLog walks
 * objects and arrays recursively, judging each member by its key first and only then by its value;
 * RedactedText serializes the result.
 */
#include "net/LogRedaction.h"

#include <algorithm>
#include <array>
#include <boost/json.hpp>
#include <string_view>

#include "core/DeviceHelper.h"
#include "engine/TextBytes.h"

namespace tolvaro {
namespace {

constexpr std::string_view kRedacted = "<redacted>";

// Matches parts of the lower-cased key, so "fbToken" and "userEmail" both count, while "code" must
// be the whole key.
bool IsSecretKey(std::string_view key) {
    static constexpr std::array<std::string_view, 8> kParts = {
        "token", "password", "passwd", "secret", "receipt", "signature", "mail", "coupon"};
    const std::string lower = text::AsciiLower(key);
    // A fan-page link's reward code is a bearer credential; "errorCode" and the like are not.
    if (lower == "code")
        return true;
    return std::any_of(kParts.begin(), kParts.end(), [&](std::string_view part) {
        return lower.find(part) != std::string::npos;
    });
}

// The device id logs a guest account in: the log keeps only its start, as the device helper
// logs it.
bool IsDeviceIdKey(std::string_view key) {
    return key == "udid" || key == "deviceId";
}

bool LooksLikeEmail(std::string_view s) {
    auto at = s.find('@');
    if (at == std::string_view::npos || at == 0)
        return false;
    auto dot = s.find('.', at + 2);
    return dot != std::string_view::npos && dot + 1 < s.size() &&
           s.find(' ') == std::string_view::npos;
}

}  // namespace

json::value RedactForLog(const json::value& body) {
    switch (body.kind()) {
        case boost::json::kind::object: {
            json::object out;
            for (const auto& kv : body.get_object()) {
                // A secret key masks its whole value, nested objects included, without descending.
                // Null is kept, so the log still shows that the field was not set.
                if (IsSecretKey(kv.key()) && !kv.value().is_null())
                    out[kv.key()] = kRedacted;
                else if (IsDeviceIdKey(kv.key()) && kv.value().is_string())
                    out[kv.key()] =
                        DeviceHelper::ShortIdForLog(std::string(kv.value().get_string()));
                else
                    out[kv.key()] = RedactForLog(kv.value());
            }
            return out;
        }
        case boost::json::kind::array: {
            json::array out;
            for (const json::value& v : body.get_array())
                out.push_back(RedactForLog(v));
            return out;
        }
        case boost::json::kind::string:
            if (LooksLikeEmail(body.get_string()))
                return json::value(kRedacted);
            return body;
        default:
            return body;
    }
}

std::string RedactedText(const json::value& body) {
    return json::Serialize(RedactForLog(body));
}

}  // namespace tolvaro
