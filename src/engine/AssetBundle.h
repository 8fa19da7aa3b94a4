#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvaro {

// A file of named assets (screen templates, texts, fonts, atlases) in a zip container.
// The whole archive is read and checked when it is loaded, so a broken file is found at load
// time, never half-way through reading one asset.
//
// Assets are found by their entry name ("CardPopup.json") or by that name without its
// extension ("CardPopup"), ignoring case, as callers name them both ways.
class AssetBundle {
  public:
    // Limits on what one bundle may hold; larger entries are treated as a broken file.
    static constexpr uint64_t kMaxEntryBytes = 64ull << 20;
    static constexpr uint64_t kMaxBundleBytes = 256ull << 20;

    // Loads the bundle at `path`. Returns null for a missing, unreadable or corrupt file and
    // puts the reason into `error` when given. Never throws.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& path,
                                                     std::string* error = nullptr);

    const std::filesystem::path& Path() const { return _path; }
    std::vector<std::string> AssetNames() const;
    bool Contains(std::string_view name) const;
    // The asset's bytes, or nullopt when the bundle has no such asset or was unloaded.
    std::optional<std::string> ReadBytes(std::string_view name) const;
    std::optional<std::string> ReadText(std::string_view name) const { return ReadBytes(name); }

    // Forgets the bundle's contents; with `unloadAllLoadedObjects` the objects made from it are
    // marked gone too (holders of templates check `IsLoaded` through their bundle).
    void Unload(bool unloadAllLoadedObjects);
    bool IsLoaded() const { return _loaded; }
    bool ObjectsUnloaded() const { return _objectsUnloaded; }

  private:
    AssetBundle() = default;
    const std::string* Find(std::string_view name) const;

    std::filesystem::path _path;
    std::map<std::string, std::string> _entries;  // key: lower-case entry name
    bool _loaded = true;
    bool _objectsUnloaded = false;
};

}  // namespace tolvaro
