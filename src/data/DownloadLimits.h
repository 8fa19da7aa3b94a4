#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tolvaro {

// The most bytes a downloaded file may have when neither the manifest nor a version list gives
// its size (island and card pictures, whose version lists give digests only). Each kind of
// file the content server publishes has a limit far above its largest file, so a broken
// server cannot fill the device's storage before the digest check drops the file.
class DownloadLimits {
  public:
    static constexpr uint64_t kBundleBytes = 64ull << 20;  // ".bdl"
    static constexpr uint64_t kPictureBytes = 8ull << 20;  // ".png", ".jpg"
    static constexpr uint64_t kTableBytes = 8ull << 20;    // ".json"
    static constexpr uint64_t kVersionBytes = 1ull << 20;  // ".version"
    static constexpr uint64_t kOtherBytes = 16ull << 20;   // anything else

    // The limit of the kind `path` names by its extension.
    static uint64_t MaxBytes(std::string_view path);
    // The size the manifest gives when it gives one, else the limit of the file's kind.
    static uint64_t MaxBytes(std::string_view path, const std::optional<uint64_t>& announced);
};

}  // namespace tolvaro
