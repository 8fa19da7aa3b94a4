/*
 * Equips the two persistent camera objects at Awake. Each runs the base Awake first, since
 * IsDuplicate() is asked right after it, and then shares AddCamera, which places the node, adds a
 * tagged camera and attaches the adapter.
 */
#include "ui/UICameraController.h"

#include "engine/Camera.h"
#include "engine/Node.h"
#include "ui/CameraAdapter.h"

namespace tolvaro {
namespace {

// The camera looks at the canvas from in front of it, fitted to the screen.
void AddCamera(Node& node, const char* tag, bool uiCamera) {
    node.transform().position = {0, 0, -10};
    node.AddComponent<Camera>().tag = tag;
    CameraAdapter& adapter = node.AddComponent<CameraAdapter>();
    if (uiCamera)
        adapter.SetUICamera();
}

}  // namespace

Camera* UICameraController::camera() const {
    return GetComponent<Camera>();
}

void UICameraController::Awake() {
    SingletonPersistent::Awake();
    // A duplicate gets no camera, and a node that already has one keeps it unchanged.
    if (IsDuplicate() || GetComponent<Camera>())
        return;
    AddCamera(node(), Tag, true);
}

Camera* EdgeCameraController::camera() const {
    return GetComponent<Camera>();
}

void EdgeCameraController::Awake() {
    SingletonPersistent::Awake();
    if (IsDuplicate() || GetComponent<Camera>())
        return;
    AddCamera(node(), Tag, false);
}

}  // namespace tolvaro
