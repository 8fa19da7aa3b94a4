/*
 * Converts the merge-board messages between JSON and typed fields. Each board request has a ToJson
 * and a matching parse, which must agree on key names so that a stored body rebuilds the same
 * request. Replies run the base parse first, since Succeed() depends on its errorCode, and then
 * choose between the success data and the server's bag. The confirm reply can also move the
 * client's clock while it is being parsed.
 */
#include "net/messages/MergeMessages.h"

#include "model/MessageReaders.h"
#include "net/LoginManager.h"

namespace tolvaro {
namespace {

// The owner path, such as "QKS2CEquipMerge.newEquipList", is handed to each element's parser. The
// lambda may hold it by reference because RecordArray finishes calling it before this function
// returns.
std::vector<EquipInfo> Equips(const json::Reader& r, std::string_view key) {
    const std::string owner = std::string(r.Owner()) + "." + std::string(key);
    return msg::RecordArray<EquipInfo>(
        r, key, [&](const json::value& v) { return EquipInfo::Parse(&v, owner); });
}

// Keeps "no bag sent" apart from "the bag is empty": a missing or null key gives nullopt, while []
// gives an empty vector that is present.
std::optional<std::vector<EquipInfo>> BagWhenSent(const json::Reader& r) {
    if (!r.Value("bagData"))
        return std::nullopt;
    return Equips(r, "bagData");
}

json::array EquipsToJson(const std::vector<EquipInfo>& list) {
    json::array out;
    for (const EquipInfo& e : list)
        out.emplace_back(e.toJson());
    return out;
}

}  // namespace

json::object QKC2SUseEquip::ToJson() const {
    json::object body;
    body["itemId"] = itemId;
    body["equipType"] = msg::StringOrNull(equipType);
    body["index"] = index;
    return body;
}

void QKS2CUseEquip::Parse(const json::value& json) {
    QKS2C::Parse(json);
    json::Reader r(json, ClassName());
    itemId = msg::Int32(r, "itemId");
    equipType = r.OptString("equipType");
    index = msg::Int32(r, "index");
    stars = msg::OptTotal32(r, "stars");
}

// Reads back what ToJson writes; a key renamed in one and not the other would come back as 0 or an
// empty list.
QKC2SEquipMerge QKC2SEquipMerge::parse(const json::object& body) {
    json::Reader r(body, "QKC2SEquipMerge");
    QKC2SEquipMerge request;
    request.itemId = msg::Int32(r, "itemId");
    request.count = msg::Int32(r, "count");
    request.seq = msg::Int32(r, "seq");
    request.equipList = Equips(r, "equipList");
    return request;
}

json::object QKC2SEquipMerge::ToJson() const {
    json::object body;
    body["itemId"] = itemId;
    body["count"] = count;
    body["seq"] = seq;
    body["equipList"] = EquipsToJson(equipList);
    return body;
}

void QKS2CEquipMerge::Parse(const json::value& json) {
    QKS2C::Parse(json);
    json::Reader r(json, ClassName());
    // The echoed keys, sequence number included, are read before the result is tested, so a
    // refusal carries them too.
    itemId = msg::Int32(r, "itemId");
    count = msg::Int32(r, "count");
    sequenceId = msg::Int32(r, "seq");
    // Only one of the two is filled below, so both are cleared first; otherwise a reused object
    // could show an earlier reply's list beside the new result.
    newEquipList.clear();
    bagData.reset();
    if (Succeed())
        newEquipList = Equips(r, "newEquipList");
    else
        bagData = BagWhenSent(r);
}

QKC2SEquipMergeCd QKC2SEquipMergeCd::parse(const json::object& body) {
    json::Reader r(body, "QKC2SEquipMergeCd");
    QKC2SEquipMergeCd request;
    // The guid is 64 bits wide and so bypasses msg::Int32, which would turn a larger value into 0.
    request.guid = r.Int("guid");
    request.opType = msg::Int32(r, "opType");
    request.seq = msg::Int32(r, "seq");
    request.cdTime = msg::Int32(r, "cdTime");
    return request;
}

json::object QKC2SEquipMergeCd::ToJson() const {
    json::object body;
    body["guid"] = guid;
    body["opType"] = opType;
    body["seq"] = seq;
    body["cdTime"] = cdTime;
    return body;
}

void QKS2CEquipMergeCd::Parse(const json::value& json) {
    QKS2C::Parse(json);
    json::Reader r(json, ClassName());
    guid = r.Int("guid");
    gems = msg::OptTotal32(r, "gems");
    seq = msg::Int32(r, "seq");
    // Cleared before the branch, so that equipInfo and bagData never both hold data after a parse.
    equipInfo.reset();
    bagData.reset();
    if (Succeed())
        equipInfo = EquipInfo::Parse(r.Value("equipInfo"), "QKS2CEquipMergeCd.equipInfo");
    else
        bagData = BagWhenSent(r);
}

QKC2SEquipMergeConfirm QKC2SEquipMergeConfirm::parse(const json::object& body) {
    json::Reader r(body, "QKC2SEquipMergeConfirm");
    QKC2SEquipMergeConfirm request;
    request.guidList = msg::Int64Array(r, "guidList");
    request.seq = msg::Int32(r, "seq");
    return request;
}

json::object QKC2SEquipMergeConfirm::ToJson() const {
    json::object body;
    body["guidList"] = msg::Int64s(guidList);
    body["seq"] = seq;
    return body;
}

void QKS2CEquipMergeConfirm::Parse(const json::value& json) {
    QKS2C::Parse(json);
    json::Reader r(json, ClassName());
    guidList = msg::Int64Array(r, "guidList");
    newEquipList = Equips(r, "newEquipList");
    seq = msg::Int32(r, "seq");
    bagData.reset();
    serverTime = 0;
    // Success ends here with no bag and a zero clock, even if the body carries those keys.
    if (Succeed())
        return;
    bagData = BagWhenSent(r);
    serverTime = r.Int("serverTime");
    // Zero stands for no clock sent. The instance test lets the reply be parsed when no login
    // manager exists.
    if (serverTime != 0 && LoginManager::HasInstance())
        LoginManager::Instance().updateServerTime(serverTime);
}

}  // namespace tolvaro
