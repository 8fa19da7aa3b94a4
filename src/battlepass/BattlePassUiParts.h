#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/ui/Widgets.h"

namespace tolvaro::battlepass {

// Small helpers the battle pass's screens share to reach the parts of their templates by
// path; a part that is missing is skipped (the screens bind only what their templates hold).
template <class T>
T* Part(const Node& root, std::string_view path) {
    Node* n = root.Find(path);
    return n ? n->GetComponent<T>() : nullptr;
}

inline void SetShown(Node* n, bool on) {
    if (n)
        n->SetActive(on);
}

inline void SetShown(const Node& root, std::string_view path, bool on) {
    SetShown(root.Find(path), on);
}

inline bool IsShown(const Node& root, std::string_view path) {
    Node* n = root.Find(path);
    return n && n->activeSelf();
}

inline void SetText(const Node& root, std::string_view path, const std::string& text) {
    if (Text* t = Part<Text>(root, path))
        t->text = text;
}

inline void SetFill(const Node& root, std::string_view path, float fill) {
    if (Image* i = Part<Image>(root, path))
        i->fillAmount = fill;
}

// a / b for a bar's fill; a bar whose maximum is not positive shows full.
inline float Ratio(double a, double b) {
    return b > 0 ? static_cast<float>(a / b) : 1.f;
}

// Runs the button at `path` on each press.
inline void OnPress(const Node& root, std::string_view path, std::function<void()> fn) {
    if (Button* b = Part<Button>(root, path))
        b->onClick.AddListener(std::move(fn));
}

// Tweens the fill of the image at `path` while it exists.
inline TweenHandle FillTo(const Node& root, std::string_view path, float to, double seconds,
                          std::function<void()> done = {}) {
    Image* image = Part<Image>(root, path);
    if (!image) {
        return Tween::To(
            &root, 0, 1, seconds, [](double) {}, Ease::Linear, std::move(done));
    }
    Handle<Image> h(image);
    return Tween::To(
        image, image->fillAmount, to, seconds,
        [h](double v) {
            if (Image* i = h.Get())
                i->fillAmount = static_cast<float>(v);
        },
        Ease::Linear, std::move(done), [h] { return static_cast<bool>(h); });
}

// Tweens the uniform scale of the node at `path` while it exists.
inline TweenHandle ScaleTo(Node* n, float to, double seconds, std::function<void()> done = {}) {
    if (!n)
        return Tween::To(
            nullptr, 0, 1, seconds, [](double) {}, Ease::Linear, std::move(done));
    Handle<Node> h(n);
    return Tween::To(
        n, n->transform().scale.x, to, seconds,
        [h](double v) {
            if (Node* node = h.Get())
                node->transform().scale = {static_cast<float>(v), static_cast<float>(v), 1};
        },
        Ease::Linear, std::move(done), [h] { return static_cast<bool>(h); });
}

}  // namespace tolvaro::battlepass
