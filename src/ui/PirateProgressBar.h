#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Tween.h"

namespace tolvaro {

class Image;
class Text;
class Node;

// A loading bar with a percentage, an animated "loading..." caption and optional rotating
// tips. Its parts are the children "Fg" (Image, filled 0..1), "Label" (Text, the percentage)
// and "TipsBack/Tips" (Text on a background image that fades with it).
class PirateProgressBar : public Component {
  public:
    static constexpr double interval = 0.6;
    static constexpr int kTipCount = 10;
    static constexpr double kTipFade = 0.4;
    static constexpr double kTipHold = 4.5;
    static constexpr double kTipPause = 0.5;

    void Begin();
    void End();
    void setProgress(float percent);
    void autoProgress(int startPercent, int endPercent, float duration,
                      std::function<void()> callback = {});
    void quickAutoProgress(std::function<void()> callback = {});
    void setShowTips(bool flag) { _showTips = flag; }
    void SetActive(bool active);

    bool isBegin() const { return _isBegin; }
    float currProgress() const { return _currProgress; }
    float fill() const;
    std::string percentText() const;
    std::string captionText() const;
    int lastRandomTip = -1;
    bool firstShow = true;

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    Routine TipsCycle();
    void SetTipAlpha(float alpha);

    Image* progressFg = nullptr;
    Text* progressLabel = nullptr;
    Text* tipsLabel = nullptr;
    double _timeElapsed = 0;
    int dotIndex = 0;
    bool _isBegin = false;
    float _currProgress = 0;
    TweenHandle _tweener;
    bool _showTips = false;
    bool _tipsRunning = false;
    std::vector<std::string> tipsList;
};

}  // namespace tolvaro
