#pragma once

#include <boost/json/fwd.hpp>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

// A box that world-space objects are touched through: `size` world units around its node's
// world position (scaled with the node), moved by `offset`. Disabled, it catches nothing.
class BoxCollider2D : public Component, public TemplateComponent {
  public:
    Vector2 size{1, 1};
    Vector2 offset;

    Rect WorldBox() const;
    bool OverlapPoint(Vector2 world) const;
    void ReadTemplate(const boost::json::object& fields) override;

    ~BoxCollider2D() override;

  protected:
    void Awake() override;
};

// Queries over the colliders of the loaded scenes.
class Physics2D {
  public:
    // Every enabled collider on an active node under the world point, newest first.
    static std::vector<BoxCollider2D*> OverlapPointAll(Vector2 world);
    static BoxCollider2D* OverlapPoint(Vector2 world);
};

}  // namespace tolvaro
