#pragma once

#include <string>
#include <vector>

#include "ui/GuideStep.h"
#include "ui/GuideUtil.h"

namespace tolvaro::testing {

// Every step's key, as the server lists a player who finished the tutorial.
inline std::vector<std::string> AllGuideKeys() {
    std::vector<std::string> keys;
    for (GuideStep step : AllGuideSteps()) {
        if (step != GuideStep::Invalid)
            keys.push_back(GuideKey(step));
    }
    return keys;
}

// The server's list of a player who finished every tutorial step.
inline void FinishTutorial() {
    GuideUtil::InitFinishedGuides(AllGuideKeys());
}

}  // namespace tolvaro::testing
