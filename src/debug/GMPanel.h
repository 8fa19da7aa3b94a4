#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/object.hpp>

#include "debug/GMDebugWidgets.h"
#include "engine/ScopedConnection.h"
#include "ui/UIBase.h"

namespace tolvaro {

class QKC2S;
class QKS2CDebug;
class Text;
class InputField;

// The testers' panel: one input, a result line and a button per debug command to the game
// server's GM handler, or per local test (restart, guides, stored values). Built only into
// debug builds, opened from the HUD's debug control. Template "GM/GMPanel": "TipText",
// "InputField", and one button per command under "Buttons/<command name>".
class GMPanel : public UIPanelBase {
  public:
    static constexpr std::string_view ClassName = "GMPanel";
    static constexpr double kTimeout = 10.0;
    static constexpr const char* kSucceeded = "Succeeded!";
    static constexpr const char* kFailed = "<color=red>Failed!</color>";

    static GMPanel* ShowDebugPanel();

    void Init(const Args& args) override;
    void Open(const Args& args) override;

    // ---- commands (the template's buttons) ----
    void onAddPet() { commonWithInput("pet add "); }
    void onDeletePet() { commonWithInput("pet delete "); }
    void onSetPetFood() { commonWithInput("pet food "); }
    void onSetPetExp() { commonWithInput("pet exp "); }
    void onSetPetFreeFoodCD() { commonWithInput("pet cd "); }
    void onClearPetData() { common("pet clear"); }
    void onClearDailyWheel() { common("clearDailyWheel"); }
    void onClearDailyBonus() { common("setDailyBonus clear"); }
    void onDailyBonusNextDay() { common("setDailyBonus next"); }
    void onClearCardSendCount() { common("clearSendCard"); }
    void onClearActivity() { common("activityClearData"); }
    void onSetActivity();
    void onSetSpecialOffer();
    void onSetBattlePassCount();
    void OnGMCode();
    void OnClearArchive();
    void OnClearGifts();
    void OnSendGifts();
    void onSetUDID();
    void OnRestart();
    void OnFinishAllGuide();
    void onClickClearCouponApplied();
    void onShowLuckyBubble();
    void testBuyCardPack();
    void OnClose();

    void OnDebugResponse(const QKS2CDebug& response);
    void showResult(bool success);
    void clearResult();
    std::string input() const;
    void setInput(const std::string& text);
    std::string resultText() const;

    // The time commands' window: "A,B,C" with B and C whole seconds from `nowMs`; none and the
    // reason for a bad input.
    struct TimeWindow {
        std::string a;
        int64_t startMs = 0;
        int64_t endMs = 0;
    };
    static std::optional<TimeWindow> ParseTimeWindow(const std::string& text, int64_t nowMs,
                                                     std::string* error);

    GMDebugItemNum debugItemNum;
    GMDebugSpinResult debugSpinResult;
    GMDebugBeAttack debugBeAttack;
    GMDebugSetServer debugSetServer;

    // Sends a debug command; its answer reaches the panel (and through it the widgets).
    static void Send(const QKC2S& request);

  private:
    void common(const std::string& command, const std::string& p1 = {}, const std::string& p2 = {},
                const std::string& p3 = {});
    void commonWithInput(const std::string& prefix);
    void comond(const std::string& route, boost::json::object body);
    void timeCommand(bool specialOffer);
    void bindButtons();

    ScopedConnection _debugPush;
};

}  // namespace tolvaro
