/*
 * Each function reads the property's value at the moment of the call, captures it with the target,
 * and hands Animate a function that writes the blend from Lerp. Animate runs one 0-to-1 tween
 * grouped under the node. Two tweens on one property know nothing of each other: each keeps
 * writing from its own start value.
 */
#include "engine/ui/NodeTweens.h"

namespace tolvaro {
namespace {

// Runs `apply(object, k)` for k from 0 to 1 while the object lives.
template <class T>
TweenHandle Animate(T& object, Node& node, double duration, Ease ease,
                    std::function<void(T&, double)> apply, std::function<void()> onComplete) {
    // A handle rather than the reference, because the object can be destroyed mid-tween. The
    // update dereferences it untested and relies on the liveness check passed as the last
    // argument.
    Handle<T> target(&object);
    return Tween::To(
        &node, 0, 1, duration, [target, apply](double k) { apply(*target, k); }, ease,
        std::move(onComplete), [target] { return static_cast<bool>(target); });
}

// Does not clamp k: Lerp(2, 4, 0.25) is 2.5, and a k of 1.1 gives 4.2, past the target.
float Lerp(float a, float b, double k) {
    return static_cast<float>(a + (b - a) * k);
}

}  // namespace

TweenHandle DOScale(Node& node, float to, double duration, Ease ease,
                    std::function<void()> onComplete) {
    Vector3 from = node.transform().scale;
    return Animate<Node>(
        node, node, duration, ease,
        [from, to](Node& n, double k) {
            // One target for three axes: from (1, 2, 1) to 3, a k of 0.5 gives (2, 2.5, 2).
            n.transform().scale = {Lerp(from.x, to, k), Lerp(from.y, to, k), Lerp(from.z, to, k)};
        },
        std::move(onComplete));
}

TweenHandle DOLocalMove(Node& node, Vector3 to, double duration, Ease ease,
                        std::function<void()> onComplete) {
    Vector3 from = node.transform().position;
    return Animate<Node>(
        node, node, duration, ease,
        [from, to](Node& n, double k) {
            n.transform().position = {Lerp(from.x, to.x, k), Lerp(from.y, to.y, k),
                                      Lerp(from.z, to.z, k)};
        },
        std::move(onComplete));
}

TweenHandle DOFade(CanvasGroup& group, float to, double duration, Ease ease,
                   std::function<void()> onComplete) {
    float from = group.alpha;
    return Animate<CanvasGroup>(
        group, group.node(), duration, ease,
        [from, to](CanvasGroup& g, double k) { g.alpha = Lerp(from, to, k); },
        std::move(onComplete));
}

TweenHandle DOFade(Graphic& graphic, float to, double duration, Ease ease,
                   std::function<void()> onComplete) {
    float from = graphic.color.a;
    return Animate<Graphic>(
        graphic, graphic.node(), duration, ease,
        [from, to](Graphic& g, double k) { g.color.a = Lerp(from, to, k); }, std::move(onComplete));
}

TweenHandle DOFillAmount(Image& image, float to, double duration, Ease ease,
                         std::function<void()> onComplete) {
    float from = image.fillAmount;
    return Animate<Image>(
        image, image.node(), duration, ease,
        [from, to](Image& i, double k) { i.fillAmount = Lerp(from, to, k); },
        std::move(onComplete));
}

}  // namespace tolvaro
