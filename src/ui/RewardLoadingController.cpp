/*
 * Estimates progress from elapsed time alone and draws it as a bar and a percentage.
 * createRewardLoading binds the parts, startLoading lets Update advance the bar, and stopLoading
 * ends the object, so each bar serves one download.
 */
#include "ui/RewardLoadingController.h"

#include <algorithm>
#include <cmath>

#include "data/ResManager.h"
#include "engine/Time.h"
#include "engine/ui/ScreenTemplate.h"

namespace tolvaro {

// The test for 0.9 must precede the one for 0.8, which would catch it too. In small steps the bar
// reaches 50 % after about 6.25 s, 80 % after 13.75 s and 90 % after 18.75 s.
void LoadingProgress::Advance(double seconds) {
    float speed = SPEED;
    if (_currProgress < 0.5f)
        speed = SPEED * 2;
    else if (_currProgress > 0.9f)
        speed = SPEED / 5;
    else if (_currProgress > 0.8f)
        speed = SPEED / 2;
    _currProgress += static_cast<float>(speed * seconds);
}

float LoadingProgress::Fill() const {
    // Only the shown value is capped; _currProgress itself runs on.
    return std::min(0.99f, _currProgress);
}

std::string LoadingProgress::LabelText() const {
    // The small addition makes a product such as 28.99999, left by float rounding, read 29 and not
    // 28.
    return std::to_string(static_cast<int>(std::floor(Fill() * 100 + 1e-4f))) + "%";
}

RewardLoadingController* RewardLoadingController::createRewardLoading(Node& parent) {
    TemplatePtr tmpl = ResManager::Instance().RewardLoadingPrefab();
    if (!tmpl)
        return nullptr;
    Node& made = ScreenTemplate::Instantiate(*tmpl, &parent);
    made.transform().scale = {1, 1, 1};
    auto& loading = made.AddComponent<RewardLoadingController>();
    loading.Bind();
    return &loading;
}

void RewardLoadingController::Bind() {
    if (Node* n = node().Find("progress"))
        progress = Handle<Image>(n->GetComponent<Image>());
    if (Node* n = node().Find("progressLabel"))
        progressLabel = Handle<Text>(n->GetComponent<Text>());
}

void RewardLoadingController::startLoading() {
    node().SetActive(true);
    _isLoading = true;
    Show();
}

void RewardLoadingController::stopLoading() {
    node().SetActive(false);
    _isLoading = false;
    Node::Destroy(node());
}

void RewardLoadingController::Show() {
    if (Image* fill = progress.Get())
        fill->fillAmount = bar.Fill();
    if (Text* label = progressLabel.Get())
        label->text = bar.LabelText();
}

void RewardLoadingController::Update() {
    if (!_isLoading)
        return;
    bar.Advance(Time::deltaTime());
    Show();
}

}  // namespace tolvaro
