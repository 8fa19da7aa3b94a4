#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "model/HPlayer.h"
#include "net/NetManager.h"
#include "net/StateRequest.h"

namespace tolvaro {

class QKS2CGetFriends;

// The social-network account: the SDK's start-up and sign-in, the identity cached on the device,
// binding the game account (which restarts the client), the friend list and in-game friend
// requests from the game server (an answer to accepting, refusing or removing a friend that comes
// after its time-out still changes the lists, once), invitations, share dialogs, the fan page and
// the red-dot count of unseen friend events. The SDK's answers arrive on later frames. Main thread
// only.
class FacebookManager : public Singleton<FacebookManager> {
  public:
    static constexpr int SUCCESS = 0;
    static constexpr int ERROR = 1;
    static constexpr int kSocialNative = 1;   // socialType of an in-game friend
    static constexpr int kSocialRequest = 2;  // socialType of a pending friend request
    static constexpr int kHandleAccept = 1;
    static constexpr int kHandleRefuse = 2;
    static constexpr double kRequestTimeoutSec = 10.0;

    // Where the social network's pages and pictures are; build settings.
    struct Settings {
        // Picture URLs are this followed by "/{id}/picture?...". Empty: the content server's
        // origin followed by "/social".
        std::string graphEndpoint;
        std::string fanPageId = "0";
        std::string fanPageWebUrl = "http://127.0.0.1/fanpage";
        std::string socialAppPackage = "com.facebook.katana";
    };
    static Settings& DefaultSettings();

    using InitCallback = std::function<void(int result)>;
    // result, then token, user id, first name, full name on success, or the reason and three
    // empty texts on failure.
    using LoginCallback = std::function<void(int result, const std::string&, const std::string&,
                                             const std::string&, const std::string&)>;
    using BindCallback = std::function<void(int result, const std::string& error)>;
    // The cached friends, or null when the list could not be had.
    using FriendListCallback = std::function<void(const std::vector<HPlayer>* friends)>;
    using HandleCallback =
        std::function<void(bool success, int handleType, const std::string& friendId)>;
    using RemoveCallback = std::function<void(bool success, const std::string& friendId)>;
    using InviteCallback = std::function<void(const std::string& result, const std::string& ids)>;
    using ShareCallback = std::function<void(const std::string& result)>;
    using LogoutCallback = std::function<void(const std::string& result)>;

    static const std::vector<std::string>& PERMISSIONS();

    // Identity cached on the device. The token is stored only while a session needs it: the
    // log-out and a refused login delete it, and it never reaches a log line.
    void cacheFbToken(const std::string& token);
    void cacheFbId(const std::string& fbId);
    void cacheFbName(const std::string& fbName, const std::string& fbFullName);
    // The stored token, else the SDK's current one (then stored).
    std::string getFbToken();
    std::string getFbId() const;
    std::string getFbName() const;
    std::string getFbFullName() const;
    std::string getAccessToken() const;

    void initFacebookSDK(InitCallback callback);
    bool initialized() const;
    void Login(LoginCallback callback);
    void Logout(LogoutCallback callback);
    bool isFBLogin() const;
    void refreshToken();
    // Signs in and restarts the client so that the next login binds this game account; the
    // callback runs when the server confirms a binding without restart, or with ERROR when the
    // sign-in failed.
    void bindFb(BindCallback callback);

    // The friend list: at once from the cache, else after one request shared by every caller
    // waiting for it; a failure or time-out answers them all with null.
    void getFriendList(FriendListCallback callback);
    const std::vector<HPlayer>* friends() const { return _friends ? &*_friends : nullptr; }
    std::vector<HPlayer> getNativeFriendRequests() const {
        return _nativeFriendRequests.value_or(std::vector<HPlayer>{});
    }
    bool isFriend(const std::string& uid) const;
    // {in-game friends, social-network friends}.
    std::array<int, 2> getFriendCount() const;
    void addFriendRequest(const std::optional<HPlayer>& player);
    void handleFriendRequest(const std::string& friendId, int handleType, HandleCallback callback);
    void removeFriend(const std::string& friendId, RemoveCallback callback);
    bool needRequest() const { return _needRequest; }

    // The red dot: distinct players with a friend event the player has not looked at.
    int newFriendCount() const { return static_cast<int>(_unseenFriendIds.size()); }
    // The friends screen was looked at; raises "FriendCountRefresh" when the count was not 0.
    void clearNewFriendCount();

    void inviteFriendsByDialog(const std::string& msg, const std::string& title,
                               InviteCallback inviteCallback);
    void shareAttackLink(ShareCallback callback);
    void shareRaidLink(ShareCallback callback);
    void shareFinishLink(int islandId, ShareCallback callback);
    void shareCardLink(int cardId, ShareCallback callback);
    // The picture URL of a social-network id; empty for an id that is not a bounded decimal
    // number, so outside input never becomes part of a URL.
    std::string getFacebookAvatarUrl(const std::string& fbId, int width, int height) const;
    void openFbHomePage();

    // Registers for the server's friend and bind pushes on the connection that exists now; the
    // login calls it, and every request of this service.
    void ListenToServer();

    static void Release();
    ~FacebookManager();

  private:
    friend class Singleton<FacebookManager>;
    FacebookManager();

    void OnFriends(const std::shared_ptr<QKS2CGetFriends>& reply);
    void AnswerFriendWaiters(const std::vector<HPlayer>* list);
    void OnBindFb(const NetManager::S2CPtr& reply);
    void OnIslandMessage(const NetManager::S2CPtr& reply);
    void OnGameMessage(const NetManager::S2CPtr& reply);
    void FriendJoined(const std::optional<HPlayer>& player);
    void MarkUnseen(const std::string& playerId);
    // The server took the answer to `friendId`'s request, or removed that friend.
    void ApplyFriendRequestHandled(const std::string& friendId, int handleType);
    void ApplyFriendRemoved(const std::string& friendId);
    // Tells the server whom the player invited.
    void ReportInvites(const std::vector<std::string>& fbIds);
    void ShareLink(const std::string& contentUrl, const std::string& description,
                   const std::string& imageUrl, ShareCallback callback);

    Settings _settings;
    const NetManager* _listeningTo = nullptr;
    ScopedConnections _serverHandlers;
    bool _needRequest = true;
    bool _friendsInFlight = false;
    std::vector<FriendListCallback> _friendListCallbackEvent;
    std::optional<std::vector<HPlayer>> _friends;
    std::optional<std::vector<HPlayer>> _nativeFriendRequests;
    std::optional<HPlayer> cacheFriendRequest;
    BindCallback _bindCallback;
    ShareCallback _shareCallback;
    // By friend id.
    StateRequest _handleRequest;
    StateRequest _removeRequest;
    // By the invited ids.
    StateRequest _invitesRequest;
    std::set<std::string> _unseenFriendIds;
    int _anonymousEvents = 0;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace tolvaro
