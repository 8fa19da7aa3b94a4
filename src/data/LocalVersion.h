#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include "engine/Json.h"

namespace tolvaro {

class DownloaderTask;

// The installed list (Version/local.version): group -> file path -> the digest recorded when
// the file was installed, or a marker that forces a download again.
class LocalVersion {
  public:
    static constexpr const char* kUndefined = "undefined";
    static constexpr const char* kErrorToReset = "errorToReset";

    json::object versionJson;

    static std::string localVersionPath();
    // An empty record when the file is missing or unreadable (an unreadable one is logged).
    static std::unique_ptr<LocalVersion> readFromLocal();
    static std::unique_ptr<LocalVersion> parse(std::string_view bytes);

    bool isSameMd5(std::string_view group, std::string_view filePath,
                   const std::optional<std::string>& md5) const;
    // "" for an absent group, nullopt for an absent path.
    std::optional<std::string> getFileMd5(std::string_view group, std::string_view filePath) const;
    // An empty digest is computed from the file in the task's temporary folder ("undefined"
    // when it is missing).
    void setNewValue(std::string_view group, std::string_view filePath,
                     const std::optional<std::string>& md5);
    bool saveToLocal() const;
    void setTaskController(const DownloaderTask* task) { taskController = task; }

  private:
    const DownloaderTask* taskController = nullptr;
};

}  // namespace tolvaro
