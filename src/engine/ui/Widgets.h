#pragma once

#include <array>
#include <boost/json/fwd.hpp>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Texture.h"
#include "engine/ui/UIEvent.h"

namespace tolvaro {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

struct Rect {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool Contains(Vector2 p) const {
        return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax;
    }
    Vector2 center() const { return {(xMin + xMax) / 2, (yMin + yMax) / 2}; }
};

// Components a template can build: they read their fields from the template's JSON.
class TemplateComponent {
  public:
    virtual ~TemplateComponent() = default;
    virtual void ReadTemplate(const boost::json::object& fields) = 0;
};

// The rectangle of a UI node. Its size and anchored position live in the node's transform
// (size, position); the pivot says which point of the rectangle that position names.
// Rotation is not taken into account.
class RectTransform : public Component, public TemplateComponent {
  public:
    Vector2 pivot{0.5f, 0.5f};

    Vector2 sizeDelta() const { return {node().transform().size.x, node().transform().size.y}; }
    void SetSize(Vector2 size) { node().transform().size = size; }
    Vector2 anchoredPosition() const {
        return {node().transform().position.x, node().transform().position.y};
    }
    void SetAnchoredPosition(Vector2 p) {
        node().transform().position.x = p.x;
        node().transform().position.y = p.y;
    }
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> GetWorldCorners() const;
    Rect WorldRect() const;

    void ReadTemplate(const boost::json::object& fields) override;
};

// The world position and scale of a node, through its parents.
Vector3 WorldPosition(const Node& node);
Vector3 WorldScale(const Node& node);
// The node's world rectangle: its RectTransform's, or its size around its position.
Rect WorldRectOf(const Node& node);

class Shadow;
class Outline;

// Something drawn that may catch pointer input.
class Graphic : public Component, public TemplateComponent {
  public:
    Color color;
    bool raycastTarget = true;
    // Its outline and drop-shadow effects (components on its node); null without one. An
    // outline is a kind of shadow, and shadow() never answers with the outline.
    Outline* outline() const;
    Shadow* shadow() const;
    void ReadTemplate(const boost::json::object& fields) override;
};

class Text : public Graphic {
  public:
    std::string text;
    int fontSize = 24;
    void ReadTemplate(const boost::json::object& fields) override;
};

enum class ImageType { Simple, Sliced, Filled };

// The material an image is drawn with: its own, the grey-scale one of things out of reach, or
// the single-colour one of cards not owned yet.
enum class ImageMaterial { Default, GrayScale, SingleColor };

class Image : public Graphic {
  public:
    std::string sprite;
    // A picture cut from a loaded texture; shown instead of the named sprite while set.
    SpritePtr picture;
    ImageType type = ImageType::Simple;
    float fillAmount = 1;
    ImageMaterial material = ImageMaterial::Default;
    // Drawn only inside the sprite masks over it (a sprite clipped to the screen).
    bool visibleInsideMask = false;
    void ReadTemplate(const boost::json::object& fields) override;
};

// Clips the sprites drawn inside it (Image::visibleInsideMask) to its own shape: `sprite` cut
// to `rect` (pixels of its texture) with the pivot at the centre. With a custom range it
// clips only sprites whose sorting order lies between the back and front orders, in its
// node's sorting layer.
class SpriteMask : public Component {
  public:
    std::string sprite;
    Rect rect;
    float alphaCutoff = 0;
    bool isCustomRangeActive = false;
    int backSortingOrder = 0;
    int frontSortingOrder = 0;
};

// The drop shadow of a text or image; its colour is what the headless engine keeps.
class Shadow : public Component, public TemplateComponent {
  public:
    Color effectColor{0, 0, 0, 0.5f};
    void ReadTemplate(const boost::json::object& fields) override;
};

// The outline of a text or image.
class Outline : public Shadow {};

// Fades and gates a whole subtree.
class CanvasGroup : public Component, public TemplateComponent {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    void ReadTemplate(const boost::json::object& fields) override;
};

// Base of widgets the pointer can operate.
class Selectable : public Component, public TemplateComponent {
  public:
    bool interactable = true;
    // Interactable itself and under no canvas group that turns interaction off.
    bool IsInteractable() const;
    void ReadTemplate(const boost::json::object& fields) override;
};

class Button : public Selectable {
  public:
    UIEvent<> onClick;
    // Pointer input calls it; it does nothing unless the button is active and interactable.
    void Press();
};

class Toggle : public Selectable {
  public:
    UIEvent<bool> onValueChanged;
    bool isOn() const { return _isOn; }
    void SetIsOn(bool on);
    // Sets the value without notifying listeners.
    void SetIsOnWithoutNotify(bool on) { _isOn = on; }
    void Press();
    void ReadTemplate(const boost::json::object& fields) override;

  private:
    bool _isOn = false;
};

class Slider : public Selectable {
  public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    UIEvent<float> onValueChanged;
    float value() const { return _value; }
    // Clamped to the range (and rounded for whole numbers); listeners hear real changes only.
    void SetValue(float v);
    void ReadTemplate(const boost::json::object& fields) override;

  private:
    float _value = 0;
};

class InputField : public Selectable {
  public:
    int characterLimit = 0;  // 0: no limit
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;
    const std::string& text() const { return _text; }
    // Cut to the character limit (counted in UTF-8 code points).
    void SetText(std::string text);
    // Typing and then leaving the field, as a player does.
    void Type(std::string text);
    void ReadTemplate(const boost::json::object& fields) override;

  private:
    std::string _text;
};

// Reads [r, g, b, a] with channels 0..255 (alpha optional) into a colour.
Color ReadColor(const boost::json::value& v, Color def);

}  // namespace tolvaro
