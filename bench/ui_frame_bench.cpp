// Cost of one engine frame, as a share of the 16.7 ms a frame may take at 60 frames per second:
// with open popups, running timers and tweens; in the player's scene as the client runs it
// (logged in against a local server, at 60 Hz in real time), held against the running client's
// own frame report when scripts/bench.sh hands one over; and per component, over scenes of
// 2,000 to 20,000 components.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "LivePlayerScene.h"
#include "app/FrameLabels.h"
#include "core/ServiceOwner.h"
#include "data/ResManager.h"
#include "engine/Engine.h"
#include "engine/FrameCosts.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/SceneLoader.h"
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

// The quiet frames of the player scene (no server reply, download, screen or settings save), CPU
// time.
FrameCosts::Summary& SceneResult() {
    static FrameCosts::Summary result;
    return result;
}
// Nodes, active nodes and components of the player scene as it was stepped.
std::array<size_t, 3>& SceneCensus() {
    static std::array<size_t, 3> census{};
    return census;
}
// The goals for the quiet player-scene frame's CPU time, and for the scripted player's share of
// the client's frames.
constexpr double kSceneP50GoalUs = 40.0;
constexpr double kSceneP99GoalUs = 150.0;
constexpr double kScriptedPlayerShareGoal = 0.10;
// Frame time over the component count, by count.
std::map<int, Percentiles>& PerComponent() {
    static std::map<int, Percentiles> results;
    return results;
}

// Frames of the client's length, each timed alone; p50 and p99 in milliseconds.
Percentiles StepFrames(benchmark::State& state) {
    std::vector<double> samples;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        Engine::Instance().Step(kFrame);
        auto end = std::chrono::steady_clock::now();
        double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1000.0);
    }
    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) {
        return samples.empty()
                   ? 0.0
                   : samples[std::min(samples.size() - 1, static_cast<size_t>(q * samples.size()))];
    };
    return {at(0.50), at(0.99)};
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

    const Percentiles p = StepFrames(state);
    benchmark::DoNotOptimize(fired);
    Results()[popups] = p;
    state.counters["p50_share"] = p.p50 / kBudgetMs;
    state.counters["p99_share"] = p.p99 / kBudgetMs;

    UIManager::DestroySelf();
    Engine::Instance().Step(kFrame);
    ResManager::Release();
    AudioManager::Release();
    Engine::Instance().Reset();
}
BENCHMARK(BM_Frame)->Arg(1)->Arg(10)->Arg(50)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The player's scene as the client runs it: logged in against the local server, the HUD, island
// and slot with their timers, tweens, animations and the connection's heartbeats, stepped at
// 60 Hz in real time. Each frame's CPU time is read as the client's frame report reads it.
void BM_PlayerSceneFrame(benchmark::State& state) {
    Log::SetLevel(LogLevel::Error);
    tolvaro::bench::LivePlayerScene scene;
    if (!scene.Ready()) {
        state.SkipWithError(
            "the client did not reach a quiet player scene (server, login, checks)");
        return;
    }
    LabelFramesByShownScene();
    FrameCosts::Start();
    for (auto _ : state)
        state.SetIterationTime(scene.Frame());
    FrameCosts::Stop();
    SceneResult() = FrameCosts::Of("Player", FrameCosts::Frames::Quiet);
    size_t nodes = 0, active = 0, components = 0;
    SceneLoader::ForEachNode([&](Node& node) {
        ++nodes;
        active += node.activeInHierarchy();
        components += node.componentCount();
        return false;
    });
    SceneCensus() = {nodes, active, components};
    state.counters["p50_us"] = SceneResult().p50Us;
    state.counters["p99_us"] = SceneResult().p99Us;
}
BENCHMARK(BM_PlayerSceneFrame)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Components as a scene holds them: most only hold data for others (an image, a label, a
// layout), some animate every frame and a few move on the fixed step.
struct StillPart : Component {
    int value = 0;
};
struct AnimatedPart : Component {
    void Update() override { transform().rotation.z += 0.5f; }
};
struct PhysicsPart : Component {
    void FixedUpdate() override { transform().position.y -= 0.01f; }
};

// `count` components on nodes ten to a parent, one in eight animated and one in sixteen on the
// fixed step; the cost of a frame over the count should not grow with it.
void BM_ComponentsFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Log::SetLevel(LogLevel::Off);
    Engine::Instance().Reset();
    Node* group = nullptr;
    for (int i = 0; i < count; ++i) {
        if (i % 10 == 0)
            group = &Node::Create("Group" + std::to_string(i / 10));
        Node& node = Node::Create("Part", group);
        if (i % 8 == 0)
            node.AddComponent<AnimatedPart>();
        else if (i % 16 == 1)
            node.AddComponent<PhysicsPart>();
        else
            node.AddComponent<StillPart>();
    }
    Engine::Instance().Advance(0.5);
    const Percentiles p = StepFrames(state);
    PerComponent()[count] = {p.p50 * 1e6 / count, p.p99 * 1e6 / count};
    state.counters["ns_per_component"] = p.p50 * 1e6 / count;
    Engine::Instance().Reset();
}
BENCHMARK(BM_ComponentsFrame)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The running client's own figures (tolvaro --frame-report, its output in the file named by
// TOLVARO_CLIENT_FRAME_REPORT): its quiet player-scene frames and the scripted player's share.
struct ClientReport {
    FrameCosts::Summary scene, work;
    FrameCosts::Summary own;  // the quiet frames less the scripted player's part
    double scriptedShare = 0, inputShare = 0;
};
std::optional<ClientReport> ReadClientReport() {
    const char* path = std::getenv("TOLVARO_CLIENT_FRAME_REPORT");
    if (!path)
        return std::nullopt;
    std::ifstream in(path);
    const std::regex sceneLine(
        R"(frame cost Player (quiet|work|quiet frames, the client's own)(?: frames)?: (\d+) )"
        R"(frames, p50 ([\d.]+) us, )"
        R"(p99 ([\d.]+) us, mean ([\d.]+) us)");
    const std::regex partLine(R"(frame cost part (scripted player|input): ([\d.]+)%)");
    ClientReport report;
    std::string line;
    std::smatch match;
    while (std::getline(in, line)) {
        if (std::regex_search(line, match, sceneLine)) {
            FrameCosts::Summary& frames = match[1] == "quiet"  ? report.scene
                                          : match[1] == "work" ? report.work
                                                               : report.own;
            frames.frames = std::stoul(match[2]);
            frames.p50Us = std::stod(match[3]);
            frames.p99Us = std::stod(match[4]);
            frames.meanUs = std::stod(match[5]);
        } else if (std::regex_search(line, match, partLine)) {
            (match[1] == "input" ? report.inputShare : report.scriptedShare) =
                std::stod(match[2]) / 100.0;
        }
    }
    if (report.scene.frames == 0)
        return std::nullopt;
    return report;
}

