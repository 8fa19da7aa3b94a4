/*
 * Joins the social-network SDK, the game server and local storage for sign-in, account binding,
 * friends, invitations and link sharing. Server messages arrive through the handlers that
 * ListenToServer puts on the current connection. The friend list is requested when it is missing
 * or _needRequest marks it stale, and callers who wait share one request. Answers to friend
 * requests and removals change the local lists only after the server accepts them. Callbacks given
 * to the SDK and to the friend list request check a weak pointer to _alive before they touch the
 * manager's members.
 */
#include "social/FacebookManager.h"

#include <algorithm>

#include "core/CallOnce.h"
#include "core/CheckMoments.h"
#include "core/DeviceHelper.h"
#include "core/EventManager.h"
#include "core/HttpConstants.h"
#include "core/LocalStorage.h"
#include "engine/Log.h"
#include "engine/Timer.h"
#include "net/NetUi.h"
#include "net/messages/IslandMessages.h"
#include "net/messages/SocialMessages.h"
#include "profile/HProfileManager.h"
#include "sdk/PlatformApps.h"
#include "sdk/SocialNetwork.h"
#include "social/SocialIds.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "FacebookManager";
constexpr double kLogoutUnblockSeconds = 0.5;
using Key = LocalStorage::Key;

void ForbidInteract(bool forbid) {
    if (UIManager::HasInstance())
        UIManager::Instance().ForbidInteract(forbid);
}

void RaiseFriendCountRefresh() {
    EventManager::Instance().TriggerEvent(EventManager::Keys::FriendCountRefresh);
}
}  // namespace

// Hands out one function-local object by mutable reference, so values changed before the manager
// is created reach _settings through the constructor.
FacebookManager::Settings& FacebookManager::DefaultSettings() {
    static Settings settings;
    return settings;
}

const std::vector<std::string>& FacebookManager::PERMISSIONS() {
    static const std::vector<std::string> permissions = {"public_profile", "email", "user_friends"};
    return permissions;
}

namespace {
// The player waits behind the overlay for the answer to a friend request or removal.
RequestRules FriendRules() {
    RequestRules rules;
    rules.timeoutSec = FacebookManager::kRequestTimeoutSec;
    rules.overlay = RequestRules::Overlay::AtOnce;
    return rules;
}

// The server counts the invitations; the client books nothing from the answer.
RequestRules InviteRules() {
    RequestRules rules;
    rules.lateWindowSec = 0;
    return rules;
}
}  // namespace

FacebookManager::FacebookManager()
    : _settings(DefaultSettings()),
      _handleRequest("QKS2CHandleNativeFriendReq", FriendRules()),
      _removeRequest("QKS2CRemoveNativeFriend", FriendRules()),
      _invitesRequest("QKS2CInviteFbFriends", InviteRules()) {
    // The login scene reaches this service before the connection exists; the connection is
    // made with the device's identity later, so it is not created from here.
    if (NetManager::HasInstance())
        ListenToServer();
}

// Called from the constructor and again before each friend list request, because the connection
// may not exist when the manager is made. Remembering the address of the connection makes repeated
// calls do nothing until a NetManager at another address takes its place.
void FacebookManager::ListenToServer() {
    if (!NetManager::HasInstance() || _listeningTo == &NetManager::Instance())
        return;
    NetManager& net = NetManager::Instance();
    _listeningTo = &net;
    // Handlers registered on an earlier connection are dropped first, so that the collection holds
    // one set for the current connection.
    _serverHandlers.Clear();
    // OnFriends is reached from here as well as from the answer in getFriendList, so it has to
    // work with no caller waiting.
    _serverHandlers += net.RegisterS2C("QKS2CGetFriends", [this](const NetManager::S2CPtr& reply) {
        OnFriends(std::dynamic_pointer_cast<QKS2CGetFriends>(reply));
    });
    _serverHandlers +=
        net.RegisterS2C("QKS2CPushIslandMessage",
                        [this](const NetManager::S2CPtr& reply) { OnIslandMessage(reply); });
    _serverHandlers += net.RegisterS2C(
        "QKS2CPushGameMessage", [this](const NetManager::S2CPtr& reply) { OnGameMessage(reply); });
    _serverHandlers += net.RegisterS2C(
        "QKS2CBindFb", [this](const NetManager::S2CPtr& reply) { OnBindFb(reply); });
}

