/*
 * Keeps the record of installed files as a two-level JSON object and compares recorded digests
 * with wanted ones. A record that cannot be read becomes an empty one, against which every
 * comparison fails. Changes stay in memory until saveToLocal() is called.
 */
#include "data/LocalVersion.h"

#include "data/DownloaderTask.h"
#include "data/ResUtil.h"
#include "engine/Log.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "LocalVersion";
}

std::string LocalVersion::localVersionPath() {
    return ResUtil::PersistDataPath() + "Version/local.version";
}

std::unique_ptr<LocalVersion> LocalVersion::readFromLocal() {
    if (auto text = ResUtil::ReadFile(localVersionPath())) {
        if (auto parsed = parse(*text))
            return parsed;
        Log::Error(kTag, "readFromLocal(): local.version is unreadable; every file is needed");
    }
    return std::make_unique<LocalVersion>();
}

std::unique_ptr<LocalVersion> LocalVersion::parse(std::string_view bytes) {
    auto doc = json::Parse(bytes, kTag);
    if (!doc || !doc->is_object())
        return nullptr;
    auto version = std::make_unique<LocalVersion>();
    version->versionJson = std::move(doc->get_object());
    return version;
}

bool LocalVersion::isSameMd5(std::string_view group, std::string_view filePath,
                             const std::optional<std::string>& md5) const {
    // Without a wanted digest there is nothing to confirm, so the file counts as different.
    if (!md5 || group.empty() || filePath.empty())
        return false;
    auto recorded = getFileMd5(group, filePath);
    // getFileMd5() gives "" for an absent group or an entry that is not a string; that must not
    // match an empty wanted digest.
    return recorded && !recorded->empty() && *recorded == *md5;
}

std::optional<std::string> LocalVersion::getFileMd5(std::string_view group,
                                                    std::string_view filePath) const {
    const json::value* g = versionJson.if_contains(group);
    if (!g || !g->is_object())
        return std::string();
    const json::value* entry = g->get_object().if_contains(filePath);
    if (!entry)
        return std::nullopt;
    return entry->is_string() ? std::string(entry->get_string()) : std::string();
}

void LocalVersion::setNewValue(std::string_view group, std::string_view filePath,
                               const std::optional<std::string>& md5) {
    json::value& g = versionJson[group];
    // Indexing an absent group inserts a null value, and get_object() below needs an object.
    if (!g.is_object())
        g = json::object{};
    std::string value = md5.value_or(std::string());
    if (value.empty()) {
        // The marker stays when the path is refused or no digest can be computed. It is no digest,
        // so a later comparison with a real one fails.
        value = kUndefined;
        // With no task set, the file is looked for directly under the cache root.
        const std::string temp = taskController ? taskController->tempPath : std::string();
        if (auto file = ResUtil::JoinSafe(ResUtil::PersistDataPath() + temp, filePath, kTag))
            if (auto digest = ResUtil::Md5file(*file))
                value = *digest;
    }
    g.get_object()[filePath] = value;
}

bool LocalVersion::saveToLocal() const {
    return ResUtil::SaveFileReplacing(localVersionPath(), json::Serialize(versionJson));
}

}  // namespace tolvaro
