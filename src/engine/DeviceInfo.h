#pragma once

#include <string>

namespace tolvaro {

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer };

// A rectangle in screen pixels, origin at the bottom left.
struct ScreenRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// What the client knows of the device it runs on.
struct DeviceFacts {
    int systemMemorySizeMB = 0;
    int screenWidth = 0;   // pixels
    int screenHeight = 0;  // pixels
    ScreenRect safeArea;
    std::string deviceModel;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    // The platform's per-device id; empty when the device has none.
    std::string secureId;
    // The advertising id; empty when the platform has none to give.
    std::string advertisingId;
    bool advertisingTrackingEnabled = false;
};

// Device facts: real values of this Linux machine by default; tests replace them.
class DeviceInfo {
  public:
    static const DeviceFacts& Get();
    // Replaces the facts (tests, or a front end that knows its window).
    static void Set(const DeviceFacts& facts);
    // Back to the values read from this machine.
    static void Reset();

    // Reads this machine: memory from the kernel, the model from the firmware tables, the
    // secure id as a hash of /etc/machine-id (the raw machine id must not leave the machine).
    // There is no screen on a headless machine: a 1080 x 1920 portrait screen with no insets.
    static DeviceFacts ReadSystem();
};

}  // namespace tolvaro