FacebookManager::~FacebookManager() = default;

void FacebookManager::Release() {
    Singleton<FacebookManager>::Release();
}

// ---- identity ----------------------------------------------------------------------------------

void FacebookManager::cacheFbToken(const std::string& token) {
    if (token.empty())
        LocalStorage::DeleteKey(Key::fbToken);
    else
        LocalStorage::SetString(Key::fbToken, token);
}

// Unlike the token, an empty id is ignored and the stored one stays; Logout does not remove it
// either.
void FacebookManager::cacheFbId(const std::string& fbId) {
    if (!fbId.empty())
        LocalStorage::SetString(Key::fbId, fbId);
}

void FacebookManager::cacheFbName(const std::string& fbName, const std::string& fbFullName) {
    LocalStorage::SetString(Key::fbName, fbName);
    LocalStorage::SetString(Key::fbFullName, fbFullName);
}

// The stored token wins; the SDK is asked only when storage has none, and its token is then stored
// for the next call. The result is empty when neither has one.
std::string FacebookManager::getFbToken() {
    std::string token = LocalStorage::GetString(Key::fbToken);
    if (!token.empty())
        return token;
    token = getAccessToken();
    if (!token.empty())
        cacheFbToken(token);
    return token;
}

std::string FacebookManager::getFbId() const {
    return LocalStorage::GetString(Key::fbId);
}
std::string FacebookManager::getFbName() const {
    return LocalStorage::GetString(Key::fbName);
}
std::string FacebookManager::getFbFullName() const {
    return LocalStorage::GetString(Key::fbFullName);
}

std::string FacebookManager::getAccessToken() const {
    return sdk::SocialNetwork::Instance().AccessToken();
}

// ---- the SDK -----------------------------------------------------------------------------------

bool FacebookManager::initialized() const {
    return sdk::SocialNetwork::Instance().IsInitialized();
}

// With the SDK already initialized the callback runs inside this call; otherwise it runs when Init
// reports back. Callers must be ready for both orders. ActivateApp comes before a SUCCESS callback
// on either path.
void FacebookManager::initFacebookSDK(InitCallback callback) {
    sdk::SocialNetwork& sdk = sdk::SocialNetwork::Instance();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        if (callback)
            callback(SUCCESS);
        return;
    }
    sdk.Init([callback = std::move(callback)] {
        sdk::SocialNetwork& s = sdk::SocialNetwork::Instance();
        if (s.IsInitialized()) {
            s.ActivateApp();
            if (callback)
                callback(SUCCESS);
        } else {
            Log::Error(kTag, "Failed to Initialize the Facebook SDK");
            if (callback)
                callback(ERROR);
        }
    });
}

// The checks run from no result to an error, a cancel and last a session the SDK does not confirm;
// the first that applies ends the login with ERROR, its reason and three empty strings. On success
// the token and id are stored before the callback runs, so a caller such as bindFb can restart the
// application from inside it.
void FacebookManager::Login(LoginCallback callback) {
    Log::Info(kTag, "Login()");
    sdk::SocialNetwork::Instance().LogInWithReadPermissions(
        PERMISSIONS(), [this, alive = std::weak_ptr<int>(_alive), callback = std::move(callback)](
                           const std::optional<sdk::SocialNetwork::LoginResult>& result) {
            auto fail = [&](const std::string& reason) {
                Log::Info(kTag, "Login(): " + reason);
                if (callback)
                    callback(ERROR, reason, "", "", "");
            };
            if (!result)
                return fail("Null Response");
            if (!result->error.empty())
                return fail(result->error);
            if (result->cancelled)
                return fail("Cancelled");
            sdk::SocialNetwork& sdk = sdk::SocialNetwork::Instance();
            if (!sdk.IsLoggedIn())
                return fail("not login");
            const std::string token = sdk.AccessToken();
            const std::string userId = sdk.UserId();
            std::string firstName, fullName;
            // When the manager is gone only the storing is skipped; the caller's callback still
            // gets the token, id and names.
            if (!alive.expired()) {
                cacheFbToken(token);
                cacheFbId(userId);
            }
            // Without a profile the caller gets two empty names, and the names already in storage
            // stay as they were.
            if (auto profile = sdk.CurrentProfile()) {
                firstName = profile->firstName;
                fullName = profile->fullName;
                if (!alive.expired())
                    cacheFbName(firstName, fullName);
            }
            // The token stays out of the log; the id is shortened.
            Log::Info(kTag, "Login(): signed in as " + DeviceHelper::ShortIdForLog(userId));
            if (callback)
                callback(SUCCESS, token, userId, firstName, fullName);
        });
}

