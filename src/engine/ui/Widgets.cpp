/*
 * Reads widget fields from template JSON, works out world rectangles and carries the state changes
 * of buttons, toggles, sliders and text fields. The readers mostly pass a field's present value as
 * the default, so a key that is absent or of the wrong type leaves it alone. Templates write state
 * directly, without calling listeners; SetIsOn, SetValue and SetText notify them of real changes.
 * Press and Type first check that the widget is active and interactable, while the setters do not.
 */
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <boost/json.hpp>
#include <cmath>

#include "engine/Json.h"
#include "engine/Utf8.h"

namespace tolvaro {
namespace {

float Num(const boost::json::object& o, std::string_view key, float def) {
    const auto* v = o.if_contains(key);
    if (!v)
        return def;
    auto d = json::AsDouble(*v);
    return d ? static_cast<float>(*d) : def;
}

bool Flag(const boost::json::object& o, std::string_view key, bool def) {
    const auto* v = o.if_contains(key);
    return v && v->is_bool() ? v->get_bool() : def;
}

std::string Str(const boost::json::object& o, std::string_view key, std::string def = {}) {
    const auto* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->get_string()) : def;
}

Vector2 Vec2(const boost::json::object& o, std::string_view key, Vector2 def) {
    const auto* v = o.if_contains(key);
    // Both numbers must be readable or the default is taken whole; entries after the second are
    // ignored.
    if (!v || !v->is_array() || v->get_array().size() < 2)
        return def;
    auto x = json::AsDouble(v->get_array()[0]);
    auto y = json::AsDouble(v->get_array()[1]);
    if (!x || !y)
        return def;
    return {static_cast<float>(*x), static_cast<float>(*y)};
}

}  // namespace

