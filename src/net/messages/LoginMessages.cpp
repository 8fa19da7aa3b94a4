/*
 * Turns login credentials into a request body and spreads the reply's body over typed fields. The
 * reply runs the base parse first for errorCode, then reads its own keys without testing the
 * result, so a refusal fills whatever fields it carries. Configuration objects are kept as JSON,
 * while profile, stores and bets are converted here.
 */
#include "net/messages/LoginMessages.h"

#include "model/MessageReaders.h"
#include "model/ProfileCheck.h"

namespace tolvaro {
namespace {

using msg::ObjectOrAbsent;
using msg::StringOrNull;

// An absent string and an empty one both leave the key out, so the server cannot tell them apart.
void PutWhenNotEmpty(json::object& body, std::string_view key,
                     const std::optional<std::string>& s) {
    if (s && !s->empty())
        body[key] = *s;
}

}  // namespace

json::object QKC2SLogin::ToJson() const {
    json::object body;
    body["udid"] = StringOrNull(udid);
    body["fbToken"] = StringOrNull(fbToken);
    body["platform"] = platform;
    body["appleId"] = StringOrNull(appleId);
    body["reconnect"] = reconnect;
    body["appVersion"] = appVersion;
    body["fbId"] = StringOrNull(fbId);
    PutWhenNotEmpty(body, "fbName", fbName);
    PutWhenNotEmpty(body, "fbFullName", fbFullName);
    PutWhenNotEmpty(body, "oldUid", oldUid);
    PutWhenNotEmpty(body, "oldFbId", oldFbId);
    return body;
}

void QKS2CLogin::Parse(const json::value& json) {
    QKS2C::Parse(json);
    json::Reader r(json, ClassName());
    minAppVersion = msg::Int32(r, "minAppVersion");
    profile = HProfile::Parse(r.Value("profile"));
    // Checks the same raw value that the line above converts, because the problem has to name a
    // key of the wire data.
    profileProblem = UnusableProfile(r.Value("profile"));
    islandConfig = TableIsland::Parse(r.Value("islandConfig"));
    raidTarget = TargetInfo::Parse(r.Value("raidTarget"));
    reconnect = msg::Int32(r, "reconnect");
    newUser = msg::Int32(r, "newUser");
    maxIslandId = msg::Int32(r, "maxIslandId");
    finishedGuides = msg::StringArray(r, "finishedGuides");
    recoverSpinCount = msg::Int32(r, "recoverSpinCount");
    activityConfig = ObjectOrAbsent(r, "activityConfig");
    activityItems = ObjectOrAbsent(r, "activityItems");
    activityList = ParseActivityList(r.Value("activityData"));
    // Read as 64 bits: through msg::Int32 a clock of 3000000000 would be out of range and become
    // 0.
    serverTime = r.Int("serverTime");
    projectVersionMD5 = r.OptString("projectVersionMD5");
    petLevelConfigMap = ObjectOrAbsent(r, "petLevelConfigMap");
    islandList = msg::StringArray(r, "islandList");
    superSaleStore = ParseProductSection(r.Value("superSaleStore"));
    multiTiersStore = ParseProductSection(r.Value("multiTiersStore"));
    triggerStore = ParseTriggerSection(r.Value("triggerStore"));
    if (const json::object* bets = r.Object("betList"); bets && !bets->empty()) {
        // The second reader makes log lines name the nested object. Once betList has any key, a
        // ladder missing from it becomes an empty vector rather than nullopt.
        json::Reader betReader(*bets, "QKS2CLogin.betList");
        spin_section = msg::IntArray(betReader, "spin_section");
        bet_section = msg::IntArrays(betReader, "bet_section");
        bet_craze_section = msg::IntArrays(betReader, "bet_craze_section");
    }
    // IntArray returns an empty vector for a missing key, so without this test an absent list
    // would look like an empty one.
    if (r.Value("badgeList"))
        badgeList = msg::IntArray(r, "badgeList");
    recoverSpinThreshold = msg::Int32(r, "recoverSpinThreshold");
    socialConfig = ObjectOrAbsent(r, "socialConfig");
}

}  // namespace tolvaro
