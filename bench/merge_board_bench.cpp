// One merge on a full board through MergeManager (the group search from the drop cell, the
// seven cells emptied, two new pieces and two given back placed by the ring search, the
// request queued and the board saved), against the group search alone on the same board,
// measured in the same run. Prints the merge as a share of a 16.7 ms frame and its ratio to
// the group search. The equipment table is the packaged configuration's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "BenchRatios.h"
#include "core/ServiceOwner.h"
#include "engine/Log.h"
#include "merge/MergeManager.h"

using namespace tolvaro;

namespace {

constexpr int kRepetitions = 5;
// The queue keeps every merge while no player is logged in: a fixed count bounds it.
constexpr int kIterations = 20000;
constexpr double kFrameNs = 16.7e6;
constexpr int32_t kGroupCol = 3;

// Every cell holds a piece; column 3 below the first row holds the group of guns.
MergeManager& FullBoard() {
    MergeManager::Release();
    MergeManager& merge = MergeManager::Instance();
    for (int32_t r = 0; r < merge.MAP_HEIGHT(); ++r)
        for (int32_t c = 0; c < MergeManager::MAP_WIDTH; ++c)
            merge.setMapEquipInfo(r, c, EquipInfo(101 + (r * 7 + c) % 9, 1));
    return merge;
}

void LayGroup(MergeManager& merge) {
    for (int32_t r = 1; r < merge.MAP_HEIGHT(); ++r)
        merge.setMapEquipInfo(r, kGroupCol, EquipInfo(1, 1));
}

void BM_Merge(benchmark::State& state) {
    MergeManager& merge = FullBoard();
    const int32_t last = merge.MAP_HEIGHT() - 1;
    for (auto _ : state) {
        LayGroup(merge);
        auto group = merge.getAccessNeighbor({last, kGroupCol}, {last - 1, kGroupCol});
        benchmark::DoNotOptimize(merge.mergeWeapon(group));
    }
    MergeManager::Release();
}

void BM_GroupSearch(benchmark::State& state) {
    MergeManager& merge = FullBoard();
    const int32_t last = merge.MAP_HEIGHT() - 1;
    for (auto _ : state) {
        LayGroup(merge);
        benchmark::DoNotOptimize(merge.getAccessNeighbor({last, kGroupCol}, {last - 1, kGroupCol}));
    }
    MergeManager::Release();
}

}  // namespace

int main(int argc, char** argv) {
    Log::SetLevel(LogLevel::Warning);
    benchmark::RegisterBenchmark("merge_full_board", BM_Merge)
        ->Iterations(kIterations)
        ->Repetitions(kRepetitions);
    benchmark::RegisterBenchmark("group_search_full_board", BM_GroupSearch)
        ->Iterations(kIterations)
        ->Repetitions(kRepetitions);
    benchmark::Initialize(&argc, argv);
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    ServiceOwner::ReleaseAll();
    const double merge = reporter.Nanoseconds("merge_full_board");
    const double search = reporter.Nanoseconds("group_search_full_board");
    std::printf("\n");
    bench::PrintRatio("merge with the ring search on a full board / 16.7 ms frame",
                      merge / kFrameNs, 0.05, false);
    bench::PrintInfo("merge on a full board / group search alone",
                     search > 0 ? merge / search : 0.0);
    return 0;
}
