#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "data/DownloadResult.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "island/BattlePassShare.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class PirateProgressBar;

// The island-complete popup: while the fireworks play it downloads what the next island needs
// and loads the island and the slot, then offers share and next. A failed download asks the
// player to retry from a count-down notice, every time, until it succeeds. Its close action runs
// once, when the player goes on or when the popup is destroyed.
class QKIslandFinishController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKIslandFinishController";
    using Action = std::function<void()>;
    static constexpr double kOpenDelay = 1.0;
    static constexpr double kShareTimeout = BattlePassShare::kTimeout;
    static constexpr int kDownloadNoticeCountdown = 5;
    static constexpr int kRaisedOrder = 2;

    // Hides the HUD's edges and opens the popup a second later; `callback` runs once it closes
    // (at once when it cannot open).
    static void createAndPopup(int32_t islandId, Action callback);

    Handle<Node> titleNode, buttonNode, fireworksObj, subCanvas;
    Handle<PirateProgressBar> progressBar;

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void ShowOver() override;
    void Close() override;
    void onShare();
    void onNext();
    // Lets a screen over the popup stand above its fireworks.
    void TestDowngradeSortingOrder();

    int32_t islandId() const { return _islandId; }
    bool ButtonsShown() const;
    bool FireworksShown() const;
    bool SharePending() const { return _passShare.InFlight(); }
    int DownloadRounds() const { return _downloadRounds; }
    int FireworksSoundId() const { return fireworksSoundId; }

  protected:
    void OnDestroy() override;

  private:
    void StartDownload();
    void OnDownloadEnd(DownloadResult result, const std::string& error);
    void OnFinishLoading(bool succeeded);
    void Share();
    void SetOrder(int order);
    void SetProgressShown(bool shown);
    void RunClose();

    int32_t _islandId = 0;
    Action onClose;
    int fireworksSoundId = -1;
    bool closing = false;
    int _downloadRounds = 0;
    BattlePassShare _passShare;
    CallbackGuard _guard;
};

}  // namespace tolvaro
