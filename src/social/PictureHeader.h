#pragma once

#include <optional>
#include <string_view>

namespace tolvaro {

// The size a PNG or JPEG file announces, read from at most its first 64 KiB; none for anything
// else, and for a size of 0 or above 16384 on either side. Downloaded pictures are checked with
// it before they are kept.
struct PictureSize {
    int width = 0;
    int height = 0;
};
std::optional<PictureSize> ReadPictureSize(std::string_view bytes);

}  // namespace tolvaro
