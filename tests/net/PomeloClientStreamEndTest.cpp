#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "net/PackageProtocol.h"
#include "net/PomeloPeerFixture.h"
#include "support/LoadMargin.h"

namespace tolvaro::pomelo {
namespace {

using testing::FakePomeloPeer;
using namespace std::chrono_literals;

// How the client ends a connection whose server closes it, kicks it or floods it: against a
// scripted peer on 127.0.0.1, with the handling on the driven clock.
class IntegrationPomeloStreamEnd : public testing::PomeloPeerFixture {
  protected:
    // Waits, without stepping the engine, until the socket thread has seen the end of the
    // stream; everything before it is then queued and the handling runs on the driven clock.
    static bool WaitForStreamEnd(const Transporter& transporter) {
        auto deadline = std::chrono::steady_clock::now() + 5s;
        while (transporter.transportState() != TransportState::closed) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // Records log lines; the socket thread never logs, so they are read on this thread only
    // once the connection is gone.
    void CaptureLog() {
        Log::SetSink([this](LogLevel, const std::string& line) { lines.push_back(line); });
    }
    bool Logged(std::string_view text) const {
        return std::any_of(lines.begin(), lines.end(), [text](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    }
    void TearDown() override {
        Log::SetSink(nullptr);
        PomeloPeerFixture::TearDown();
    }

    std::vector<std::string> lines;
};

Bytes Data(Bytes head, const boost::json::value& message) {
    std::string text = boost::json::serialize(message);
    head.insert(head.end(), text.begin(), text.end());
    return PackageProtocol::encode(PackageType::PKG_DATA, head);
}

// A push on an uncompressed route.
Bytes Push(std::string_view route, const boost::json::value& message) {
    Bytes head{0x06, static_cast<uint8_t>(route.size())};
    head.insert(head.end(), route.begin(), route.end());
    return Data(std::move(head), message);
}

// The response to a request id below 128.
Bytes Response(uint8_t id, const boost::json::value& message) {
    return Data({0x04, id}, message);
}

void Append(Bytes& stream, const Bytes& package) {
    stream.insert(stream.end(), package.begin(), package.end());
}

TEST_F(IntegrationPomeloStreamEnd, EverythingReceivedBeforeTheCloseIsHandledFirst) {
    struct Case {
        const char* name;
        bool reply;
        int pushes;
        bool kick;
        const char* reason;
    };
    const Case cases[] = {
        {"a reply, then the close", true, 0, false, "the server closed the connection"},
        {"200 pushes, then the close", false, 200, false, "the server closed the connection"},
        {"a reply, 200 pushes and a kick, then the close", true, 200, true, "kicked by the server"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewClient();
        lines.clear();
        FakePomeloPeer peer;
        Connect(peer);
        std::vector<std::string> events;
        std::vector<std::string> expected;
        client->AddNetWorkStateChanged(
            [&](NetWorkState s) { events.push_back(std::string("state ") + ToString(s)); });
        client->on("onProtocol", [&](const boost::json::value& data) {
            events.push_back("push " + boost::json::serialize(data));
        });
        Bytes stream;
        if (c.reply) {
            ASSERT_EQ(client->request("logic.a.b",
                                      [&](uint32_t id, const boost::json::value& data) {
                                          events.push_back("reply " + std::to_string(id) +
                                                           boost::json::serialize(data));
                                      }),
                      1u);
            ASSERT_TRUE(peer.read());
            Append(stream, Response(1, boost::json::object{{"ok", 1}}));
            expected.push_back(R"(reply 1{"ok":1})");
        }
        for (int i = 0; i < c.pushes; ++i) {
            Append(stream, Push("onProtocol", boost::json::object{{"i", i}}));
            expected.push_back("push {\"i\":" + std::to_string(i) + "}");
        }
        if (c.kick) {
            std::string body = R"({"reason":"kick"})";
            Append(stream,
                   PackageProtocol::encode(PackageType::PKG_KICK, Bytes(body.begin(), body.end())));
            // Nothing after a kick belongs to the connection any more.
            Append(stream, Push("onProtocol", boost::json::object{{"after", "kick"}}));
        }
        expected.push_back("state DISCONNECTED");

        CaptureLog();
        auto transporter = client->protocol()->transporter();
        peer.write(stream);
        peer.close();
        ASSERT_TRUE(WaitForStreamEnd(*transporter));
        // One package per fixed step, then the end of the stream on the step after the last.
        Advance(0.02 * (static_cast<int>(c.reply) + c.pushes + 2) + 0.2);
        Log::SetSink(nullptr);
        EXPECT_TRUE(client->disposed());
        EXPECT_EQ(events, expected);
        EXPECT_TRUE(Logged(std::string("OnDisconnect(): ") + c.reason));
        if (c.kick) {
            EXPECT_FALSE(Logged("the server closed the connection"));
        }
    }
}

TEST_F(IntegrationPomeloStreamEnd, AFloodStopsAtTheQueueBoundAndEndsTheConnection) {
    struct Case {
        const char* name;
        ReceiveQueueLimit limit;
        size_t padding;  // bytes of each push's message
        int packages;
    };
    const Case cases[] = {
        {"count bound", {100, 16 * 1024 * 1024}, 16, 2000},
        {"byte bound", {100000, 64 * 1024}, 1000, 2000},
        {"default bounds", {}, 64 * 1024, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewClient();
        lines.clear();
        client->receiveQueueLimit = c.limit;
        FakePomeloPeer peer;
        Connect(peer);
        int handled = 0;
        client->on("flood", [&](const boost::json::value&) { ++handled; });
        const Bytes one = Push("flood", boost::json::object{{"pad", std::string(c.padding, 'x')}});
        Bytes flood;
        flood.reserve(one.size() * c.packages);
        for (int i = 0; i < c.packages; ++i)
            Append(flood, one);

        CaptureLog();
        auto transporter = client->protocol()->transporter();
        // Blocks until the client has taken the flood in or has closed the connection on it.
        peer.write(flood);
        ASSERT_TRUE(WaitForStreamEnd(*transporter));
        const size_t queued = transporter->queuedPackages();
        const size_t bytes = transporter->queuedBytes();
        EXPECT_LE(queued, c.limit.maxPackages);
        EXPECT_LE(bytes, c.limit.maxBytes);
        EXPECT_TRUE(queued == c.limit.maxPackages || bytes + one.size() > c.limit.maxBytes)
            << "the queue stops at its bound, not before: " << queued << " packages, " << bytes
            << " bytes";
        EXPECT_EQ(bytes, queued * one.size());

        // The next fixed step ends the connection without handling the backlog, at once.
        auto before = std::chrono::steady_clock::now();
        Step(0.02);
        auto took = std::chrono::steady_clock::now() - before;
        EXPECT_TRUE(client->disposed());
        EXPECT_LT(took, 100ms * testing::kLoadMargin);
        Advance(0.1);
        Log::SetSink(nullptr);
        EXPECT_EQ(handled, 0);
        ASSERT_FALSE(states.empty());
        EXPECT_EQ(states.back(), NetWorkState::DISCONNECTED);
        EXPECT_TRUE(Logged("[PomeloClient] closing the connection: receive queue full"));
        EXPECT_TRUE(peer.waitClosed());
    }
}

}  // namespace
}  // namespace tolvaro::pomelo
