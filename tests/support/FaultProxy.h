#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tolvaro::testing {

// A TCP proxy on 127.0.0.1 between the client and a local server that breaks the server's
// stream on purpose. It understands the package framing (4-byte header: type, 24-bit length)
// of the server-to-client direction, so a fault can hit the next data package exactly; the
// client-to-server direction always passes through unchanged.
class FaultProxy {
  public:
    enum class Fault {
        None,
        CloseMidHeader,  // forward 2 bytes of the next data package's header, then close
        CloseMidBody,    // forward its header and half its body, then close
        Stall,           // withhold it and everything after; the connection stays open
        Reset,           // answer it with a TCP reset instead
    };

    // Listens on an ephemeral port of 127.0.0.1 and forwards to 127.0.0.1:targetPort.
    explicit FaultProxy(int targetPort);
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    int Port() const { return _port; }
    // Applies to the next data package (type 4) from the server, on any connection.
    void Arm(Fault fault);
    // From now on each package from the server reaches the client in pieces a short pause
    // apart, so that the client's reads end after the first byte of the header, between header
    // and body, after the first byte of the body, mid-body and before its last byte.
    void SetDeliverInPieces(bool on) { _inPieces = on; }
    // Connections accepted so far, and how many are open now.
    int Accepted() const { return _accepted; }
    int Open() const { return _open; }
    // Closes every connection it carries (the listener stays).
    void DropAll();

  private:
    struct Link;
    void AcceptLoop();
    void PumpUp(std::shared_ptr<Link> link);
    void PumpDown(std::shared_ptr<Link> link);
    bool Deliver(Link& link, const std::vector<uint8_t>& package);

    int _listenFd = -1;
    int _port = 0;
    int _targetPort = 0;
    std::atomic<bool> _stopping{false};
    std::atomic<bool> _inPieces{false};
    std::atomic<int> _accepted{0};
    std::atomic<int> _open{0};
    std::mutex _mutex;
    Fault _armed = Fault::None;
    std::vector<std::shared_ptr<Link>> _links;
    std::vector<std::thread> _threads;
    std::thread _acceptThread;
};

}  // namespace tolvaro::testing