// Without a session the callback runs at once with "Not logged in". Otherwise it runs with
// "logout" after the half second in which input is blocked, and input is released before it is
// called. The timer's callback uses no member, so it does not depend on the manager still
// existing.
void FacebookManager::Logout(LogoutCallback callback) {
    sdk::SocialNetwork& sdk = sdk::SocialNetwork::Instance();
    if (!sdk.IsLoggedIn()) {
        if (callback)
            callback("Not logged in");
        return;
    }
    sdk.LogOut();
    // The token belongs to the session that just ended.
    cacheFbToken("");
    ForbidInteract(true);
    Timer::Post(kLogoutUnblockSeconds, [callback = std::move(callback)] {
        ForbidInteract(false);
        if (callback)
            callback("logout");
    });
}

bool FacebookManager::isFBLogin() const {
    return sdk::SocialNetwork::Instance().IsLoggedIn();
}

void FacebookManager::refreshToken() {
    sdk::SocialNetwork& sdk = sdk::SocialNetwork::Instance();
    if (sdk.IsInitialized() && sdk.IsLoggedIn())
        sdk.RefreshCurrentAccessToken();
}

// The callback is kept in a member because two places can answer it: a failed login here, or the
// server's bind reply in OnBindFb. A successful login does not call it, since the application
// restarts instead.
void FacebookManager::bindFb(BindCallback callback) {
    _bindCallback = std::move(callback);
    Login([this, alive = std::weak_ptr<int>(_alive)](int result, const std::string& reason,
                                                     const std::string&, const std::string&,
                                                     const std::string&) {
        if (alive.expired())
            return;
        if (result != SUCCESS) {
            Log::Info(kTag, "facebook login error");
            // Taken out and cleared before the call, so a callback that starts bindFb again can
            // store a new one without having it wiped afterwards.
            if (BindCallback cb = std::move(_bindCallback)) {
                _bindCallback = nullptr;
                cb(ERROR, reason);
            }
            return;
        }
        ForbidInteract(true);
        // Written before the restart so that the flag is in storage when the application starts
        // again; Login has stored the token and id by then.
        LocalStorage::SetBool(Key::BindFBOver, true);
        DeviceHelper::Instance().RestartApplication();
    });
}

// Three results are told apart. A refusal answers the waiting callback with the server's message,
// isNewBind of 0 restarts the application without answering, and any other value raises the bind
// event and answers SUCCESS.
void FacebookManager::OnBindFb(const NetManager::S2CPtr& reply) {
    auto bind = std::dynamic_pointer_cast<QKS2CBindFb>(reply);
    if (!bind)
        return;
    if (!bind->Succeed()) {
        Log::Info(kTag, "bind error,code is :" + bind->showErrorMsg());
        if (BindCallback cb = std::move(_bindCallback)) {
            _bindCallback = nullptr;
            cb(ERROR, bind->showErrorMsg());
        }
        return;
    }
    if (bind->isNewBind == 0) {
        // The social-network account belongs to another game account: load that one.
        DeviceHelper::Instance().RestartApplication();
        return;
    }
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnBindFacebook);
    // The cached friends date from before the bind. Setting this ahead of the callback means a
    // getFriendList call made from there already asks the server.
    _needRequest = true;
    if (BindCallback cb = std::move(_bindCallback)) {
        _bindCallback = nullptr;
        cb(SUCCESS, "");
    }
}

// ---- friends -----------------------------------------------------------------------------------

