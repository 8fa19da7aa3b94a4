/*
 * Plays a two-stage pulse on a pair of ring images. Start hides both; startPulse shows them at
 * half scale and grows them to 2.5 in 0.2 seconds, and the hollow ring's completion callback
 * starts the 0.3-second fade that ends by hiding them again. Without both images no pulse starts.
 */
#include "ui/CollectRewardEffect.h"

#include "engine/ui/NodeTweens.h"

namespace tolvaro {
namespace {

constexpr double kGrow = 0.2;
constexpr double kFade = 0.3;

void Show(Image& ring) {
    ring.node().SetActive(true);
    ring.node().transform().scale = {0.5f, 0.5f, 0.5f};
    ring.color.a = 1;
}

}  // namespace

// Looks up only the images not yet set, so handles assigned from outside are kept and repeated
// calls are cheap.
void CollectRewardEffect::Bind() {
    if (!solidAperture)
        if (Node* n = node().Find("solidAperture"))
            solidAperture = Handle<Image>(n->GetComponent<Image>());
    if (!hollowAperture)
        if (Node* n = node().Find("hollowAperture"))
            hollowAperture = Handle<Image>(n->GetComponent<Image>());
}

void CollectRewardEffect::Start() {
    Bind();
    if (Image* solid = solidAperture.Get())
        solid->node().SetActive(false);
    if (Image* hollow = hollowAperture.Get())
        hollow->node().SetActive(false);
}

void CollectRewardEffect::startPulse() {
    Bind();
    Image* solid = solidAperture.Get();
    Image* hollow = hollowAperture.Get();
    if (!solid || !hollow)
        return;
    Show(*solid);
    Show(*hollow);
    // The callbacks hold handles because either image may be freed while the tweens run.
    Handle<Image> s(solid), h(hollow);
    DOScale(solid->node(), 2.5f, kGrow);
    DOScale(hollow->node(), 2.5f, kGrow, Ease::Linear, [s, h] {
        if (!s || !h)
            return;
        DOFade(*s, 0, kFade);
        DOScale(h->node(), 3.5f, kFade);
        DOFade(*h, 0, kFade, Ease::Linear, [s, h] {
            if (s)
                s->node().SetActive(false);
            if (h)
                h->node().SetActive(false);
        });
    });
}

}  // namespace tolvaro
