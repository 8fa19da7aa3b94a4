#pragma once

#include "engine/Component.h"

namespace tolvaro {

// The testers' key handler on the UI root (debug builds only): releasing the key T opens the
// set-avatar screen, at most once in kInterval seconds.
class Test : public Component {
  public:
    static constexpr char kKey = 'T';
    static constexpr double kInterval = 2.0;

    // Engine time of the last opening, in seconds.
    double prevTime = 0;

  protected:
    void Update() override;
};

}  // namespace tolvaro
