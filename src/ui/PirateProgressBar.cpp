/*
 * Drives a loading bar either directly through setProgress or by a tween that calls it, with a
 * caption that has two sources. With tips off, Update writes the loading text and its moving dots
 * between Begin and End; with tips on, Update stands back and the TipsCycle routine writes the
 * caption. Tips have to be switched on before Begin, which is where the routine starts.
 */
#include "ui/PirateProgressBar.h"

#include <cmath>

#include "core/LocaleManager.h"
#include "core/Util.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "PirateProgressBar";
constexpr const char* kDots[] = {"   ", ".  ", ".. ", "..."};

// Logs and returns null when the child or its component is missing; the other methods test their
// part before use, so the bar works with what it has.
template <class T>
T* Part(Node& root, const char* path) {
    Node* node = root.Find(path);
    T* part = node ? node->GetComponent<T>() : nullptr;
    if (!part)
        Log::Error(kTag, std::string("Awake(): missing ") + path);
    return part;
}

}  // namespace

void PirateProgressBar::Awake() {
    progressFg = Part<Image>(node(), "Fg");
    progressLabel = Part<Text>(node(), "Label");
    tipsLabel = Part<Text>(node(), "TipsBack/Tips");
}

void PirateProgressBar::OnDestroy() {
    // The fades of TipsCycle keep no handle, so they are killed through their target; their
    // lambdas would otherwise write to a destroyed bar.
    _tweener.Kill();
    Tween::Kill(this);
}

float PirateProgressBar::fill() const {
    return progressFg ? progressFg->fillAmount : 0;
}
std::string PirateProgressBar::percentText() const {
    return progressLabel ? progressLabel->text : std::string();
}
std::string PirateProgressBar::captionText() const {
    return tipsLabel ? tipsLabel->text : std::string();
}

void PirateProgressBar::Begin() {
    _currProgress = 0;
    _isBegin = true;
    if (progressFg)
        progressFg->fillAmount = 0;
    if (progressLabel)
        progressLabel->text.clear();
    // _tipsRunning is never reset, so a second Begin does not start a second routine on the same
    // caption.
    if (_showTips && !_tipsRunning) {
        _tipsRunning = true;
        StartRoutine(TipsCycle());
    }
}

void PirateProgressBar::End() {
    _currProgress = 1;
    _isBegin = false;
    if (progressFg)
        progressFg->fillAmount = 1;
}

// percent is a fraction: 0.5 fills half the bar and reads 50%.
void PirateProgressBar::setProgress(float percent) {
    _currProgress = percent;
    if (progressFg)
        progressFg->fillAmount = percent;
    if (progressLabel)
        progressLabel->text = std::to_string(static_cast<int>(std::floor(percent * 100))) + "%";
}

void PirateProgressBar::autoProgress(int startPercent, int endPercent, float duration,
                                     std::function<void()> callback) {
    _tweener.Kill();
    // Flooring moves the bar in whole percents; the final step sets endPercent itself before the
    // callback runs.
    _tweener = Tween::To(
        this, startPercent, endPercent, duration,
        [this](double v) { setProgress(static_cast<float>(std::floor(v)) / 100.0f); }, Ease::Linear,
        [this, endPercent, callback = std::move(callback)] {
            setProgress(endPercent / 100.0f);
            if (callback)
                callback();
        });
}

void PirateProgressBar::quickAutoProgress(std::function<void()> callback) {
    // The bar runs at 50 percent a second: from 0.5, p is 50 and the rest takes (100 - 50) / 50 =
    // 1 second.
    const int p = static_cast<int>(_currProgress * 100);
    autoProgress(p, 100, (100 - p) / 50.0f, std::move(callback));
}

void PirateProgressBar::SetActive(bool active) {
    node().SetActive(active);
}

void PirateProgressBar::Update() {
    if (_showTips || !tipsLabel)
        return;
    if (!_isBegin) {
        tipsLabel->text.clear();
        return;
    }
    _timeElapsed += Time::deltaTime();
    if (_timeElapsed >= interval) {
        _timeElapsed = 0;
        tipsLabel->text = LocaleManager::L("progress_loading_res") + kDots[dotIndex];
        dotIndex = (dotIndex + 1) % 4;
    }
}

void PirateProgressBar::SetTipAlpha(float alpha) {
    if (!tipsLabel)
        return;
    tipsLabel->color.a = alpha;
    if (Node* background = tipsLabel->node().parent())
        if (auto* image = background->GetComponent<Image>())
            image->color.a = alpha;
}

Routine PirateProgressBar::TipsCycle() {
    if (tipsList.empty())
        for (int i = 1; i <= kTipCount; ++i)
            tipsList.push_back(LocaleManager::L("loading_tips_" + std::to_string(i)));
    // A round lasts 0.4 + 4.5 + 0.4 + 0.5 = 5.8 seconds. The first one shows its tip at once,
    // without the fade-in, and takes 5.4.
    while (true) {
        lastRandomTip =
            Util::getRandomNumNoRepeating(0, static_cast<int>(tipsList.size()), lastRandomTip);
        if (tipsLabel)
            tipsLabel->text = tipsList[lastRandomTip];
        if (!firstShow) {
            SetTipAlpha(0);
            Tween::To(this, 0, 1, kTipFade,
                      [this](double a) { SetTipAlpha(static_cast<float>(a)); });
            co_await WaitForSeconds(kTipFade);
        }
        co_await WaitForSeconds(kTipHold);
        Tween::To(this, 1, 0, kTipFade, [this](double a) { SetTipAlpha(static_cast<float>(a)); });
        co_await WaitForSeconds(kTipFade);
        co_await WaitForSeconds(kTipPause);
        firstShow = false;
    }
}

}  // namespace tolvaro
