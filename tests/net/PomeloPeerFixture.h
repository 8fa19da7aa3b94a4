#pragma once

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "net/FakePomeloPeer.h"
#include "net/MessageProtocol.h"
#include "net/PomeloClient.h"
#include "support/EngineTest.h"

namespace tolvaro::testing {

// A socket client and the states and exceptions it raised, for suites that run it against a
// scripted peer on 127.0.0.1.
class PomeloPeerFixture : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        NewClient();
    }
    void TearDown() override {
        client.reset();
        EngineTest::TearDown();
    }

    // A fresh client with fresh records.
    void NewClient() {
        client = std::make_unique<pomelo::PomeloClient>();
        states.clear();
        exceptions.clear();
        client->AddNetWorkStateChanged([this](pomelo::NetWorkState s) { states.push_back(s); });
        client->AddOnException(
            [this](int code, const std::string&) { exceptions.push_back(code); });
    }

    // TCP connect and handshake with `peer` answering `sys`; the client is then working.
    void Connect(FakePomeloPeer& peer, const boost::json::object& sys = {}) {
        bool connected = false;
        client->InitClient("127.0.0.1", peer.port(), [&] { connected = true; });
        ASSERT_TRUE(StepUntil([&] { return connected; }));
        bool shaken = false;
        ASSERT_TRUE(client->connect([&](const boost::json::value& user) {
            EXPECT_TRUE(user.is_object());
            shaken = true;
        }));
        ASSERT_TRUE(peer.accept());
        ASSERT_TRUE(peer.handshake(sys));
        ASSERT_TRUE(StepUntil([&] { return shaken; }));
        ASSERT_TRUE(client->IsConnect());
    }

    static pomelo::MessageProtocol::Frame Frame(const pomelo::Package& package) {
        std::string error;
        auto frame = pomelo::MessageProtocol::decodeFrame(package.body, error);
        EXPECT_TRUE(frame) << error;
        return frame ? *frame : pomelo::MessageProtocol::Frame{};
    }

    std::unique_ptr<pomelo::PomeloClient> client;
    std::vector<pomelo::NetWorkState> states;
    std::vector<int> exceptions;
};

}  // namespace tolvaro::testing
