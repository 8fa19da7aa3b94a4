#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/ui/Widgets.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

// How many points an attack, a raid and a slot line are worth, from the event's payout: one
// row per pair of positive values (the slot row for a positive line), the column and the
// background sized to the rows shown. A payout without rows closes the popup at the next frame.
// A touch closes it once a second has passed. Template
// "UI/ActivityCommon/TournamentCommonDesPopup": "Background", "Info" with "Attack", "Raid",
// "Hit" (each with "Bet" and "Extra" Texts and "BetCaption"/"ExtraCaption"), "Line1",
// "Line2"; a Button on the root.
class TournamentCommonDesController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "TournamentCommonDesController";
    static constexpr float itemHeight = 110;
    static constexpr double kTouchDelay = 1.0;

    Handle<Node> background, infoNode, attackNode, raidNode, hitNode;
    Handle<Text> attackBetLabel, attackBlockBetLabel, raidBetLabel, raidPerfectBetLabel,
        slot3SymbolLabel;
    Handle<Node> attackLabelNode, attackBlockLabelNode;
    std::array<Handle<Node>, 2> lines;
    int32_t activityId = 0;
    double timeElapsed = 0;
    bool onceFlag = false;

    static TournamentCommonDesController* createAndPopup(int32_t activityId, Vector3 pos);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void onTouch();
    void onClickClose();

  protected:
    void Update() override;

  private:
    bool fillRows();
};

}  // namespace tolvaro
