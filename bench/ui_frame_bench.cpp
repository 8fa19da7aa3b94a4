// Cost of one engine frame with open popups, running timers and tweens, as a share of the
// 16.7 ms a frame may take at 60 frames per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "core/ServiceOwner.h"
#include "data/ResManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Timer.h"
#include "engine/Tween.h"
#include "ui/AudioManager.h"
#include "ui/UIManager.h"

namespace {

using namespace tolvaro;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kBudgetMs = 1000.0 / 60.0;

// An animated popup on the notice template and a still one on the menu template.
class BenchNotice : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "BenchNotice";
};
class BenchMenu : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "BenchMenu";
};

struct Percentiles {
    double p50 = 0, p99 = 0;
};
std::map<int, Percentiles>& Results() {
    static std::map<int, Percentiles> results;
    return results;
}

void BM_Frame(benchmark::State& state) {
    const int popups = static_cast<int>(state.range(0));
    Log::SetLevel(LogLevel::Off);
    Engine::Instance().Reset();
    UIPathHelper::setUIPath(BenchNotice::ClassName, "UI/Popup/NoticePopup");
    UIPathHelper::setUIPath(BenchMenu::ClassName, "UI/Menu/MenuPopup");
    auto& ui = UIManager::Instance();
    for (int i = 0; i < popups; ++i) {
        if (i % 2 == 0)
            ui.OpenPopup<BenchNotice>();
        else
            ui.OpenPopup<BenchMenu>();
    }
    long fired = 0;
    TimerHandles timers;
    for (int i = 0; i < 200; ++i)
        timers += Timer::Repeat(0.05 + 0.01 * (i % 10), [&fired] { ++fired; });
    std::vector<double> values(100);
    for (int i = 0; i < 100; ++i)
        Tween::To(
            &values, 0, 1, 1e6, [&values, i](double v) { values[i] = v; }, Ease::OutQuad);
    Engine::Instance().Advance(1.0);  // open animations and mask fades settle

    std::vector<double> samples;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        Engine::Instance().Step(kFrame);
        auto end = std::chrono::steady_clock::now();
        double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1000.0);
    }
    benchmark::DoNotOptimize(fired);
    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) {
        return samples.empty()
                   ? 0.0
                   : samples[std::min(samples.size() - 1, static_cast<size_t>(q * samples.size()))];
    };
    Results()[popups] = {at(0.50), at(0.99)};
    state.counters["p50_share"] = at(0.50) / kBudgetMs;
    state.counters["p99_share"] = at(0.99) / kBudgetMs;

    UIManager::DestroySelf();
    Engine::Instance().Step(kFrame);
    ResManager::Release();
    AudioManager::Release();
    Engine::Instance().Reset();
}
BENCHMARK(BM_Frame)->Arg(1)->Arg(10)->Arg(50)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tolvaro::ServiceOwner::ReleaseAll();
    std::printf("\nOne frame with 200 timers and 100 tweens, share of the %.1f ms frame:\n",
                kBudgetMs);
    std::printf("%8s %12s %12s\n", "popups", "p50", "p99");
    for (const auto& [popups, p] : Results())
        std::printf("%8d %11.2f%% %11.2f%%\n", popups, 100 * p.p50 / kBudgetMs,
                    100 * p.p99 / kBudgetMs);
    std::printf("\n");
    for (const auto& [popups, p] : Results()) {
        const std::string what = "frame with " + std::to_string(popups) + " popups";
        tolvaro::bench::PrintInfo(what + ", p50 / 16.7 ms budget", p.p50 / kBudgetMs);
        tolvaro::bench::PrintInfo(what + ", p99 / 16.7 ms budget", p.p99 / kBudgetMs);
    }
    return 0;
}
