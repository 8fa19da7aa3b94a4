/*
 * Finds the folders that resources are read from and cached in, and does the file work on them.
 * Environment settings can point a development host at a project folder; a value that fails a
 * check is logged and ignored. Relative paths from outside pass a character and segment check
 * before JoinSafe puts them under a root. The file functions tell of failure through their return
 * value and keep no state between calls; the one thing remembered here is which refused settings
 * were already logged.
 */
#include "data/ResUtil.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>

#include "data/ResManager.h"
#include "engine/Log.h"

namespace tolvaro {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTag = "ResUtil";

// Compares against fixed ASCII ranges, so the answer does not depend on the locale. "/", "\" and
// ":" are not in the set, which keeps separators and drive prefixes out of a single name.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

std::string WithSlash(std::string s) {
    if (s.empty() || s.back() != '/')
        s.push_back('/');
    return s;
}

// Each refused setting value is logged once, not at every path lookup.
void LogRefusedOnce(std::string_view setting, const std::string& value, std::string_view why) {
    static std::mutex mutex;
    static std::set<std::string> logged;
    std::lock_guard lock(mutex);
    // The key joins setting and value, so a setting changed to another bad value is logged anew.
    if (logged.insert(std::string(setting) + "=" + value).second)
        Log::Error(kTag, std::string(setting) + " \"" + value + "\" " + std::string(why) +
                             "; the device's resource roots are used");
}

// Copies the value at once, since a later change to the environment may invalidate the pointer
// getenv gave. An unset variable and an empty one both come back as "".
std::string Setting(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

std::optional<std::string> ResUtil::GetRelativePath() {
    constexpr const char* kSetting = "TOLVARO_PACKAGE_PATH";
    const std::string value = Setting(kSetting);
    if (value.empty())
        return std::nullopt;
    std::string folder = value;
    std::replace(folder.begin(), folder.end(), '\\', '/');
    const fs::path path(folder);
    if (!path.is_absolute()) {
        LogRefusedOnce(kSetting, value, "is not an absolute path");
        return std::nullopt;
    }
    // relative_path() drops the root, so the loop sees just the names after it: "/work/../game"
    // gives "work", "..", "game" and is refused at the second.
    for (const fs::path& part : path.relative_path()) {
        if (part == "." || part == "..") {
            LogRefusedOnce(kSetting, value, "names a folder through \".\" or \"..\"");
            return std::nullopt;
        }
    }
    std::error_code ec;
    if (!fs::is_directory(path, ec)) {
        LogRefusedOnce(kSetting, value, "is not a folder");
        return std::nullopt;
    }
    return WithSlash(path.generic_string());
}

std::optional<std::string> ResUtil::PackagePath() {
    std::optional<std::string> project = GetRelativePath();
    if (!project)
        return std::nullopt;
    return *project + "AssetsPackage/Android/v" + std::to_string(ResManager::kResVersion) + "/";
}

bool ResUtil::SimulateMode() {
    constexpr const char* kSetting = "TOLVARO_SIMULATE_MODE";
    const std::string value = Setting(kSetting);
    // The comparison is case-sensitive, so "TRUE" counts as unknown: it is logged and the mode
    // stays off.
    if (value == "1" || value == "true")
        return true;
    if (!value.empty() && value != "0" && value != "false")
        LogRefusedOnce(kSetting, value, "is neither 1, true, 0 nor false");
    return false;
}

std::string ResUtil::PersistDataPath() {
    return WithSlash(ResManager::PersistDataPath().generic_string());
}

std::string ResUtil::DataPath() {
    return WithSlash(ResManager::DataPath().generic_string());
}

// Only a name that is exactly "." or ".." is refused for its dots; "cards..en" passes.
// IsSafeRelativePath calls this for each segment, so a change here changes which paths JoinSafe
// accepts.
bool ResUtil::IsSafeName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..")
        return false;
    for (char c : name) {
        if (!IsNameChar(c))
            return false;
    }
    return true;
}

// Cuts the path at each "/" and checks the pieces as names. "bundles//en" fails on its empty
// middle piece, "bundles/en/" passes as a folder.
bool ResUtil::IsSafeRelativePath(std::string_view relative) {
    if (relative.empty() || relative.size() > 255 || relative.front() == '/')
        return false;
    // Removes one slash only, so "bundles//" still ends in an empty piece and is refused. A lone
    // "/" was refused above, so something is left to check.
    if (relative.back() == '/')  // a folder
        relative.remove_suffix(1);
    while (true) {
        size_t slash = relative.find('/');
        if (!IsSafeName(relative.substr(0, slash)))
            return false;
        if (slash == std::string_view::npos)
            return true;
        relative.remove_prefix(slash + 1);
    }
}

std::optional<fs::path> ResUtil::JoinSafe(std::string_view root, std::string_view relative,
                                          std::string_view owner) {
    if (!IsSafeRelativePath(relative)) {
        Log::Error(owner, "refused unsafe resource path \"" + std::string(relative) + "\"");
        return std::nullopt;
    }
    const fs::path base = fs::path(std::string(root)).lexically_normal();
    fs::path joined = (base / std::string(relative)).lexically_normal();
    // The segments are plain names, so this only fails for a root that is itself odd; the
    // check keeps the promise that nothing outside the root is ever named.
    const fs::path inside = joined.lexically_relative(base);
    // With root "/res/" and "en/a.bin", inside is "en/a.bin"; a joined path above the root would
    // begin with "..".
    if (inside.empty() || *inside.begin() == "..") {
        Log::Error(owner, "refused path \"" + std::string(relative) + "\" outside the root");
        return std::nullopt;
    }
    return joined;
}

bool ResUtil::copyFile(const fs::path& srcName, const fs::path& destName) {
    Log::Info(kTag, "copyFile(): srcName=" + srcName.string());
    Log::Info(kTag, "copyFile(): destName=" + destName.string());
    std::error_code ec;
    if (!fs::exists(srcName, ec)) {
        Log::Error(kTag, srcName.string() + " is not exist!");
        return false;
    }
    if (destName.has_parent_path())
        fs::create_directories(destName.parent_path(), ec);
    // This reuses ec, so it is the copy's outcome that counts: if the folder could not be created,
    // the copy into it fails and is reported.
    fs::copy_file(srcName, destName, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        Log::Error(kTag, "copyFile(): " + ec.message());
        return false;
    }
    return true;
}

std::optional<std::string> ResUtil::ReadFile(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return std::nullopt;
    // Opening at the end lets tellg give the size, so the string is allocated once before the seek
    // back to the start.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0 || !in.seekg(0))
        return std::nullopt;
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    text.resize(static_cast<size_t>(in.gcount()));
    if (in.bad())
        return std::nullopt;
    // A file that grew since its size was taken is read to its end all the same.
    if (in) {
        char rest[4096];
        // The last partial read fails yet has bytes in gcount, hence the second condition. With
        // 5000 extra bytes the loop appends 4096, then 904, then stops on a count of 0.
        while (in.read(rest, sizeof rest) || in.gcount() > 0)
            text.append(rest, static_cast<size_t>(in.gcount()));
        if (in.bad())
            return std::nullopt;
    }
    return text;
}

bool ResUtil::SaveFile(const fs::path& savePath, std::string_view bytes) {
    std::error_code ec;
    if (savePath.has_parent_path())
        fs::create_directories(savePath.parent_path(), ec);
    std::ofstream out(savePath, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the state is tested afterwards: a full disk may show up only
    // here.
    out.close();
    if (!out) {
        Log::Error(kTag, "SaveFile(): cannot write " + savePath.string());
        return false;
    }
    return true;
}

bool ResUtil::SaveFileReplacing(const fs::path& savePath, std::string_view bytes) {
    fs::path temporary = savePath;
    // += adds to the file name itself, giving "cfg.json.tmp" beside "cfg.json". The same folder
    // keeps the rename within one file system.
    temporary += ".tmp";
    if (!SaveFile(temporary, bytes))
        return false;
    std::error_code ec;
    fs::rename(temporary, savePath, ec);
    if (ec) {
        Log::Error(kTag, "SaveFileReplacing(): cannot replace " + savePath.string());
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

bool ResUtil::CopyDirectory(const fs::path& srcPath, const fs::path& destPath, bool recursive) {
    Log::Info(kTag, "CopyDirectory(): srcPath=" + srcPath.string());
    Log::Info(kTag, "CopyDirectory(): destPath=" + destPath.string());
    std::error_code ec;
    if (!fs::is_directory(srcPath, ec))
        return true;
    fs::create_directories(destPath, ec);
    if (ec) {
        Log::Error(kTag, "CopyDirectory(): " + ec.message());
        return false;
    }
    bool ok = true;
    for (const auto& entry : fs::directory_iterator(srcPath, ec)) {
        const fs::path target = destPath / entry.path().filename();
        if (entry.is_directory(ec)) {
            // The call stands before "&& ok" so that an earlier failure does not skip the
            // remaining sub-folders.
            if (recursive)
                ok = CopyDirectory(entry.path(), target, true) && ok;
        } else {
            fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing, ec);
            if (ec) {
                Log::Error(kTag, "CopyDirectory(): " + ec.message());
                ok = false;
            }
        }
    }
    if (ec) {
        Log::Error(kTag, "CopyDirectory(): " + ec.message());
        ok = false;
    }
    return ok;
}

std::vector<fs::path> ResUtil::GetFiles(const fs::path& path) {
    std::vector<fs::path> entries;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(path, ec))
        entries.push_back(entry.path());
    // The iterator gives entries in no defined order; sorting makes the result repeatable.
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::optional<std::string> ResUtil::Md5file(const fs::path& filename) {
    std::ifstream in(filename, std::ios::binary);
    if (!in) {
        Log::Error(kTag, "Md5file(): cannot open " + filename.string());
        return std::nullopt;
    }
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1)
        return std::nullopt;
    char buffer[64 * 1024];
    while (in) {
        // The final short read ends the loop but its bytes are still hashed, since gcount is
        // checked rather than the stream state.
        in.read(buffer, sizeof buffer);
        if (in.gcount() > 0 &&
            EVP_DigestUpdate(ctx.get(), buffer, static_cast<size_t>(in.gcount())) != 1)
            return std::nullopt;
    }
    if (in.bad()) {
        Log::Error(kTag, "Md5file(): read failed for " + filename.string());
        return std::nullopt;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1)
        return std::nullopt;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xA7 becomes "a7", so 16 digest bytes give 32 digits.
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0xF]);
    }
    return hex;
}

}  // namespace tolvaro
