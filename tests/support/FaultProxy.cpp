/*
 * Relays TCP between clients and one local port and damages the server's stream on request. An
 * accept thread pairs each client with its own server socket in a Link and starts two pump
 * threads: PumpUp copies raw bytes, PumpDown reassembles packages and passes each to Deliver,
 * which applies the fault set by Arm. `_mutex` guards the armed fault and the lists of links and
 * threads. When either pump ends, it shuts down the whole link.
 */
#include "support/FaultProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace tolvaro::testing {

struct FaultProxy::Link {
    int client = -1;
    int server = -1;
    std::atomic<bool> closed{false};
    std::atomic<int> pumps{2};
    bool stalled = false;  // only touched by the down pump

    // Wakes both pumps; the sockets close when the last pump is done. A reset closes the
    // client's socket with a zero linger, so the client gets RST instead of FIN.
    void Close(bool reset = false) {
        // The first caller decides how the link ends. After a reset, the pumps' own Close calls
        // return here, so none of them shuts the sending side and puts a FIN ahead of the RST.
        if (closed.exchange(true))
            return;
        // For a reset, SHUT_RD wakes the up pump's recv without sending the client anything.
        if (reset) {
            linger l{1, 0};
            ::setsockopt(client, SOL_SOCKET, SO_LINGER, &l, sizeof l);
            ::shutdown(client, SHUT_RD);
        } else {
            ::shutdown(client, SHUT_RDWR);
        }
        ::shutdown(server, SHUT_RDWR);
    }
    // Each pump calls this after Close. Only the last one closes the descriptors, so the other is
    // not left reading a number the system has reused; `closed` is set by then, so a later DropAll
    // skips this link.
    void PumpDone() {
        if (--pumps == 0) {
            ::close(client);
            ::close(server);
        }
    }
};

namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        // MSG_NOSIGNAL makes a write to a gone peer fail with an error instead of raising SIGPIPE;
        // short writes continue from where they stopped.
        ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

FaultProxy::FaultProxy(int targetPort) : _targetPort(targetPort) {
    _listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr = Loopback(0);
    if (::bind(_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(_listenFd, 16) != 0)
        throw std::runtime_error(std::string("FaultProxy: listen failed: ") + std::strerror(errno));
    socklen_t len = sizeof addr;
    ::getsockname(_listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    _port = ntohs(addr.sin_port);
    _acceptThread = std::thread([this] { AcceptLoop(); });
}

FaultProxy::~FaultProxy() {
    // The accept thread is joined before DropAll, so no link can appear after the drop and leave a
    // pump blocked in recv.
    _stopping = true;
    ::shutdown(_listenFd, SHUT_RDWR);
    _acceptThread.join();
    ::close(_listenFd);
    DropAll();
    std::vector<std::thread> threads;
    {
        // The threads are joined outside the lock, since a pump in Deliver may need `_mutex` to
        // finish.
        std::lock_guard lock(_mutex);
        threads.swap(_threads);
    }
    for (auto& t : threads)
        t.join();
}

void FaultProxy::Arm(Fault fault) {
    std::lock_guard lock(_mutex);
    _armed = fault;
}

void FaultProxy::DropAll() {
    std::lock_guard lock(_mutex);
    for (auto& link : _links)
        link->Close();
}

void FaultProxy::AcceptLoop() {
    while (!_stopping) {
        pollfd p{_listenFd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        int client = ::accept4(_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr = Loopback(_targetPort);
        if (::connect(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(client);
            ::close(server);
            continue;
        }
        // Without TCP_NODELAY the kernel could merge small writes, and the pieces sent by Deliver
        // might reach the client joined.
        int one = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        ::setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        auto link = std::make_shared<Link>();
        link->client = client;
        link->server = server;
        ++_accepted;
        // Counted before the pumps start, as PumpDown decrements `_open` when it ends.
        ++_open;
        std::lock_guard lock(_mutex);
        _links.push_back(link);
        _threads.emplace_back([this, link] { PumpUp(link); });
        _threads.emplace_back([this, link] { PumpDown(link); });
    }
}

void FaultProxy::PumpUp(std::shared_ptr<Link> link) {
    uint8_t buffer[4096];
    while (!link->closed) {
        ssize_t n = ::recv(link->client, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || !WriteAll(link->server, buffer, static_cast<size_t>(n)))
            break;
    }
    link->Close();
    link->PumpDone();
}

void FaultProxy::PumpDown(std::shared_ptr<Link> link) {
    std::vector<uint8_t> pending;
    uint8_t buffer[4096];
    bool alive = true;
    while (alive && !link->closed) {
        ssize_t n = ::recv(link->server, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        pending.insert(pending.end(), buffer, buffer + n);
        // Split what arrived into whole packages and hand each on.
        while (alive && pending.size() >= 4) {
            size_t length = (size_t{pending[1]} << 16) | (size_t{pending[2]} << 8) | pending[3];
            // A header of 4, 0, 1, 44 gives a length of 300, so the package waits in `pending`
            // until 304 bytes are there.
            if (pending.size() < 4 + length)
                break;
            std::vector<uint8_t> package(pending.begin(), pending.begin() + 4 + length);
            pending.erase(pending.begin(), pending.begin() + 4 + length);
            alive = Deliver(*link, package);
        }
    }
    link->Close();
    --_open;
    link->PumpDone();
}

bool FaultProxy::Deliver(Link& link, const std::vector<uint8_t>& package) {
    if (link.stalled)
        return true;  // swallowed; keep reading so the server is not blocked
    Fault fault = Fault::None;
    // Other package types leave the fault armed. Taking and clearing it under one lock gives it to
    // a single package even with several links.
    if (package[0] == 4) {
        std::lock_guard lock(_mutex);
        fault = _armed;
        _armed = Fault::None;
    }
    switch (fault) {
        case Fault::CloseMidHeader:
            WriteAll(link.client, package.data(), 2);
            link.Close();
            return false;
        case Fault::CloseMidBody:
            // For a 14-byte package this sends 9 bytes: the header and 5 of the 10 body bytes.
            WriteAll(link.client, package.data(), 4 + (package.size() - 4) / 2);
            link.Close();
            return false;
        case Fault::Stall:
            link.stalled = true;
            return true;
        case Fault::Reset:
            link.Close(true);
            return false;
        case Fault::None:
            break;
    }
    if (_inPieces) {
        // A few cuts per package rather than a pause per byte, which made a login take seconds.
        const size_t size = package.size();
        // A 10-byte package is cut at 1, 4, 5, 7 and 9, giving pieces of 1, 3, 1, 2, 2 and 1
        // bytes. With an empty body, size 4, the cuts at 4 and 5 are skipped below and those at 1
        // and 3 remain.
        const size_t cuts[] = {1, 4, 5, 4 + (size - 4) / 2, size - 1};
        size_t from = 0;
        for (size_t cut : cuts) {
            if (cut <= from || cut >= size)
                continue;
            if (!WriteAll(link.client, package.data() + from, cut - from))
                return false;
            from = cut;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return WriteAll(link.client, package.data() + from, size - from);
    }
    return WriteAll(link.client, package.data(), package.size());
}

}  // namespace tolvaro::testing
