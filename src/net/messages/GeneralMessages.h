#pragma once

#include <boost/json/value.hpp>
#include <memory>
#include <optional>

#include "net/messages/Protocol.h"

namespace tolvaro {

// Changes made to the player's items while the player was offline.
class QKC2SGetItemChange : public QKC2S {
  public:
    std::string Route() const override { return "logic.logicHandler.getItemChange"; }
    json::object ToJson() const override { return {}; }
};

class QKS2CGetItemChange : public QKS2C {
  public:
    static std::shared_ptr<QKS2CGetItemChange> Create() {
        return std::make_shared<QKS2CGetItemChange>();
    }

    // Held as sent; read only when Succeed.
    std::optional<json::array> itemChangeList;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CGetItemChange"; }
};

}  // namespace tolvaro
