// Feeds arbitrary bytes to the bundle reader as a downloaded or cached bundle file (a zip
// container): it must load or refuse without harm, and what it loads must read consistently.
// Run: build/fuzz/fuzz/asset_bundle_fuzz -max_total_time=60 fuzz/corpus/asset_bundle
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/AssetBundle.h"
#include "engine/Log.h"

using namespace tolvaro;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetLevel(LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto path = std::filesystem::temp_directory_path() /
                             ("asset_bundle_fuzz_" + std::to_string(getpid()) + ".bdl");
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::string error;
    auto bundle = AssetBundle::LoadFromFile(path, &error);
    if (!bundle) {
        if (error.empty())
            std::abort();  // a refusal says why
        return 0;
    }
    for (const std::string& name : bundle->AssetNames()) {
        if (!bundle->Contains(name))
            std::abort();
        auto bytes = bundle->ReadBytes(name);
        if (!bytes || bytes->size() > AssetBundle::kMaxEntryBytes)
            std::abort();
        const auto dot = name.rfind('.');
        if (dot != std::string::npos && dot > 0 && !bundle->Contains(name.substr(0, dot)))
            std::abort();  // found without its extension too
    }
    bundle->Unload(true);
    for (const std::string& name : bundle->AssetNames())
        if (bundle->ReadBytes(name))
            std::abort();
    return 0;
}
