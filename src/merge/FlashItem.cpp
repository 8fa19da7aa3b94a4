/*
 * Pulses a cell's image between half and peak opacity from a routine that runs until stopFlash
 * ends it.
 */
#include "merge/FlashItem.h"

#include "engine/Node.h"
#include "engine/ui/NodeTweens.h"

namespace tolvaro {

void FlashItem::Awake() {
    image = node().GetComponent<Image>();
}

void FlashItem::showFlash(bool highLight) {
    // Ends a running loop and its fade first, so two loops never drive one image; this also
    // deactivates the node, hence SetActive(true) below.
    stopFlash();
    if (!image)
        image = node().GetComponent<Image>();
    Image* flash = image.Get();
    if (!flash)
        return;
    flash->color = {1, 1, 1, 0.5f};
    node().SetActive(true);
    _loop = StartRoutine(Loop(highLight ? 1.0f : 0.8f));
}

void FlashItem::stopFlash() {
    _loop.Stop();
    Tween::Kill(&node());
    node().SetActive(false);
}

Routine FlashItem::Loop(float peak) {
    for (;;) {
        co_await WaitForSeconds(0.2);
        if (Image* flash = image.Get())
            DOFade(*flash, peak, 0.4);
        // Waits out the 0.4 s fade plus 0.2 s at the peak.
        co_await WaitForSeconds(0.4 + 0.2);
        if (Image* flash = image.Get())
            DOFade(*flash, 0.5f, 0.4);
        co_await WaitForSeconds(0.4);
    }
}

}  // namespace tolvaro
