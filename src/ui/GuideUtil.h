#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "ui/GuideStep.h"

namespace tolvaro {

// The record of finished tutorial steps: a per-player flag on the device and the server's list
// from the login reply. A step finished on the device that the server lacks is reported again
// at the next login, so a step recorded while offline is not lost. Main thread only.
class GuideUtil : public Singleton<GuideUtil> {
    friend class Singleton<GuideUtil>;

  public:
    // Spins after which the player counts as past the newbie slot steps.
    static constexpr int SERVER_SPIN_GUIDE_COUNT = 18;

    // At login, with the server's finished keys: reports in one notification every step that
    // the device has finished and the server lacks.
    static void InitFinishedGuides(const std::vector<std::string>& guides);
    static bool IsGuideFinished(GuideStep guide);
    // Records the step on the device and reports it to the server, unless the server has it.
    static void SetGuideFinished(GuideStep guide);
    static bool IsNewbieGuide(GuideStep guide);
    static bool IsNewbieGuideFinished();
    // False before login.
    static bool ExistInServerGuides(const std::string& guideKey);
    // The player's spins so far; 0 while no profile is loaded.
    static int GetSpinCount();
    // Past the newbie spins: the full HUD and the features held back for newbies open.
    static bool IsServerGuideFinish();

  private:
    GuideUtil() = default;
    static void Report(std::vector<std::string> keys);

    std::optional<std::vector<std::string>> _finishedGuides;
};

}  // namespace tolvaro
