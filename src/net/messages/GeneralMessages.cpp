/*
 * Builds the general request bodies and fills the matching replies. The reply parsers share one
 * order: base Parse, clear the old fields, then read the body only when Succeed. A failed reply
 * parsed into a used object thus leaves its fields empty instead of showing the earlier reply's
 * data.
 */
#include "net/messages/GeneralMessages.h"

#include <algorithm>

#include "model/MessageReaders.h"

namespace tolvaro {

void QKS2CGetRewards::Parse(const json::value& json) {
    QKS2C::Parse(json);
    rewards.clear();
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    rewards = msg::Rewards(r, "rewards");
}

json::object QKC2SClaimRewards::ToJson() const {
    return msg::SingleKeyBody("rewardIds", msg::Int64s(rewardIds));
}

const std::vector<Item>* QKS2CClaimRewards::ItemsOf(int64_t rewardId) const {
    auto it = std::find(rewardIds.begin(), rewardIds.end(), rewardId);
    // For an id that is not found the index equals rewardIds.size(), and the next test rejects it.
    // The size test covers a shorter itemsList: with ids 7 and 9 but one list, ItemsOf(9) has
    // index 1 and gives nullptr. The returned pointer lasts only until itemsList changes or the
    // message is destroyed.
    const auto index = static_cast<size_t>(it - rewardIds.begin());
    if (it == rewardIds.end() || index >= itemsList.size())
        return nullptr;
    return &itemsList[index];
}

void QKS2CClaimRewards::Parse(const json::value& json) {
    QKS2C::Parse(json);
    rewardIds.clear();
    itemsList.clear();
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    rewardIds = msg::Int64Array(r, "rewardIds");
    itemsList = msg::ItemLists(r, "itemsList");
}

void QKS2CGetItemChange::Parse(const json::value& json) {
    QKS2C::Parse(json);
    itemChangeList.reset();
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    // The array is copied, so the message does not depend on the parsed JSON staying alive.
    if (const json::array* list = r.Array("itemChangeList"))
        itemChangeList = *list;
}

json::object QKC2SGetBoxConfig::ToJson() const {
    return msg::SingleKeyBody("islandId", islandId);
}

void QKS2CGetBoxConfig::Parse(const json::value& json) {
    QKS2C::Parse(json);
    boxConfig.reset();
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    boxConfig = msg::ObjectOrAbsent(r, "boxConfig");
}

json::object QKC2SSetGuideFinish::ToJson() const {
    return msg::SingleKeyBody("guideKeys", msg::Strings(guideKeys));
}

json::object QKC2SUploadNotification::ToJson() const {
    json::object body;
    body["token"] = msg::StringOrNull(token);
    body["playerFlag"] = playerFlag;
    return body;
}

json::object QKC2SGiveFeedback::ToJson() const {
    json::object body;
    body["content"] = msg::StringOrNull(content);
    body["email"] = msg::StringOrNull(email);
    body["reason"] = msg::StringOrNull(reason);
    body["productId"] = msg::StringOrNull(productId);
    return body;
}

// Starts from the full body and masks two keys, so a private field added to ToJson must be masked
// here too. The count is in bytes: "hello" shows as "<5 bytes>", and an absent text as "<0
// bytes>".
json::object QKC2SGiveFeedback::LoggedBody() const {
    auto length = [](const std::optional<std::string>& text) {
        return json::value("<" + std::to_string(text ? text->size() : 0) + " bytes>");
    };
    json::object body = ToJson();
    body["content"] = length(content);
    body["email"] = length(email);
    return body;
}

}  // namespace tolvaro
