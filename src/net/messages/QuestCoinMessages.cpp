/*
 * Reads the coin total only on success, clearing it first so a refusal leaves none.
 */
#include "net/messages/QuestCoinMessages.h"

#include "model/MessageReaders.h"

namespace tolvaro {

void QKS2CQueryQuestCoins::Parse(const json::value& json) {
    QKS2C::Parse(json);
    coins.reset();
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    coins = msg::OptTotal(r, "coins");
}

}  // namespace tolvaro
