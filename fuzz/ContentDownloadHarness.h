#pragma once

// A content server in memory and one login download against it, for the fuzz targets of the
// content lists: the manifest, the version lists of an island and a card set, and the lists the
// cache keeps of what is installed. One of them comes from the fuzzer, the rest are small and
// well formed, so each input reaches the code that reads its list.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/HttpConstants.h"
#include "core/Util.h"
#include "data/ConfigManager.h"
#include "data/DownloadManager.h"
#include "data/DownloadServices.h"
#include "data/ProjectVersion.h"
#include "data/ResManager.h"
#include "data/ResUtil.h"
#include "engine/Engine.h"
#include "engine/Http.h"
#include "engine/Log.h"

namespace tolvaro::fuzzing {

// Answers from its table at once: 200 with the body, 404 for anything it does not hold.
class ContentServer : public Http::Transport {
  public:
    void Start(std::shared_ptr<HttpRequest> request) override {
        const std::string base = HttpConstants::ResServerUrlBase();
        std::string path = request->Options().url;
        if (path.starts_with(base))
            path = path.substr(base.size());
        HttpResponse response;
        auto it = files.find(path);
        if (it == files.end()) {
            request->Status(404);
            response.outcome = HttpResponse::Outcome::HttpError;
            response.status = 404;
            response.error = "The requested URL returned error: 404";
            request->Finish(response);
            return;
        }
        request->Status(200);
        request->Write(it->second);
        response.outcome = HttpResponse::Outcome::Ok;
        response.status = 200;
        request->Finish(response);
    }

    std::map<std::string, std::string> files;
};

// Which list the fuzzer's bytes stand for.
enum class ContentList {
    Manifest,           // Version/project.version, as served
    IslandVersion,      // the island's version list, as served
    CardSetVersion,     // the card set's version list, as served
    InstalledRecords,   // Version/local.version in the cache
    IslandInstalled,    // the island's installed list in the cache
    CardSetCachedCopy,  // the cached copy of the card set's version list
};

inline constexpr const char* kIsland = "island_5";
inline constexpr const char* kIslandVersion = "Island/island_5/island_5.version";
inline constexpr const char* kIslandInstalled = "Island/island_5/island_5_local.version";
inline constexpr const char* kCardSetVersion = "Card/set_1/set_1.version";

inline void InitContentHarness(const char* name) {
    static std::string dir = (std::filesystem::temp_directory_path() /
                              (std::string(name) + "-" + std::to_string(getpid())))
                                 .string();
    std::filesystem::create_directories(dir);
    setenv("TOLVARO_DATA_DIR", dir.c_str(), 1);
    setenv("TOLVARO_PACKAGED_DIR", (dir + "/packaged").c_str(), 1);
    Log::SetLevel(LogLevel::Off);
    // One try per file and no pauses: a listed file the server lacks ends the task at once.
    DownloadManager::retryPolicy() = {1, 0.0, 0.0, 1};
    downloadServices().player = [] {
        return std::optional<DownloadServices::Player>(
            DownloadServices::Player{5, kIsland, 30, false});
    };
}

// Runs the login download with `bytes` as the list `which`, until it ends (bounded).
inline void RunLoginDownload(ContentList which, std::string_view bytes) {
    const std::string text(bytes);
    const std::string island = "island one";
    const std::string card = "card one";
    std::string islandVersion =
        R"({"Island/island_5/island_5_island.bdl":")" + Util::getMd5(island) + "\"}";
    std::string cardVersion = R"({"Card/set_1/set_1_card_1.png":")" + Util::getMd5(card) + "\"}";
    if (which == ContentList::IslandVersion)
        islandVersion = text;
    if (which == ContentList::CardSetVersion)
        cardVersion = text;
    std::string manifest = R"({"app_version":50,"md5":"m1","fileList":{"Island":{")" +
                           std::string(kIslandVersion) + R"(":")" + Util::getMd5(islandVersion) +
                           R"("},"Card":{")" + kCardSetVersion + R"(":{"md5":")" +
                           Util::getMd5(cardVersion) + R"(","island":1}}}})";
    if (which == ContentList::Manifest)
        manifest = text;

    auto server = std::make_shared<ContentServer>();
    server->files = {{ProjectVersion::kPath, manifest},
                     {kIslandVersion, islandVersion},
                     {kCardSetVersion, cardVersion},
                     {"Island/island_5/island_5_island.bdl", island},
                     {"Card/set_1/set_1_card_1.png", card}};
    Http::SetTransport(server);

    const std::filesystem::path cache = ResUtil::PersistDataPath();
    if (which == ContentList::InstalledRecords)
        ResUtil::SaveFile(cache / "Version/local.version", text);
    if (which == ContentList::IslandInstalled)
        ResUtil::SaveFile(cache / kIslandInstalled, text);
    if (which == ContentList::CardSetCachedCopy)
        ResUtil::SaveFile(cache / kCardSetVersion, text);

    bool ended = false;
    DownloadManager::Instance().downloadAll(
        [&ended](DownloadResult, const std::string&) {
            if (ended)
                std::abort();  // every caller hears the end once
            ended = true;
        },
        nullptr, true);
    // The server answers at once and no try waits, so the download ends within a few frames;
    // one that never ends would leave its caller waiting for ever.
    for (int frame = 0; frame < 200 && !ended; ++frame)
        Engine::Instance().Step(0.25);
    if (!ended)
        std::abort();

    DownloadManager::Release();
    ConfigManager::Release();
    ResManager::Release();
    Engine::Instance().Reset();
    Http::SetTransport(std::make_shared<ContentServer>());
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(cache, ec))
        std::filesystem::remove_all(entry.path(), ec);
}

}  // namespace tolvaro::fuzzing
