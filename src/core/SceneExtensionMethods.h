#pragma once

#include <string_view>

#include "engine/Assets.h"
#include "engine/Node.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

// One-line operations on scene nodes. Rotations are about z only, as on a 2D screen, so a
// node's world z angle is the sum of its own and its ancestors' angles.
class SceneExtensionMethods {
  public:
    // Local position zero, scale one, no rotation.
    static void Reset(Node& node);
    static void SetLocalPosition(Node& node, const Vector3& pos);
    static void SetLocalPosition(Node& node, float x, float y, float z);
    static void SetLocalPositionX(Node& node, float x);
    static void SetLocalPositionY(Node& node, float y);
    // (scale, scale, 1)
    static void SetScale2d(Node& node, float scale);
    // (scale, scale, scale)
    static void setLocalScale(Node& node, float scale);
    // The z angle of the world rotation in degrees; x and y are kept.
    static void setRotationZ(Node& node, float z);
    static float getRotationZ(const Node& node);
    // Keeps the colour and sets its alpha to alpha / 255 (alpha 0..255).
    static void setAlpha(Graphic& graphic, int alpha);
    // The same alpha rule on the colour of the graphic's outline or drop shadow; nothing
    // when it has none.
    static void setOutlineAlpha(Graphic& graphic, int alpha);
    static void setShadowAlpha(Graphic& graphic, int alpha);
    // Colour (r, g, b) / 255 with alpha 1.
    static void setColor(Graphic& graphic, int r, int g, int b);
    // Puts the atlas's sprite of that name on the button's image; a sprite the atlas lacks is
    // logged and changes nothing.
    static void ChangeButtonSprite(Button& button, const SpriteAtlas& atlas,
                                   std::string_view spriteName);
    // Destroys every child of `parent` at the end of the frame.
    static void removeAllChildren(Node& parent);
};

}  // namespace tolvaro