void FacebookManager::getFriendList(FriendListCallback callback) {
    if (!_needRequest && _friends) {
        if (callback)
            callback(&*_friends);
        return;
    }
    if (callback)
        _friendListCallbackEvent.push_back(std::move(callback));
    // If A asks and B asks before the reply, only A's call sends a request. B is already in the
    // queue, and the one reply answers A, then B.
    if (_friendsInFlight)
        return;
    ListenToServer();
    _friendsInFlight = true;
    QKC2SGetFriends request;
    request.fbToken = getFbToken();
    request.fbId = getFbId();
    NetManager::Instance().Request(
        request, "QKS2CGetFriends",
        [this, alive = std::weak_ptr<int>(_alive)](const NetManager::S2CPtr& reply) {
            if (!alive.expired())
                OnFriends(std::dynamic_pointer_cast<QKS2CGetFriends>(reply));
        },
        [this, alive = std::weak_ptr<int>(_alive)](NetManager::TimeoutReason) {
            if (alive.expired())
                return;
            Log::Error(kTag, "getFriendList(): no friend list");
            // Cleared before the waiters are answered, so that one of them can ask again at once.
            // Left set, it would make later calls queue without sending anything. A list loaded
            // earlier is kept.
            _friendsInFlight = false;
            AnswerFriendWaiters(nullptr);
        });
}

// A refusal shows the server's message and answers the waiters with null, while both old lists,
// _needRequest and a held friend request stay as they were. Acceptance replaces both lists before
// anyone is answered, so callbacks see friends and requests from the same reply.
void FacebookManager::OnFriends(const std::shared_ptr<QKS2CGetFriends>& reply) {
    if (!reply)
        return;
    _friendsInFlight = false;
    if (!reply->Succeed()) {
        Log::Info(kTag, "get friend list error,code is :" + reply->Route());
        NetUi::Current().ShowNoticeText(reply->showErrorMsg(), nullptr, 0);
        AnswerFriendWaiters(nullptr);
        return;
    }
    _needRequest = false;
    _friends = reply->friends;
    _nativeFriendRequests = reply->nativeFriendRequests;
    for (const HPlayer& request : *_nativeFriendRequests)
        MarkUnseen(request._id);
    AnswerFriendWaiters(&*_friends);
    // This has to follow the assignment of both lists, as addFriendRequest would otherwise just
    // hold the player again.
    if (auto held = std::move(cacheFriendRequest)) {
        // A moved-from optional still counts as holding a value, so without the reset the same
        // request would be added again after the next reply.
        cacheFriendRequest.reset();
        addFriendRequest(held);
    }
}

// The queue is moved to a local vector first, because a callback may call getFriendList and append
// to the member; growing the vector being looped over would invalidate the loop. A null list tells
// the waiters that the request failed.
void FacebookManager::AnswerFriendWaiters(const std::vector<HPlayer>* list) {
    std::vector<FriendListCallback> waiting = std::move(_friendListCallbackEvent);
    _friendListCallbackEvent.clear();
    for (auto& callback : waiting)
        callback(list);
}

// Also false while no list has been loaded, so false alone does not prove that the player is not a
// friend.
bool FacebookManager::isFriend(const std::string& uid) const {
    return _friends && std::any_of(_friends->begin(), _friends->end(),
                                   [&](const HPlayer& f) { return f._id == uid; });
}

// Index 0 counts friends of type kSocialNative and index 1 those of type 0; other types are left
// out. Three native friends and two of type 0 give {3, 2}, and a list not yet loaded gives {0, 0}.
std::array<int, 2> FacebookManager::getFriendCount() const {
    std::array<int, 2> count{0, 0};
    if (!_friends)
        return count;
    for (const HPlayer& f : *_friends) {
        if (f.socialType == kSocialNative)
            ++count[0];
        else if (f.socialType == 0)
            ++count[1];
    }
    return count;
}

