#pragma once

#include "engine/Node.h"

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
    // Destroys every child of `parent` at the end of the frame.
    static void removeAllChildren(Node& parent);
};

}  // namespace tolvaro
