/*
 * Writes the pet requests and reads their replies. Each reply follows one order: the base parse
 * sets errorCode, the fields go back to their defaults, and the body is read only on success.
 * After a refusal the fields therefore hold defaults, not data from an earlier parse.
 */
#include "net/messages/PetMessages.h"

#include "model/MessageReaders.h"

namespace tolvaro {
namespace {

// Returns a copy, so the value outlives the reply body it came from. A null value counts as not
// sent.
std::optional<json::value> HeldWhenSent(const json::Reader& r, std::string_view key) {
    if (const json::value* v = r.Value(key))
        return *v;
    return std::nullopt;
}

}  // namespace

json::object QKC2SHatchPet::ToJson() const {
    return msg::SingleKeyBody("petId", petId);
}

void QKS2CHatchPet::Parse(const json::value& json) {
    QKS2C::Parse(json);
    petInBattle = petFoodComm = petExp = 0;
    petLevelConfigList.reset();
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    petInBattle = msg::Int32(r, "petInBattle");
    petFoodComm = msg::Int32(r, "petFoodComm");
    petExp = msg::Int32(r, "petExp");
    petLevelConfigList = HeldWhenSent(r, "petLevelConfigList");
}

json::object QKC2SFeedPet::ToJson() const {
    json::object body;
    body["petId"] = petId;
    body["foodType"] = foodType;
    return body;
}

void QKS2CFeedPet::Parse(const json::value& json) {
    QKS2C::Parse(json);
    // The reset has to precede the early return, or a refused feeding would still show the
    // previous pet and totals.
    petInfo = PetInfo{};
    stars.reset();
    petExp = petFoodComm = 0;
    freeFeedCD = 0;
    petLevelConfigList.reset();
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    petInfo = PetInfo::Parse(r.Value("petInfo"), "QKS2CFeedPet.petInfo");
    stars = msg::OptTotal32(r, "stars");
    petExp = msg::Int32(r, "petExp");
    petFoodComm = msg::Int32(r, "petFoodComm");
    // Read at full 64-bit width to match its field, unlike the 32-bit counts beside it.
    freeFeedCD = r.Int("freeFeedCD");
    petLevelConfigList = HeldWhenSent(r, "petLevelConfigList");
}

json::object QKC2SSetPetInBattle::ToJson() const {
    return msg::SingleKeyBody("petId", petId);
}

void QKS2CSetPetInBattle::Parse(const json::value& json) {
    QKS2C::Parse(json);
    // Leaves 0 as the id on a refusal, so callers need Succeed() before using it.
    petId = 0;
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    petId = msg::Int32(r, "petId");
}

}  // namespace tolvaro
