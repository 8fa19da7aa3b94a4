/*
 * Turns a capture request into one call-log entry holding the rectangle and file name as given;
 * the coordinates are not checked.
 */
#include "sdk/ScreenCapture.h"

namespace tolvaro::sdk {

ScreenCapture& ScreenCapture::Instance() {
    static ScreenCapture instance;
    return instance;
}

void ScreenCapture::Capture(float x, float y, float width, float height,
                            const std::string& fileName) {
    _calls.Record(
        "ScreenCapture", "Capture",
        {{"x", x}, {"y", y}, {"width", width}, {"height", height}, {"fileName", fileName}});
}

}  // namespace tolvaro::sdk