Color ReadColor(const boost::json::value& v, Color def) {
    if (!v.is_array() || v.get_array().size() < 3)
        return def;
    const auto& a = v.get_array();
    // Alpha starts at 1, not at the default's alpha, so [255, 0, 0] is opaque red. One channel
    // that is no number gives up the whole colour for the default.
    float channels[4] = {def.r, def.g, def.b, 1};
    for (size_t i = 0; i < 4 && i < a.size(); ++i) {
        auto d = json::AsDouble(a[i]);
        if (!d)
            return def;
        channels[i] = static_cast<float>(std::clamp(*d, 0.0, 255.0) / 255.0);
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

Vector3 WorldPosition(const Node& node) {
    Vector3 pos = node.transform().position;
    // Each ancestor scales the offset gathered so far and then adds its own position: x 10 under a
    // parent at 100 with scale 2 gives 120. The walk must therefore go from the nearest parent
    // outwards.
    for (const Node* p = node.parent(); p; p = p->parent()) {
        const auto& t = p->transform();
        pos = {t.position.x + pos.x * t.scale.x, t.position.y + pos.y * t.scale.y,
               t.position.z + pos.z * t.scale.z};
    }
    return pos;
}

Vector3 WorldScale(const Node& node) {
    Vector3 s = node.transform().scale;
    for (const Node* p = node.parent(); p; p = p->parent())
        s = {s.x * p->transform().scale.x, s.y * p->transform().scale.y,
             s.z * p->transform().scale.z};
    return s;
}

Rect WorldRectOf(const Node& node) {
    Vector2 pivot{0.5f, 0.5f};
    if (const auto* rect = node.GetComponent<RectTransform>())
        pivot = rect->pivot;
    Vector3 pos = WorldPosition(node);
    Vector3 scale = WorldScale(node);
    // The absolute value keeps a mirrored node's negative scale from swapping its edges. Size 50
    // at scale 2 with pivot 0.25 and x 100 spans 75 to 175.
    float w = node.transform().size.x * std::fabs(scale.x);
    float h = node.transform().size.y * std::fabs(scale.y);
    float left = pos.x - pivot.x * w;
    float bottom = pos.y - pivot.y * h;
    return {left, bottom, left + w, bottom + h};
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
    Rect r = WorldRect();
    return {Vector2{r.xMin, r.yMin}, Vector2{r.xMin, r.yMax}, Vector2{r.xMax, r.yMax},
            Vector2{r.xMax, r.yMin}};
}

Rect RectTransform::WorldRect() const {
    return WorldRectOf(node());
}

void RectTransform::ReadTemplate(const boost::json::object& fields) {
    pivot = Vec2(fields, "pivot", pivot);
    SetSize(Vec2(fields, "size", sizeDelta()));
    SetAnchoredPosition(Vec2(fields, "anchoredPosition", anchoredPosition()));
}

void Graphic::ReadTemplate(const boost::json::object& fields) {
    if (const auto* c = fields.if_contains("color"))
        color = ReadColor(*c, color);
    raycastTarget = Flag(fields, "raycastTarget", raycastTarget);
}

Outline* Graphic::outline() const {
    return node().GetComponent<Outline>();
}

Shadow* Graphic::shadow() const {
    // Outline derives from Shadow, so a search for shadows can bring up outlines too; the cast
    // sorts them out.
    for (Shadow* effect : node().GetComponents<Shadow>())
        if (dynamic_cast<Outline*>(effect) == nullptr)
            return effect;
    return nullptr;
}

void Text::ReadTemplate(const boost::json::object& fields) {
    // The base reader also sets raycastTarget, so it must run before the line that gives text its
    // own default.
    Graphic::ReadTemplate(fields);
    // Text is drawn, not clicked, unless the template says otherwise.
    raycastTarget = Flag(fields, "raycastTarget", false);
    text = Str(fields, "text", text);
    fontSize = static_cast<int>(Num(fields, "fontSize", static_cast<float>(fontSize)));
}

void Shadow::ReadTemplate(const boost::json::object& fields) {
    if (const auto* c = fields.if_contains("effectColor"))
        effectColor = ReadColor(*c, effectColor);
}

void Image::ReadTemplate(const boost::json::object& fields) {
    Graphic::ReadTemplate(fields);
    sprite = Str(fields, "sprite", sprite);
    // Type and material do not keep their present value: a missing or unknown name resets them to
    // Simple and Default.
    std::string t = Str(fields, "imageType", "Simple");
    type = t == "Filled"   ? ImageType::Filled
           : t == "Sliced" ? ImageType::Sliced
                           : ImageType::Simple;
    fillAmount = std::clamp(Num(fields, "fillAmount", fillAmount), 0.0f, 1.0f);
    const std::string m = Str(fields, "material", "Default");
    material = m == "GrayScale"     ? ImageMaterial::GrayScale
               : m == "SingleColor" ? ImageMaterial::SingleColor
                                    : ImageMaterial::Default;
}

void CanvasGroup::ReadTemplate(const boost::json::object& fields) {
    alpha = std::clamp(Num(fields, "alpha", alpha), 0.0f, 1.0f);
    interactable = Flag(fields, "interactable", interactable);
    blocksRaycasts = Flag(fields, "blocksRaycasts", blocksRaycasts);
}

bool Selectable::IsInteractable() const {
    if (!interactable)
        return false;
    // The walk starts at the widget's own node, so a group beside the widget counts as well as
    // those above it.
    for (const Node* n = &node(); n; n = n->parent()) {
        if (const auto* group = n->GetComponent<CanvasGroup>(); group && !group->interactable)
            return false;
    }
    return true;
}

void Selectable::ReadTemplate(const boost::json::object& fields) {
    interactable = Flag(fields, "interactable", interactable);
}

void Button::Press() {
    if (isActiveAndEnabled() && IsInteractable())
        onClick.Invoke();
}

void Toggle::SetIsOn(bool on) {
    if (_isOn == on)
        return;
    // Stored before the call, so a listener that reads isOn() sees the new value, and one that
    // sets the same value again returns at once.
    _isOn = on;
    onValueChanged.Invoke(on);
}

void Toggle::Press() {
    if (isActiveAndEnabled() && IsInteractable())
        SetIsOn(!_isOn);
}

void Toggle::ReadTemplate(const boost::json::object& fields) {
    Selectable::ReadTemplate(fields);
    _isOn = Flag(fields, "isOn", _isOn);
}

void Slider::SetValue(float v) {
    // A NaN would survive the clamp and differ from every stored value, so listeners would be
    // called each time.
    if (!std::isfinite(v))
        return;
    // The bounds are sorted because clamp needs the lower one first: a range from 10 down to 0
    // turns 12 into 10.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers)
        v = std::round(v);
    if (v == _value)
        return;
    _value = v;
    onValueChanged.Invoke(v);
}

void Slider::ReadTemplate(const boost::json::object& fields) {
    Selectable::ReadTemplate(fields);
    // The range comes before the value, which is clamped to it below.
    minValue = Num(fields, "minValue", minValue);
    maxValue = Num(fields, "maxValue", maxValue);
    wholeNumbers = Flag(fields, "wholeNumbers", wholeNumbers);
    _value = std::clamp(Num(fields, "value", _value), std::min(minValue, maxValue),
                        std::max(minValue, maxValue));
}

void InputField::SetText(std::string text) {
    // The byte length of the allowed prefix is where the cut falls, so a character of several
    // bytes is kept or dropped whole.
    if (characterLimit > 0)
        text.resize(utf8::FirstCodePoints(text, static_cast<size_t>(characterLimit)).size());
    if (text == _text)
        return;
    _text = std::move(text);
    onValueChanged.Invoke(_text);
}

void InputField::Type(std::string text) {
    if (!isActiveAndEnabled() || !IsInteractable())
        return;
    // SetText may cut the text or find it unchanged; onEndEdit fires either way, with the text as
    // stored.
    SetText(std::move(text));
    onEndEdit.Invoke(_text);
}

void InputField::ReadTemplate(const boost::json::object& fields) {
    Selectable::ReadTemplate(fields);
    characterLimit = static_cast<int>(Num(fields, "characterLimit", 0));
    _text = Str(fields, "text", _text);
}

}  // namespace tolvaro
