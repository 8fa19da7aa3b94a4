/*
 * Drives a running game server from both sides: a raw TCP client speaks its wire protocol, while
 * the control interface queues, delays or withholds replies, pushes messages and closes
 * connections. A connection does its handshake first, which also fills the route dictionary, then
 * logs in so that the server can tie a player id to the session, then sends requests and reads
 * packages in order of arrival. Request builds a message and Send frames it; on the way back
 * TakePackage cuts packages out of the received bytes and ReadMessage decodes them. The tests
 * compare what the client saw with the counts and the request log that the control interface
 * reports.
 */
#include <gtest/gtest.h>
#include <asio.hpp>
#include <boost/json.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Json.h"
#include "support/DevServer.h"
#include "support/LoadMargin.h"

// Proves the local game server and its control interface end to end, with just enough of the
// wire protocol written out here (package framing, handshake, requests) to drive it.
namespace tolvaro::testing {
namespace {

using namespace std::chrono_literals;

// How long a connect or a read waits for what is expected: what an idle machine needs, times the
// load margin.
constexpr std::chrono::milliseconds kExpected{static_cast<int64_t>(3000 * kLoadMargin)};

constexpr uint8_t kHandshake = 1;
constexpr uint8_t kHandshakeAck = 2;
constexpr uint8_t kHeartbeat = 3;
constexpr uint8_t kData = 4;
constexpr uint8_t kKick = 5;

// A close comes back as type 0 with closed set, so it never equals one of the package types above.
struct Package {
    uint8_t type = 0;
    std::string body;
    bool closed = false;  // the server closed the connection; no package
};

// The id is filled for a response only. A push fills routeCode or route, depending on the lowest
// bit of its flag.
struct Message {
    int type = -1;  // 2 response, 3 push
    uint8_t flag = 0;
    uint32_t id = 0;
    std::optional<uint16_t> routeCode;
    std::string route;
    json::object body;
};

// Puts a four-byte header before the body: the type, then the body length in three bytes, highest
// first. A body of 300 bytes gives the length bytes 00 01 2C. Three bytes hold lengths up to
// 16777215.
std::string Frame(uint8_t type, std::string_view body) {
    std::string out;
    out += static_cast<char>(type);
    out += static_cast<char>((body.size() >> 16) & 0xff);
    out += static_cast<char>((body.size() >> 8) & 0xff);
    out += static_cast<char>(body.size() & 0xff);
    out += body;
    return out;
}

// A bad text is recorded as a failure and yields an empty object, so the calling test goes on and
// its later checks run against missing keys.
json::object ParseObject(std::string_view text) {
    auto doc = json::Parse(text, "DevServerTest");
    if (!doc || !doc->is_object()) {
        ADD_FAILURE() << "not a JSON object: " << text;
        return {};
    }
    return doc->as_object();
}

// One raw TCP connection speaking the package layer; every read is bounded.
class RawConnection {
  public:
    explicit RawConnection(int port) {
        // Starts as a time-out, so it already holds the right error if the handler has not run
        // when the wait ends.
        asio::error_code result = asio::error::timed_out;
        _socket.async_connect({asio::ip::make_address("127.0.0.1"), static_cast<uint16_t>(port)},
                              [&](asio::error_code ec) { result = ec; });
        _io.run_for(kExpected);
        // The pending handler writes to the local result through a reference. Closing the socket
        // cancels the connect, and running the context again lets the handler finish before the
        // constructor returns.
        if (result) {
            _socket.close();
            _io.restart();
            _io.run();
        }
        EXPECT_FALSE(result) << "connect to 127.0.0.1:" << port << ": " << result.message();
    }

    void Send(uint8_t type, std::string_view body = {}) {
        asio::error_code ec;
        asio::write(_socket, asio::buffer(Frame(type, body)), ec);
        EXPECT_FALSE(ec) << ec.message();
    }

