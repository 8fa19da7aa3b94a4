// Feeds arbitrary bytes to the settings store as the file it loads at start (a crash, a full disk
// or a hand edit can leave anything there). What loads must save and load back the same, and a
// file that cannot be used leaves an empty store.
// Run: build/fuzz/fuzz/settings_file_fuzz -max_total_time=60 fuzz/corpus/settings_file
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json.hpp>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"

using namespace tolvaro;

namespace {

std::filesystem::path Folder() {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("settings-file-fuzz-" + std::to_string(getpid()));
    return folder;
}

struct Read {
    bool has;
    int64_t i;
    float f;
    std::string s;
    bool operator==(const Read&) const = default;
};

Read ReadKey(const SettingsStore& store, const std::string& key) {
    // The defaults are unlikely values, so a kind that changed shows.
    return {store.HasKey(key), store.GetInt(key, -7), store.GetFloat(key, -7.5f),
            store.GetString(key, "<none>")};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetLevel(LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
    std::filesystem::create_directories(Folder(), ec);
    const std::filesystem::path file = Folder() / SettingsStore::kFileName;
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());

    // The keys the file names, whether the store keeps them or not.
    std::vector<std::string> keys;
    if (auto doc = json::Parse(bytes, "fuzz"); doc && doc->is_object())
        for (const auto& kv : doc->get_object())
            keys.emplace_back(kv.key());

    std::vector<Read> loaded;
    {
        SettingsStore store(file);
        for (const std::string& key : keys)
            loaded.push_back(ReadKey(store, key));
        store.SetInt("fuzz.saved", 1);
        if (!store.Save())
            std::abort();
    }
    SettingsStore again(file);
    for (size_t k = 0; k < keys.size(); ++k)
        if (keys[k] != "fuzz.saved" && !(ReadKey(again, keys[k]) == loaded[k]))
            std::abort();  // what loaded must come back the same from its own save
    if (again.GetInt("fuzz.saved") != 1)
        std::abort();
    return 0;
}
