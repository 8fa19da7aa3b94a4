/*
 * Downloads one generated 400 KiB body over loopback TCP and checks how a transfer ends on a slow
 * link and on a silent one. A thread in SlowServer takes one client at a time, notes the offset it
 * asked for and sends the rest of the body at the pace the mode sets. Fetch runs on the test
 * thread and steps the engine until a result or a deadline comes. The threads share an atomic stop
 * flag and a list of offsets guarded by a mutex.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "data/DownloadHelper.h"
#include "data/DownloadManager.h"
#include "data/ResUtil.h"
#include "support/EngineTest.h"
#include "support/LoadMargin.h"
#include "support/TempDataDir.h"

namespace tolvaro {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A content server on 127.0.0.1 that serves one body slowly through libcurl's real stack: a
// steady trickle, or a first part and then silence. It honours "Range: bytes=<n>-" with 206.
class SlowServer {
  public:
    enum class Mode { Trickle, StallAfterFirstPart };

    // The port in the address stays 0, so the system picks a free one and getsockname reads it
    // back. The thread starts last, when the socket listens and the members that Loop uses are
    // constructed.
    SlowServer(std::string body, Mode mode) : _body(std::move(body)), _mode(mode) {
        _fd = socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        setsockopt(_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(_fd, 4);
        socklen_t len = sizeof addr;
        getsockname(_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        _thread = std::thread([this] { Loop(); });
    }
    // The order matters: the flag ends Loop, join waits for it, and only then is the socket closed
    // that Loop was polling.
    ~SlowServer() {
        _stop = true;
        _thread.join();
        close(_fd);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/big.bdl"; }
    std::vector<size_t> RangeStarts() {
        std::lock_guard lock(_mutex);
        return _ranges;
    }

  private:
    void Loop() {
        while (!_stop) {
            pollfd p{_fd, POLLIN, 0};
            // Waiting at most 50 ms, instead of blocking in accept, lets an idle server notice
            // _stop soon.
            if (poll(&p, 1, 50) <= 0)
                continue;
            const int client = accept(_fd, nullptr, nullptr);
            if (client >= 0) {
                Serve(client);
                close(client);
            }
        }
    }
    void Serve(int client) {
        std::string request;
        char buffer[2048];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            request.append(buffer, static_cast<size_t>(n));
        }
        size_t from = 0;
        // The prefix is 13 characters long and stoul stops at the dash, so "Range: bytes=204800-"
        // gives 204800. Without the header the offset stays 0.
        if (const size_t at = request.find("Range: bytes="); at != std::string::npos)
            from = std::stoul(request.substr(at + 13));
        {
            std::lock_guard lock(_mutex);
            _ranges.push_back(from);
        }
        const std::string rest = _body.substr(std::min(from, _body.size()));
        // The last index is inclusive, hence the minus one: from 204800 of 409600 bytes the range
        // reads 204800-409599/409600 and Content-Length is 204800.
        std::string head = from > 0
                               ? "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " +
                                     std::to_string(from) + "-" + std::to_string(_body.size() - 1) +
                                     "/" + std::to_string(_body.size()) + "\r\n"
                               : "HTTP/1.1 200 OK\r\n";
        head += "Content-Length: " + std::to_string(rest.size()) + "\r\nConnection: close\r\n\r\n";
        // MSG_NOSIGNAL turns a write to a closed connection into an error return, where SIGPIPE
        // would end the test process.
        send(client, head.data(), head.size(), MSG_NOSIGNAL);
        // A resumed request starts above 0, so it is served to its end even in the stall mode.
        const bool stallHere = _mode == Mode::StallAfterFirstPart && from == 0;
        const size_t chunk = 4096;
        for (size_t sent = 0; sent < rest.size() && !_stop; sent += chunk) {
            // For the whole body this holds after 50 chunks, with 204800 bytes sent. In the loop
            // below, recv gives -1 while the client is merely quiet and 0 once it has closed its
            // side.
            if (stallHere && sent >= rest.size() / 2) {
                // Silence with the connection open, until the client gives up on it.
                while (!_stop && recv(client, buffer, sizeof buffer, MSG_DONTWAIT) != 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return;
            }
            if (send(client, rest.data() + sent, std::min(chunk, rest.size() - sent),
                     MSG_NOSIGNAL) < 0)
                return;
            if (_mode == Mode::Trickle)
                std::this_thread::sleep_for(std::chrono::milliseconds(25));  // ~160 KB/s
        }
    }

    std::string _body;
    Mode _mode;
    int _fd = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::thread _thread;
    std::mutex _mutex;
    std::vector<size_t> _ranges;
};

// File downloads over libcurl on a slow or stalling link.
class IntegrationSlowLinkTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Http::SetTransport(nullptr);  // the real libcurl transport
        // One second of silence ends a transfer here. The value is static, so TearDown puts 60
        // back for later tests.
        DownloadManager::timeout = 1;
        // The pattern repeats every 23 bytes, which does not divide the 4096-byte chunk, so a part
        // joined one chunk off changes the content.
        body.resize(400 * 1024);
        for (size_t i = 0; i < body.size(); ++i)
            body[i] = static_cast<char>('a' + i % 23);
        dest = fs::path(ResUtil::PersistDataPath()) / "big_temp/big.bdl";
    }
    void TearDown() override {
        DownloadManager::timeout = 60;
        EngineTest::TearDown();
    }
    // Steps the engine on real time until the download ends, for at most `limitSeconds` (what
    // an idle machine needs) times the load margin.
    std::optional<DownloadResult> Fetch(const std::string& url, double limitSeconds) {
        // Stays empty when the deadline passes. An empty result equals neither Succeed nor Error,
        // so a hang fails the caller's comparison.
        std::optional<DownloadResult> result;
        HttpHandle handle = DownloadHelper::DownloadFile(
            url, dest, [&result](DownloadResult r, const std::string&) { result = r; });
        const auto deadline =
            Clock::now() + std::chrono::duration<double>(limitSeconds * testing::kLoadMargin);
        while (!result && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            Step(0.016);
        }
        handle.Stop();
        return result;
    }

    testing::TempDataDir data;
    std::string body;
    fs::path dest;
};

TEST_F(IntegrationSlowLinkTest, AFileLongerThanTheStallTimeOutArrivesWhileItKeepsMoving) {
    SlowServer server(body, SlowServer::Mode::Trickle);
    const auto start = Clock::now();
    // The server sends 100 chunks and pauses 25 ms after each, about 2.5 s in total, well over the
    // 1.5 s checked below.
    EXPECT_EQ(Fetch(server.Url(), 20), DownloadResult::Succeed);
    // It took longer than the one second of silence allowed, and came whole.
    EXPECT_GT(std::chrono::duration<double>(Clock::now() - start).count(), 1.5);
    EXPECT_EQ(ResUtil::ReadFile(dest), body);
}

TEST_F(IntegrationSlowLinkTest, AStalledTransferFailsThenTheNextRequestAsksOnlyForTheRest) {
    SlowServer server(body, SlowServer::Mode::StallAfterFirstPart);
    EXPECT_EQ(Fetch(server.Url(), 20), DownloadResult::Error);
    EXPECT_FALSE(fs::exists(dest));
    EXPECT_EQ(Fetch(server.Url(), 20), DownloadResult::Succeed);
    const std::vector<size_t> ranges = server.RangeStarts();
    // Two entries mean one request per Fetch: the stalled transfer did not start again by itself.
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0], 0u);
    EXPECT_GT(ranges[1], 0u);  // what arrived before the stall was kept
    EXPECT_EQ(ResUtil::ReadFile(dest), body);
}

}  // namespace
}  // namespace tolvaro
