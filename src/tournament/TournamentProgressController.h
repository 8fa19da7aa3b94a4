#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "tournament/TournamentProgressModel.h"
#include "ui/UIBase.h"

namespace tolvaro {

class TournamentActivity;
class TournamentMainController;

// The tournament's progress bar: the group of sections that holds the next unclaimed one, a
// box per section along the bar and a fill for the points. The small bar sits under the event
// icon and plays after each play that earned points; the large one sits on the ranking board
// and plays when the player was first ranked. A fill that reaches a section opens its reward
// popup and goes on with the record the claim brought; a claimed group slides out and the next
// comes in. Every animation blocks input while it runs and hands back every block before it
// passes on to a popup or ends; a bar that goes mid-animation hands back its blocks and runs
// the waiting completion. Template: "ProgressBack", "Progress" (a filled image), "Box1" to
// "Box3" (image and button), "IconBack", "Icon" (image and button).
class TournamentProgressController : public UIBase {
  public:
    static constexpr std::string_view ClassName = "TournamentProgressController";
    static constexpr float kHidePosX = 340;
    static constexpr double kMoveTime = 0.5;
    static constexpr double kHoldSeconds = 0.7;
    static constexpr double kTipSeconds = 5;
    static constexpr const char* kRewardTip = "UI/ActivityCommon/TournamentCommonRewardTip";
    static constexpr const char* kGrandRewardTip =
        "UI/ActivityCommon/TournamentCommonGrandRewardTip";

    std::array<Handle<Image>, 3> boxList;
    Handle<Image> progress;
    Handle<Image> progressBack;
    Handle<Image> activityIcon;
    Handle<Image> iconBack;
    int32_t activityId = 0;
    TournamentProgressGroup group;
    float lastPercentValue = 0;
    int32_t currentBoxIndex = 0;
    float iconOriginPosX = 0;
    float iconBackOriginPosX = 0;

    // Null for an empty path or a template that is not there.
    static TournamentProgressController* createTournamentProgress(const std::string& path);

    void Init(const Args& args) override;
    // Binds the bar to the event and, for the large bar, to its board; fills it at once.
    void setActivityId(int32_t id, TournamentMainController* board);
    void resetProgress();
    void resetProgressRewardList(bool animFlag);
    std::vector<float> getPercentList() const;
    float getPercent();
    void showRewardList(bool anim);
    // The small bar's animation after points arrived; `callback` runs once at its end.
    void showProgressAnim(std::function<void()> callback);
    void continueProgressAnim(std::function<void()> callback);
    // The large bar's first-in-rank animation; it ends by clearing the board's flag.
    void showFirstProgressAnim();
    void showRewardTip(int32_t index);
    void showFinalRewardTip(double closeTime);

    bool animating() const { return _blocks > 0; }

  protected:
    void OnDestroy() override;

  private:
    TournamentActivity* event() const;
    int32_t sectionIndex() const;
    int32_t sectionCount() const;
    void block();
    void unblock();
    void slide(float x, std::function<void()> then);
    void fillTo(float value, std::function<void()> then);
    void after(double seconds, std::function<void()> then);
    void firstProgressStep(bool first);
    void endFirstInRank();
    void finish(std::function<void()> callback);
    Vector3 boxPosition(int32_t index) const;

    Handle<TournamentMainController> _board;
    TimerHandles _timers;
    int _blocks = 0;
    // The completion of the running small-bar animation, run once whatever ends it.
    std::function<void()> _pending;
};

}  // namespace tolvaro