void FacebookManager::addFriendRequest(const std::optional<HPlayer>& player) {
    if (!player)
        return;
    // Until both lists are there the player is held for OnFriends to add. There is room for one,
    // so a later player replaces the one held.
    if (!_friends || !_nativeFriendRequests) {
        cacheFriendRequest = player;
        return;
    }
    // A request from someone in the cached list shows that the list may be out of date, so the
    // next getFriendList asks the server.
    if (isFriend(player->_id))
        _needRequest = true;
    // A repeated request from the same player adds no second entry and no unseen mark, though the
    // refresh event below is still raised.
    const bool pending = std::any_of(_nativeFriendRequests->begin(), _nativeFriendRequests->end(),
                                     [&](const HPlayer& r) { return r._id == player->_id; });
    if (!pending) {
        HPlayer request = *player;
        request.socialType = kSocialRequest;
        _nativeFriendRequests->push_back(request);
        MarkUnseen(request._id);
    }
    RaiseFriendCountRefresh();
}

// The first callback given to Send settles the caller's answer. The second gets a reply message
// and only updates the lists, with no notice and no answer to the caller.
void FacebookManager::handleFriendRequest(const std::string& friendId, int handleType,
                                          HandleCallback callback) {
    auto request = std::make_shared<QKC2SHandleNativeFriendReq>();
    request->nativeFriendRequestId = friendId;
    request->handleType = handleType;
    _handleRequest.Send(
        friendId, std::move(request),
        [this, friendId, handleType,
         callback = std::move(callback)](const StateRequest::Result& result) {
            auto answer = CallOnce([callback, result, friendId, handleType] {
                if (!callback)
                    return;
                if (result.Succeeded())
                    callback(true, handleType, friendId);
                else
                    callback(false, 0, "");
            });
            if (result.Succeeded()) {
                // The lists change first, so the caller's callback already sees the request gone
                // and an accepted friend added.
                ApplyFriendRequestHandled(friendId, handleType);
                answer();
            } else if (result.outcome == StateRequest::Outcome::Refused) {
                NetUi::Current().ShowNoticeText(result.Message(), nullptr, 0);
                answer();
            } else {
                // With neither an acceptance nor a refusal, the answer is handed to the notice,
                // and the caller hears of the failure when the notice runs it.
                NetUi::Current().ShowNotice(result.ErrorCode(), answer, 0);
            }
        },
        [this, friendId, handleType](const NetManager::S2CPtr& reply) {
            if (reply->Succeed())
                ApplyFriendRequestHandled(friendId, handleType);
        });
}

// Accepting copies the entry into the friends under the native type and then removes the request;
// another handleType only removes it. Once the entry is gone a second call for the same id finds
// nothing and returns, so an accepted friend is not added twice.
void FacebookManager::ApplyFriendRequestHandled(const std::string& friendId, int handleType) {
    if (!_nativeFriendRequests)
        return;
    auto it = std::find_if(_nativeFriendRequests->begin(), _nativeFriendRequests->end(),
                           [&](const HPlayer& r) { return r._id == friendId; });
    if (it == _nativeFriendRequests->end())
        return;
    if (handleType == kHandleAccept && _friends) {
        // A copy is needed because the request list keeps its own entry, with its request type,
        // until the erase below.
        HPlayer accepted = *it;
        accepted.socialType = kSocialNative;
        _friends->push_back(accepted);
    }
    _nativeFriendRequests->erase(it);
}

// Follows the same path as handleFriendRequest: the friend leaves the local list only on an
// accepted reply. The callback gets true with the id, or false with an empty string.
void FacebookManager::removeFriend(const std::string& friendId, RemoveCallback callback) {
    auto request = std::make_shared<QKC2SRemoveNativeFriend>();
    request->nativeFriendId = friendId;
    _removeRequest.Send(
        friendId, std::move(request),
        [this, friendId, callback = std::move(callback)](const StateRequest::Result& result) {
            auto answer = CallOnce([callback, result, friendId] {
                if (callback)
                    callback(result.Succeeded(), result.Succeeded() ? friendId : std::string());
            });
            if (result.Succeeded()) {
                ApplyFriendRemoved(friendId);
                answer();
            } else if (result.outcome == StateRequest::Outcome::Refused) {
                NetUi::Current().ShowNoticeText(result.Message(), nullptr, 0);
                answer();
            } else {
                NetUi::Current().ShowNotice(result.ErrorCode(), answer, 0);
            }
        },
        [this, friendId](const NetManager::S2CPtr& reply) {
            if (reply->Succeed())
                ApplyFriendRemoved(friendId);
        });
}

