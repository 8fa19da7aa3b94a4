/*
 * Converts the whole player profile between the server's nested JSON and one flat struct, and
 * applies two partial updates to it. Parse unpacks groups such as "geo", "equipData", "dailyWheel"
 * and "petData" into plain fields, and ToJson packs them again under the same keys. Fields held as
 * optionals remember whether their key was there, so ToJson can leave them out; the plain groups
 * are written in any case. A key added to one direction has to be added to the other, or it is
 * lost on a round trip.
 */
#include "model/HProfile.h"

#include <boost/json.hpp>

#include "engine/Log.h"
#include "model/MessageReaders.h"

namespace tolvaro {
namespace {

// ForEachIntKey logs under this name whatever owner the caller gave to Parse.
constexpr std::string_view kOwner = "HProfile";

// Calls fn(id, value) for each member of an object keyed by numbers written as text.
template <typename Fn>
void ForEachIntKey(const json::object* obj, std::string_view what, Fn fn) {
    // A null object counts as having no members, so callers can pass the result of Reader::Object
    // without a check of their own.
    if (obj == nullptr)
        return;
    for (const auto& entry : *obj) {
        auto id = json::ParseIntKey(entry.key());
        // One bad key costs just its own member: {"3": a, "x": b} calls fn once, with 3 and a, and
        // logs "x".
        if (!id) {
            Log::Error(kOwner, "key \"" + std::string(what) + "\": member \"" +
                                   std::string(entry.key()) + "\" is not a number");
            continue;
        }
        fn(*id, entry.value());
    }
}

// Owned items keep their identity and expiry, which the request form of an item leaves out.
json::array OwnedItemsToJson(const std::vector<Item>& items) {
    json::array a;
    for (const auto& item : items) {
        // The two keys are added to the item's own JSON here, so a change to Item::ToJson also
        // changes what the profile writes for its items.
        json::object o = item.ToJson();
        o["guid"] = item.guid;
        o["expiredTime"] = item.expiredTime;
        a.push_back(std::move(o));
    }
    return a;
}

bool NonEmpty(const json::object* o) {
    return o != nullptr && !o->empty();
}

}  // namespace

// Gives none just when the node is absent, null or not an object. Problems further in are logged
// or passed over, and the profile is still returned with the rest of its fields.
std::optional<HProfile> HProfile::Parse(const json::value* v, std::string_view owner) {
    if (v == nullptr || v->is_null())
        return std::nullopt;
    if (!v->is_object()) {
        Log::Error(owner, "profile: expected an object, found " + std::string(json::KindName(*v)));
        return std::nullopt;
    }
    json::Reader r(v->get_object(), owner);
    HProfile p;
    p._id = r.String("_id");
    // An empty id is reported but does not reject the profile, so callers can receive one whose
    // _id is empty.
    if (p._id.empty())
        Log::Error(owner, "key \"_id\": missing; the player id is empty");
    p.udid = r.String("udid");
    p.fbId = r.String("fbId");
    p.appleId = r.String("appleId");
    p.platform = r.Int32("platform");
    p.name = r.String("name");
    p.avatarId = r.Int32("avatarId");
    p.coins = msg::Total(r, "coins");
    p.stars = msg::Total32(r, "stars");
    p.spins = msg::Total32(r, "spins");
    p.shields = msg::Total32(r, "shields");
    p.island = Island::Parse(r.Value("island"), owner);
    p.reachedMaxIsland = r.Int32("reachedMaxIsland");
    p.spinsRecoverTime = r.Int("spinsRecoverTime");
    p.spinCount = r.Int32("spinCount");
    p.iapCount = r.Int32("iapCount");
    p.iapTotal = r.Int32("iapTotal");
    p.lastLoginTime = r.Int("lastLoginTime");
    p.lastLogoutTime = r.Int("lastLogoutTime");
    p.cardData = CardData::Parse(r.Value("cardData"), owner);

    // A missing or empty group leaves country, region and eu at their initial values.
    if (const auto* geo = r.Object("geo"); NonEmpty(geo)) {
        json::Reader g(*geo, owner);
        p.country = g.String("country");
        p.region = g.String("region");
        p.eu = g.Int32("eu");
    }
    if (const auto* flags = r.Object("flags"); NonEmpty(flags))
        p.likeUs = json::Reader(*flags, owner).Int32("likeUs");
    if (const auto* notification = r.Object("notificationData"))
        p.fcmToken = json::Reader(*notification, owner).String("token");
    if (const auto* bag = r.Array("bagData")) {
        // The list is created before its elements are read, so an empty "bagData" array stays
        // distinct from a missing key and is written back as an empty array.
        p.bagData.emplace();
        for (const auto& element : *bag) {
            // Null elements are skipped silently and other non-objects with a log entry, so a
            // position in bagData need not match the position in the server's array.
            if (auto equip = EquipInfo::Parse(&element, owner))
                p.bagData->push_back(*equip);
        }
    }
    if (const auto* equip = r.Object("equipData")) {
        json::Reader e(*equip, owner);
        p.attackWeapon = e.Int32("attackItem");
        p.raidWeapon = e.Int32("raidItem");
        p.mergeSeq = e.Int32("mergeSeq");
    }
    if (const auto* wheel = r.Object("dailyWheel")) {
        json::Reader w(*wheel, owner);
        p.dailyWheelCD = w.Int("runCDTime");
        p.dailyWheelBuyCount = w.Int32("buyCountDay");
        p.dailyWheelLastBuyTime = w.Int("lastBuyTime");
    }
    // The Has check keeps an unsent key apart from a sent one; without it ToJson could not tell
    // when to leave "bagItem" out. "activityItems" follows the same rule.
    if (r.Has("bagItem"))
        p.bagItem = ParseItems(r.Value("bagItem"), owner);
    if (r.Has("activityItems"))
        p.activityItems = ParseItems(r.Value("activityItems"), owner);
    p.gems = r.Int32("gems");

    if (const auto* petData = r.Object("petData")) {
        json::Reader pd(*petData, owner);
        // Pets are stored by id through assignment, so if two keys parse to the same number, the
        // later member replaces the earlier one.
        ForEachIntKey(pd.Object("pets"), "pets", [&](int32_t id, const json::value& pet) {
            p.pets[id] = PetInfo::Parse(&pet, owner);
        });
        p.petExp = pd.Int32("petExp");
        p.petFoodComm = pd.Int32("petFoodComm");
        p.petFoodFree = pd.Int32("petFoodFree");
        p.petInBattle = pd.Int32("petInBattle");
        p.freeFeedCD = pd.Int("freeFeedCD");
    }
    ForEachIntKey(r.Object("cardsForChestsData"), "cardsForChestsData",
                  [&](int32_t id, const json::value& info) {
                      p.cardsForChestInfoDic[id] = CardsForChestInfo::Parse(&info, owner);
                  });
    if (r.Has("abtestData")) {
        // The map is created before the members are read, so a key whose members are all rejected
        // gives an empty map rather than none, and ToJson then writes an empty object.
        p.abtestData.emplace();
        ForEachIntKey(r.Object("abtestData"), "abtestData",
                      [&](int32_t id, const json::value& group) {
                          if (const auto* s = group.if_string())
                              (*p.abtestData)[id] = std::string(*s);
                          else
                              Log::Error(owner, "key \"abtestData\": member " + std::to_string(id) +
                                                    " is not a string");
                      });
    }
    return p;
}

// Mirrors Parse key by key. An unset island, cardData, bagData, bagItem, activityItems or
// abtestData is left out, so reading the result back leaves that field unset again.
json::object HProfile::ToJson() const {
    json::object o;
    o["_id"] = _id;
    o["udid"] = udid;
    o["fbId"] = fbId;
    o["appleId"] = appleId;
    o["platform"] = platform;
    o["name"] = name;
    o["avatarId"] = avatarId;
    o["coins"] = coins;
    o["stars"] = stars;
    o["spins"] = spins;
    o["shields"] = shields;
    if (island) {
        json::object islandJson = island->ToJson();
        islandJson["badge"] = island->badge;  // the profile keeps what the island record drops
        o["island"] = std::move(islandJson);
    }
    o["reachedMaxIsland"] = reachedMaxIsland;
    o["spinsRecoverTime"] = spinsRecoverTime;
    o["spinCount"] = spinCount;
    o["iapCount"] = iapCount;
    o["iapTotal"] = iapTotal;
    o["lastLoginTime"] = lastLoginTime;
    o["lastLogoutTime"] = lastLogoutTime;
    if (cardData)
        o["cardData"] = cardData->ToJson();
    // These groups have no presence flag: a profile parsed without "geo" is written with one that
    // holds the fields' current values. The same goes for "flags", "notificationData", "equipData"
    // and "dailyWheel".
    o["geo"] = json::object{{"country", country}, {"region", region}, {"eu", eu}};
    o["flags"] = json::object{{"likeUs", likeUs}};
    o["notificationData"] = json::object{{"token", fcmToken}};
    if (bagData) {
        json::array bag;
        for (const auto& e : *bagData)
            bag.push_back(e.toJson());
        o["bagData"] = std::move(bag);
    }
    o["equipData"] = json::object{
        {"attackItem", attackWeapon}, {"raidItem", raidWeapon}, {"mergeSeq", mergeSeq}};
    o["dailyWheel"] = json::object{{"runCDTime", dailyWheelCD},
                                   {"buyCountDay", dailyWheelBuyCount},
                                   {"lastBuyTime", dailyWheelLastBuyTime}};
    if (bagItem)
        o["bagItem"] = OwnedItemsToJson(*bagItem);
    if (activityItems)
        o["activityItems"] = OwnedItemsToJson(*activityItems);
    o["gems"] = gems;
    json::object petMap;
    // JSON object keys are text, so numeric ids are spelled out in decimal, the form ForEachIntKey
    // turns back into numbers: pet 7 goes out under "7".
    for (const auto& [id, pet] : pets)
        petMap[std::to_string(id)] = pet.ToJson();
    o["petData"] = json::object{{"pets", std::move(petMap)},  {"petExp", petExp},
                                {"petFoodComm", petFoodComm}, {"petFoodFree", petFoodFree},
                                {"petInBattle", petInBattle}, {"freeFeedCD", freeFeedCD}};
    // Without any chest records this still writes an empty "cardsForChestsData" object, unlike the
    // optional "abtestData" below.
    json::object chests;
    for (const auto& [id, info] : cardsForChestInfoDic)
        chests[std::to_string(id)] = info.ToJson();
    o["cardsForChestsData"] = std::move(chests);
    if (abtestData) {
        json::object tests;
        for (const auto& [id, group] : *abtestData)
            tests[std::to_string(id)] = group;
        o["abtestData"] = std::move(tests);
    }
    return o;
}

// No new island means no change, so an update without one cannot clear the current island. A given
// island replaces the old one whole, badge included; nothing is merged field by field.
void HProfile::UpdateIsland(const std::optional<Island>& newIsland) {
    if (newIsland)
        island = newIsland;
}

// Overwrites the three wheel fields together and without checks, so a caller that means to change
// just one has to pass the current values of the other two.
void HProfile::updateDailyWheel(int64_t runCDTime, int32_t buyCountDay, int64_t lastBuyTime) {
    dailyWheelCD = runCDTime;
    dailyWheelBuyCount = buyCountDay;
    dailyWheelLastBuyTime = lastBuyTime;
}

}  // namespace tolvaro
