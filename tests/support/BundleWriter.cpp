/*
 * Makes zip bundles for tests from entries in memory, and damages existing files in place.
 * Failures while writing a bundle are thrown as runtime_error.
 */
#include "support/BundleWriter.h"

#include <zip.h>

#include <fstream>
#include <stdexcept>

namespace tolvaro::testing {

void WriteBundle(const std::filesystem::path& path,
                 const std::map<std::string, std::string>& entries) {
    std::filesystem::create_directories(path.parent_path());
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        throw std::runtime_error("cannot create bundle " + path.string());
    for (const auto& [name, bytes] : entries) {
        // The last argument 0 means libzip neither copies nor frees the bytes, so `entries` must
        // stay alive until zip_close, which does the actual writing.
        zip_source_t* src = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (!src || zip_file_add(archive, name.c_str(), src, ZIP_FL_OVERWRITE) < 0) {
            // The archive owns a source only once it was added, so a rejected one is freed here.
            zip_source_free(src);
            zip_discard(archive);
            throw std::runtime_error("cannot add " + name);
        }
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("cannot write bundle " + path.string());
    }
}

void CorruptFile(const std::filesystem::path& path) {
    auto size = std::filesystem::file_size(path);
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    // For 900 bytes this overwrites 301 from offset 300 and keeps the length.
    f.seekp(static_cast<std::streamoff>(size / 3));
    std::string junk(size / 3 + 1, '\x5a');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

}  // namespace tolvaro::testing
