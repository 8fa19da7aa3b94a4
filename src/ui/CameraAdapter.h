#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

// Fits the camera it sits on (the Camera of its node) to the device's screen when created: screens
// taller than the tallest supported shape are letterboxed, and screens too narrow for the design
// width get a larger orthographic size. The UI camera's adapter (`uiCamera`, set in its template)
// gives world-space UI its scale.
class CameraAdapter : public Component, public TemplateComponent {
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

    // The camera this adapter drives.
    float orthographicSize = DevHeight / 2;
    ViewRect rect;
    bool uiCamera = false;

    float GetScaleRatio() const { return _scaleRatio; }
    // Makes this the UI camera's adapter (as "uiCamera" in its template does).
    void SetUICamera();
    // The adapter of the UI camera, or null while there is none.
    static CameraAdapter* UICamera();

    void ReadTemplate(const boost::json::object& fields) override;
    ~CameraAdapter() override;

  protected:
    void Awake() override;

  private:
    float _scaleRatio = 1;
};

// World-space UI that follows the UI camera's scale, set when it starts.
class SceneUIAdapter : public Component {
  protected:
    void Start() override;
};

}  // namespace tolvaro
