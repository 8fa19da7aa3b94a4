// Looks cards up by id in a card table of 2,000 rows and in one of 160,000, and prints the
// ratio of the two: a lookup by id must cost the same whatever the table's size.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "core/ServiceOwner.h"
#include "data/ConfigManager.h"
#include "data/ResManager.h"
#include "data/ResUtil.h"
#include "data/TableManager.h"
#include "engine/Log.h"

using namespace tolvaro;
namespace fs = std::filesystem;

namespace {

constexpr int kFirstId = 100;

void WriteCards(int rows) {
    std::ostringstream cards;
    cards << '[';
    for (int i = 0; i < rows; ++i)
        cards << (i ? "," : "") << R"({"id":)" << kFirstId + i << R"(,"name":"card )" << i
              << R"(","unlockIslandId":)" << i % 60 << R"(,"starLevel":)" << i % 5 + 1 << '}';
    cards << ']';
    ResUtil::SaveFile(fs::path(ResUtil::PersistDataPath()) / "Config" / "cards_en.json",
                      cards.str());
    TableManager::Release();
    ConfigManager::Release();
    ResManager::Release();
}

// Random ids drawn over the whole table, as many for the small table as for the large one, so
// that the large table's lookups reach all of it and not a few thousand rows kept in the cache.
constexpr size_t kDraws = size_t{1} << 19;

// This thread's CPU time: on the shared machine the wall clock also counts the time the
// benchmark waited for a core.
double CpuNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// Nanoseconds per lookup of random ids of the table, one per round of five; appended to `rounds`.
bool LookupRounds(int rows, std::vector<double>& rounds) {
    WriteCards(rows);
    if (!TableManager::GetCardList() || TableManager::GetCardList()->size() != size_t(rows))
        return false;
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> draw(kFirstId, kFirstId + rows - 1);
    std::vector<int32_t> ids(kDraws);
    for (auto& id : ids)
        id = draw(random);
    for (int round = 0; round < 5; ++round) {
        const double start = CpuNanoseconds();
        for (int32_t id : ids)
            benchmark::DoNotOptimize(TableManager::GetCardById(id));
        rounds.push_back((CpuNanoseconds() - start) / static_cast<double>(ids.size()));
    }
    return true;
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    const std::string dir =
        (fs::temp_directory_path() / ("tolvaro-lookup-bench-" + std::to_string(getpid()))).string();
    setenv("TOLVARO_DATA_DIR", dir.c_str(), 1);
    setenv("TOLVARO_PACKAGED_DIR", (dir + "/packaged").c_str(), 1);
    Log::SetLevel(LogLevel::Off);

    // The two sizes in turn, three times, so that a drift of the machine hits both alike.
    std::vector<double> smallRounds, largeRounds;
    bool loaded = true;
    for (int turn = 0; turn < 3 && loaded; ++turn)
        loaded = LookupRounds(2'000, smallRounds) && LookupRounds(160'000, largeRounds);
    const double small = loaded ? Median(smallRounds) : 0.0;
    const double large = loaded ? Median(largeRounds) : 0.0;
    tolvaro::ServiceOwner::ReleaseAll();
    std::error_code ec;
    fs::remove_all(dir, ec);

    std::printf("card lookup by id: %.1f ns at 2,000 rows, %.1f ns at 160,000 rows\n\n", small,
                large);
    tolvaro::bench::PrintRatio("card lookup by id, 160,000 rows / 2,000 rows",
                               small > 0 ? large / small : 0.0, 2.0, false);
    return 0;
}
