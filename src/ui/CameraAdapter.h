#pragma once

#include <optional>

namespace tolvaro {

// Fits a camera to the device's screen: screens taller than the tallest supported shape are
// letterboxed, and screens too narrow for the design width get a larger orthographic size.
class CameraAdapter {
  public:
    // Design view in world units, and the tallest supported screen shape.
    static constexpr float DevHeight = 11.36f;
    static constexpr float DevWidth = 6.4f;
    static constexpr float MaxHWAspectRatioHeight = 2436;
    static constexpr float MaxHWAspectRatioWidth = 1125;

    // The camera's view rectangle in screen fractions.
    struct ViewRect {
        float x = 0;
        float y = 0;
        float width = 1;
        float height = 1;
    };
    struct Fit {
        float aspect = 0;  // width / height the camera works with
        ViewRect rect;
        std::optional<float> orthographicSize;  // absent: the camera keeps its own
        float scaleRatio = 1;
    };

    // The fit for a screen of `width` x `height` pixels.
    static Fit Compute(float width, float height);
};

}  // namespace tolvaro
