#pragma once

#include <functional>
#include <string_view>

#include "engine/Object.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class PirateProgressBar;

// The popup over an island that is being downloaded: a progress bar that follows the download.
// Destroyed when closed.
class QKTargetIslandLoadingController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKTargetIslandLoadingController";

    // Null when the popup cannot be opened (logged).
    static QKTargetIslandLoadingController* Open();

    void Init(const Args& args) override;
    void start();
    void setProgress(float percent);
    // Ends the bar, closes the popup, then `callback`.
    void OnFinishLoading(std::function<void()> callback);

    PirateProgressBar* Bar() const { return _progressBar.Get(); }

  private:
    Handle<PirateProgressBar> _progressBar;
};

}  // namespace tolvaro
