/*
 * Tests PomeloClient against a peer whose bytes the test writes itself, covering framing,
 * dispatch, request ids, heartbeats, failures and time-outs. Most tests connect through the
 * fixture, write packages or read what the client sent, and step the engine until the effect
 * shows. Arriving packages are queued without the engine's help and dispatched during fixed steps,
 * so a test can fill the queue first and then watch it drain. State changes and exception codes
 * are collected in fixture lists that tests clear when they replace the client.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "engine/Log.h"
#include "net/FakePomeloPeer.h"
#include "net/Hex.h"
#include "net/MessageProtocol.h"
#include "net/PackageProtocol.h"
#include "net/PomeloClient.h"
#include "net/PomeloPeerFixture.h"
#include "support/LoadMargin.h"

namespace tolvaro::pomelo {
namespace {

using testing::FakePomeloPeer;
using testing::FromHex;
using testing::StepUntil;
using namespace std::chrono_literals;

// The client against a scripted peer on 127.0.0.1: the cases the real server will not produce
// on request (silence, malformed bytes, floods), and the connection's threading.
class IntegrationPomeloPeer : public testing::PomeloPeerFixture {};

TEST_F(IntegrationPomeloPeer, HandshakeRequestResponseAndPush) {
    FakePomeloPeer peer;
    // A heartbeat of 0 leaves the heartbeat service stopped. The dictionary gives the two routes
    // the codes 1 and 2, which travel in place of their names.
    Connect(peer, {{"heartbeat", 0}, {"dict", {{"logic.a.b", 1}, {"onProtocol", 2}}}});
    // The comparison is on the serialized text, so the order of the keys matters as well.
    EXPECT_EQ(boost::json::serialize(peer.handshakeRequest()),
              R"({"sys":{"version":"0.3.0","type":"unity-socket"},"user":{}})");
    EXPECT_EQ(states, (std::vector{NetWorkState::CONNECTING, NetWorkState::CONNECTED}));
    EXPECT_FALSE(client->protocol()->heartBeatService()->started());

    std::vector<std::string> replies;
    uint32_t id =
        client->request("logic.a.b", boost::json::object{{"x", 1}},
                        [&](uint32_t rid, const boost::json::value& data) {
                            replies.push_back(std::to_string(rid) + boost::json::serialize(data));
                        });
    EXPECT_EQ(id, 1u);
    client->on("onProtocol", [&](const boost::json::value& data) {
        replies.push_back("push" + boost::json::serialize(data));
    });
    auto sent = peer.read();
    ASSERT_TRUE(sent);
    auto frame = Frame(*sent);
    EXPECT_EQ(frame.type, MessageType::MSG_REQUEST);
    EXPECT_TRUE(frame.compressRoute);
    EXPECT_EQ(frame.routeCode, 1);
    EXPECT_EQ(std::string(frame.payload.begin(), frame.payload.end()), R"({"x":1})");

    // The response and a compressed push in one write, then an uncompressed push split in two.
    auto both = testing::Concat(
        PackageProtocol::encode(PackageType::PKG_DATA, FromHex("04017b226f6b223a317d")),
        PackageProtocol::encode(PackageType::PKG_DATA, FromHex("0700027b2261223a317d")));
    // The first package answers request 1. The second names its route only by code 2, so it
    // reaches the onProtocol handler through the dictionary.
    peer.write(both);
    auto plain = PackageProtocol::encode(PackageType::PKG_DATA,
                                         FromHex("060a6f6e50726f746f636f6c7b2262223a327d"));
    // Three bytes end inside the four-byte header, so the assembler must hold them until the rest
    // comes.
    peer.write(Bytes(plain.begin(), plain.begin() + 3));
    // Seeing exactly two entries first proves that the cut package was not delivered early.
    ASSERT_TRUE(StepUntil([&] { return replies.size() == 2; }));
    peer.write(Bytes(plain.begin() + 3, plain.end()));
    ASSERT_TRUE(StepUntil([&] { return replies.size() == 3; }));
    EXPECT_EQ(replies,
              (std::vector<std::string>{R"(1{"ok":1})", R"(push{"a":1})", R"(push{"b":2})"}));
    // The response removed its request; pushes never had an entry.
    EXPECT_EQ(client->pendingRequests(), 0u);
}

TEST_F(IntegrationPomeloPeer, OnePackagePerFixedStep) {
    FakePomeloPeer peer;
    Connect(peer);
    int pushes = 0;
    client->on("r", [&](const boost::json::value&) { ++pushes; });
    Bytes burst;
    for (int i = 0; i < 5; ++i)
        burst = testing::Concat(
            burst, PackageProtocol::encode(PackageType::PKG_DATA, FromHex("0601727b7d")));
    peer.write(burst);
    auto transporter = client->protocol()->transporter();
    auto deadline = std::chrono::steady_clock::now() + 5s;
    // This waits by sleeping, not stepping, because a step would already take packages from the
    // queue.
    while (transporter->queuedPackages() < 5 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_EQ(transporter->queuedPackages(), 5u);
    // With a fixed step of 0.02 s the totals are 0.01, 0.02, 0.04 and 0.10 s, which make 0, 1, 2
    // and 5 steps and as many pushes.
    Step(0.01);
    EXPECT_EQ(pushes, 0) << "no fixed step yet";
    Step(0.01);
    EXPECT_EQ(pushes, 1);
    Step(0.02);
    EXPECT_EQ(pushes, 2);
    Step(0.06);
    EXPECT_EQ(pushes, 5);
}

TEST_F(IntegrationPomeloPeer, HandlerThatDisconnectsDoesNotDeadlock) {
    FakePomeloPeer peer;
    Connect(peer);
    // Dropping the entries from connecting lets the check below see only what the disconnect
    // causes.
    states.clear();
    int pushes = 0;
    // Disconnecting from inside a handler happens in the middle of dispatch, so it must not wait
    // for that dispatch to finish. The second call must do no harm.
    client->on("r", [&](const boost::json::value&) {
        ++pushes;
        client->disconnect();
        client->disconnect();
    });
    Bytes burst;
    for (int i = 0; i < 50; ++i)
        burst = testing::Concat(
            burst, PackageProtocol::encode(PackageType::PKG_DATA, FromHex("0601727b7d")));
    peer.write(burst);
    ASSERT_TRUE(StepUntil([&] { return pushes > 0; }));
    // Half a second holds 25 fixed steps, enough to deliver many of the other 49 packages if the
    // queue had outlived the disconnect.
    Advance(0.5);
    EXPECT_EQ(pushes, 1);
    EXPECT_TRUE(client->disposed());
    EXPECT_TRUE(states.empty()) << "disconnecting raises no state change";
    EXPECT_TRUE(peer.waitClosed());
}

TEST_F(IntegrationPomeloPeer, MalformedPackagesCloseTheConnection) {
    struct Case {
        const char* name;
        const char* hex;
    };
    // The first row fails on its header alone, since 000801 is a length of 2049. The other rows
    // are complete packages, so they pass the assembler and fail while the message is decoded.
    const Case cases[] = {
        {"body above the cap", "04000801"},
        {"id varint of six bytes", "0400000704808080808001"},
        {"route past the end", "04000003060561"},
        {"route code not in the dictionary", "04000005070009 7b7d"},
        {"body not JSON", "0400000406016178"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        client = std::make_unique<PomeloClient>();
        // The cap is set before connecting, so that it applies to this connection's stream.
        client->maxBodyLength = 1024;
        states.clear();
        client->AddNetWorkStateChanged([this](NetWorkState s) { states.push_back(s); });
        FakePomeloPeer peer;
        Connect(peer);
        // A request is left open on purpose: closing the connection must not complete it with
        // made-up data.
        client->request("r", [](uint32_t, const boost::json::value&) { FAIL() << "no response"; });
        // The error count is cumulative, so only its increase says anything about this row.
        int errors = Log::ErrorCount();
        peer.write(FromHex(c.hex));
        ASSERT_TRUE(StepUntil([&] { return client->disposed(); }));
        Advance(0.1);
        EXPECT_EQ(states.back(), NetWorkState::DISCONNECTED);
        EXPECT_GT(Log::ErrorCount(), errors);
        EXPECT_TRUE(peer.waitClosed());
    }
}

TEST_F(IntegrationPomeloPeer, OneWriterForHeartbeatsAndRequests) {
    FakePomeloPeer peer;
    Connect(peer);
    // The thread holds the transporter itself and does not touch the client, which the main thread
    // is using for requests.
    auto transporter = client->protocol()->transporter();
    constexpr int kHeartbeats = 2000;
    constexpr int kRequests = 200;
    std::thread beats([transporter] {
        for (int i = 0; i < kHeartbeats; ++i)
            transporter->send(PackageProtocol::encode(PackageType::PKG_HEARTBEAT));
    });
    boost::json::object big{{"fill", std::string(8000, 'z')}};
    // Ids must run from 1 without gaps, and a null callback is accepted.
    for (int i = 1; i <= kRequests; ++i)
        ASSERT_EQ(client->request("logic.a.b", big, nullptr), static_cast<uint32_t>(i));
    // The peer has read nothing so far, although the requests alone come to about 1.6 MB. Sending
    // must therefore not wait for the other side to read.
    beats.join();

    int heartbeats = 0;
    uint32_t nextId = 1;
    // Heartbeats and requests may mix in any order, but the requests among them must keep their id
    // order.
    while (heartbeats < kHeartbeats || nextId <= kRequests) {
        auto package = peer.read();
        ASSERT_TRUE(package) << heartbeats << " heartbeats, next id " << nextId;
        if (package->type == PackageType::PKG_HEARTBEAT) {
            EXPECT_EQ(package->length, 0);
            ++heartbeats;
            continue;
        }
        ASSERT_EQ(package->type, PackageType::PKG_DATA);
        auto frame = Frame(*package);
        ASSERT_EQ(frame.id, nextId++);
        // Two writers mixing their bytes would break a header, an id or this length.
        ASSERT_EQ(frame.payload.size(), boost::json::serialize(big).size());
    }
}

TEST_F(IntegrationPomeloPeer, RequestIdsWrapAndEachRequestEndsOnce) {
    FakePomeloPeer peer;
    Connect(peer);
    std::map<uint32_t, int> calls;
    auto count = [&](uint32_t id, const boost::json::value&) { ++calls[id]; };
    // The value set here is the id the next request tries first; the highest is 2^31 - 1.
    client->setReqId(MessageProtocol::MaxRequestId);
    EXPECT_EQ(client->request("r", count), MessageProtocol::MaxRequestId);
    EXPECT_EQ(client->request("r", count), 1u) << "ids wrap to 1, never to 2^31";
    client->setReqId(1);
    // The search starts at 1 again, finds it still pending and moves on to 2.
    EXPECT_EQ(client->request("r", count), 2u) << "id 1 still awaits its response";

    auto first = peer.read();
    ASSERT_TRUE(first);
    // After the leading flag byte the id is a varint with seven bits per byte: four times ff gives
    // 28 set bits and 07 adds three, which makes 2^31 - 1.
    EXPECT_EQ(testing::ToHex(Bytes(first->body.begin(), first->body.begin() + 6)), "00ffffffff07");

    // The response to the highest id, twice.
    auto response = PackageProtocol::encode(PackageType::PKG_DATA, FromHex("04ffffffff077b7d"));
    peer.write(testing::Concat(response, response));
    ASSERT_TRUE(StepUntil([&] { return calls[MessageProtocol::MaxRequestId] > 0; }));
    // Time for ten more fixed steps, so the second copy is certainly dispatched before the count
    // is checked.
    Advance(0.2);
    EXPECT_EQ(calls[MessageProtocol::MaxRequestId], 1);
    // Three requests were sent and one was answered; the duplicate must not remove another.
    EXPECT_EQ(client->pendingRequests(), 2u);
    EXPECT_TRUE(client->IsConnect()) << "an unawaited response is dropped, not an error";
}

TEST_F(IntegrationPomeloPeer, RequestsThatCannotBeSentLeaveNothingPending) {
    bool called = false;
    auto callback = [&](uint32_t, const boost::json::value&) { called = true; };
    EXPECT_EQ(client->request("r", callback), 0u) << "not connected";
    FakePomeloPeer peer;
    Connect(peer);
    // The route length is sent in one byte, so 255 is the longest route that fits. A refused
    // request also uses up no id, as the 1 returned below shows.
    EXPECT_EQ(client->request(std::string(256, 'r'), callback), 0u) << "route too long";
    EXPECT_EQ(client->pendingRequests(), 0u);
    EXPECT_EQ(client->request(std::string(255, 'r'), callback), 1u);
    EXPECT_EQ(client->pendingRequests(), 1u);
    client->disconnect();
    // Disconnecting forgets open requests without calling them back.
    EXPECT_EQ(client->pendingRequests(), 0u);
    Advance(0.1);
    EXPECT_FALSE(called);
}

TEST_F(IntegrationPomeloPeer, HeartbeatKeepsAliveAndSilenceIsDetected) {
    FakePomeloPeer peer;
    Connect(peer, {{"heartbeat", 1}});
    auto start = std::chrono::steady_clock::now();
    int beats = 0;
    auto lastAnswer = start;
    while (std::chrono::steady_clock::now() - start < 3500ms) {
        // The read waits longer than the 1 s interval, so one late heartbeat does not fail the
        // test.
        auto package = peer.read(1500ms);
        ASSERT_TRUE(package);
        ASSERT_EQ(package->type, PackageType::PKG_HEARTBEAT);
        ++beats;
        peer.send(PackageType::PKG_HEARTBEAT);
        // The client's silence limit counts from the last thing it received, so this time is the
        // reference for the checks below.
        lastAnswer = std::chrono::steady_clock::now();
    }
    EXPECT_GE(beats, 3);
    ASSERT_TRUE(client->IsConnect());

    // Silence: the client keeps sending heartbeats, then gives up after twice the interval.
    ASSERT_TRUE(StepUntil([&] { return client->disposed(); }, 5s));
    auto silent = std::chrono::steady_clock::now() - lastAnswer;
    EXPECT_GT(silent, 2000ms);
    // Two intervals and a tick, with room for a busy machine.
    EXPECT_LT(silent, 3000ms + 1500ms * testing::kLoadMargin);
    Advance(0.05);
    EXPECT_EQ(states.back(), NetWorkState::DISCONNECTED);
}

TEST_F(IntegrationPomeloPeer, KickAndTestDisconnectByPeerAreFinal) {
    for (bool kick : {true, false}) {
        SCOPED_TRACE(kick ? "kick" : "TestDisconnectByPeer");
        // Each round needs a new client, since the first one is disposed for good.
        client = std::make_unique<PomeloClient>();
        states.clear();
        client->AddNetWorkStateChanged([this](NetWorkState s) { states.push_back(s); });
        FakePomeloPeer peer;
        Connect(peer);
        // One round ends by a package from the peer, the other by a call on the client; both must
        // leave the same list of states.
        if (kick)
            peer.sendJson(PackageType::PKG_KICK, boost::json::object{{"reason", "kick"}});
        else
            client->TestDisconnectByPeer();
        ASSERT_TRUE(StepUntil([&] { return client->disposed(); }));
        Advance(0.1);
        EXPECT_EQ(states, (std::vector{NetWorkState::CONNECTING, NetWorkState::CONNECTED,
                                       NetWorkState::DISCONNECTED}));
        EXPECT_FALSE(client->IsConnect());
        EXPECT_EQ(client->request("r", nullptr), 0u);
        EXPECT_TRUE(peer.waitClosed());
    }
}

TEST_F(IntegrationPomeloPeer, FailedHandshakeLeavesTheCallerToItsTimeOut) {
    FakePomeloPeer peer;
    bool connected = false;
    // The steps are written out because the fixture's Connect is meant for a handshake that
    // succeeds.
    client->InitClient("127.0.0.1", peer.port(), [&] { connected = true; });
    ASSERT_TRUE(StepUntil([&] { return connected; }));
    bool shaken = false;
    client->connect([&](const boost::json::value&) { shaken = true; });
    // The client can report connected before this accept, because the system completes connections
    // to a listening socket by itself.
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(peer.read());
    int errors = Log::ErrorCount();
    peer.sendJson(PackageType::PKG_HANDSHAKE, boost::json::object{{"code", 500}});
    // The logged error is the sign that the refusal was processed, so the checks below do not pass
    // merely by being early.
    ASSERT_TRUE(StepUntil([&] { return Log::ErrorCount() > errors; }));
    Advance(0.2);
    EXPECT_FALSE(shaken);
    EXPECT_FALSE(client->IsConnect());
    // The state stays at handshaking and nothing is called back, so a caller has to run its own
    // time-out.
    EXPECT_EQ(client->protocol()->state(), ProtocolState::handshaking);
}

TEST_F(IntegrationPomeloPeer, ConnectFailures) {
    // A port nobody listens on: the peer is closed before the client connects.
    int port = 0;
    {
        FakePomeloPeer closed;
        port = closed.port();
    }
    client->InitClient("127.0.0.1", port);
    // A refused connection is noticed only while the engine steps.
    ASSERT_TRUE(StepUntil([&] { return client->disposed(); }));
    Advance(0.05);
    EXPECT_EQ(exceptions, std::vector{PomeloClient::ErrFinishConnect});
    EXPECT_EQ(states.back(), NetWorkState::ERROR);

    client = std::make_unique<PomeloClient>();
    exceptions.clear();
    client->AddOnException([this](int code, const std::string&) { exceptions.push_back(code); });
    client->InitClient("::1", 80);
    // The IPv6 address is reported as a resolve failure inside InitClient itself, so no step is
    // needed before this check.
    EXPECT_EQ(exceptions, std::vector{PomeloClient::ErrResolveHost});
    EXPECT_EQ(client->netWorkState(), NetWorkState::ERROR);

    client = std::make_unique<PomeloClient>();
    EXPECT_FALSE(client->connect()) << "no connection to start a handshake on";
}

TEST_F(IntegrationPomeloPeer, HostNamesAreResolved) {
    FakePomeloPeer peer;
    bool connected = false;
    // A name takes the path through the resolver that the numeric addresses in other tests do not
    // need.
    client->InitClient("localhost", peer.port(), [&] { connected = true; });
    ASSERT_TRUE(StepUntil([&] { return connected; }));
    EXPECT_EQ(client->netWorkState(), NetWorkState::CONNECTED);
}

// A listener that never accepts, with its accept queue full: a new connect gets no answer.
class FullBacklogListener {
  public:
    FullBacklogListener() {
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(_listener, 0);
        // The port was left at 0, so the system picked one. Reading the address back gives the
        // port to publish and the target for the connects below.
        socklen_t len = sizeof addr;
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        // These connects occupy the accept queue. They are non-blocking because the later ones may
        // never complete and would hang the constructor.
        for (int i = 0; i < 4; ++i) {
            int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            ::fcntl(fd, F_SETFL, O_NONBLOCK);
            ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
            // The sockets stay open as long as the listener, so that their places in the queue
            // remain taken.
            _fillers.push_back(fd);
        }
    }
    ~FullBacklogListener() {
        for (int fd : _fillers)
            ::close(fd);
        ::close(_listener);
    }
    int port = 0;

  private:
    int _listener = -1;
    std::vector<int> _fillers;
};

TEST_F(IntegrationPomeloPeer, ConnectTimesOutOnTheEngineClock) {
    FullBacklogListener listener;
    bool connected = false;
    client->InitClient("127.0.0.1", listener.port, [&] { connected = true; });
    // Real time for the connect to get stuck, engine time far less than the time-out.
    for (int i = 0; i < 50; ++i) {
        // Fifty steps add 0.5 s of engine time while at least 0.1 s of real time passes.
        Step(0.01);
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_EQ(client->netWorkState(), NetWorkState::CONNECTING) << "the backlog did not fill";
    // Engine time is now about 9.5 s and the client must still be trying. The next 0.6 s bring it
    // to 10.1 s, past the limit.
    Advance(9.0);
    EXPECT_EQ(client->netWorkState(), NetWorkState::CONNECTING);
    Advance(0.6);
    EXPECT_EQ(client->netWorkState(), NetWorkState::TIMEOUT);
    EXPECT_TRUE(client->disposed());
    Advance(0.1);
    // A time-out is reported as its own state, with no ERROR or DISCONNECTED after it.
    EXPECT_EQ(states, (std::vector{NetWorkState::CONNECTING, NetWorkState::TIMEOUT}));
    EXPECT_FALSE(connected);
}

}  // namespace
}  // namespace tolvaro::pomelo
