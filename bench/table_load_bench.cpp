// Loads a generated set of configuration tables (a few MB, shaped like the real ones) through
// TableManager, and reads and parses the same files bare, then prints the ratio: what the typed
// rows, the checks of every key and the lookups through the configuration store cost on top of
// reading and parsing.
#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <malloc.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "core/ServiceOwner.h"
#include "data/ConfigManager.h"
#include "data/ResManager.h"
#include "data/ResUtil.h"
#include "data/TableManager.h"
#include "engine/Json.h"
#include "engine/Log.h"

using namespace tolvaro;
namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> GenerateTables() {
    std::map<std::string, std::string> docs;
    std::ostringstream cards, packs, locale, extras, dialogs, pets;
    cards << '[';
    for (int i = 0; i < 20000; ++i)
        cards << (i ? "," : "") << R"({"id":)" << 100 + i << R"(,"name":"card name )" << i
              << R"(","unlockIslandId":)" << i % 60 << R"(,"starLevel":)" << i % 5 + 1
              << R"(,"grade":)" << i % 6 << '}';
    cards << ']';
    packs << '[';
    for (int i = 0; i < 2000; ++i) {
        packs << (i ? "," : "") << R"({"id":)" << i << R"(,"name":"pack )" << i
              << R"(","unlockIslandId":)" << i % 60 << R"(,"color":"#a0b0c0","cards":[)";
        for (int c = 1; c <= 9; ++c)
            packs << (c > 1 ? "," : "") << i * 100 + c;
        packs
            << R"(],"rewards":[{"itemType":0,"itemCount":250000},{"itemType":2,"itemCount":50}]})";
    }
    packs << ']';
    locale << '[';
    for (int i = 0; i < 30000; ++i)
        locale << (i ? "," : "") << R"({"id":)" << i << R"(,"key":"text_key_)" << i
               << R"(","value":"A line of text shown to the player, number )" << i << R"("})";
    locale << ']';
    extras << '[';
    for (int i = 0; i < 300; ++i)
        extras << (i ? "," : "") << R"({"id":)" << i + 1 << R"(,"name":"island)" << i
               << R"(","displayName":"Island )" << i
               << R"(","front":"front_a","background":"background_b"})";
    extras << ']';
    dialogs << '[';
    for (int i = 0; i < 500; ++i)
        dialogs << (i ? "," : "") << R"({"id":)" << i << R"(,"content":"Tap here to go on )" << i
                << R"(","showOk":true,"x":10,"y":-40})";
    dialogs << ']';
    pets << '[';
    for (int i = 1; i <= 3; ++i)
        pets << (i > 1 ? "," : "") << R"({"petId":)" << i
             << R"(,"unlockType":1,"unlockValue":5,"petName":"Pet","contentReward":"r"})";
    pets << ']';
    docs["cards_en"] = cards.str();
    docs["cardpacks_en"] = packs.str();
    docs["locale_en"] = locale.str();
    docs["island_extra_en"] = extras.str();
    docs["guide_dialog_en"] = dialogs.str();
    docs["pet_des"] = pets.str();
    docs["game_config"] = R"({"generalConfig":{},"systemBool":{"equip":1}})";
    return docs;
}

std::vector<fs::path> files;

void Setup() {
    static std::string dir =
        (fs::temp_directory_path() / ("tolvaro-bench-" + std::to_string(getpid()))).string();
    setenv("TOLVARO_DATA_DIR", dir.c_str(), 1);
    setenv("TOLVARO_PACKAGED_DIR", (dir + "/packaged").c_str(), 1);
    Log::SetLevel(LogLevel::Off);
    size_t bytes = 0;
    for (const auto& [name, text] : GenerateTables()) {
        fs::path file = fs::path(ResUtil::PersistDataPath()) / "Config" / (name + ".json");
        ResUtil::SaveFile(file, text);
        files.push_back(file);
        bytes += text.size();
    }
    std::printf("generated %zu tables, %.1f MB\n", files.size(), bytes / 1e6);
}

// One whole load through TableManager, from files to typed rows, with every service it needs
// made anew.
void LoadTables() {
    TableManager::Release();
    ConfigManager::Release();
    ResManager::Release();
    benchmark::DoNotOptimize(TableManager::GetCardList());
    benchmark::DoNotOptimize(TableManager::GetCardPacks());
    benchmark::DoNotOptimize(TableManager::GetLocaleList());
    benchmark::DoNotOptimize(TableManager::GetIslandExtras());
    benchmark::DoNotOptimize(TableManager::GetGuideDialogById(1));
    benchmark::DoNotOptimize(TableManager::getPetDesCfg(1));
}

// The same files read and parsed with the same reader and the same arena allocator as
// TableManager uses, and nothing else.
void ParseBare() {
    for (const auto& file : files) {
        auto text = ResUtil::ReadFile(file);
        benchmark::DoNotOptimize(json::ParseLarge(*text, "bench"));
    }
}

double Milliseconds(void (*load)()) {
    const auto start = std::chrono::steady_clock::now();
    load();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// Both sides allocate and free blocks of megabytes every round. glibc moves its mmap threshold
// up to the size of each large block freed, so whether a side's buffers come from the heap or as
// fresh pages from the kernel, a fault per page, would hang on what the other side last freed,
// and a change to the table side's allocations alone could move the bare side's time by a fifth.
// Fixed thresholds keep every block of both sides in the heap.
void SettleAllocator() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

}  // namespace

// Rounds of one load each, the two in turn, so that both see the same machine.
int main() {
    constexpr int kRounds = 41;
    SettleAllocator();
    Setup();
    LoadTables();  // warm-up: caches, page cache, allocator
    ParseBare();
    std::vector<double> tables, bare;
    for (int round = 0; round < kRounds; ++round) {
        tables.push_back(Milliseconds(LoadTables));
        bare.push_back(Milliseconds(ParseBare));
    }
    tolvaro::ServiceOwner::ReleaseAll();
    std::error_code ec;
    fs::remove_all(std::getenv("TOLVARO_DATA_DIR"), ec);

    const double tableMs = Median(tables);
    const double bareMs = Median(bare);
    std::printf("%d rounds, median of each: table_manager_load %.2f ms, bare_parse %.2f ms\n\n",
                kRounds, tableMs, bareMs);
    tolvaro::bench::PrintRatio("table load through TableManager / bare read and parse",
                               bareMs > 0 ? tableMs / bareMs : 0.0, 1.3, false);
    return 0;
}
