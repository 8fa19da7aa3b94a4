/*
 * Checks when the heartbeat service asks for another beat, when it gives the connection up and
 * when it starts a timer at all. The first two tests call tick by hand on a clock they move, so no
 * real time passes; the last uses a real io_context.
 */
#include <gtest/gtest.h>

#include "net/HeartBeatService.h"

namespace tolvaro::pomelo {
namespace {

// The service on a clock the test moves.
struct FakeClock {
    int64_t now = 1'000'000;
    // The returned function reads now through this, so the FakeClock must outlive the service that
    // holds it.
    HeartBeatService::Clock clock() {
        return [this] { return now; };
    }
};

TEST(HeartBeatService, LostAtTheFirstTickPastTwiceTheInterval) {
    FakeClock clock;
    auto service = std::make_shared<HeartBeatService>(10'000, clock.clock());
    service->resetTimeout();
    clock.now += 10'000;
    EXPECT_EQ(service->tick(), HeartBeatService::Beat::Send);
    clock.now += 10'000;
    EXPECT_EQ(service->tick(), HeartBeatService::Beat::Send) << "exactly twice is still alive";
    EXPECT_EQ(service->timeout(), 20'000);
    clock.now += 1;
    EXPECT_EQ(service->tick(), HeartBeatService::Beat::Lost);
}

TEST(HeartBeatService, SignsOfLifeResetTheCount) {
    FakeClock clock;
    auto service = std::make_shared<HeartBeatService>(3'000, clock.clock());
    // Each round runs 5,000 ms in all but resets at its end, so the silence never passes 3,000 ms
    // at a tick, well under the 6,000 ms limit.
    for (int i = 0; i < 10; ++i) {
        clock.now += 3'000;
        EXPECT_EQ(service->tick(), HeartBeatService::Beat::Send);
        clock.now += 2'000;
        service->resetTimeout();
        EXPECT_EQ(service->timeout(), 0);
    }
    // One millisecond past twice 3,000, counted from the last reset in the loop.
    clock.now += 6'001;
    EXPECT_EQ(service->tick(), HeartBeatService::Beat::Lost);
}

TEST(HeartBeatService, NoTimerBelowOneSecond) {
    asio::io_context io;
    // 999 is the largest interval without a timer and 1000, below, the smallest with one.
    for (int interval : {0, 999}) {
        auto service = std::make_shared<HeartBeatService>(interval);
        service->start(
            io.get_executor(), [] {}, [] {});
        EXPECT_FALSE(service->started()) << interval;
    }
    auto service = std::make_shared<HeartBeatService>(1000);
    service->start(
        io.get_executor(), [] {}, [] {});
    EXPECT_TRUE(service->started());
    service->stop();
    io.run();  // the timer is created and cancelled without waiting
}

}  // namespace
}  // namespace tolvaro::pomelo
