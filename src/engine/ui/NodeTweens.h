#pragma once

#include <functional>

#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

// Tweens on node and widget properties, from the current value to `to`. Each is grouped under
// its node (Tween::Kill(&node) stops them all) and ends itself, without completing, when the
// node or widget is destroyed.
TweenHandle DOScale(Node& node, float to, double duration, Ease ease = Ease::Linear,
                    std::function<void()> onComplete = {});
TweenHandle DOLocalMove(Node& node, Vector3 to, double duration, Ease ease = Ease::Linear,
                        std::function<void()> onComplete = {});
TweenHandle DOFade(CanvasGroup& group, float to, double duration, Ease ease = Ease::Linear,
                   std::function<void()> onComplete = {});
TweenHandle DOFade(Graphic& graphic, float to, double duration, Ease ease = Ease::Linear,
                   std::function<void()> onComplete = {});
TweenHandle DOFillAmount(Image& image, float to, double duration, Ease ease = Ease::Linear,
                         std::function<void()> onComplete = {});

}  // namespace tolvaro