// An id that is not in the list changes nothing, so applying the same removal again has no effect.
void FacebookManager::ApplyFriendRemoved(const std::string& friendId) {
    if (!_friends)
        return;
    auto it = std::find_if(_friends->begin(), _friends->end(),
                           [&](const HPlayer& f) { return f._id == friendId; });
    if (it != _friends->end())
        _friends->erase(it);
}

// ---- the red dot -------------------------------------------------------------------------------

void FacebookManager::MarkUnseen(const std::string& playerId) {
    // Events without a player id cannot be told apart by id, so they are counted by number instead
    // of being kept among the ids.
    if (playerId.empty())
        ++_anonymousEvents;
    else
        _unseenFriendIds.insert(playerId);
}

void FacebookManager::clearNewFriendCount() {
    // With nothing unseen no event is raised, so listeners are not made to refresh for an
    // unchanged count.
    if (newFriendCount() == 0)
        return;
    _unseenFriendIds.clear();
    _anonymousEvents = 0;
    RaiseFriendCountRefresh();
}

// The cached list lacks the new friend, so it is marked stale; the request itself waits for the
// next getFriendList. A push without a player still counts, as an anonymous event.
void FacebookManager::FriendJoined(const std::optional<HPlayer>& player) {
    _needRequest = true;
    MarkUnseen(player ? player->_id : std::string());
    RaiseFriendCountRefresh();
}

void FacebookManager::OnIslandMessage(const NetManager::S2CPtr& reply) {
    auto push = std::dynamic_pointer_cast<QKS2CPushIslandMessage>(reply);
    // The checks run in this order because the message may be of another class or carry no
    // content; both must be ruled out before the type is read. Messages of other types are
    // ignored.
    if (!push || !push->islandMessage ||
        push->islandMessage->type != static_cast<int32_t>(IslandMessage::Type::FriendJoined))
        return;
    FriendJoined(push->islandMessage->player);
    checks::ShowFriendJoinedReward();
}

// Handles the native-friend counterpart of OnIslandMessage, with the same bookkeeping but without
// showing the reward.
void FacebookManager::OnGameMessage(const NetManager::S2CPtr& reply) {
    auto push = std::dynamic_pointer_cast<QKS2CPushGameMessage>(reply);
    if (!push || !push->gameMessage ||
        push->gameMessage->type != static_cast<int32_t>(GameMessageType::NativeFriendJoined))
        return;
    FriendJoined(push->gameMessage->player);
}

// ---- invitations and sharing -------------------------------------------------------------------

void FacebookManager::inviteFriendsByDialog(const std::string& msg, const std::string& title,
                                            InviteCallback inviteCallback) {
    sdk::SocialNetwork::Instance().AppRequest(
        msg, title,
        [this, alive = std::weak_ptr<int>(_alive), inviteCallback = std::move(inviteCallback)](
            const sdk::SocialNetwork::AppRequestResult& r) {
            // Stays empty when no profile is loaded; asking HasInstance first keeps this callback
            // from reaching for a profile manager that does not exist.
            const std::string ownFbId =
                HProfileManager::HasInstance() && HProfileManager::Instance().HasProfile()
                    ? HProfileManager::Instance().Profile().fbId
                    : std::string();
            const json::value* to = r.result.if_contains("to");
            // An answer without a "to" field counts as a cancel even when the SDK reports no
            // error.
            if (!r.error.empty() || !to) {
                Log::Warning(kTag, "Failed to Invite " + r.error);
                if (inviteCallback)
                    inviteCallback("cancel", ownFbId);
                return;
            }
            const std::vector<std::string> ids = social::InvitedIds(*to);
            // The report needs the manager's request member, so it is skipped once the manager is
            // gone; the caller's callback still runs.
            if (!ids.empty() && !alive.expired())
                ReportInvites(ids);
            std::string analyticsIds = ownFbId;
            for (const std::string& id : ids)
                analyticsIds += id + ",";
            if (!ids.empty())
                analyticsIds.pop_back();
            if (inviteCallback)
                inviteCallback("success", analyticsIds);
        });
}

