#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/SingletonPersistent.h"
#include "engine/Node.h"

namespace tolvaro {

// The client's single source of facts about the device: the stable device id that identifies
// a guest account, advertising ids, the platform type sent to the server, the screen in the
// design units of the UI (640 x 1136 portrait), safe-area insets and tablet proportions. Every
// value is worked out on first use and kept; the self-restart leaves this service alone.
class DeviceHelper : public SingletonPersistent<DeviceHelper> {
  public:
    static constexpr float STANDARD_PAD_WIDTH_HEIGHT_RATIO = 1.6f;
    static constexpr float kDesignWidth = 640;
    static constexpr float kDesignHeight = 1136;
    static constexpr float kDesignAspect = 0.5633803f;  // 640 / 1136
    // Characters of a generated device id after its time prefix: 22 of 62 symbols carry more
    // than 128 bits from the system's strong random source.
    static constexpr int kGeneratedIdRandomLength = 22;

    using GaidCallback = std::function<void(const std::string& advertisingId, bool trackingEnabled,
                                            const std::string& error)>;

    // The stored "DeviceID", else the platform id when it is usable, else a generated one;
    // stored on first use and the same ever after.
    std::string GetUDID();
    std::string GetAndroidID() const;
    // Asks for the advertising id; the answer comes on a later frame. Returns whether the
    // request was accepted.
    bool GetGAID(GaidCallback callback);
    std::string GetIDFA() const { return "editor_idfa"; }
    std::string GetIDFV() const { return "editor_idfV"; }

    // 1 on Android, 0 elsewhere.
    int getPlatformType() const;
    Vector2 getScreenSize();
    float getScreenScale();
    Vector2 getUIScreenSize();
    // The top inset (zero or negative) when `direction` is 1, else the bottom inset (zero or
    // positive), in design units.
    Vector2 getSafeAreaOffset(int direction);
    bool IsPad();
    bool IsIpad() const;

    // Raises "RestartApp", blocks input and loads the restart scene over the current ones;
    // that scene releases the services and returns to the login scene.
    void RestartApplication();

    // A fresh id: the local time in 100 ns ticks since the year 1, then random letters and
    // digits from the system's cryptographically strong source.
    static std::string GenerateDeviceId();
    // A device id as logs show it: enough of it to tell ids apart, never the whole id, which
    // is what logs a guest account in.
    static std::string ShortIdForLog(const std::string& id);

  private:
    void InitSafeArea();

    std::string _udid;
    Vector2 _safeAreaTopOffset;
    Vector2 _safeAreaBottomOffset;
    bool _initSafeArea = false;
    float _screenScale = 0;
    Vector2 _screenSize;
    bool _initScreenSize = false;
    Vector2 _uiScreenSize;
    bool _initUIScreenSize = false;
    int32_t _isPadState = -1;
};

}  // namespace tolvaro