    // The next package, a closed marker, or nullopt when nothing came within the time.
    std::optional<Package> Read(std::chrono::milliseconds timeout = kExpected) {
        // One deadline for the whole call, so a package that trickles in piece by piece cannot
        // stretch the wait.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            // Buffered packages are handed out before the close is looked at. A kick that arrives
            // in the same read as the end of the connection is therefore still seen, and the
            // closed marker follows on the next call.
            if (auto package = TakePackage())
                return package;
            if (_closed)
                return Package{0, {}, true};
            const auto left = deadline - std::chrono::steady_clock::now();
            if (left <= 0s)
                return std::nullopt;
            bool done = false;
            _socket.async_read_some(asio::buffer(_chunk), [&](asio::error_code ec, size_t n) {
                done = true;
                // Bytes are kept whatever the error says. An aborted read is the cancel below at
                // work and does not mean that the peer has gone.
                _buffer.append(_chunk.data(), n);
                if (ec && ec != asio::error::operation_aborted)
                    _closed = true;
            });
            // The context stops once it runs out of work, and a stopped context runs no handlers
            // until it is restarted.
            _io.restart();
            _io.run_for(std::chrono::duration_cast<std::chrono::milliseconds>(left));
            // The handler refers to the local done flag and the shared chunk, so it must have run
            // before the next turn of the loop. Bytes that arrived just before the cancel are
            // appended too, and the loop looks at the buffer once more before it gives up.
            if (!done) {
                _socket.cancel();
                _io.restart();
                _io.run();
            }
        }
    }

    // Like Read, passing over the server's heartbeats.
    std::optional<Package> ReadData(std::chrono::milliseconds timeout = kExpected) {
        // Each heartbeat starts a new wait of the full timeout, so the timeout bounds the gap
        // between packages and not the whole call. A closed marker has type 0 and is returned.
        for (;;) {
            auto package = Read(timeout);
            if (!package || package->type != kHeartbeat)
                return package;
        }
    }

    // Handshake and acknowledgement; returns the server's handshake reply.
    json::object Handshake() {
        Send(kHandshake, R"({"sys":{"version":"0.3.0","type":"unity-socket"},"user":{}})");
        auto reply = Read();
        if (!reply || reply->type != kHandshake) {
            ADD_FAILURE() << "no handshake reply";
            return {};
        }
        json::object handshake = ParseObject(reply->body);
        // Keeps the server's route codes for RouteCode. With no "dict" in the reply the dictionary
        // stays empty, and requests then carry route names even when compression is asked for.
        if (const auto* sys = handshake.if_contains("sys"); sys && sys->is_object())
            if (const auto* dict = sys->as_object().if_contains("dict"); dict && dict->is_object())
                _dict = dict->as_object();
        Send(kHandshakeAck);
        return handshake;
    }

    std::optional<uint16_t> RouteCode(std::string_view route) const {
        const json::value* code = _dict.if_contains(route);
        auto n = code ? json::AsInt(*code) : std::nullopt;
        return n ? std::optional<uint16_t>(static_cast<uint16_t>(*n)) : std::nullopt;
    }

    // A request; the route goes as its dictionary code when `compress` and the route has one.
    void Request(uint32_t id, std::string_view route, const json::object& body,
                 bool compress = false) {
        std::string message;
        const auto code = compress ? RouteCode(route) : std::nullopt;
        // The lowest bit says that the route is a two-byte code. The type bits above it stay 0,
        // which marks a request that wants a response.
        message += static_cast<char>(code ? 0x01 : 0x00);
        // The id goes out in groups of seven bits, lowest first, with the high bit set on every
        // byte but the last. Id 300 leaves 44 and then 2, sent as AC 02. Testing at the end of the
        // loop makes id 0 take one byte.
        for (uint32_t rest = id;;) {
            const uint8_t low = rest & 0x7f;
            rest >>= 7;
            message += static_cast<char>(rest ? (low | 0x80) : low);
            if (!rest)
                break;
        }
        // A code is sent high byte first. A name is preceded by its length in one byte, which
        // limits it to 255 characters.
        if (code) {
            message += static_cast<char>(*code >> 8);
            message += static_cast<char>(*code & 0xff);
        } else {
            message += static_cast<char>(route.size());
            message += route;
        }
        message += json::Serialize(body);
        Send(kData, message);
    }

