#include "engine/FrameCosts.h"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/Scene.h"
#include "engine/SceneLoader.h"

namespace tolvaro {
namespace {

struct Sample {
    float us;
    float clientUs;  // us less the frame's outside parts
    uint16_t label;
    bool quiet;
};

struct PartTime {
    const char* name;
    bool outside;
    int64_t wallNs;
};

struct State {
    bool recording = false;
    std::function<std::string()> labeller;
    std::vector<std::string> labels;
    std::vector<Sample> samples;
    std::vector<std::pair<const char*, int64_t>> parts;  // name (a literal), CPU nanoseconds
    int64_t framesNs = 0;
    // The running frame: its start on the wall clock, and its parts' wall-clock time so far.
    int64_t frameWallBegin = 0;
    std::vector<PartTime> frameParts;
    bool outsideSeen = false;
    bool inFrame = false;
    bool work = false;
};

State& Get() {
    static State state;
    return state;
}

int64_t ThreadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The thread's CPU clock is a system call, half a microsecond or more; the wall clock is read in
// user space. A part reads only the wall clock, and its frame turns that into CPU time.
int64_t WallNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void AddToPart(State& state, const char* part, int64_t ns) {
    // The same literal is mostly the same pointer: the text is compared only when it is not.
    for (auto& [name, total] : state.parts) {
        if (name == part || std::strcmp(name, part) == 0) {
            total += ns;
            return;
        }
    }
    state.parts.emplace_back(part, ns);
}

uint16_t LabelIndex(State& state, std::string label) {
    auto it = std::find(state.labels.begin(), state.labels.end(), label);
    if (it != state.labels.end())
        return static_cast<uint16_t>(it - state.labels.begin());
    state.labels.push_back(std::move(label));
    return static_cast<uint16_t>(state.labels.size() - 1);
}

std::string ActiveSceneName() {
    const Scene* scene = SceneLoader::GetActiveScene();
    return scene ? scene->name() : std::string("none");
}

}  // namespace

void FrameCosts::Start() {
    State& state = Get();
    state.samples.clear();
    state.labels.clear();
    state.parts.clear();
    state.framesNs = 0;
    state.outsideSeen = false;
    state.recording = true;
}

void FrameCosts::Stop() {
    Get().recording = false;
}

void FrameCosts::Reset() {
    Get() = State{};
}

bool FrameCosts::Recording() {
    return Get().recording;
}

void FrameCosts::SetLabeller(std::function<std::string()> labeller) {
    Get().labeller = std::move(labeller);
}

void FrameCosts::MarkWork() {
    State& state = Get();
    if (state.inFrame)
        state.work = true;
}

int64_t FrameCosts::BeginFrame() {
    State& state = Get();
    if (!state.recording)
        return 0;
    state.inFrame = true;
    state.work = false;
    state.frameParts.clear();
    state.frameWallBegin = WallNs();
    return ThreadCpuNs();
}

void FrameCosts::EndFrame(int64_t beginNs, bool quiet) {
    State& state = Get();
    const bool work = state.work;
    state.inFrame = false;
    state.work = false;
    if (!state.recording || beginNs == 0)
        return;
    const int64_t spent = ThreadCpuNs() - beginNs;
    const int64_t wall = WallNs() - state.frameWallBegin;
    state.framesNs += spent;
    // A frame that lost the processor for a while spent less CPU than wall time, and so did its
    // parts, in the same proportion as far as anyone can tell.
    const double cpuPerWall = wall > spent && wall > 0 ? static_cast<double>(spent) / wall : 1.0;
    int64_t outsideNs = 0;
    for (const PartTime& part : state.frameParts) {
        const auto ns = static_cast<int64_t>(static_cast<double>(part.wallNs) * cpuPerWall);
        AddToPart(state, part.name, ns);
        if (part.outside)
            outsideNs += ns;
    }
    state.frameParts.clear();
    const uint16_t label = LabelIndex(state, state.labeller ? state.labeller() : ActiveSceneName());
    state.samples.push_back({static_cast<float>(spent) / 1000.0f,
                             static_cast<float>(std::max<int64_t>(0, spent - outsideNs)) / 1000.0f,
                             label, quiet && !work});
}

FrameCosts::Summary FrameCosts::Of(std::string_view label, Frames which, Cost cost) {
    const State& state = Get();
    std::vector<float> picked;
    for (const Sample& sample : state.samples) {
        if ((which == Frames::Quiet && !sample.quiet) || (which == Frames::Work && sample.quiet))
            continue;
        if (!label.empty() && state.labels[sample.label] != label)
            continue;
        picked.push_back(cost == Cost::Whole ? sample.us : sample.clientUs);
    }
    Summary summary;
    summary.frames = picked.size();
    if (picked.empty())
        return summary;
    double total = 0;
    for (float us : picked)
        total += us;
    std::sort(picked.begin(), picked.end());
    auto at = [&picked](double q) {
        return picked[std::min(picked.size() - 1, static_cast<size_t>(q * picked.size()))];
    };
    summary.p50Us = at(0.50);
    summary.p99Us = at(0.99);
    summary.meanUs = total / static_cast<double>(picked.size());
    return summary;
}

double FrameCosts::PartShare(std::string_view part) {
    const State& state = Get();
    if (state.framesNs <= 0)
        return 0;
    for (const auto& [name, ns] : state.parts)
        if (std::string_view(name) == part)
            return static_cast<double>(ns) / static_cast<double>(state.framesNs);
    return 0;
}

std::string FrameCosts::Report() {
    const State& state = Get();
    std::string report;
    char line[200];
    auto add = [&](const std::string& label, const char* which, const Summary& s) {
        std::snprintf(line, sizeof line,
                      "frame cost %s %s: %zu frames, p50 %.1f us, p99 %.1f us, mean %.1f us\n",
                      label.c_str(), which, s.frames, s.p50Us, s.p99Us, s.meanUs);
        report += line;
    };
    add("all", "frames", Of({}, Frames::All));
    for (const std::string& label : state.labels) {
        add(label, "frames", Of(label, Frames::All));
        add(label, "quiet frames", Of(label, Frames::Quiet));
        add(label, "work frames", Of(label, Frames::Work));
        if (state.outsideSeen)
            add(label, "quiet frames, the client's own",
                Of(label, Frames::Quiet, Cost::ClientOnly));
    }
    for (const auto& [name, ns] : state.parts) {
        std::snprintf(line, sizeof line, "frame cost part %s: %.1f%% of the frames' CPU\n", name,
                      100.0 * PartShare(name));
        report += line;
    }
    return report;
}

// A part reads the clock only: beginning the frame again would forget what it was told so far
// (a frame that handled a server message before the part began stays a work frame).
FrameCosts::Part::Part(const char* name, Source source)
    : _name(name), _source(source), _beginNs(Get().recording ? WallNs() : 0) {}

FrameCosts::Part::~Part() {
    State& state = Get();
    if (!state.recording || _beginNs == 0)
        return;
    const int64_t spent = WallNs() - _beginNs;
    const bool outside = _source == Source::Outside;
    state.outsideSeen = state.outsideSeen || outside;
    // Inside a frame the part waits for the frame's end, which knows the CPU time it held.
    if (state.inFrame)
        state.frameParts.push_back({_name, outside, spent});
    else
        AddToPart(state, _name, spent);
}

}  // namespace tolvaro
