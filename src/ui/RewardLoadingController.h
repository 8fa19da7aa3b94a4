#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

// The creeping progress of a picture that is still downloading: fast to half, slower past 80 %
// and 90 %, and never shown above 99 %, since nobody knows when the download ends.
struct LoadingProgress {
    static constexpr float SPEED = 0.04f;  // fraction per second at the middle pace
    float _currProgress = 0;

    void Advance(double seconds);
    float Fill() const;
    std::string LabelText() const;
};

// A stand-alone loading bar (template "LoadingNode"): parts "progress" (filled Image) and
// "progressLabel" (Text).
class RewardLoadingController : public Component {
  public:
    Handle<Image> progress;
    Handle<Text> progressLabel;
    LoadingProgress bar;

    // Creates the bar under `parent` at scale 1; null without a template.
    static RewardLoadingController* createRewardLoading(Node& parent);
    void startLoading();
    // Hides the bar and destroys it.
    void stopLoading();
    bool isLoading() const { return _isLoading; }

  protected:
    void Update() override;

  private:
    void Bind();
    void Show();
    bool _isLoading = false;
};

}  // namespace tolvaro
