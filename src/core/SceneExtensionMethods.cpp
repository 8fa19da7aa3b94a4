#include "core/SceneExtensionMethods.h"

#include <string>

#include "engine/Log.h"

namespace tolvaro {
namespace {

float AncestorsRotationZ(const Node& node) {
    float z = 0;
    for (const Node* p = node.parent(); p != nullptr; p = p->parent())
        z += p->transform().rotation.z;
    return z;
}

}  // namespace

void SceneExtensionMethods::Reset(Node& node) {
    Transform& t = node.transform();
    t.position = {};
    t.scale = {1, 1, 1};
    t.rotation = {};
}

void SceneExtensionMethods::SetLocalPosition(Node& node, const Vector3& pos) {
    node.transform().position = pos;
}

void SceneExtensionMethods::SetLocalPosition(Node& node, float x, float y, float z) {
    node.transform().position = {x, y, z};
}

void SceneExtensionMethods::SetLocalPositionX(Node& node, float x) {
    node.transform().position.x = x;
}

void SceneExtensionMethods::SetLocalPositionY(Node& node, float y) {
    node.transform().position.y = y;
}

void SceneExtensionMethods::SetScale2d(Node& node, float scale) {
    node.transform().scale = {scale, scale, 1};
}

void SceneExtensionMethods::setLocalScale(Node& node, float scale) {
    node.transform().scale = {scale, scale, scale};
}

void SceneExtensionMethods::setRotationZ(Node& node, float z) {
    node.transform().rotation.z = z - AncestorsRotationZ(node);
}

float SceneExtensionMethods::getRotationZ(const Node& node) {
    return node.transform().rotation.z + AncestorsRotationZ(node);
}

void SceneExtensionMethods::setAlpha(Graphic& graphic, int alpha) {
    graphic.color.a = static_cast<float>(alpha) / 255.0f;
}

void SceneExtensionMethods::setOutlineAlpha(Graphic& graphic, int alpha) {
    if (Outline* outline = graphic.outline())
        outline->effectColor.a = static_cast<float>(alpha) / 255.0f;
}

void SceneExtensionMethods::setShadowAlpha(Graphic& graphic, int alpha) {
    if (Shadow* shadow = graphic.shadow())
        shadow->effectColor.a = static_cast<float>(alpha) / 255.0f;
}

void SceneExtensionMethods::setColor(Graphic& graphic, int r, int g, int b) {
    graphic.color = {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

void SceneExtensionMethods::ChangeButtonSprite(Button& button, const SpriteAtlas& atlas,
                                               std::string_view spriteName) {
    if (!atlas.HasSprite(spriteName)) {
        Log::Error("SceneExtensionMethods", "spirteName is not found : " + std::string(spriteName));
        return;
    }
    if (Image* image = button.GetComponent<Image>())
        image->sprite = std::string(spriteName);
}

void SceneExtensionMethods::removeAllChildren(Node& parent) {
    for (size_t i = 0; i < parent.childCount(); ++i)
        Node::Destroy(*parent.GetChild(i));
}

}  // namespace tolvaro
