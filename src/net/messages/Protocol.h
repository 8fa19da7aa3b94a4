#pragma once

#include <boost/json/value.hpp>
#include <functional>
#include <memory>
#include <string>

#include "engine/Json.h"

namespace tolvaro {

// What every message, sent or received, offers the network manager.
class IProtocol {
  public:
    virtual ~IProtocol() = default;
    // The server route; empty for replies and pushes, which carry none.
    virtual std::string Route() const = 0;
    // A new JSON object on every call; keys in the order the server expects them.
    virtual json::object ToJson() const = 0;
    virtual void Execute() = 0;
    virtual void Parse(const json::value& json) = 0;
};

// Base of every request. A request holds one property per body key.
class QKC2S : public IProtocol {
  public:
    void Execute() override {}
    void Parse(const json::value&) override {}
    // The body as the request log shows it (secrets are masked there as well); a request that
    // carries the player's own words leaves them out.
    virtual json::object LoggedBody() const { return ToJson(); }
};

// Base of every reply and push. Parse of a derived class calls this first, then reads its own
// keys; nothing read from the wire throws.
class QKS2C : public IProtocol {
  public:
    // What a reply whose "errorCode" cannot be read as a number holds: a failure, never a
    // success.
    static constexpr int kUnreadableErrorCode = -1;

    int errorCode = 0;

    bool Succeed() const { return errorCode == 0; }
    int getErrorCode() const { return errorCode; }
    // The localised text of errorCode.
    std::string showErrorMsg() const;

    std::string Route() const override { return {}; }
    json::object ToJson() const override { return {}; }
    void Execute() override {}
    void Parse(const json::value& json) override;

  protected:
    // The class name the log lines of a parser name.
    virtual const char* ClassName() const { return "QKS2C"; }
};

// Builds an empty reply object of one type; the factory table maps type names to these.
using S2CFactory = std::function<std::shared_ptr<QKS2C>()>;

}  // namespace tolvaro
