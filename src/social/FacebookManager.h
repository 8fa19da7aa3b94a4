#pragma once

#include <functional>
#include <string>

#include "core/Singleton.h"

namespace tolvaro {

// The social-network account as the login scene uses it: the cached sign-in and the SDK's
// start-up and interactive sign-in. The SDK's answers arrive on a later frame.
class FacebookManager : public Singleton<FacebookManager> {
  public:
    static constexpr int SUCCESS = 0;
    static constexpr int ERROR = 1;

    using InitCallback = std::function<void(int result)>;
    // result, then token, user id, first name, full name on success, or the reason and three
    // empty texts on failure.
    using LoginCallback = std::function<void(int result, const std::string&, const std::string&,
                                             const std::string&, const std::string&)>;

    // What the SDK stand-in answers to an interactive sign-in.
    struct SdkAnswer {
        bool success = false;
        std::string reason = "not login";
        std::string token, userId, firstName, fullName;
    };
    static SdkAnswer& sdkAnswer();

    // Stores `token` under "fbToken"; an empty text clears it.
    void cacheFbToken(const std::string& token);
    std::string getFbToken() const;
    std::string getFbId() const;
    std::string getFbName() const;
    std::string getFbFullName() const;

    void initFacebookSDK(InitCallback callback);
    void Login(LoginCallback callback);
    void refreshToken();
    bool initialized() const { return _initialized; }

  private:
    friend class Singleton<FacebookManager>;
    FacebookManager() = default;
    bool _initialized = false;
};

}  // namespace tolvaro