    // The next data package, decoded; a failure when none comes or it is something else.
    Message ReadMessage(std::chrono::milliseconds timeout = kExpected) {
        auto package = ReadData(timeout);
        if (!package || package->type != kData) {
            ADD_FAILURE() << "expected a data package, got "
                          << (!package          ? "nothing"
                              : package->closed ? "a close"
                                                : "type " + std::to_string(package->type));
            return {};
        }
        const std::string& b = package->body;
        Message m;
        m.flag = static_cast<uint8_t>(b[0]);
        // Flag 0x04 gives type 2, a response. Flag 0x07 gives type 3 with the lowest bit set, a
        // push whose route is a code.
        m.type = (m.flag >> 1) & 7;
        size_t at = 1;
        // A response carries an id and no route, a push a route and no id, so the start of the
        // JSON body depends on the type.
        if (m.type == 2) {
            // Undoes the grouping done in Request: AC 02 gives 44 + (2 << 7) = 300. The size check
            // ends the loop if the bytes run out before a last byte is found.
            for (int shift = 0; at < b.size(); shift += 7) {
                const auto byte = static_cast<uint8_t>(b[at++]);
                m.id |= static_cast<uint32_t>(byte & 0x7f) << shift;
                if (!(byte & 0x80))
                    break;
            }
        } else if (m.type == 3 && (m.flag & 1)) {
            m.routeCode = static_cast<uint16_t>((static_cast<uint8_t>(b[1]) << 8) |
                                                static_cast<uint8_t>(b[2]));
            at = 3;
        } else if (m.type == 3) {
            const size_t length = static_cast<uint8_t>(b[1]);
            m.route = b.substr(2, length);
            at = 2 + length;
        }
        m.body = ParseObject(std::string_view(b).substr(at));
        return m;
    }

    // Logs in with the device id and returns the login reply.
    json::object Login(uint32_t id, const std::string& udid) {
        // The device id given here is the uid that the control calls aim at later, so a test that
        // targets a player must log in first.
        Request(id, "connector.entryHandler.login",
                {{"udid", udid},
                 {"fbToken", ""},
                 {"platform", 1},
                 {"appleId", ""},
                 {"reconnect", 0},
                 {"appVersion", 50},
                 {"fbId", ""}},
                true);
        Message reply = ReadMessage();
        // When no reply came, ReadMessage returns a default message with type -1, so this check
        // fails as well and the caller gets an empty object.
        EXPECT_EQ(reply.type, 2);
        EXPECT_EQ(reply.id, id);
        return reply.body;
    }

  private:
    std::optional<Package> TakePackage() {
        // A header or body that is still incomplete stays in the buffer, and Read appends to it
        // until the whole package is there. Bytes after the package are left for the next call.
        if (_buffer.size() < 4)
            return std::nullopt;
        // Each char goes through uint8_t first. Where char is signed, a length byte such as C8
        // would otherwise widen to a negative number instead of 200.
        const size_t length = (static_cast<size_t>(static_cast<uint8_t>(_buffer[1])) << 16) |
                              (static_cast<size_t>(static_cast<uint8_t>(_buffer[2])) << 8) |
                              static_cast<uint8_t>(_buffer[3]);
        if (_buffer.size() < 4 + length)
            return std::nullopt;
        Package package{static_cast<uint8_t>(_buffer[0]), _buffer.substr(4, length), false};
        _buffer.erase(0, 4 + length);
        return package;
    }

    // Must be declared before the socket, which is built from it and has to be destroyed before
    // it.
    asio::io_context _io;
    asio::ip::tcp::socket _socket{_io};
    std::array<char, 4096> _chunk{};
    std::string _buffer;
    bool _closed = false;
    json::object _dict;
};

std::string StringAt(const json::object& obj, std::string_view key) {
    return json::Reader(obj, "DevServerTest").String(key);
}

// The default of -1 keeps a missing number from passing a check for 0 or for a value above 0.
int64_t IntAt(const json::object& obj, std::string_view key) {
    return json::Reader(obj, "DevServerTest").Int(key, -1);
}

// A route no fixture file will ever answer, so queued replies are all it gets.
constexpr std::string_view kQueueRoute = "logic.testHandler.queued";
// The server answers this route by default with type "S2CTestEcho", so it works without a queued
// reply.
constexpr std::string_view kEchoRoute = "logic.testHandler.echo";

}  // namespace

