#pragma once

#include <gtest/gtest.h>
#include <boost/json/value.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"

namespace tolvaro::testing {

// Which player or connection a control call aims at. Empty: every one the call allows.
struct DevServerTarget {
    std::optional<std::string> uid;    // the udid the session logged in with
    std::optional<int64_t> sessionId;  // from Sessions()
    bool all = false;                  // kick and drop need a target or this

    static DevServerTarget Uid(std::string uid) { return {std::move(uid), std::nullopt, false}; }
    static DevServerTarget Session(int64_t id) { return {std::nullopt, id, false}; }
    static DevServerTarget All() { return {std::nullopt, std::nullopt, true}; }
};

// One request as the server received it.
struct DevServerRequest {
    int64_t seq = 0;
    std::string server;  // "gate", "connector" or "logic"
    std::string route;
    std::optional<std::string> uid;
    std::optional<int64_t> sessionId;
    json::object body;
};

struct DevServerSession {
    int64_t sessionId = 0;
    std::optional<std::string> uid;
    std::string address;
};

struct HttpReply {
    long status = 0;  // 0 when the server could not be reached
    std::string body;
};

// The local game server that the test run started (devserver/README.md): its ports and its
// control interface. Every call waits at most a few seconds; a call that fails reports a test
// failure with the server's answer and returns false, nullopt or an empty list.
class DevServer {
  public:
    // The server named by the state folder in TOLVARO_DEVSERVER_STATE; nullopt when the
    // variable is unset. A set variable whose state file cannot be read is a test failure.
    static std::optional<DevServer> FromEnvironment();
    // Reads STATE_DIR/devserver.json; nullopt (with a failure) when it is missing or malformed.
    static std::optional<DevServer> FromStateDir(const std::string& stateDir);

    int64_t Pid() const { return _pid; }
    int GatePort() const { return _gatePort; }
    int ConnectorPort() const { return _connectorPort; }
    int ControlPort() const { return _controlPort; }
    int ContentPort() const { return _contentPort; }
    std::string ContentUrl(std::string_view path) const;

    bool QueueReply(std::string_view route, const json::object& reply,
                    const DevServerTarget& target = {}) const;
    bool QueueReplies(std::string_view route, const json::array& replies,
                      const DevServerTarget& target = {}) const;
    // Answers the next `count` requests of the route `ms` later (count 0: until Reset).
    bool DelayReply(std::string_view route, int ms, int count = 1,
                    const DevServerTarget& target = {}) const;
    // Never answers the next `count` requests of the route (count 0: until Reset).
    bool Withhold(std::string_view route, int count = 1, const DevServerTarget& target = {}) const;
    // Pushes the message on "onProtocol" (or `route`); returns how many sessions got it.
    std::optional<int> Push(const json::object& message, const DevServerTarget& target = {},
                            std::string_view route = "onProtocol") const;
    // Right after the next reply on `route` (for the target), the server pushes `messages` to
    // the player who asked, in order.
    bool PushAfter(std::string_view route, const json::array& messages,
                   const DevServerTarget& target = {}) const;
    // A kick package (type 5) with {"reason": reason}, then the server closes the connection.
    std::optional<int> Kick(const DevServerTarget& target, std::string_view reason = "kick") const;
    // Closes the connection without a kick, as a network failure would.
    std::optional<int> Drop(const DevServerTarget& target) const;
    // The server sends nothing more to the target (no replies, pushes or heartbeats) but keeps
    // the connection open, so the client's heartbeat time-out can be seen.
    std::optional<int> Silence(const DevServerTarget& target) const;
    // Forgets queued replies, delays, withholds and the request log.
    bool Reset() const;

    std::vector<DevServerRequest> Requests(std::string_view route = {}, int64_t since = 0) const;
    std::vector<DevServerSession> Sessions() const;

    // Plain HTTP GET of a content-server path, sent as written (no "../" folding).
    HttpReply GetContent(std::string_view path) const;

    // Content-server steering (paths as "android/v50/..."). A fault ("404", "stall",
    // "truncate" after `bytes` bytes or half the body, "corrupt") applies to the next `count`
    // requests of the path (0: until reset); a replacement body serves `text` until reset.
    bool ContentFault(std::string_view path, std::string_view fault, int count = 1,
                      std::optional<int> bytes = std::nullopt) const;
    bool ContentFile(std::string_view path, std::string_view text) const;
    // The paths served since the last reset, in order.
    std::vector<std::string> ContentRequests() const;
    // The Range header of each request for `path` in order ("" for a request of the whole file).
    std::vector<std::string> ContentRanges(const std::string& path) const;
    bool ContentReset() const;

  private:
    std::optional<json::object> Call(std::string_view method, std::string_view path,
                                     const json::object* body) const;
    std::optional<json::object> CallPort(int port, std::string_view method, std::string_view path,
                                         const json::object* body) const;

    int64_t _pid = 0;
    int _gatePort = 0;
    int _connectorPort = 0;
    int _controlPort = 0;
    int _contentPort = 0;
};

// Base of integration suites that need the server (name the suite Integration...): skips when
// no server was started, resets its control state before each test.
class DevServerFixture : public ::testing::Test {
  protected:
    void SetUp() override;

    const DevServer& Server() const { return *_server; }

  private:
    std::optional<DevServer> _server;
};

}  // namespace tolvaro::testing
