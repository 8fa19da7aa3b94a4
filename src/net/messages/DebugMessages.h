#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "net/messages/Protocol.h"
#include "net/messages/SocialMessages.h"

namespace tolvaro {

// The answer to every debug command; it names the command's route.
class QKS2CDebug : public QKS2C {
  public:
    static std::shared_ptr<QKS2CDebug> Create() { return std::make_shared<QKS2CDebug>(); }

    std::optional<std::string> route;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CDebug"; }
};

// A debug push with the keys of the gift list, read whatever the error code.
class QKS2CDebugCommond : public QKS2CGetGifts {
  public:
    static std::shared_ptr<QKS2CDebugCommond> Create() {
        return std::make_shared<QKS2CDebugCommond>();
    }

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CDebugCommond"; }
};

#ifdef TOLVARO_DEBUG_TOOLS
// Debug commands reach the server's GM handler; release builds hold none of them.
class QKC2SDebugCommon : public QKC2S {
  public:
    std::optional<std::string> command;
    // Each sent as "param1" to "param3" only when not empty.
    std::string params1;
    std::string params2;
    std::string params3;

    std::string Route() const override { return "gm.gmHandler.debugCommon"; }
    json::object ToJson() const override;
};

// Sets the count of one item kind.
class QKC2SDebugItemNum : public QKC2S {
  public:
    int32_t itemType = 0;
    int64_t num = 0;

    std::string Route() const override { return "gm.gmHandler.debugItemNum"; }
    json::object ToJson() const override;
};

// Forces the next spin's result.
class QKC2SDebugSpinResult : public QKC2S {
  public:
    std::optional<std::string> itemType;

    std::string Route() const override { return "gm.gmHandler.debugSpinResult"; }
    json::object ToJson() const override;
};

// Makes the server attack one of the player's buildings.
class QKC2SDebugBeAttack : public QKC2S {
  public:
    int32_t buildingType = 0;

    std::string Route() const override { return "gm.gmHandler.debugBeAttack"; }
    json::object ToJson() const override;
};

// A debug command on a route of the caller's choice, with its body as given.
class QKC2SDebugComond : public QKC2S {
  public:
    std::string debugRoute;
    json::object obj;

    std::string Route() const override { return debugRoute; }
    json::object ToJson() const override { return obj; }
};
#endif

}  // namespace tolvaro
