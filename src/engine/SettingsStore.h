#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace tolvaro {

// The key-value settings store: int, float and string values by key, kept in memory and
// written to one file by Save(). A key holds one kind at a time; reading it as another kind
// yields the default, as the platform store does.
//
// Save() is crash-safe: the new contents go to a temporary file in the same folder, which is
// flushed to disk and then renamed over the old file, so a crash at any point leaves either the
// old or the new file, never a broken one. A file that cannot be read or parsed is logged and
// moved aside (never deleted), and the store starts empty.
//
// Changes to the shared store also reach the disk without a Save() call: the engine saves it
// at the end of a frame in which it changed, at most once per kAutoSaveSeconds of engine time,
// and when the main loop ends.
//
// Main thread only.
class SettingsStore {
  public:
    static constexpr const char* kFileName = "settings.json";

    // The store of the data folder, loaded on first use.
    static SettingsStore& Instance();
    // Drops the shared store so that the next Instance() loads the file again (unsaved changes
    // are lost). Tests use it to check what reached the disk.
    static void ReloadInstance();

    static constexpr double kAutoSaveSeconds = 1.0;
    // Engine internals: saves the shared store when it has unsaved changes and the last save
    // is at least kAutoSaveSeconds old (or at once with `force`).
    static void AutoSave(bool force = false);

    // A store backed by `file`; loads it when present.
    explicit SettingsStore(std::filesystem::path file);

    int64_t GetInt(std::string_view key, int64_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int64_t value);
    // Non-finite numbers have no place in the file and are refused with a logged error.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the contents out now; false (and a logged error) when the file could not be
    // written, in which case the previous file is left as it was.
    bool Save();

    const std::filesystem::path& FilePath() const { return _file; }
    bool HasUnsavedChanges() const { return _dirty; }

  private:
    using Value = std::variant<int64_t, float, std::string>;
    enum class WriteWhen { Always, Changed };
    void Put(std::string_view key, Value value);
    bool Write(WriteWhen when);
    void Load();
    void MoveAside(std::string_view why);

    std::filesystem::path _file;
    std::map<std::string, Value, std::less<>> _values;
    // What the file holds as this store last wrote it (empty before its first save).
    std::string _savedText;
    bool _dirty = false;
    double _lastSaveTime = -1e300;
};

}  // namespace tolvaro
