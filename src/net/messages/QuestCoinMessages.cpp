#include "net/messages/QuestCoinMessages.h"

namespace tolvaro {

void QKS2CQueryQuestCoins::Parse(const json::value& json) {
    QKS2C::Parse(json);
    coins.reset();
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    coins = r.OptInt("coins");
}

}  // namespace tolvaro