// The base class resets the server's control state before each test. The exact log sizes and the
// indexes into the log below rely on that.
class IntegrationDevServer : public DevServerFixture {};

TEST_F(IntegrationDevServer, GateHandshakeAndQueryEntryPointAtTheConnector) {
    RawConnection gate(Server().GatePort());
    json::object handshake = gate.Handshake();
    EXPECT_EQ(IntAt(handshake, "code"), 200);
    json::Reader sys(handshake["sys"], "DevServerTest");
    EXPECT_EQ(sys.Int("heartbeat"), 3);
    EXPECT_TRUE(gate.RouteCode("gate.gateHandler.queryEntry"));
    EXPECT_TRUE(gate.RouteCode("onProtocol"));
    const json::object* protos = sys.Object("protos");
    ASSERT_NE(protos, nullptr);
    const json::object* serverProtos = json::Reader(*protos, "DevServerTest").Object("server");
    ASSERT_NE(serverProtos, nullptr);
    EXPECT_TRUE(serverProtos->contains("logic.testHandler.proto"));

    gate.Request(1, "gate.gateHandler.queryEntry",
                 {{"deviceId", "it-gate"}, {"platform", 1}, {"appVersion", 50}});
    Message reply = gate.ReadMessage();
    // A response whose flag has no compressed route. Responses are matched to requests by id
    // alone.
    EXPECT_EQ(reply.flag, 0x04);
    EXPECT_EQ(reply.id, 1u);
    EXPECT_EQ(IntAt(reply.body, "code"), 0);
    EXPECT_EQ(StringAt(reply.body, "host"), "127.0.0.1");
    EXPECT_EQ(IntAt(reply.body, "port"), Server().ConnectorPort());
    EXPECT_EQ(IntAt(reply.body, "minAppVersion"), 50);
    EXPECT_TRUE(reply.body.contains("loginFlag"));
    EXPECT_TRUE(reply.body.contains("luaMd5"));

    // The log holds what the server decoded: the body is compared with the one sent, and the route
    // must not turn up as an extra "__route__" key inside it.
    auto logged = Server().Requests("gate.gateHandler.queryEntry");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].server, "gate");
    EXPECT_EQ(StringAt(logged[0].body, "deviceId"), "it-gate");
    EXPECT_FALSE(logged[0].body.contains("__route__"));

    // The gate asks the connector's control state too.
    ASSERT_TRUE(
        Server().QueueReply("gate.gateHandler.queryEntry", {{"code", 0}, {"errorCode", 6}}));
    gate.Request(2, "gate.gateHandler.queryEntry", {});
    // The default gate reply was checked above without an errorCode, so a 6 can only come from the
    // queued reply.
    EXPECT_EQ(IntAt(gate.ReadMessage().body, "errorCode"), 6);
}

