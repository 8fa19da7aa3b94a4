/*
 * Sends heartbeats from a timer that arms itself again after each send. start stores the handlers
 * and posts the timer's creation to the executor; each expiry asks tick whether to send or report
 * a loss, measured from the time resetTimeout last stored. Pending work holds a shared pointer to
 * the service, so a shared_ptr must own it before start is called.
 */
#include "net/HeartBeatService.h"

#include <asio/post.hpp>
#include <chrono>
#include <limits>

namespace tolvaro::pomelo {

int64_t HeartBeatService::SteadyClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

HeartBeatService::HeartBeatService(int intervalMs, Clock clock)
    : _interval(intervalMs), _clock(std::move(clock)) {
    _lastTime = _clock();
}

void HeartBeatService::start(asio::any_io_executor executor, std::function<void()> send,
                             std::function<void()> onLost) {
    // The interval is tested first, so a refused short interval leaves started() false.
    if (_interval < 1000 || _started.exchange(true))
        return;
    _send = std::move(send);
    _onLost = std::move(onLost);
    resetTimeout();
    _executor = executor;
    auto self = shared_from_this();
    asio::post(executor, [self, executor] {
        if (self->_stopped)
            return;
        self->_timer = std::make_shared<asio::steady_timer>(executor);
        self->arm();
    });
}

void HeartBeatService::arm() {
    _timer->expires_after(std::chrono::milliseconds(_interval));
    _timer->async_wait([self = shared_from_this()](const std::error_code& ec) {
        // A cancelled wait arrives with an error; the flag also catches an expiry already queued
        // when stop ran.
        if (ec || self->_stopped)
            return;
        if (self->tick() == Beat::Lost) {
            self->_onLost();
            return;
        }
        self->_send();
        self->arm();
    });
}

void HeartBeatService::resetTimeout() {
    _timeout = 0;
    _lastTime = _clock();
}

HeartBeatService::Beat HeartBeatService::tick() {
    int64_t elapsed = _clock() - _lastTime.load();
    if (elapsed > std::numeric_limits<int>::max())
        elapsed = std::numeric_limits<int>::max();
    _timeout = static_cast<int>(elapsed);
    // The product is taken in 64 bits so a large interval cannot overflow. With an interval of
    // 5000, 10000 ms of silence still sends and 10001 is Lost.
    return elapsed > 2 * static_cast<int64_t>(_interval) ? Beat::Lost : Beat::Send;
}

void HeartBeatService::stop() {
    if (_stopped.exchange(true))
        return;
    if (_executor) {
        asio::post(_executor, [self = shared_from_this()] {
            if (self->_timer)
                self->_timer->cancel();
        });
    }
}

}  // namespace tolvaro::pomelo
