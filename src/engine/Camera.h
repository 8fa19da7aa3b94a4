#pragma once

#include <boost/json/fwd.hpp>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

// An orthographic camera: it looks down the z axis from its node's world position and sees
// `orthographicSize` world units above and below its centre, across the part of the screen
// its view rectangle covers (fractions of the screen, origin at the bottom left). Screen
// points are pixels of the device's screen, origin at the bottom left. Main thread only.
class Camera : public Component, public TemplateComponent {
  public:
    static constexpr const char* MainCameraTag = "MainCamera";

    float orthographicSize = 5.68f;
    // The view in screen fractions: x, y, width, height.
    float rectX = 0, rectY = 0, rectWidth = 1, rectHeight = 1;
    // Finds cameras by role ("MainCamera", "UICamera").
    std::string tag;

    // Width over height of the part of the screen the camera draws on.
    float aspect() const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The world point under a screen pixel, on the plane z = 0.
    Vector3 ScreenToWorldPoint(Vector2 pixels) const;
    // Whether the pixel lies in the camera's view rectangle.
    bool SeesPixel(Vector2 pixels) const;

    // The newest live camera with the tag, or null.
    static Camera* FindWithTag(const std::string& tag);
    static Camera* main() { return FindWithTag(MainCameraTag); }

    void ReadTemplate(const boost::json::object& fields) override;

    ~Camera() override;

  protected:
    void Awake() override;
};

}  // namespace tolvaro