TEST_F(IntegrationDevServer, LoginFixtureAndQueuedRepliesInOrderPerPlayer) {
    RawConnection client(Server().ConnectorPort());
    client.Handshake();
    json::object login = client.Login(1, "it-login");
    EXPECT_EQ(StringAt(login, "type"), "S2CLogin");
    EXPECT_EQ(IntAt(login, "reconnect"), 0);
    EXPECT_GT(IntAt(login, "serverTime"), 0);
    EXPECT_TRUE(login.contains("profile"));

    // Sends the route as its dictionary code where there is one. The log check further down shows
    // that the server turned it back into the full name.
    client.Request(2, kEchoRoute, {{"n", 1}}, true);
    EXPECT_EQ(StringAt(client.ReadMessage().body, "type"), "S2CTestEcho");

    ASSERT_TRUE(Server().QueueReplies(
        kQueueRoute, {json::object{{"type", "S2CFirst"}}, json::object{{"type", "S2CSecond"}}},
        DevServerTarget::Uid("it-login")));
    // Stays in the queue for the whole test, because no session logs in as "it-other". The request
    // after the two queued replies would receive it if the server ignored the target.
    ASSERT_TRUE(Server().QueueReply(kQueueRoute, {{"type", "S2CSomeoneElse"}},
                                    DevServerTarget::Uid("it-other")));
    for (const char* expected : {"S2CFirst", "S2CSecond"}) {
        client.Request(3, kQueueRoute, {});
        EXPECT_EQ(StringAt(client.ReadMessage().body, "type"), expected);
    }
    // Both replies for this player are used up by now, so the server falls back to its error reply
    // with code 500.
    client.Request(4, kQueueRoute, {});
    Message fallback = client.ReadMessage();
    EXPECT_EQ(IntAt(fallback.body, "code"), 500) << "another player's reply must not be used";

    auto logged = Server().Requests();
    ASSERT_GE(logged.size(), 2u);
    EXPECT_EQ(logged[0].route, "connector.entryHandler.login");
    EXPECT_EQ(StringAt(logged[0].body, "udid"), "it-login");
    EXPECT_EQ(logged[1].route, kEchoRoute);
    EXPECT_EQ(logged[1].server, "logic");
    EXPECT_EQ(logged[1].uid, "it-login");
    // Counting from the echo request's sequence number leaves the three requests on the queue
    // route: two that got queued replies and one that got the error.
    EXPECT_EQ(Server().Requests(kQueueRoute, logged[1].seq).size(), 3u);
}

TEST_F(IntegrationDevServer, PushReachesItsTargetThenKickAndDropClose) {
    RawConnection alice(Server().ConnectorPort());
    RawConnection bob(Server().ConnectorPort());
    alice.Handshake();
    bob.Handshake();
    alice.Login(1, "it-alice");
    bob.Login(1, "it-bob");

    // The drop below aims at a session id instead of a player, so the id has to be found while bob
    // is still connected.
    std::optional<int64_t> bobSession;
    for (const auto& session : Server().Sessions())
        if (session.uid == "it-bob")
            bobSession = session.sessionId;
    ASSERT_TRUE(bobSession);

    EXPECT_EQ(
        Server().Push({{"type", "S2CPushGameMessage"}, {"n", 1}}, DevServerTarget::Uid("it-alice")),
        1);
    Message push = alice.ReadMessage();
    // Type 3 with the lowest bit set: the route comes as a code, which must equal the one the
    // handshake gave for "onProtocol".
    EXPECT_EQ(push.flag, 0x07);
    EXPECT_EQ(push.routeCode, alice.RouteCode("onProtocol"));
    EXPECT_EQ(IntAt(push.body, "n"), 1);
    // When the test passes this wait runs its full length, so it is kept much shorter than the
    // wait for expected data.
    EXPECT_FALSE(bob.ReadData(300ms)) << "a push for one player reached another";

    EXPECT_EQ(Server().Kick(DevServerTarget::Uid("it-alice")), 1);
    auto kick = alice.ReadData();
    ASSERT_TRUE(kick);
    EXPECT_EQ(kick->type, kKick);
    EXPECT_EQ(StringAt(ParseObject(kick->body), "reason"), "kick");
    // A kick is two events in a fixed order, the package and then the close, so it takes two reads
    // to see both.
    auto afterKick = alice.ReadData();
    ASSERT_TRUE(afterKick);
    EXPECT_TRUE(afterKick->closed);

    EXPECT_EQ(Server().Drop(DevServerTarget::Session(*bobSession)), 1);
    // The first thing read must be the closed marker. A kick package sent before it would come out
    // first and fail the check.
    auto afterDrop = bob.ReadData();
    ASSERT_TRUE(afterDrop);
    EXPECT_TRUE(afterDrop->closed) << "a drop must close without a kick package";
}

