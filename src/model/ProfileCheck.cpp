/*
 * Checks that a profile node is an object, that the listed keys hold the JSON kind the table
 * names, and that "_id" is a non-empty string. UnusableProfile walks kProfileKeys in table order,
 * asks Sent whether a key has a value and HasKind whether that value fits, and words the reason
 * with Wanted. The first problem ends the check, so one reason comes back even when several keys
 * are wrong.
 */
#include "model/ProfileCheck.h"

#include <boost/json/value.hpp>
#include <string_view>
#include <utility>

#include "engine/Json.h"

namespace tolvaro {
namespace {

// A new kind needs a case in both Wanted and HasKind; without one HasKind returns false and a sent
// value of that kind is refused.
enum class Kind { Int, Int32, String, Object, Array };

// The keys of the top level that HProfile::Parse reads, with the kind each must have when sent.
constexpr std::pair<std::string_view, Kind> kProfileKeys[] = {
    {"_id", Kind::String},
    {"udid", Kind::String},
    {"fbId", Kind::String},
    {"appleId", Kind::String},
    {"platform", Kind::Int32},
    {"name", Kind::String},
    {"avatarId", Kind::Int32},
    {"coins", Kind::Int},
    {"stars", Kind::Int32},
    {"spins", Kind::Int32},
    {"shields", Kind::Int32},
    {"island", Kind::Object},
    {"reachedMaxIsland", Kind::Int32},
    {"spinsRecoverTime", Kind::Int},
    {"spinCount", Kind::Int32},
    {"iapCount", Kind::Int32},
    {"iapTotal", Kind::Int32},
    {"lastLoginTime", Kind::Int},
    {"lastLogoutTime", Kind::Int},
    {"cardData", Kind::Object},
    {"geo", Kind::Object},
    {"flags", Kind::Object},
    {"notificationData", Kind::Object},
    {"bagData", Kind::Array},
    {"equipData", Kind::Object},
    {"dailyWheel", Kind::Object},
    {"bagItem", Kind::Array},
    {"activityItems", Kind::Array},
    {"gems", Kind::Int32},
    {"petData", Kind::Object},
    {"cardsForChestsData", Kind::Object},
    {"abtestData", Kind::Object},
};

std::string_view Wanted(Kind kind) {
    switch (kind) {
        case Kind::Int:
            return "a number";
        case Kind::Int32:
            return "a 32-bit number";
        case Kind::String:
            return "a string";
        case Kind::Object:
            return "an object";
        case Kind::Array:
            return "an array";
    }
    return "";
}

bool HasKind(const json::value& v, Kind kind) {
    switch (kind) {
        case Kind::Int:
            return json::ReadInt(v).has_value();
        case Kind::Int32:
            return json::ReadInt32(v).has_value();
        case Kind::String:
            return v.is_string();
        case Kind::Object:
            return v.is_object();
        case Kind::Array:
            return v.is_array();
    }
    return false;
}

// JSON null counts as not sent, so a null key passes like an absent one, except for "_id".
bool Sent(const json::value* v) {
    return v != nullptr && !v->is_null();
}

}  // namespace

std::optional<std::string> UnusableProfile(const json::value* node) {
    if (!Sent(node))
        return std::string("missing");
    if (!node->is_object())
        return "a " + std::string(json::KindName(*node)) + ", not an object";
    const json::object& profile = node->get_object();
    for (const auto& [key, kind] : kProfileKeys) {
        const json::value* field = profile.if_contains(key);
        // Sent also guards the dereference. "bagData": {} is sent but not an array, so it is
        // reported; "bagData": null is passed over.
        if (Sent(field) && !HasKind(*field, kind))
            return "key \"" + std::string(key) + "\": a " + std::string(json::KindName(*field)) +
                   ", not " + std::string(Wanted(kind));
    }
    // get_string() needs a string. The loop has already turned down an "_id" of another kind, so
    // this check must stay after it and "_id" must stay in the table.
    const json::value* id = profile.if_contains("_id");
    if (!Sent(id) || id->get_string().empty())
        return std::string("key \"_id\": missing or empty");
    return std::nullopt;
}

}  // namespace tolvaro
