// Cost of one event-bus raise to ten member listeners against a plain loop over ten
// std::function objects of the same shape as the ones the bus holds (a member function called
// on its owner), measured in the same run: rounds of one side then the other, the side that
// goes first alternating, and the median of the rounds' ratios, so that a drift of the shared
// machine's speed hits both sides alike. Prints the ratio last.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "core/EventManager.h"
#include "core/ServiceOwner.h"

namespace {

using tolvaro::EventManager;
using tolvaro::IEventParam;

constexpr int kListeners = 10;
constexpr int kRounds = 7;

struct Counter {
    void OnEvent(IEventParam*) { benchmark::DoNotOptimize(++hits); }
    long hits = 0;
};

void BM_Raise(benchmark::State& state) {
    EventManager::Release();
    auto& bus = EventManager::Instance();
    std::vector<Counter> owners(kListeners);
    tolvaro::ScopedConnections listening;
    for (auto& owner : owners)
        listening += bus.AddListener(EventManager::Keys::ItemChanged, &owner, &Counter::OnEvent);
    for (auto _ : state)
        bus.TriggerEvent(EventManager::Keys::ItemChanged);
    EventManager::Release();
}

void BM_Loop(benchmark::State& state) {
    std::vector<Counter> owners(kListeners);
    std::vector<std::function<void(IEventParam*)>> callbacks;
    for (auto& owner : owners) {
        Counter* target = &owner;
        auto listener = &Counter::OnEvent;
        benchmark::DoNotOptimize(listener);
        callbacks.emplace_back([target, listener](IEventParam* p) { (target->*listener)(p); });
    }
    for (auto _ : state) {
        for (auto& fn : callbacks)
            fn(nullptr);
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("raise_10_listeners", BM_Raise);
    benchmark::RegisterBenchmark("loop_10_functions", BM_Loop);
    benchmark::Initialize(&argc, argv);
    std::vector<double> ratios;
    for (int round = 0; round < kRounds; ++round) {
        tolvaro::bench::MedianReporter reporter;
        const bool raiseFirst = round % 2 == 0;
        benchmark::RunSpecifiedBenchmarks(&reporter,
                                          raiseFirst ? "raise_10_listeners" : "loop_10_functions");
        benchmark::RunSpecifiedBenchmarks(&reporter,
                                          raiseFirst ? "loop_10_functions" : "raise_10_listeners");
        const double raise = reporter.Nanoseconds("raise_10_listeners");
        const double loop = reporter.Nanoseconds("loop_10_functions");
        if (raise > 0 && loop > 0)
            ratios.push_back(raise / loop);
    }
    benchmark::Shutdown();
    tolvaro::ServiceOwner::ReleaseAll();
    std::sort(ratios.begin(), ratios.end());
    std::printf("\n%d rounds, each side first in turn; the rounds' ratios run from %.2f to %.2f\n",
                kRounds, ratios.empty() ? 0.0 : ratios.front(),
                ratios.empty() ? 0.0 : ratios.back());
    tolvaro::bench::PrintRatio(
        "event bus raise to 10 listeners / plain loop",
        ratios.size() == static_cast<size_t>(kRounds) ? ratios[ratios.size() / 2] : 0.0, 2.0,
        false);
    return 0;
}
