#pragma once

#include <asio/any_io_executor.hpp>
#include <asio/steady_timer.hpp>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace tolvaro::pomelo {

// Keeps the connection alive and notices a silent server. A periodic timer on the socket thread
// sends a heartbeat every `interval` ms; signs of life from the server (heartbeats and data,
// handled on the main thread) reset the count; at the first tick that finds more than twice the
// interval since the last sign of life, the server is taken as lost.
class HeartBeatService : public std::enable_shared_from_this<HeartBeatService> {
  public:
    using Clock = std::function<int64_t()>;  // milliseconds, monotonic
    enum class Beat { Send, Lost };

    static int64_t SteadyClockMs();

    explicit HeartBeatService(int intervalMs, Clock clock = SteadyClockMs);

    // Starts ticking on `executor` (only for an interval of at least one second). `send` and
    // `onLost` run on that executor's thread; after `onLost` the timer stops.
    void start(asio::any_io_executor executor, std::function<void()> send,
               std::function<void()> onLost);
    void resetTimeout();
    // What one tick decides; the timer calls it, tests call it directly.
    Beat tick();
    // Main thread, like start; no tick runs its handlers after it.
    void stop();

    int interval() const { return _interval; }
    int timeout() const { return _timeout.load(); }
    bool started() const { return _started.load(); }

  private:
    void arm();

    const int _interval;
    Clock _clock;
    std::atomic<int> _timeout{0};
    std::atomic<int64_t> _lastTime{0};
    std::atomic<bool> _started{false};
    std::atomic<bool> _stopped{false};
    std::function<void()> _send;
    std::function<void()> _onLost;
    asio::any_io_executor _executor;
    std::shared_ptr<asio::steady_timer> _timer;  // touched on the executor's thread only
};

}  // namespace tolvaro::pomelo
