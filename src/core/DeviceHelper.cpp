/*
 * Answers questions about the device from DeviceInfo and keeps the guest id in LocalStorage. The
 * id, screen, inset and tablet lookups each compute their value on first use and then return it
 * from a field. The size and inset methods turn pixels into design units. GetGAID answers through
 * a posted callback, and RestartApplication raises an event before it loads a scene.
 */
#include "core/DeviceHelper.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <random>

#include "core/EventManager.h"
#include "core/LocalStorage.h"
#include "engine/DeviceInfo.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/Time.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "DeviceHelper";
constexpr std::string_view kIdAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890";
// 100 ns ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t kTicksAtUnixEpoch = 621355968000000000LL;

// The all-zero address has 17 characters and would pass the length test, so it is ruled out by
// value. An id of 16 characters is accepted, one of 15 is not.
bool UsablePlatformId(const std::string& id) {
    return !id.empty() && id != "00:00:00:00:00:00" && id.size() > 15;
}

std::string FormatFloat(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

std::string FormatVector(Vector2 v) {
    return "(" + FormatFloat(v.x) + ", " + FormatFloat(v.y) + ")";
}

// Random bytes from OpenSSL; should it ever fail, the kernel's generator behind
// std::random_device stands in.
void StrongRandom(unsigned char* out, size_t n) {
    if (RAND_bytes(out, static_cast<int>(n)) == 1)
        return;
    Log::Error(kTag, "GenerateDeviceId(): RAND_bytes failed, using the kernel's generator");
    std::random_device device;
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<unsigned char>(device());
}

}  // namespace

