/*
 * Reads a public player record from JSON, writes it back under the same eight keys, and builds one
 * from a full profile. A null node gives none without a log entry, and any other non-object gives
 * none with one.
 */
#include "model/HPlayer.h"

#include <boost/json.hpp>

#include "engine/Log.h"
#include "model/HProfile.h"
#include "model/MessageReaders.h"

namespace tolvaro {

std::optional<HPlayer> HPlayer::Parse(const json::value* v, std::string_view owner) {
    if (v == nullptr || v->is_null())
        return std::nullopt;
    if (!v->is_object()) {
        Log::Error(owner, "player: expected an object, found " + std::string(json::KindName(*v)));
        return std::nullopt;
    }
    json::Reader r(v->get_object(), owner);
    HPlayer p;
    p._id = r.String("_id");
    p.fbId = r.String("fbId");
    p.name = r.String("name");
    p.avatarId = r.Int32("avatarId");
    p.platform = r.Int32("platform");
    p.islandId = r.Int32("islandId");
    p.stars = msg::Total32(r, "stars");
    p.socialType = r.Int32("socialType");
    return p;
}

json::object HPlayer::ToJson() const {
    json::object o;
    o["_id"] = _id;
    o["fbId"] = fbId;
    o["name"] = name;
    o["avatarId"] = avatarId;
    o["platform"] = platform;
    o["islandId"] = islandId;
    o["stars"] = stars;
    o["socialType"] = socialType;
    return o;
}

// The result is a snapshot by value, so later changes to the profile do not reach it. socialType
// is not filled from the profile and stays 0.
HPlayer HPlayer::getPlayerFromProfile(const HProfile& profile) {
    HPlayer p;
    p._id = profile._id;
    p.fbId = profile.fbId;
    p.name = profile.name;
    p.avatarId = profile.avatarId;
    p.platform = profile.platform;
    p.stars = profile.stars;
    // A profile may have no island yet; islandId 0 stands for that case.
    p.islandId = profile.island ? profile.island->id : 0;
    return p;
}

}  // namespace tolvaro
