// Feeds arbitrary bytes to the lists the cache keeps of what is installed: the installed records,
// an island's installed list and the cached copy of a card set's version list, as a broken or
// tampered cache would leave them, each read by a real login download (the first byte picks
// which one the rest stands for).
// Run: build/fuzz/fuzz/installed_list_fuzz -max_total_time=60 fuzz/corpus/installed_list
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ContentDownloadHarness.h"

using namespace tolvaro;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::InitContentHarness("installed-list-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    constexpr fuzzing::ContentList kLists[] = {fuzzing::ContentList::InstalledRecords,
                                               fuzzing::ContentList::IslandInstalled,
                                               fuzzing::ContentList::CardSetCachedCopy};
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    fuzzing::RunLoginDownload(kLists[data[0] % std::size(kLists)], text);
    return 0;
}
