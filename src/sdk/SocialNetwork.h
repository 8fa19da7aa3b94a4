#pragma once

#include <boost/json/value.hpp>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sdk/CallLog.h"

namespace tolvaro::sdk {

// Stand-in for the social network's SDK: start-up, the sign-in dialog, the signed-in user's
// token and profile, sign-out, the app-request dialog and the share-link dialog. Dialogs answer
// on a later frame with what the test or the scripted session queued; with nothing queued a
// sign-in is cancelled and a dialog is cancelled. The call log never holds a token.
class SocialNetwork {
  public:
    struct Profile {
        std::string firstName, fullName;
    };
    // What the sign-in dialog answers. `loggedIn` says whether the SDK reports a signed-in
    // user afterwards; the token, user id and profile become the SDK's current ones then.
    struct LoginResult {
        std::string error;
        bool cancelled = false;
        bool loggedIn = false;
        std::string token, userId;
        std::optional<Profile> profile;
    };
    // The app-request dialog's answer: an error text, or a result dictionary whose "to" entry
    // names the invited ids (a comma-separated text or a list).
    struct AppRequestResult {
        std::string error;
        boost::json::object result;
    };
    struct ShareResult {
        bool cancelled = false;
        std::string error;
        std::string postId;
    };

    static SocialNetwork& Instance();

    // Records "SocialNetwork"/"Init"; `onInitComplete` runs on a later frame.
    void Init(std::function<void()> onInitComplete);
    bool IsInitialized() const { return _initialized; }
    // Records "SocialNetwork"/"ActivateApp".
    void ActivateApp();

    // Records "SocialNetwork"/"LogInWithReadPermissions" with the permissions. The callback
    // gets the next queued answer (none: no result at all) on a later frame.
    void LogInWithReadPermissions(std::vector<std::string> permissions,
                                  std::function<void(std::optional<LoginResult>)> callback);
    bool IsLoggedIn() const { return _loggedIn; }
    // The current token's text; empty while nobody is signed in.
    std::string AccessToken() const { return _loggedIn ? _token : std::string(); }
    std::string UserId() const { return _loggedIn ? _userId : std::string(); }
    std::optional<Profile> CurrentProfile() const { return _loggedIn ? _profile : std::nullopt; }
    // Records "SocialNetwork"/"RefreshCurrentAccessToken".
    void RefreshCurrentAccessToken();
    // Records "SocialNetwork"/"LogOut"; nobody is signed in afterwards.
    void LogOut();

    // Records "SocialNetwork"/"AppRequest" with the message and title.
    void AppRequest(std::string message, std::string title,
                    std::function<void(AppRequestResult)> callback);
    // Records "SocialNetwork"/"ShareLink" with the four texts.
    void ShareLink(std::string contentUrl, std::string title, std::string description,
                   std::string imageUrl, std::function<void(ShareResult)> callback);

    // ---- scripted by tests and the demo session ----
    void QueueLogin(std::optional<LoginResult> answer) { _logins.push_back(std::move(answer)); }
    void QueueAppRequest(AppRequestResult answer) { _appRequests.push_back(std::move(answer)); }
    void QueueShare(ShareResult answer) { _shares.push_back(std::move(answer)); }
    void SetInitSucceeds(bool succeeds) { _initSucceeds = succeeds; }
    // As if a sign-in had happened before this run (the SDK keeps its user across restarts).
    void SignInAs(std::string token, std::string userId, std::optional<Profile> profile = {});

    const CallLog& Calls() const { return _calls; }
    void Reset();

  private:
    bool _initialized = false;
    bool _initSucceeds = true;
    bool _loggedIn = false;
    std::string _token, _userId;
    std::optional<Profile> _profile;
    std::deque<std::optional<LoginResult>> _logins;
    std::deque<AppRequestResult> _appRequests;
    std::deque<ShareResult> _shares;
    CallLog _calls;
};

}  // namespace tolvaro::sdk
