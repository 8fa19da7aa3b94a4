/*
 * Records which tutorial steps are finished and answers questions about progress. A step counts as
 * finished if its key is in the server's list or in the player's local storage; finishing one
 * writes locally and notifies the server, and InitFinishedGuides later reports local keys the
 * server's list lacks.
 */
#include "ui/GuideUtil.h"

#include <algorithm>

#include "core/LocalStorage.h"
#include "engine/Log.h"
#include "net/NetManager.h"
#include "net/ProtocolSequencer.h"
#include "net/messages/GeneralMessages.h"
#include "profile/HProfileManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "GuideUtil";

int32_t IslandId() {
    // Without a profile manager the result is 0, so the `> 1` checks fail.
    return HProfileManager::HasInstance() ? HProfileManager::Instance().IslandId() : 0;
}

}  // namespace

void GuideUtil::Report(std::vector<std::string> keys) {
    QKC2SSetGuideFinish notify;
    notify.guideKeys = std::move(keys);
    NetManager::Instance().Notify(notify);
}

void GuideUtil::InitFinishedGuides(const std::vector<std::string>& guides) {
    Instance()._finishedGuides = guides;
    std::vector<std::string> missing;
    for (GuideStep step : AllGuideSteps()) {
        std::string key = GuideKey(step);
        // With guide_Star and guide_Spin stored locally and only guide_Star in `guides`,
        // guide_Spin is reported.
        if (LocalStorage::GetBool(key, false, LocalStorage::Scope::Player) &&
            std::find(guides.begin(), guides.end(), key) == guides.end())
            missing.push_back(std::move(key));
    }
    if (missing.empty())
        return;
    Log::Info(kTag, "InitFinishedGuides(): reporting " + std::to_string(missing.size()) +
                        " step(s) the server lacks");
    Report(std::move(missing));
}

bool GuideUtil::IsGuideFinished(GuideStep guide) {
    // Past the first island the newbie steps count as finished without a stored key.
    if (IsNewbieGuide(guide) && IslandId() > 1)
        return true;
    const std::string key = GuideKey(guide);
    return ExistInServerGuides(key) ||
           LocalStorage::GetBool(key, false, LocalStorage::Scope::Player);
}

void GuideUtil::SetGuideFinished(GuideStep guide) {
    std::string key = GuideKey(guide);
    if (ExistInServerGuides(key))
        return;
    Log::Info(kTag, "SetGuideFinished(): " + key);
    // Saved before reporting, so InitFinishedGuides can send the key again if the server's list
    // lacks it.
    LocalStorage::SetBool(key, true, LocalStorage::Scope::Player);
    Report({std::move(key)});
}

bool GuideUtil::IsNewbieGuide(GuideStep guide) {
    const int value = static_cast<int>(guide);
    // SwipeToIsland (23) is inside the range, NewbieEnd (100) is not, which is why
    // IsNewbieGuideFinished checks the island itself.
    return value >= 10 && value < 100;
}

bool GuideUtil::IsNewbieGuideFinished() {
    return IslandId() > 1 || IsGuideFinished(GuideStep::NewbieEnd);
}

bool GuideUtil::ExistInServerGuides(const std::string& guideKey) {
    if (!HasInstance())
        return false;
    const auto& list = Instance()._finishedGuides;
    // Until a list has been set, no step counts as known to the server.
    return list && std::find(list->begin(), list->end(), guideKey) != list->end();
}

int GuideUtil::GetSpinCount() {
    if (!HProfileManager::HasInstance() || !HProfileManager::Instance().HasProfile())
        return 0;
    // A spinCount of 10 and a SpinSeq of 3 give 12.
    return HProfileManager::Instance().Profile().spinCount + ProtocolSequencer::SpinSeq() - 1;
}

bool GuideUtil::IsServerGuideFinish() {
    // A count equal to SERVER_SPIN_GUIDE_COUNT is already enough.
    return GetSpinCount() > SERVER_SPIN_GUIDE_COUNT - 1;
}

}  // namespace tolvaro
