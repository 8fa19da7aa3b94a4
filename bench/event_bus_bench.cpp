// Cost of one event-bus raise to ten member listeners against a plain loop over ten
// std::function objects of the same shape as the ones the bus holds (a member function called
// on its owner), measured in the same run. Prints the ratio last.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "BenchRatios.h"
#include "core/EventManager.h"
#include "core/ServiceOwner.h"

namespace {

using tolvaro::EventManager;
using tolvaro::IEventParam;

constexpr int kListeners = 10;
constexpr int kRepetitions = 5;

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
    benchmark::RegisterBenchmark("raise_10_listeners", BM_Raise)->Repetitions(kRepetitions);
    benchmark::RegisterBenchmark("loop_10_functions", BM_Loop)->Repetitions(kRepetitions);
    benchmark::Initialize(&argc, argv);
    tolvaro::bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    tolvaro::ServiceOwner::ReleaseAll();
    const double raise = reporter.Nanoseconds("raise_10_listeners");
    const double loop = reporter.Nanoseconds("loop_10_functions");
    std::printf("\n");
    tolvaro::bench::PrintRatio("event bus raise to 10 listeners / plain loop",
                               loop > 0 ? raise / loop : 0.0, 2.0, false);
    return 0;
}
