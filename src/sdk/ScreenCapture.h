#pragma once

#include <string>

#include "sdk/CallLog.h"

namespace tolvaro::sdk {

// Stand-in for reading the screen into a PNG file. The headless engine draws nothing, so it
// records the request and writes no file.
class ScreenCapture {
  public:
    static ScreenCapture& Instance();

    // Records "ScreenCapture"/"Capture" with the rectangle and the file name.
    void Capture(float x, float y, float width, float height, const std::string& fileName);

    const CallLog& Calls() const { return _calls; }
    void Reset() { _calls.Clear(); }

  private:
    CallLog _calls;
};

}  // namespace tolvaro::sdk
