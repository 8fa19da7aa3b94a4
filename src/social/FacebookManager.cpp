#include "social/FacebookManager.h"

#include "core/LocalStorage.h"
#include "engine/Log.h"
#include "engine/Timer.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "FacebookManager";
using Key = LocalStorage::Key;
}  // namespace

FacebookManager::SdkAnswer& FacebookManager::sdkAnswer() {
    static SdkAnswer answer;
    return answer;
}

void FacebookManager::cacheFbToken(const std::string& token) {
    if (token.empty())
        LocalStorage::DeleteKey(Key::fbToken);
    else
        LocalStorage::SetString(Key::fbToken, token);
}

std::string FacebookManager::getFbToken() const {
    return LocalStorage::GetString(Key::fbToken);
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

void FacebookManager::initFacebookSDK(InitCallback callback) {
    Log::Info(kTag, _initialized ? "initFacebookSDK(): already initialised" : "initFacebookSDK()");
    _initialized = true;
    Timer::Post(0, [callback = std::move(callback)] {
        if (callback)
            callback(SUCCESS);
    });
}

void FacebookManager::Login(LoginCallback callback) {
    Log::Info(kTag, "Login()");
    SdkAnswer answer = sdkAnswer();
    Timer::Post(0, [answer, callback = std::move(callback)] {
        if (answer.success) {
            LocalStorage::SetString(Key::fbToken, answer.token);
            LocalStorage::SetString(Key::fbId, answer.userId);
            LocalStorage::SetString(Key::fbName, answer.firstName);
            LocalStorage::SetString(Key::fbFullName, answer.fullName);
            if (callback)
                callback(SUCCESS, answer.token, answer.userId, answer.firstName, answer.fullName);
        } else if (callback) {
            callback(ERROR, answer.reason, "", "", "");
        }
    });
}

void FacebookManager::refreshToken() {
    if (_initialized && !getFbToken().empty())
        Log::Info(kTag, "refreshToken()");
}

}  // namespace tolvaro