// The larger of two figures over the smaller; 0 when either is missing.
double Apart(double a, double b) {
    return a > 0 && b > 0 ? std::max(a / b, b / a) : 0.0;
}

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
    const FrameCosts::Summary& scene = SceneResult();
    std::printf(
        "\nThe player scene as the client runs it (%zu nodes, %zu active, %zu components), %zu "
        "quiet frames: CPU p50 %.1f us, p99 %.1f us, mean %.1f us\n",
        SceneCensus()[0], SceneCensus()[1], SceneCensus()[2], scene.frames, scene.p50Us,
        scene.p99Us, scene.meanUs);
    const std::optional<ClientReport> client = ReadClientReport();
    if (client)
        std::printf(
            "The running client's report, %zu quiet player-scene frames: CPU p50 %.1f us, p99 "
            "%.1f us, mean %.1f us (the client's own, without the scripted player: p50 %.1f us, "
            "p99 %.1f us, mean %.1f us); %zu work frames (a server message, a touch, a screen "
            "opened or closed, the settings written): p50 %.1f us, p99 %.1f us, mean %.1f us; "
            "the scripted player %.1f%% of its frames' CPU, the input pass %.1f%%\n",
            client->scene.frames, client->scene.p50Us, client->scene.p99Us, client->scene.meanUs,
            client->own.p50Us, client->own.p99Us, client->own.meanUs, client->work.frames,
            client->work.p50Us, client->work.p99Us, client->work.meanUs,
            100 * client->scriptedShare, 100 * client->inputShare);
    else
        std::printf("No report of the running client (TOLVARO_CLIENT_FRAME_REPORT)\n");
    std::printf("\nOne frame per component (ns, p50 and p99):\n%10s %10s %10s\n", "components",
                "p50", "p99");
    for (const auto& [count, p] : PerComponent())
        std::printf("%10d %10.2f %10.2f\n", count, p.p50, p.p99);
    std::printf("\n");
    for (const auto& [popups, p] : Results()) {
        const std::string what = "frame with " + std::to_string(popups) + " popups";
        tolvaro::bench::PrintInfo(what + ", p50 / 16.7 ms budget", p.p50 / kBudgetMs);
        tolvaro::bench::PrintInfo(what + ", p99 / 16.7 ms budget", p.p99 / kBudgetMs);
    }
    using tolvaro::bench::PrintRatio;
    tolvaro::bench::PrintInfo("player scene frame, p50 / 16.7 ms budget",
                              scene.p50Us / 1000 / kBudgetMs);
    PrintRatio("player scene quiet frame CPU p50 / 40 us", scene.p50Us / kSceneP50GoalUs, 1.0,
               false);
    PrintRatio("player scene quiet frame CPU p99 / 150 us", scene.p99Us / kSceneP99GoalUs, 1.0,
               false);
    const FrameCosts::Summary none;
    const FrameCosts::Summary& ran = client ? client->scene : none;
    PrintRatio("running client: quiet player-scene frame CPU p50 / 40 us",
               ran.p50Us / kSceneP50GoalUs, 1.0, false);
    PrintRatio("running client: quiet player-scene frame CPU p99 / 150 us",
               ran.p99Us / kSceneP99GoalUs, 1.0, false);
    PrintRatio("running client: scripted player / its frames' CPU",
               client ? client->scriptedShare : 0.0, kScriptedPlayerShareGoal, false);
    // Like with like: the benchmark runs no scripted player, so its frames are set beside the
    // client's own; beside the whole frames, with the player's looking in them, for reading.
    const FrameCosts::Summary& own = client ? client->own : none;
    PrintRatio("player scene frame p50, benchmark and running client's own apart",
               Apart(scene.p50Us, own.p50Us), 2.0, false);
    PrintRatio("player scene frame mean, benchmark and running client's own apart",
               Apart(scene.meanUs, own.meanUs), 2.0, false);
    tolvaro::bench::PrintInfo("player scene frame p50, benchmark and running client apart",
                              Apart(scene.p50Us, ran.p50Us));
    tolvaro::bench::PrintInfo("player scene frame mean, benchmark and running client apart",
                              Apart(scene.meanUs, ran.meanUs));
    const auto& per = PerComponent();
    const auto small = per.find(2000), large = per.find(20000);
    tolvaro::bench::PrintRatio("frame per component, 20k components / 2k",
                               small != per.end() && large != per.end() && small->second.p50 > 0
                                   ? large->second.p50 / small->second.p50
                                   : 0.0,
                               1.25, false);
    return 0;
}
