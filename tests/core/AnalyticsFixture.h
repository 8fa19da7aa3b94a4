#pragma once

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "core/FirebaseManager.h"
#include "core/LogManager.h"
#include "sdk/AnalyticsService.h"
#include "support/EngineTest.h"

namespace tolvaro::testing {

// The analytics facade over its real transport and the sdk stand-in, with the player's
// figures given by the case.
class AnalyticsTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        LogManager::services() = {};
        LogManager::services().playerFigures = [this] { return figures; };
    }
    // The playerFigures hook holds a pointer to this fixture, so it must be dropped before the
    // fixture is destroyed.
    void TearDown() override {
        LogManager::services() = {};
        EngineTest::TearDown();
    }

    // Starts the services and lets the readiness answer arrive.
    void Ready() {
        // Readiness is not reported within Init(); a frame has to run first. A failed assertion
        // here leaves Ready() but not the calling test.
        FirebaseManager::Instance().Init();
        Step(0.02);
        ASSERT_TRUE(FirebaseManager::Instance().Ready());
    }

    static std::vector<sdk::SdkCall> Sent() {
        return sdk::AnalyticsService::Instance().Calls().CallsOf("analytics", "LogEvent");
    }
    static std::vector<std::string> SentNames() {
        std::vector<std::string> names;
        for (const auto& c : Sent())
            names.push_back(std::string(c.args.at("name").as_string()));
        return names;
    }
    // Searches from the newest call backwards. The reference points into the record itself, so use
    // it before more calls are made. With no event it fails the test and returns an empty object.
    static const boost::json::object& LastParams() {
        static const boost::json::object none;
        auto& calls = sdk::AnalyticsService::Instance().Calls().Calls();
        for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
            if (it->method == "LogEvent")
                return it->args.at("params").as_object();
        }
        ADD_FAILURE() << "no event sent";
        return none;
    }
    static std::vector<std::string> Calls(const char* method) {
        std::vector<std::string> out;
        for (const auto& c : sdk::AnalyticsService::Instance().Calls().Calls()) {
            if (c.method == method)
                out.push_back(boost::json::serialize(c.args));
        }
        return out;
    }

    // Read at the moment the facade asks, so a test may change it between events; empty means the
    // player has no figures.
    std::optional<LogManager::Services::Figures> figures;
};

}  // namespace tolvaro::testing