TEST_F(IntegrationDevServer, PushesAskedForARouteFollowItsNextReplyInOrderWithOneTime) {
    RawConnection client(Server().ConnectorPort());
    client.Handshake();
    client.Login(1, "it-after");
    ASSERT_TRUE(Server().PushAfter(kEchoRoute,
                                   {json::object{{"type", "S2CPushFirst"}, {"time", "$now"}},
                                    json::object{{"type", "S2CPushSecond"}, {"time", "$now"}}},
                                   DevServerTarget::Uid("it-after")));
    // The reads below depend on the order of arrival: the reply comes first, then the two pushes
    // in the order they were given.
    client.Request(2, kEchoRoute, {{"n", 1}}, true);
    Message reply = client.ReadMessage();
    EXPECT_EQ(reply.flag, 0x04);
    EXPECT_EQ(StringAt(reply.body, "type"), "S2CTestEcho");
    Message first = client.ReadMessage();
    Message second = client.ReadMessage();
    EXPECT_EQ(first.flag, 0x07);
    EXPECT_EQ(StringAt(first.body, "type"), "S2CPushFirst");
    EXPECT_EQ(StringAt(second.body, "type"), "S2CPushSecond");
    EXPECT_GT(IntAt(first.body, "time"), 0);
    // Both "$now" values must be the same number, so the server has to take the time once for the
    // whole group and not once per push.
    EXPECT_EQ(IntAt(first.body, "time"), IntAt(second.body, "time"));

    // The second request gets its reply and nothing after it, which shows that the first reply
    // used up the pushes.
    client.Request(3, kEchoRoute, {{"n", 2}}, true);
    EXPECT_EQ(client.ReadMessage().flag, 0x04);
    EXPECT_FALSE(client.ReadData(300ms)) << "the pushes follow one reply only";
}

TEST_F(IntegrationDevServer, WithheldReplyNeverComesAndDelayedReplyComesLate) {
    RawConnection client(Server().ConnectorPort());
    client.Handshake();
    client.Login(1, "it-timing");

    ASSERT_TRUE(Server().Withhold(kEchoRoute));
    client.Request(2, kEchoRoute, {});
    EXPECT_FALSE(client.ReadData(400ms)) << "a withheld reply was sent";
    // The withhold covered one request. Checking for id 3 also shows that this is the new reply
    // and not the withheld one arriving late.
    client.Request(3, kEchoRoute, {});
    EXPECT_EQ(client.ReadMessage().id, 3u);

    ASSERT_TRUE(Server().DelayReply(kEchoRoute, 300));
    // The clock starts before the request is sent, so the measured time contains the whole delay.
    // Only a lower bound is checked, and a slow machine cannot break it.
    const auto sent = std::chrono::steady_clock::now();
    client.Request(4, kEchoRoute, {});
    EXPECT_EQ(client.ReadMessage().id, 4u);
    EXPECT_GE(std::chrono::steady_clock::now() - sent, 300ms);
}

TEST_F(IntegrationDevServer, SilencedConnectionStaysOpenButGetsNothing) {
    RawConnection client(Server().ConnectorPort());
    client.Handshake();
    client.Login(1, "it-silent");

    EXPECT_EQ(Server().Silence(DevServerTarget::Uid("it-silent")), 1);
    client.Request(2, kEchoRoute, {});
    // The count is of sessions the push was aimed at, so it is 1 even though the client receives
    // nothing.
    EXPECT_EQ(Server().Push({{"type", "S2CPushGameMessage"}}, DevServerTarget::Uid("it-silent")),
              1);
    client.Send(kHeartbeat);
    // A close would be returned as a package with closed set, so an empty result shows both that
    // no data came and that the connection is still open.
    EXPECT_FALSE(client.ReadData(400ms)) << "a silenced connection got data or was closed";
    EXPECT_EQ(Server().Requests(kEchoRoute).size(), 1u) << "the request still reaches the server";
}

TEST_F(IntegrationDevServer, ContentServerServesFilesAndRefusesPathsOutOfItsFolder) {
    HttpReply ping = Server().GetContent("/ping.txt");
    EXPECT_EQ(ping.status, 200);
    EXPECT_EQ(ping.body, "content server is up\n");
    EXPECT_EQ(Server().GetContent("/missing.txt").status, 404);
    // Three ways to climb out of the folder: plain, percent-encoded, and down one level then up
    // two. Status 403 tells a refusal from the 404 of a file that does not exist.
    for (const char* path : {"/../README.md", "/%2e%2e/README.md", "/sub/../../app.js"})
        EXPECT_EQ(Server().GetContent(path).status, 403) << path;
}

}  // namespace tolvaro::testing
