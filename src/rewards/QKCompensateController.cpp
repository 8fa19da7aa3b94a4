/*
 * Fills the claim popup from the reward's data, sizes the panel by an estimate of the content's
 * line count, and lets a non-empty link take the place of the claim.
 */
#include "rewards/QKCompensateController.h"

#include <algorithm>

#include "rewards/RewardLinks.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

// A text's height at the panel's width: the template's line height per line.
constexpr float kLineHeight = 36;
constexpr size_t kCharsPerLine = 28;

}  // namespace

QKCompensateController* QKCompensateController::createAndPopup(const Reward& reward,
                                                               Action callback) {
    return UIManager::Instance().OpenPopup<QKCompensateController>(
        Args{reward, std::move(callback)});
}

void QKCompensateController::ShowReward() {
    if (Text* t = title.Get())
        t->text = DataText("title");
    const std::string text = DataText("content");
    if (Text* c = content.Get())
        c->text = text;
    size_t lines = 1;
    // A line ends at a newline or after 28 bytes. A text of 60 bytes without newlines makes 3
    // lines, so 3 * 36 + 400 = 508; two lines would give 472, which kMinHeight raises to 500.
    for (size_t at = 0, run = 0; at < text.size(); ++at, ++run) {
        if (text[at] == '\n' || run == kCharsPerLine) {
            ++lines;
            run = 0;
        }
    }
    const float height =
        std::max(kMinHeight, static_cast<float>(lines) * kLineHeight + kTextMargin);
    node().transform().size.y = height;
}

void QKCompensateController::OnClickCollect() {
    const std::string url = DataText("url");
    if (url.empty()) {
        Claim();
        return;
    }
    RewardLinks::Open(url);
}

}  // namespace tolvaro
