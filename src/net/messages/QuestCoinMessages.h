#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "net/messages/Protocol.h"

namespace tolvaro {

// Asks the server for the player's coin total, after a viking spin whose reply never came:
// the spin may or may not have been played, so only the server can say what the coins are.
class QKC2SQueryQuestCoins : public QKC2S {
  public:
    std::string Route() const override { return "logic.activityHandler.queryQuestCoins"; }
    json::object ToJson() const override { return {}; }
};

class QKS2CQueryQuestCoins : public QKS2C {
  public:
    static std::shared_ptr<QKS2CQueryQuestCoins> Create() {
        return std::make_shared<QKS2CQueryQuestCoins>();
    }

    // Read only when Succeed; none when the reply does not say.
    std::optional<int64_t> coins;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CQueryQuestCoins"; }
};

}  // namespace tolvaro
