#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvaro {

// The two roots of every resource file and the small file utilities that the bundle and
// download code use. The cache root is writable (downloaded bundles, tables and version
// records); the packaged root holds what ships with the client and is read-only.
class ResUtil {
  public:
    // The cache root: "qkcache/" in the persistent data folder, or on a development host the
    // project's "Assets/Res/" unless SimulateMode is set. Ends with "/".
    static std::string PersistDataPath();
    // The packaged root: the client's packaged folder, or on a development host PackagePath.
    // Ends with "/".
    static std::string DataPath();

    // A development host reads its resources from a local project folder, named by the
    // setting TOLVARO_PACKAGE_PATH. The setting is outside input: only an absolute path to an
    // existing folder without "." or ".." parts is taken ("\" reads as "/"); anything else is
    // logged once and the client keeps the device's roots.
    // The project folder with "/" at the end; nullopt on a device (no usable setting).
    static std::optional<std::string> GetRelativePath();
    // The project's package of this resource version: GetRelativePath() +
    // "AssetsPackage/Android/v50/"; nullopt on a device.
    static std::optional<std::string> PackagePath();
    // TOLVARO_SIMULATE_MODE ("1" or "true"): a development host keeps the device's cache root,
    // so it downloads and copies as a device does. Any other value is off (an unknown one is
    // logged once).
    static bool SimulateMode();

    // Whether a relative path that came from outside (a manifest, the server) may be joined to
    // a root: only letters, digits and "_-./", no empty, "." or ".." part, not absolute, at
    // most 255 characters. Everything else is refused.
    static bool IsSafeRelativePath(std::string_view relative);
    // The same for one file name without folders ("game_config", "cards_en").
    static bool IsSafeName(std::string_view name);
    // root + relative when the relative path is safe; otherwise logs the refusal (naming
    // `owner`) and gives nullopt.
    static std::optional<std::filesystem::path> JoinSafe(std::string_view root,
                                                         std::string_view relative,
                                                         std::string_view owner);

    // Copies a file, replacing the destination and creating its folder. A missing source is
    // logged and nothing happens. False when the copy failed (logged).
    static bool copyFile(const std::filesystem::path& srcName,
                         const std::filesystem::path& destName);
    // The whole file, read into one string of the file's size; nullopt when it cannot be read.
    static std::optional<std::string> ReadFile(const std::filesystem::path& path);
    // Writes all bytes, creating the folder and replacing the file. False when it failed.
    static bool SaveFile(const std::filesystem::path& savePath, std::string_view bytes);
    // The same through a temporary file and a rename, so a crash mid-write keeps the old file.
    static bool SaveFileReplacing(const std::filesystem::path& savePath, std::string_view bytes);
    // Copies the files of a folder (and its sub-folders when recursive), replacing files at the
    // destination. Nothing happens for a missing source. False when something failed.
    static bool CopyDirectory(const std::filesystem::path& srcPath,
                              const std::filesystem::path& destPath, bool recursive);
    // The files and folders directly inside a folder, sorted; empty for a missing folder.
    static std::vector<std::filesystem::path> GetFiles(const std::filesystem::path& path);
    // The MD5 digest of the file's bytes as 32 lower-case hex digits; nullopt when the file
    // cannot be read.
    static std::optional<std::string> Md5file(const std::filesystem::path& filename);
};

}  // namespace tolvaro
