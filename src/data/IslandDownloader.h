#pragma once

#include <string>
#include <vector>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include "data/CommonDownloader.h"

#include "engine/Json.h"

namespace tolvaro {

// One island: its version file lists the island's bundles and pictures with their digests.
// A whole request fetches every file whose digest differs from the island's installed list;
// a partial one only the wanted files. The installed list is written when the files are in.
class IslandDownloader : public CommonDownloader {
  public:
    void init(DownloaderTask& task) override;
    void downloadOver(std::function<void()> callback) override;
    void checkVersion(std::function<void()> callback) override;
    std::vector<std::string> ExtraOutputs() const override;

    void setIslandInfo(std::string islandName, bool whole, std::vector<std::string> subFiles);
    bool isWhole(const std::string& name) const { return whole && name == islandName; }
    const std::string& IslandName() const { return islandName; }

    static std::string VersionPath(const std::string& islandName);
    static std::string InstalledListPath(const std::string& islandName);

  protected:
    std::string islandName;
    bool whole = false;
    std::vector<std::string> subFiles;
    std::optional<DownloadItem> versionItem;
    json::object islandTempVersion;

  private:
    void Decide(const json::object& version);
};

}  // namespace tolvaro
