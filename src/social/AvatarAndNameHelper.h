#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/LRUCache.h"
#include "core/Singleton.h"
#include "engine/Http.h"
#include "engine/Timer.h"
#include "model/HPlayer.h"
#include "net/NetManager.h"
#include "net/StateRequest.h"

namespace tolvaro {

// A player's social-network picture as kept in memory: its cache key, the file's bytes and
// the size the file announces.
struct AvatarPicture {
    std::string key;
    std::string bytes;
    int width = 0;
    int height = 0;
};
using AvatarPicturePtr = std::shared_ptr<const AvatarPicture>;

// Every player's avatar, frame and name for every screen: the game avatars and frames of the
// avatar atlas, the island badges, robot players' pictures, the social-network pictures
// (memory cache of 25, at most 200 files under the data folder, one download per picture at a
// time) and changing the player's own avatar and name. Main thread only.
class AvatarAndNameHelper : public Singleton<AvatarAndNameHelper> {
  public:
    static constexpr int FB_AVATAR_SIZE = 80;
    static constexpr int AvatarNum = 10;
    static constexpr int kCacheCapacity = 25;
    static constexpr int kMaxBadge = 3;
    // Sends of one change in all when the server does not answer in time.
    static constexpr int kMaxSendAttempts = 5;
    // Downloaded picture files larger than this are not kept; the folder keeps the newest
    // files up to the bound.
    static constexpr size_t kMaxPictureBytes = 1024 * 1024;
    static constexpr size_t kMaxPictureFiles = 200;

    using PictureCallback = std::function<void(const AvatarPicturePtr&)>;

    // The sprite name of game avatar `avatarId` in the avatar atlas ("avatar_0" when the atlas
    // lacks it); none when the atlas is not loaded.
    std::optional<std::string> GetGameAvatarSprite(int avatarId) const;
    // The social-network picture of `fbId` at `size` pixels: at once from memory or disk,
    // later after a download, never for an empty or malformed id or a failed download.
    void GetFBAvatarSprite(const std::string& fbId, PictureCallback onComplete,
                           int size = FB_AVATAR_SIZE);
    void GetFBAvatarSprite(const HPlayer& player, PictureCallback onComplete);
    void GetSelfFBAvatarSprite(PictureCallback onComplete);

    static int getIslandBadge(int islandId, const std::vector<int>& badgeList);
    int getIslandBadge(int islandId) const { return getIslandBadge(islandId, badgeList); }
    // "avatar_frame" or "avatar_frame_{badge}" when the atlas holds it.
    std::optional<std::string> getAvatarFrame(int islandId) const;
    void setBadgeList(std::vector<int> list) { badgeList = std::move(list); }
    const std::vector<int>& BadgeList() const { return badgeList; }

    // The index into the robot picture list for a robot player id ("robot_A_B": B + ((A - 1)
    // mod 7) x 50, at most the last index); none for an id that is not a robot's or gives a
    // negative index, or an empty list.
    static std::optional<size_t> RobotIndex(const std::string& playerId, size_t listSize);
    // The social-network id of a robot player from the "fbIds" table; empty when there is none.
    static std::string RobotFbId(const std::string& playerId);

    void AddToCache(const std::string& key, AvatarPicturePtr picture);
    bool InCache(const std::string& key) const { return cache.ContainsKey(key); }
    int CacheCount() const { return cache.Count(); }
    static std::string CacheKey(const std::string& fbId, int size);
    static std::filesystem::path PictureFile(const std::string& key);

    std::string GetSelfName() const;
    int GetAvatarId() const;
    // Sends the new avatar and name (retried after time-outs, and after the relogin when the
    // connection goes); the profile changes when the server accepts them, even after the
    // time-out. A refusal, or no answer, keeps the old values and tells the player.
    void SetSelfAvatarAndName(int avatarId, const std::string& name);

    static void Release();
    ~AvatarAndNameHelper();

  private:
    friend class Singleton<AvatarAndNameHelper>;
    AvatarAndNameHelper();

    void OnAvatarAndNameDone(const std::string& change, const StateRequest::Result& result);
    void ResponseSetAvatarAndName(const NetManager::S2CPtr& reply);
    void OnPictureDownloaded(const std::string& key, const std::string& bytes);

    LRUCache<std::string, AvatarPicturePtr> cache{kCacheCapacity};
    std::vector<int> badgeList;
    // Callers waiting for a picture being downloaded, by cache key.
    std::map<std::string, std::vector<PictureCallback>> _downloads;
    std::map<std::string, HttpHandle> _downloadHandles;
    // The avatar and name the server last accepted while a change is unanswered.
    std::optional<std::pair<int, std::string>> _pending;
    // Changes by what they ask for; the newest decides what a change without answer leaves.
    StateRequest _setRequest;
    std::string _latestChange;
    ScopedConnections _serverHandlers;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace tolvaro
