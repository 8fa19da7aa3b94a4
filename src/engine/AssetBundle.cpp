/*
 * Unpacks a zip archive into memory and serves its entries by base name, ignoring ASCII case.
 * LoadFromFile reads all entries before it returns, so one bad entry gives no bundle rather than a
 * partial one. Lookups go through Find, which yields nothing once Unload has run.
 */
#include "engine/AssetBundle.h"

#include <zip.h>

#include <algorithm>

#include "engine/TextBytes.h"

namespace tolvaro {
namespace {

std::string ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The text belongs to the error object, so it is copied before zip_error_fini releases it.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

struct ArchiveCloser {
    // Closes the archive without writing anything back, which is all a read-only archive needs.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& path,
                                                       std::string* error) {
    auto fail = [&](std::string why) -> std::shared_ptr<AssetBundle> {
        if (error)
            *error = path.string() + ": " + why;
        return nullptr;
    };
    std::error_code ec;
    // The error_code overload does not throw, and a directory is refused here as well.
    if (!std::filesystem::is_regular_file(path, ec))
        return fail("no such file");

    int code = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open(path.c_str(), ZIP_RDONLY, &code));
    if (!archive)
        return fail(ZipErrorText(code));

    std::shared_ptr<AssetBundle> bundle(new AssetBundle());
    bundle->_path = path;
    zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive.get(), i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE))
            return fail("unreadable entry " + std::to_string(i));
        std::string name = st.name;
        // A trailing slash marks a directory entry, which has no bytes to keep.
        if (name.empty() || name.back() == '/')
            continue;
        // Declared after the archive, so on each return the entry is closed before the archive is
        // discarded.
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(archive.get(), i, 0),
                                                               &zip_fclose);
        if (!file)
            return fail("cannot open entry " + name + ": " + zip_strerror(archive.get()));
        // The declared size comes from the file itself: read in chunks and stop at the cap
        // instead of allocating whatever a broken or hostile header claims.
        if (st.size > kMaxEntryBytes)
            return fail("entry " + name + " is too large");
        // Reading to the end is what makes libzip check the entry's CRC.
        std::string bytes;
        char chunk[64 * 1024];
        for (;;) {
            zip_int64_t read = zip_fread(file.get(), chunk, sizeof chunk);
            if (read < 0)
                return fail("corrupt entry " + name + ": " + zip_file_strerror(file.get()));
            if (read == 0)
                break;
            bytes.append(chunk, static_cast<size_t>(read));
            total += static_cast<uint64_t>(read);
            // Checked after each chunk: an entry declared as 100 bytes fails as soon as 101 have
            // arrived. `total` runs on across all entries.
            if (bytes.size() > st.size || total > kMaxBundleBytes)
                return fail("entry " + name + " is larger than declared or the bundle too large");
        }
        if (bytes.size() != st.size)
            return fail("corrupt entry " + name + ": short read");
        auto slash = name.find_last_of('/');
        std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
        // "ui/Icon.PNG" is stored as "icon.png". Entries from different folders with the same base
        // name share one key, and the later one replaces the earlier.
        bundle->_entries[text::AsciiLower(base)] = std::move(bytes);
    }
    return bundle;
}

std::vector<std::string> AssetBundle::AssetNames() const {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : _entries)
        names.push_back(name);
    return names;
}

const std::string* AssetBundle::Find(std::string_view name) const {
    if (!_loaded)
        return nullptr;
    std::string key = text::AsciiLower(name);
    // The full name wins; otherwise a name without its last extension matches, so "icon" finds
    // "icon.png". The pointer returned refers into _entries and is valid only until Unload.
    if (auto it = _entries.find(key); it != _entries.end())
        return &it->second;
    for (const auto& [entry, bytes] : _entries) {
        auto dot = entry.find_last_of('.');
        if (dot != std::string::npos && entry.compare(0, dot, key) == 0 && dot == key.size())
            return &bytes;
    }
    return nullptr;
}

bool AssetBundle::Contains(std::string_view name) const {
    return Find(name) != nullptr;
}

std::optional<std::string> AssetBundle::ReadBytes(std::string_view name) const {
    if (const std::string* bytes = Find(name))
        return *bytes;
    return std::nullopt;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    _loaded = false;
    _entries.clear();
    if (unloadAllLoadedObjects)
        _objectsUnloaded = true;
}

}  // namespace tolvaro