std::string DeviceHelper::GenerateDeviceId() {
    int64_t utcMs = Time::nowMs();
    std::time_t seconds = static_cast<std::time_t>(utcMs / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_gmtoff is in seconds and a millisecond is 10000 ticks, so UTC+1 adds 3600000 ms, or
    // 36000000000 ticks, to the prefix.
    int64_t localMs = utcMs + static_cast<int64_t>(local.tm_gmtoff) * 1000;
    std::string id = std::to_string(kTicksAtUnixEpoch + localMs * 10000);

    // Rejection sampling keeps every symbol equally likely: 248 = 4 * 62.
    int added = 0;
    unsigned char buffer[64];
    while (added < kGeneratedIdRandomLength) {
        StrongRandom(buffer, sizeof buffer);
        for (unsigned char b : buffer) {
            // 256 is not a multiple of 62: without the skip, bytes 248 to 255 would give A to H a
            // fifth chance where the other symbols have four.
            if (b >= 248)
                continue;
            id.push_back(kIdAlphabet[b % kIdAlphabet.size()]);
            if (++added == kGeneratedIdRandomLength)
                break;
        }
    }
    return id;
}

// Looks in memory, then in storage, then asks the platform, and generates an id last. Storage
// comes before the platform so that the id stays the same even if the platform later reports
// another.
std::string DeviceHelper::GetUDID() {
    if (!_udid.empty())
        return _udid;
    std::string stored = LocalStorage::GetString(LocalStorage::Key::DeviceID);
    if (!stored.empty()) {
        _udid = stored;
        return _udid;
    }
    std::string id = GetAndroidID();
    if (!UsablePlatformId(id))
        id = GenerateDeviceId();
    LocalStorage::SetString(LocalStorage::Key::DeviceID, id);
    // The id names the guest account: it must survive a crash right after first start.
    LocalStorage::Save();
    _udid = id;
    Log::Info(kTag, "android udid: " + ShortIdForLog(id));
    return _udid;
}

std::string DeviceHelper::ShortIdForLog(const std::string& id) {
    if (id.empty())
        return id;
    return id.substr(0, 4) + "... (" + std::to_string(id.size()) + " characters)";
}

std::string DeviceHelper::GetAndroidID() const {
    return DeviceInfo::Get().secureId;
}

bool DeviceHelper::GetGAID(GaidCallback callback) {
    Log::Info(kTag, ": GetGAID(): Begin get gaid.");
    const DeviceFacts& facts = DeviceInfo::Get();
    std::string id = facts.advertisingId;
    bool tracking = facts.advertisingTrackingEnabled;
    std::string error = id.empty() ? "advertising id not available on this device" : "";
    // The facts are copied now and the handle is tested on delivery: if this service is gone by
    // then, the callback is not called. A missing advertising id still reaches the callback, as an
    // empty string with an error text.
    Handle<DeviceHelper> self(this);
    Engine::Instance().Post([self, callback = std::move(callback), id, tracking, error] {
        if (!self)
            return;
        Log::Info(kTag, ": GetGAID(): advertisingId " + id + " " + (tracking ? "True" : "False") +
                            " " + error);
        if (callback)
            callback(id, tracking, error);
    });
    return true;
}

int DeviceHelper::getPlatformType() const {
    return DeviceInfo::Get().platform == RuntimePlatform::Android ? 1 : 0;
}

Vector2 DeviceHelper::getScreenSize() {
    if (_initScreenSize)
        return _screenSize;
    const DeviceFacts& facts = DeviceInfo::Get();
    float width = static_cast<float>(facts.screenWidth);
    float height = static_cast<float>(facts.screenHeight);
    if (width <= 0 || height <= 0) {
        Log::Error(kTag, "getScreenSize(): no screen size, using the design size");
        // This fallback is not kept, so a later call measures again.
        return {kDesignWidth, kDesignHeight};
    }
    Vector2 size;
    // 1080 x 1920 fits the width and gives 640 x 1137.8; 1536 x 2048 is wider in proportion, so it
    // fits the height and gives 852 x 1136.
    if (width / height <= kDesignAspect) {
        size = {kDesignWidth, kDesignWidth / width * height};
    } else {
        size = {kDesignHeight / height * width, kDesignHeight};
    }
    size.x = std::min(852.0f, size.x);
    // Cuts very tall screens: 1080 x 2400 works out at 640 x 1422.2 and becomes 640 x 1386.
    size.y = std::min(1386.0f, size.y);
    _screenSize = size;
    _initScreenSize = true;
    return _screenSize;
}

float DeviceHelper::getScreenScale() {
    if (_screenScale > 0)
        return _screenScale;
    int width = DeviceInfo::Get().screenWidth;
    if (width <= 0)
        return 1;
    _screenScale = getScreenSize().x / static_cast<float>(width);
    return _screenScale;
}

// Unlike in getScreenSize, the width is always 640 and the height has no cap: 1080 x 2400 gives
// 640 x 1422.2, and 1536 x 2048 gives 640 x 853.3.
Vector2 DeviceHelper::getUIScreenSize() {
    if (_initUIScreenSize)
        return _uiScreenSize;
    const DeviceFacts& facts = DeviceInfo::Get();
    if (facts.screenWidth <= 0 || facts.screenHeight <= 0)
        return {kDesignWidth, kDesignHeight};
    float width = static_cast<float>(facts.screenWidth);
    float height = static_cast<float>(facts.screenHeight);
    _uiScreenSize = {kDesignWidth, height / (width / kDesignWidth)};
    _initUIScreenSize = true;
    return _uiScreenSize;
}

void DeviceHelper::InitSafeArea() {
    const DeviceFacts& facts = DeviceInfo::Get();
    float width = static_cast<float>(facts.screenWidth);
    float height = static_cast<float>(facts.screenHeight);
    const ScreenRect& safe = facts.safeArea;
    // Set before the size check, so a failed measurement is logged once and the offsets keep their
    // initial values.
    _initSafeArea = true;
    if (height <= 0) {
        Log::Error(kTag, "getSafeAreaOffset(): no screen size, no insets");
        return;
    }
    float k = height / kDesignHeight;
    // The safe area's y counts up from the bottom edge. With a height of 2272, k is 2; a safe area
    // at y 68 and 2116 high gives a top offset of (68 + 2116 - 2272) / 2 = -44 and a bottom offset
    // of 34.
    _safeAreaTopOffset = {0, (safe.y + safe.height - height) / k};
    _safeAreaBottomOffset = {0, safe.y / k};
    Log::Info(kTag, "Screen size = (" + FormatFloat(width) + "," + FormatFloat(height) + ")");
    Log::Info(kTag, "safeArea = (x:" + FormatFloat(safe.x) + ", y:" + FormatFloat(safe.y) +
                        ", width:" + FormatFloat(safe.width) +
                        ", height:" + FormatFloat(safe.height) + ")");
    Log::Info(kTag, "top offset : " + FormatVector(_safeAreaTopOffset));
    Log::Info(kTag, "bottom offset : " + FormatVector(_safeAreaBottomOffset));
}

Vector2 DeviceHelper::getSafeAreaOffset(int direction) {
    if (!_initSafeArea)
        InitSafeArea();
    return direction == 1 ? _safeAreaTopOffset : _safeAreaBottomOffset;
}

bool DeviceHelper::IsPad() {
    if (_isPadState >= 0)
        return _isPadState == 1;
    const DeviceFacts& facts = DeviceInfo::Get();
    bool pad = false;
    if (facts.platform == RuntimePlatform::IPhonePlayer && IsIpad()) {
        pad = true;
    } else if (facts.screenWidth > 0) {
        // 2048 / 1536 is 1.33 and counts as a pad; 1920 / 1080 is 1.78 and does not.
        pad = static_cast<float>(facts.screenHeight) / static_cast<float>(facts.screenWidth) <=
              STANDARD_PAD_WIDTH_HEIGHT_RATIO;
    }
    _isPadState = pad ? 1 : 0;
    return pad;
}

bool DeviceHelper::IsIpad() const {
    std::string model = DeviceInfo::Get().deviceModel;
    // The parameter is unsigned char because isspace is undefined for negative char values; the
    // same holds for tolower below.
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    model.erase(model.begin(), std::find_if(model.begin(), model.end(), notSpace));
    model.erase(std::find_if(model.rbegin(), model.rend(), notSpace).base(), model.end());
    std::transform(model.begin(), model.end(), model.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return model.starts_with("ipa");
}

void DeviceHelper::RestartApplication() {
    // The listeners run to their end here, before the scene load is asked for, and also when no
    // RestartScene is registered.
    EventManager::Instance().TriggerEvent(EventManager::Keys::RestartApp);
    if (!SceneLoader::IsRegistered("RestartScene")) {
        Log::Error(kTag, "RestartApplication(): no RestartScene to hand over to");
        return;
    }
    SceneLoader::LoadSceneAsync("RestartScene", LoadSceneMode::Additive);
}

}  // namespace tolvaro
