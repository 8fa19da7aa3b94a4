// Feeds arbitrary bytes to the lists the content server sends: the manifest, an island's version
// list and a card set's version list, each read by a real login download (the first byte picks
// which one the rest stands for; the others are well formed).
// Run: build/fuzz/fuzz/content_version_fuzz -max_total_time=60 fuzz/corpus/content_version
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ContentDownloadHarness.h"

using namespace tolvaro;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::InitContentHarness("content-version-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    constexpr fuzzing::ContentList kLists[] = {fuzzing::ContentList::Manifest,
                                               fuzzing::ContentList::IslandVersion,
                                               fuzzing::ContentList::CardSetVersion};
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    fuzzing::RunLoginDownload(kLists[data[0] % std::size(kLists)], text);
    return 0;
}
