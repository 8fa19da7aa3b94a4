#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/object.hpp>

#include "debug/GMDebugWidgets.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "ui/UIBase.h"

namespace tolvaro {

class QKC2S;
class QKS2CDebug;
class Text;
class InputField;

// The testers' panel: one input, a result line and a button per debug command to the game
// server's GM handler, or per local test (restart, log-out, reconnect, guides, links, sharing,
// downloads, stored values). Built only into debug builds, opened from the UI root's debug
// control. Template "GM/GMPanel": "TipText", "InputField", one button per command under
// "Buttons/<command name>", and the four widgets "DebugItemNum", "DebugSpinResult",
// "DebugBeAttack" and "DebugSetServer".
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
    void OnSetName();
    void onSetUDID();
    void onAddFriend();
    void onInviteLink();
    void onFangePageLink();
    void OnNativeShare();
    void onChangeToGuest();
    void onReconnect();
    void OnRestart();
    void OnFinishAllGuide();
    void onClickClearCouponApplied();
    void onShowAdDebugView();
    void onShowLuckyBubble();
    void testMultipleDownload();
    void testBuyCardPack();
    void onClickBezier();
    void OnClose();
    void onTest() { OnClose(); }
    void onHideDebug();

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

    // The island record of the download test, and its buildings' levels in the two rounds.
    static constexpr int32_t kDownloadIslandId = 18;
    static constexpr const char* kDownloadIslandName = "madagascar";
    static constexpr std::array<int32_t, 5> kFirstDownloadLevels = {1, 2, 3, 4, 5};
    static constexpr std::array<int32_t, 5> kSecondDownloadLevels = {5, 4, 3, 2, 1};
    static constexpr double kSecondDownloadDelay = 1.0;

    Handle<GMDebugItemNum> debugItemNum;
    Handle<GMDebugSpinResult> debugSpinResult;
    Handle<GMDebugBeAttack> debugBeAttack;
    Handle<GMDebugSetServer> debugSetServer;

    // Sends a debug command; its answer reaches the panel (and through it the widgets).
    static void Send(const QKC2S& request);

  private:
    void common(const std::string& command, const std::string& p1 = {}, const std::string& p2 = {},
                const std::string& p3 = {});
    void commonWithInput(const std::string& prefix);
    void comond(const std::string& route, boost::json::object body);
    void timeCommand(bool specialOffer);
    void bindButtons();
    void bindWidgets();
    void showText(const std::string& text);
    // The input from the first occurrence of the link domain followed by `path` on; empty when
    // the input holds no such link.
    std::string linkInInput(const std::string& path) const;

    ScopedConnection _debugPush;
    // The download test's second round; it ends with the panel.
    TimerHandle _secondDownload;
};

}  // namespace tolvaro
