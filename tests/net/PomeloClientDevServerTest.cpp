/*
 * Runs PomeloClient against a development server over real sockets and checks the handshake,
 * requests, pushes, protobuf bodies, heartbeats and the ways a connection ends. The fixture owns
 * one client and records its state changes in order. Connect opens the socket and then performs
 * the handshake, Login adds a login request on top, and Request steps the engine until an answer
 * or a time-out. Control calls on the server then act on the connection that logged in under a
 * given udid.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/Engine.h"
#include "net/FakePomeloPeer.h"
#include "net/PomeloClient.h"
#include "support/DevServer.h"

namespace tolvaro::pomelo {
namespace {

using testing::StepFor;
using testing::StepUntil;
using namespace std::chrono_literals;

// The client against the real Pomelo server (devserver/): heartbeat 3 s, the route dictionary,
// and protobuf bodies on "logic.testHandler.proto".
class IntegrationPomeloClient : public tolvaro::testing::DevServerFixture {
  protected:
    void SetUp() override {
        DevServerFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop by
        // itself.
        if (IsSkipped())
            return;
        Engine::Instance().Reset();
        client = std::make_unique<PomeloClient>();
        client->AddNetWorkStateChanged([this](NetWorkState s) { states.push_back(s); });
    }
    void TearDown() override {
        // The client goes before the engine is reset, the reverse of the order in SetUp.
        client.reset();
        Engine::Instance().Reset();
    }

    void Connect(int port) {
        bool connected = false;
        client->InitClient("127.0.0.1", port, [&] { connected = true; });
        // The handshake may start only once the socket is connected, so the two callbacks are
        // awaited one after the other.
        ASSERT_TRUE(StepUntil([&] { return connected; }));
        bool shaken = false;
        ASSERT_TRUE(client->connect([&](const boost::json::value&) { shaken = true; }));
        ASSERT_TRUE(StepUntil([&] { return shaken; }));
    }

    // Sends a request and waits for its response.
    std::optional<boost::json::value> Request(const std::string& route,
                                              const boost::json::value& body,
                                              std::chrono::milliseconds timeout = 5s) {
        std::optional<boost::json::value> reply;
        uint32_t id = client->request(
            route, body, [&](uint32_t, const boost::json::value& data) { reply = data; });
        EXPECT_GT(id, 0u) << route;
        // Id 0 means nothing was sent, so there is no answer to wait for. The caller sees an empty
        // optional both then and after a time-out.
        if (id == 0 || !StepUntil([&] { return reply.has_value(); }, timeout))
            return std::nullopt;
        return reply;
    }

    // Logs in on the connector as `udid`, so the control calls can aim at this connection.
    void Login(const std::string& udid) {
        Connect(Server().ConnectorPort());
        auto reply = Request("connector.entryHandler.login", boost::json::object{{"udid", udid}});
        ASSERT_TRUE(reply);
    }

    std::unique_ptr<PomeloClient> client;
    std::vector<NetWorkState> states;
};

TEST_F(IntegrationPomeloClient, GateQueryAfterHandshakeAndAck) {
    Connect(Server().GatePort());
    EXPECT_TRUE(client->IsConnect());
    EXPECT_TRUE(client->protocol()->heartBeatService()->started());
    // The interval is in milliseconds, so the server's 3 s appear as 3000.
    EXPECT_EQ(client->protocol()->heartBeatService()->interval(), 3000);
    // The server drops requests sent before the acknowledgement: an answer shows it went out.
    auto reply = Request("gate.gateHandler.queryEntry", boost::json::object{{"version", 50}});
    ASSERT_TRUE(reply);
    // The gate's answer names the connector, the port that Login connects to.
    EXPECT_EQ(json::AsInt(reply->at("port")), Server().ConnectorPort());
    EXPECT_EQ(reply->at("host"), "127.0.0.1");
}

TEST_F(IntegrationPomeloClient, DictionaryRequestAndPush) {
    Login("net-push");
    const auto& messages = client->protocol()->messageProtocol();
    // Both a push route and a request route must be in the dictionary received during the
    // handshake.
    EXPECT_TRUE(messages.compresses("onProtocol"));
    EXPECT_TRUE(messages.compresses("connector.entryHandler.login"));

    auto echo = Request("logic.testHandler.echo", boost::json::object{{"text", "hello"}});
    ASSERT_TRUE(echo);
    EXPECT_EQ(echo->at("type"), "S2CTestEcho");
    // The server's own log shows what arrived, which the reply alone would not prove.
    auto logged = Server().Requests("logic.testHandler.echo");
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back().body.at("text"), "hello");

    std::vector<boost::json::value> pushes;
    // The handler is registered before the push is sent, so the push cannot arrive unheard.
    client->on("onProtocol", [&](const boost::json::value& data) { pushes.push_back(data); });
    auto sent = Server().Push(boost::json::object{{"type", "S2CPushGameMessage"}, {"n", 1}},
                              tolvaro::testing::DevServerTarget::Uid("net-push"));
    ASSERT_EQ(sent, 1);
    ASSERT_TRUE(StepUntil([&] { return !pushes.empty(); }));
    EXPECT_EQ(pushes[0].at("type"), "S2CPushGameMessage");
    EXPECT_EQ(pushes[0].at("n"), 1);
}

TEST_F(IntegrationPomeloClient, ProtobufRoute) {
    Login("net-proto");
    auto reply =
        Request("logic.testHandler.proto", boost::json::object{{"text", "abc"}, {"number", 8}});
    ASSERT_TRUE(reply);
    // The reply mixes strings, a negative number, a fraction and a list of nested items. The
    // itemType of 0 must appear as a field, not be left out as a default.
    EXPECT_EQ(*reply, boost::json::parse(R"({"type":"S2CProtoTest","text":"abc","number":8,)"
                                         R"("negative":-8,"ratio":2.0,"items":[{"itemType":0,)"
                                         R"("itemCount":8},{"itemType":2,"itemCount":3}]})"));
    // The server decoded the proto body back to the same request.
    auto logged = Server().Requests("logic.testHandler.proto");
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back().body.at("number"), 8);
    EXPECT_EQ(logged.back().body.at("text"), "abc");
}

TEST_F(IntegrationPomeloClient, HeartbeatKeepsTheConnectionOverSeveralIntervals) {
    Connect(Server().GatePort());
    // The server closes a connection after 6 s without a heartbeat from the client.
    auto start = std::chrono::steady_clock::now();
    // Ten seconds span three heartbeat intervals and exceed the server's 6 s limit, so the
    // connection survives only if heartbeats really go out.
    StepFor(10s);
    // The server's limit runs in real time, so the test confirms that real time has passed.
    EXPECT_GT(std::chrono::steady_clock::now() - start, 9s);
    EXPECT_TRUE(client->IsConnect());
    // A drop followed by a reconnect would leave further entries here.
    EXPECT_EQ(states, (std::vector{NetWorkState::CONNECTING, NetWorkState::CONNECTED}));
    EXPECT_TRUE(Request("gate.gateHandler.queryEntry", boost::json::object{{"version", 50}}));
}

TEST_F(IntegrationPomeloClient, SilentServerIsDetectedAfterTheHeartbeatTimeOut) {
    Login("net-silent");
    ASSERT_EQ(Server().Silence(tolvaro::testing::DevServerTarget::Uid("net-silent")), 1);
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(StepUntil([&] { return client->disposed(); }, 12s));
    auto waited = std::chrono::steady_clock::now() - start;
    // Twice the interval is 6 s, counted from the last sign of life. That may lie up to 3 s before
    // the silence began, which leaves at least about 3 s to wait.
    EXPECT_GT(waited, 3s) << "not before twice the interval since the last sign of life";
    // A little more stepping lets the state change arrive after disposed() has turned true.
    StepFor(50ms);
    EXPECT_EQ(states.back(), NetWorkState::DISCONNECTED);
}

TEST_F(IntegrationPomeloClient, KickAndDropEndTheConnection) {
    for (bool kick : {true, false}) {
        SCOPED_TRACE(kick ? "kick" : "drop");
        // A disposed client is not reused, and the listener added in SetUp belonged to the old
        // one, so each round sets up both again.
        client = std::make_unique<PomeloClient>();
        states.clear();
        client->AddNetWorkStateChanged([this](NetWorkState s) { states.push_back(s); });
        // Separate udids keep the second round's control call from matching the first round's
        // connection.
        std::string udid = kick ? "net-kick" : "net-drop";
        Login(udid);
        auto target = tolvaro::testing::DevServerTarget::Uid(udid);
        ASSERT_EQ(kick ? Server().Kick(target) : Server().Drop(target), 1);
        ASSERT_TRUE(StepUntil([&] { return client->disposed(); }));
        StepFor(50ms);
        EXPECT_EQ(states, (std::vector{NetWorkState::CONNECTING, NetWorkState::CONNECTED,
                                       NetWorkState::DISCONNECTED}));
    }
}

}  // namespace
}  // namespace tolvaro::pomelo
