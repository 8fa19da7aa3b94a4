// Feeds arbitrary bytes to the readers of picture headers: the size check of downloaded pictures
// (PNG and JPEG) and the texture's PNG header. A size either reads must be one a picture can have,
// and where both read a PNG they must agree.
// Run: build/fuzz/fuzz/picture_header_fuzz -max_total_time=60 fuzz/corpus/picture_header
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/Log.h"
#include "engine/Texture.h"
#include "social/PictureHeader.h"

using namespace tolvaro;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetLevel(LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto picture = ReadPictureSize(bytes);
    if (picture && (picture->width <= 0 || picture->height <= 0))
        std::abort();
    Texture texture;
    if (texture.LoadImage(bytes)) {
        if (texture.width() <= 0 || texture.height() <= 0)
            std::abort();
        if (picture && (picture->width != texture.width() || picture->height != texture.height()))
            std::abort();
    } else if (texture.width() != 1 || texture.height() != 1) {
        std::abort();  // a refused header leaves the texture as it was
    }
    return 0;
}
