#pragma once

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
#endif

}  // namespace tolvaro
