/*
 * Each call is logged first. A dialog's answer is then picked at once, from the front of its queue
 * or from a cancelled default, and handed to the callback in a task posted to the engine. A
 * sign-in changes the stored user when that task runs, so IsLoggedIn and AccessToken keep their
 * old values until then, while LogOut and SignInAs change them directly.
 */
#include "sdk/SocialNetwork.h"

#include "engine/Engine.h"

namespace tolvaro::sdk {

SocialNetwork& SocialNetwork::Instance() {
    static SocialNetwork instance;
    return instance;
}

void SocialNetwork::Init(std::function<void()> onInitComplete) {
    _calls.Record("SocialNetwork", "Init");
    Engine::Instance().Post([this, onInitComplete = std::move(onInitComplete)] {
        // _initSucceeds is read when the task runs, so SetInitSucceeds still counts after the
        // call. The callback runs on failure too and has to ask IsInitialized.
        _initialized = _initSucceeds;
        if (onInitComplete)
            onInitComplete();
    });
}

void SocialNetwork::ActivateApp() {
    _calls.Record("SocialNetwork", "ActivateApp");
}

void SocialNetwork::LogInWithReadPermissions(
    std::vector<std::string> permissions,
    std::function<void(std::optional<LoginResult>)> callback) {
    boost::json::array asked;
    for (const auto& p : permissions)
        asked.emplace_back(p);
    _calls.Record("SocialNetwork", "LogInWithReadPermissions", {{"permissions", asked}});
    LoginResult cancelled;
    cancelled.cancelled = true;
    // An empty queue gives this cancelled result, while a queued empty optional reaches the
    // callback as no result.
    std::optional<LoginResult> answer = cancelled;
    if (!_logins.empty()) {
        answer = std::move(_logins.front());
        _logins.pop_front();
    }
    Engine::Instance().Post([this, answer = std::move(answer), callback = std::move(callback)] {
        // The user is stored before the callback runs, so a callback that reads AccessToken sees
        // the new sign-in. An answer without loggedIn leaves an earlier user in place.
        if (answer && answer->loggedIn)
            SignInAs(answer->token, answer->userId, answer->profile);
        if (callback)
            callback(answer);
    });
}

void SocialNetwork::SignInAs(std::string token, std::string userId,
                             std::optional<Profile> profile) {
    _loggedIn = true;
    _token = std::move(token);
    _userId = std::move(userId);
    _profile = std::move(profile);
}

void SocialNetwork::RefreshCurrentAccessToken() {
    _calls.Record("SocialNetwork", "RefreshCurrentAccessToken");
}

void SocialNetwork::LogOut() {
    _calls.Record("SocialNetwork", "LogOut");
    _loggedIn = false;
    _token.clear();
    _userId.clear();
    _profile.reset();
}

void SocialNetwork::AppRequest(std::string message, std::string title,
                               std::function<void(AppRequestResult)> callback) {
    _calls.Record("SocialNetwork", "AppRequest", {{"message", message}, {"title", title}});
    AppRequestResult answer;
    // AppRequestResult has no cancelled flag, so this error text stands for a dismissed dialog.
    answer.error = "cancelled";
    if (!_appRequests.empty()) {
        answer = std::move(_appRequests.front());
        _appRequests.pop_front();
    }
    Engine::Instance().Post([answer = std::move(answer), callback = std::move(callback)] {
        if (callback)
            callback(answer);
    });
}

void SocialNetwork::ShareLink(std::string contentUrl, std::string title, std::string description,
                              std::string imageUrl, std::function<void(ShareResult)> callback) {
    _calls.Record("SocialNetwork", "ShareLink",
                  {{"contentUrl", contentUrl},
                   {"title", title},
                   {"description", description},
                   {"imageUrl", imageUrl}});
    ShareResult answer;
    answer.cancelled = true;
    if (!_shares.empty()) {
        answer = std::move(_shares.front());
        _shares.pop_front();
    }
    Engine::Instance().Post([answer = std::move(answer), callback = std::move(callback)] {
        if (callback)
            callback(answer);
    });
}

void SocialNetwork::Reset() {
    _initialized = false;
    _initSucceeds = true;
    _loggedIn = false;
    _token.clear();
    _userId.clear();
    _profile.reset();
    _logins.clear();
    _appRequests.clear();
    _shares.clear();
    _calls.Clear();
}

}  // namespace tolvaro::sdk
