// Cost of one event-bus raise against the plain loop over callbacks it replaces.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/ServiceOwner.h"

namespace {

using tolvaro::EventManager;
using tolvaro::IEventParam;

constexpr int kListeners = 10;

struct Counter {
    void OnEvent(IEventParam*) { benchmark::DoNotOptimize(++hits); }
    long hits = 0;
};

void BM_Raise(benchmark::State& state) {
    EventManager::Release();
    auto& bus = EventManager::Instance();
    std::vector<Counter> owners(kListeners);
    for (auto& owner : owners)
        bus.AddListener(EventManager::Keys::ItemChanged, &owner, &Counter::OnEvent);
    for (auto _ : state)
        bus.TriggerEvent(EventManager::Keys::ItemChanged);
    EventManager::Release();
}

void BM_Loop(benchmark::State& state) {
    std::vector<Counter> owners(kListeners);
    std::vector<std::function<void(IEventParam*)>> callbacks;
    for (auto& owner : owners)
        callbacks.emplace_back([&owner](IEventParam* p) { owner.OnEvent(p); });
    for (auto _ : state) {
        for (auto& fn : callbacks)
            fn(nullptr);
        benchmark::ClobberMemory();
    }
}

// Prints the usual table and remembers the time per iteration of each benchmark.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("raise_10_listeners", BM_Raise);
    benchmark::RegisterBenchmark("loop_10_functions", BM_Loop);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    tolvaro::ServiceOwner::ReleaseAll();
    auto raise = reporter.times.find("raise_10_listeners");
    auto loop = reporter.times.find("loop_10_functions");
    if (raise == reporter.times.end() || loop == reporter.times.end() || loop->second <= 0)
        return 1;
    std::printf("raise/loop ratio: %.2f\n", raise->second / loop->second);
    return 0;
}
