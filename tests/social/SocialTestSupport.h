/*
 * Base fixture for tests of the social services, which logs the player in and helps to answer,
 * push and count messages. Answer and Push run a frame after delivering, so handlers that wait for
 * the next frame have run when they return. All helpers work on the connection that connector
 * points to, so a test that logs in again must update it.
 */
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventManager.h"
#include "core/LocalStorage.h"
#include "profile/HProfileManager.h"
#include "support/NetTestSupport.h"
#include "support/TestIsolation.h"

namespace tolvaro::testing {

// A logged-in player "p1" over the fake connector, for the social services.
class SocialTest : public NetTest {
  protected:
    static constexpr const char* kFriends = "logic.socialHandler.getFriends";
    static constexpr const char* kGifts = "logic.socialHandler.getGifts";

    static constexpr const char* kLogin = R"({"type":"S2CLogin","serverTime":1767225600000,
        "profile":{"_id":"p1","name":"Me","fbId":"1000000001","stars":40,"spins":10,
        "coins":500,"geo":{"country":"PT"},"island":{"id":3,"name":"isle3"}}})";

    void SetUp() override {
        NetTest::SetUp();
        connector = &LoginGuest(kLogin);
        Step(0);
    }

    // Answers the newest request of the route.
    void Answer(const std::string& route, std::string_view reply) {
        const auto* sent = connector->Last(route);
        // A fatal assertion leaves only this helper; the calling test runs on with the reply
        // undelivered.
        ASSERT_NE(sent, nullptr) << route << " was not sent";
        connector->Answer(sent->id, Obj(reply));
        Step(0);
    }
    size_t Sent(const std::string& route) const {
        size_t n = 0;
        for (const auto& r : connector->requests)
            n += r.route == route ? 1 : 0;
        return n;
    }
    void Push(std::string_view message) {
        connector->Push(Obj(message));
        Step(0);
    }
    // Counts the raises of a bus event for the rest of the test.
    int& Count(std::string_view event) {
        // A deque keeps references to its elements valid when more are added at the end, so
        // earlier counters survive later calls.
        int& n = counts.emplace_back(0);
        TestConnections() +=
            EventManager::Instance().AddListener(std::string(event), [&n](IEventParam*) { ++n; });
        return n;
    }

    FakeNetConnection* connector = nullptr;
    std::deque<int> counts;
};

}  // namespace tolvaro::testing
