/*
 * Keeps one global list of box colliders and answers which of them lie under a world point. A
 * collider joins the list in Awake and leaves it in its destructor, so the raw pointers never
 * outlive their objects. Each query computes the boxes afresh from the nodes, so moving a node
 * needs no update here.
 */
#include "engine/Physics2D.h"

#include <algorithm>
#include <boost/json.hpp>
#include <cmath>

#include "engine/Json.h"

namespace tolvaro {
namespace {

std::vector<BoxCollider2D*>& Colliders() {
    static std::vector<BoxCollider2D*> colliders;
    return colliders;
}

// Leaves `into` unchanged unless the array starts with two numbers; further elements are ignored.
void ReadPair(const json::Reader& r, std::string_view key, Vector2& into) {
    const json::array* v = r.Array(key);
    if (!v || v->size() < 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
        return;
    into = {static_cast<float>((*v)[0].to_number<double>()),
            static_cast<float>((*v)[1].to_number<double>())};
}

}  // namespace

Rect BoxCollider2D::WorldBox() const {
    const Vector3 p = WorldPosition(node());
    const Vector3 s = WorldScale(node());
    const float cx = p.x + offset.x * s.x;
    const float cy = p.y + offset.y * s.y;
    // The absolute scale keeps the box upright on a mirrored node: size 2 at scale -3 gives a half
    // width of 3. The offset above keeps the sign, so it flips with the node.
    const float hw = size.x * std::abs(s.x) / 2;
    const float hh = size.y * std::abs(s.y) / 2;
    return {cx - hw, cy - hh, cx + hw, cy + hh};
}

bool BoxCollider2D::OverlapPoint(Vector2 world) const {
    return isActiveAndEnabled() && WorldBox().Contains(world);
}

void BoxCollider2D::ReadTemplate(const boost::json::object& fields) {
    json::Reader r(fields, "BoxCollider2D");
    ReadPair(r, "size", size);
    ReadPair(r, "offset", offset);
}

void BoxCollider2D::Awake() {
    Colliders().push_back(this);
}

// Unlisted when freed, also when an engine reset frees the node without its hooks.
BoxCollider2D::~BoxCollider2D() {
    std::erase(Colliders(), this);
}

std::vector<BoxCollider2D*> Physics2D::OverlapPointAll(Vector2 world) {
    std::vector<BoxCollider2D*> hits;
    const auto& all = Colliders();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (!(*it)->IsDestroying() && (*it)->OverlapPoint(world))
            hits.push_back(*it);
    }
    return hits;
}

BoxCollider2D* Physics2D::OverlapPoint(Vector2 world) {
    auto hits = OverlapPointAll(world);
    return hits.empty() ? nullptr : hits.front();
}

}  // namespace tolvaro
