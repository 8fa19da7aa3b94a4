#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "model/RankInfo.h"
#include "model/TargetInfo.h"
#include "net/NetRequestProcessor.h"

namespace tolvaro {

// The leaderboards by stars: the friends board built from the friend list, the country and
// global boards from the server (fetched once a run), and the visit target of a ranked player.
// Main thread only.
class LeaderboardManager : public Singleton<LeaderboardManager> {
  public:
    static constexpr const char* frinedType = "friends";
    static constexpr const char* counrtyType = "country";
    static constexpr const char* globalType = "global";
    static constexpr int kMinFriendBoardSize = 7;
    static constexpr double kTimeoutSec = 10.0;

    // The board, or none after a failure the player has acknowledged.
    using BoardCallback = std::function<void(const std::optional<std::vector<RankInfo>>&)>;
    using VisitCallback = std::function<void(const std::optional<TargetInfo>&)>;

    void getLeaderboardByType(const std::string& rankType, BoardCallback callback);
    // Further calls while a visit request is under way are answered with none at once.
    void getPlayerIslandData(const std::string& uid, VisitCallback callback);
    bool visiting() const { return netFlag; }

    // The friends board of these friends and the player's own record: sorted by stars, most
    // first, padded with invitation places to at least seven.
    static std::vector<RankInfo> FriendBoard(std::vector<HPlayer> friends,
                                             const std::optional<HPlayer>& self);

    static void Release();
    ~LeaderboardManager();

  private:
    friend class Singleton<LeaderboardManager>;
    LeaderboardManager() = default;

    std::map<std::string, std::vector<RankInfo>> leaderboardDic;
    // One server board request per kind; later callers wait for it.
    std::map<std::string, std::vector<BoardCallback>> _boardWaiters;
    std::map<std::string, std::unique_ptr<NetRequestProcessor>> _boardProcessors;
    std::unique_ptr<NetRequestProcessor> _visitProcessor;
    bool netFlag = false;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace tolvaro
