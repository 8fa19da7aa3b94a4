/*
 * Shows, fades and removes the dim mask of a popup, and counts the holds on the input blocker.
 * Fades are tweens keyed by the controller, so a new fade, a hide or destruction first ends the
 * one still running.
 */
#include "ui/UIPopupMaskController.h"

#include <boost/json.hpp>

#include "engine/Node.h"
#include "engine/Tween.h"

namespace tolvaro {

void UIPopupMaskController::ReadTemplate(const boost::json::object& fields) {
    if (const auto* v = fields.if_contains("background"); v && v->is_string())
        _backgroundPath = v->get_string();
}

void UIPopupMaskController::ResolveBackground() {
    if (background)
        return;
    // An empty path means the mask's own node. If no image is found, the fade does nothing and the
    // next one searches again.
    Node* target = _backgroundPath.empty() ? &node() : node().Find(_backgroundPath);
    if (target)
        background = Handle<Image>(target->GetComponent<Image>());
}

void UIPopupMaskController::OnDestroy() {
    Tween::Kill(this);
}

void UIPopupMaskController::FadeTo(float alpha, double seconds) {
    ResolveBackground();
    if (!background)
        return;
    Tween::Kill(this);
    Handle<Image> image = background;
    // Starts from the present opacity, so a fade that replaces another does not jump. Show(145)
    // ends near 0.57.
    Tween::To(
        this, image->color.a, alpha, seconds,
        [image](double a) {
            if (image)
                image->color.a = static_cast<float>(a);
        },
        Ease::Linear);
}

void UIPopupMaskController::Show(int alpha) {
    node().SetActive(true);
    FadeTo(static_cast<float>(alpha) / 255.0f, kFadeInSeconds);
}

void UIPopupMaskController::Hide(bool dontClose) {
    _dontClose = dontClose;
    OnHideOver();
}

void UIPopupMaskController::OnHideOver() {
    Tween::Kill(this);
    node().SetActive(false);
    if (!_dontClose)
        Node::Destroy(node());
}

void UIPopupMaskController::SetTransparent() {
    FadeTo(0, kTransparentSeconds);
}

// Holds nest: two calls with true need two with false before input returns. A surplus false leaves
// the count at 0.
void InteractMaskController::Mask(bool mask) {
    if (mask) {
        if (_refCnt == 0)
            node().SetActive(true);
        ++_refCnt;
        return;
    }
    if (_refCnt > 0)
        --_refCnt;
    if (_refCnt == 0)
        node().SetActive(false);
}

}  // namespace tolvaro
