/*
 * Searches the node tree by name, animates a loading label and computes the control points of a
 * curve. The search and the curve finish within the call, while the label's animation lives on in
 * a repeating timer owned by the returned handle.
 */
#include "core/Util.h"

#include <array>
#include <memory>

#include "engine/Node.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

// The parent's own name is not tested, only those of its descendants.
Node* Util::FindChildRecursively(Node& parent, std::string_view childName) {
    for (size_t i = 0; i < parent.childCount(); ++i) {
        Node* child = parent.GetChild(i);
        if (child->name() == childName)
            return child;
        if (Node* found = FindChildRecursively(*child, childName))
            return found;
    }
    return nullptr;
}

TimerHandle Util::labelLoadingAnim(Text* label, std::string txt, float interval) {
    if (label == nullptr)
        return {};
    static constexpr std::array<const char*, 4> kDots{"   ", ".  ", ".. ", "..."};
    label->text = txt + kDots[0];
    auto frame = std::make_shared<size_t>(0);
    // Holds a Handle instead of the raw pointer so that a destroyed label reads as null. The blank
    // frame is already showing, so the first tick moves the counter from 0 to 1, one dot.
    return Timer::Repeat(interval, [target = Handle<Text>(label), txt = std::move(txt), frame] {
        *frame = (*frame + 1) % kDots.size();
        if (Text* shown = target.Get())
            shown->text = txt + kDots[*frame];
    });
}

std::array<Vector3, 3> Util::getAverageBezierPath(const Vector3& startPos, const Vector3& endPos,
                                                  bool clockwise) {
    const float midX = (startPos.x + endPos.x) / 2;
    const float midY = (startPos.y + endPos.y) / 2;
    const float dx = endPos.x - startPos.x;
    const float dy = endPos.y - startPos.y;
    // Zero counts as either sign, so a straight horizontal or vertical move is "same sign".
    const bool sameSign = (dx >= 0 && dy >= 0) || (dx <= 0 && dy <= 0);
    // From (0,0) to (10,10) clockwise, the controls are (0,5) and (5,10), so the path leaves
    // vertically. Counter-clockwise they are (5,0) and (10,5), and it leaves horizontally.
    const bool verticalFirst = sameSign == clockwise;
    if (verticalFirst)
        return {endPos, Vector3{startPos.x, midY, 1}, Vector3{midX, endPos.y, 1}};
    return {endPos, Vector3{midX, startPos.y, 1}, Vector3{endPos.x, midY, 1}};
}

}  // namespace tolvaro
