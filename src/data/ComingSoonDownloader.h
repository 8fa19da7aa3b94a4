#pragma once

#include "data/IslandDownloader.h"

namespace tolvaro {

// The placeholder island shown after the last one, always fetched whole.
class ComingSoonDownloader : public IslandDownloader {
  public:
    static constexpr const char* kName = "coming_soon";
    void init(DownloaderTask& task) override;
};

}  // namespace tolvaro
