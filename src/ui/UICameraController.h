#pragma once

#include "core/SingletonPersistent.h"

namespace tolvaro {

class Camera;

// The camera the screens are drawn with: a persistent object with an orthographic camera
// tagged "UICamera", fitted to the screen by its adapter, whose scale world-space UI follows.
// The UI manager creates it and destroys it with itself.
class UICameraController : public SingletonPersistent<UICameraController> {
  public:
    static constexpr const char* Tag = "UICamera";

    Camera* camera() const;

  protected:
    void Awake() override;
};

// A camera for content drawn at the screen's edges, fitted like the UI camera; nothing in the
// game draws with it yet.
class EdgeCameraController : public SingletonPersistent<EdgeCameraController> {
  public:
    static constexpr const char* Tag = "EdgeCamera";

    Camera* camera() const;

  protected:
    void Awake() override;
};

}  // namespace tolvaro