// The ids joined by commas form the key of the request, so "11" and "22" give "11,22" in list
// order. The result is only logged, and the player is not told of a failure.
void FacebookManager::ReportInvites(const std::vector<std::string>& fbIds) {
    auto request = std::make_shared<QKC2SInviteFbFriends>();
    request->fbIdList = fbIds;
    std::string key;
    for (const std::string& id : fbIds)
        key += (key.empty() ? "" : ",") + id;
    _invitesRequest.Send(key, std::move(request), [](const StateRequest::Result& result) {
        Log::Info(kTag, result.Succeeded() ? std::string("invite ok")
                                           : "invite error,code is :" + result.Message());
    });
}

// The callback gets one of three words: "cancel" for a cancel or an error, "success" when a post
// id came back, and "failure" when there is neither. If the manager is gone by then, nothing is
// called, since the callback is kept in its member.
void FacebookManager::ShareLink(const std::string& contentUrl, const std::string& description,
                                const std::string& imageUrl, ShareCallback callback) {
    _shareCallback = std::move(callback);
    sdk::SocialNetwork::Instance().ShareLink(
        contentUrl, "Tolvaro", description, imageUrl,
        [this, alive = std::weak_ptr<int>(_alive)](const sdk::SocialNetwork::ShareResult& r) {
            if (alive.expired())
                return;
            ShareCallback cb = std::move(_shareCallback);
            _shareCallback = nullptr;
            std::string result;
            // Tested before the post id, so an answer that carries both an error and a post id is
            // reported as "cancel".
            if (r.cancelled || !r.error.empty()) {
                Log::Info(kTag, "ShareLink Error: " + r.error);
                result = "cancel";
            } else if (!r.postId.empty()) {
                // A post id is the network's word that the post was made.
                Log::Info(kTag, "ShareLink posted " + r.postId);
                result = "success";
            } else {
                result = "failure";
            }
            if (cb)
                cb(result);
        });
}

void FacebookManager::shareAttackLink(ShareCallback callback) {
    const std::string base = HttpConstants::ShareResUrlBase();
    ShareLink(base + "attack_share.html", "I have just attacked my friend's island!",
              base + "attack_share.jpg", std::move(callback));
}

void FacebookManager::shareRaidLink(ShareCallback callback) {
    const std::string base = HttpConstants::ShareResUrlBase();
    ShareLink(base + "raid_share.html", "I have just raided my friend's island!",
              base + "raid_share.jpg", std::move(callback));
}

void FacebookManager::shareFinishLink(int, ShareCallback callback) {
    const std::string base = HttpConstants::ShareResUrlBase();
    ShareLink(base + "finish_share.html", "I have just finished a island!",
              base + "finish_share.jpg", std::move(callback));
}

// Page and image are found by card number: card 7 uses "card_7.html" and "card_7.png" under the
// shared base. The description is left empty.
void FacebookManager::shareCardLink(int cardId, ShareCallback callback) {
    const std::string base = HttpConstants::ShareResUrlBase();
    const std::string id = std::to_string(cardId);
    ShareLink(base + "card_" + id + ".html", "", base + "card_" + id + ".png", std::move(callback));
}

// An id that IsSocialId rejects gives an empty string, as the id becomes part of the path. With no
// endpoint set, the content origin serves the picture: id 123 at 80 by 80 ends in
// "/social/123/picture?width=80&height=80&type=normal".
std::string FacebookManager::getFacebookAvatarUrl(const std::string& fbId, int width,
                                                  int height) const {
    if (!social::IsSocialId(fbId))
        return {};
    const std::string endpoint = _settings.graphEndpoint.empty()
                                     ? HttpConstants::ContentOrigin() + "/social"
                                     : _settings.graphEndpoint;
    return endpoint + "/" + fbId + "/picture?width=" + std::to_string(width) +
           "&height=" + std::to_string(height) + "&type=normal";
}

void FacebookManager::openFbHomePage() {
    sdk::PlatformApps& apps = sdk::PlatformApps::Instance();
    const auto installed = apps.InstalledPackages();
    if (std::find(installed.begin(), installed.end(), _settings.socialAppPackage) !=
        installed.end())
        apps.OpenURL("fb://page/" + _settings.fanPageId);
    else
        apps.OpenURL(_settings.fanPageWebUrl);
}

}  // namespace tolvaro
