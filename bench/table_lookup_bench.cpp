// Looks cards up by id in a card table of 2,000 rows and in one of 160,000, and prints the
// ratio of the two: a lookup by id must cost the same whatever the table's size.
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

// Nanoseconds per lookup of random ids of the table, the median of several rounds.
double LookupNanoseconds(int rows) {
    WriteCards(rows);
    if (!TableManager::GetCardList() || TableManager::GetCardList()->size() != size_t(rows))
        return 0;
    std::mt19937 random(7);
    std::vector<int32_t> ids(4096);
    for (auto& id : ids)
        id = kFirstId + static_cast<int32_t>(random() % rows);
    std::vector<double> rounds;
    for (int round = 0; round < 15; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int pass = 0; pass < 50; ++pass)
            for (int32_t id : ids)
                benchmark::DoNotOptimize(TableManager::GetCardById(id));
        const double ns =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                .count();
        rounds.push_back(ns / (50.0 * ids.size()));
    }
    std::sort(rounds.begin(), rounds.end());
    return rounds[rounds.size() / 2];
}

}  // namespace

int main() {
    const std::string dir =
        (fs::temp_directory_path() / ("tolvaro-lookup-bench-" + std::to_string(getpid()))).string();
    setenv("TOLVARO_DATA_DIR", dir.c_str(), 1);
    setenv("TOLVARO_PACKAGED_DIR", (dir + "/packaged").c_str(), 1);
    Log::SetLevel(LogLevel::Off);

    const double small = LookupNanoseconds(2'000);
    const double large = LookupNanoseconds(160'000);
    tolvaro::ServiceOwner::ReleaseAll();
    std::error_code ec;
    fs::remove_all(dir, ec);

    std::printf("card lookup by id: %.1f ns at 2,000 rows, %.1f ns at 160,000 rows\n\n", small,
                large);
    tolvaro::bench::PrintRatio("card lookup by id, 160,000 rows / 2,000 rows",
                               small > 0 ? large / small : 0.0, 2.0, false);
    return 0;
}
