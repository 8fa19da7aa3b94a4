#include "ui/CameraAdapter.h"

namespace tolvaro {

CameraAdapter::Fit CameraAdapter::Compute(float width, float height) {
    Fit fit;
    if (width <= 0 || height <= 0)
        return fit;
    if (height / width > MaxHWAspectRatioHeight / MaxHWAspectRatioWidth) {
        fit.aspect = MaxHWAspectRatioWidth / MaxHWAspectRatioHeight;
        const float b = (height - width / MaxHWAspectRatioWidth * MaxHWAspectRatioHeight) / height;
        fit.rect = {0, b / 2, 1, 1 - b};
    } else {
        fit.aspect = width / height;
    }
    if (DevHeight * fit.aspect < DevWidth) {
        const float size = DevWidth / (2 * fit.aspect);
        fit.orthographicSize = size;
        fit.scaleRatio = (DevHeight / 2) / size;
    }
    return fit;
}

}  // namespace tolvaro
