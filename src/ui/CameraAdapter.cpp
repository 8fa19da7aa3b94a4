/*
 * Works out how a camera should view the design area on a given screen and applies the result to
 * the node's Camera. Compute does the arithmetic without touching state; Awake feeds it the
 * device's screen size and stores the outcome. Adapters marked as UI camera enter a shared list
 * whose newest entry UICamera returns. SceneUIAdapter reads that adapter's ratio in Start, after
 * Awake has set it.
 */
#include "ui/CameraAdapter.h"

#include <algorithm>
#include <vector>

#include "engine/Camera.h"
#include "engine/DeviceInfo.h"
#include "engine/Json.h"
#include "engine/Node.h"

namespace tolvaro {
namespace {

std::vector<CameraAdapter*>& UICameras() {
    static std::vector<CameraAdapter*> adapters;
    return adapters;
}

}  // namespace

CameraAdapter::Fit CameraAdapter::Compute(float width, float height) {
    Fit fit;
    if (width <= 0 || height <= 0)
        return fit;
    // A 1000 x 2400 screen has ratio 2.4, above 2436/1125 (about 2.165). The usable height is
    // about 2165, so b is about 0.098: the view starts at y 0.049 and is 0.902 high.
    if (height / width > MaxHWAspectRatioHeight / MaxHWAspectRatioWidth) {
        fit.aspect = MaxHWAspectRatioWidth / MaxHWAspectRatioHeight;
        const float b = (height - width / MaxHWAspectRatioWidth * MaxHWAspectRatioHeight) / height;
        fit.rect = {0, b / 2, 1, 1 - b};
    } else {
        fit.aspect = width / height;
    }
    // With aspect 0.462 the design height shows about 5.25 units of width, short of 6.4. The size
    // grows from 5.68 to about 6.93, and scaleRatio becomes about 0.82.
    if (DevHeight * fit.aspect < DevWidth) {
        const float size = DevWidth / (2 * fit.aspect);
        fit.orthographicSize = size;
        fit.scaleRatio = (DevHeight / 2) / size;
    }
    return fit;
}

void CameraAdapter::Awake() {
    const DeviceFacts& facts = DeviceInfo::Get();
    const Fit fit =
        Compute(static_cast<float>(facts.screenWidth), static_cast<float>(facts.screenHeight));
    rect = fit.rect;
    if (fit.orthographicSize)
        orthographicSize = *fit.orthographicSize;
    _scaleRatio = fit.scaleRatio;
    if (Camera* camera = GetComponent<Camera>()) {
        camera->orthographicSize = orthographicSize;
        camera->rectX = rect.x;
        camera->rectY = rect.y;
        camera->rectWidth = rect.width;
        camera->rectHeight = rect.height;
    }
    if (uiCamera)
        SetUICamera();
}

// Unlisted when freed, also when an engine reset frees the node without its hooks.
CameraAdapter::~CameraAdapter() {
    std::erase(UICameras(), this);
}

void CameraAdapter::ReadTemplate(const boost::json::object& fields) {
    if (json::Reader(fields, "CameraAdapter").Bool("uiCamera", uiCamera))
        SetUICamera();
}

void CameraAdapter::SetUICamera() {
    uiCamera = true;
    if (std::find(UICameras().begin(), UICameras().end(), this) == UICameras().end())
        UICameras().push_back(this);
}

CameraAdapter* CameraAdapter::UICamera() {
    return UICameras().empty() ? nullptr : UICameras().back();
}

void SceneUIAdapter::Start() {
    if (CameraAdapter* camera = CameraAdapter::UICamera()) {
        const float r = camera->GetScaleRatio();
        node().transform().scale = {r, r, 1};
    }
}

}  // namespace tolvaro
