/*
 * Shows a star count as text and animates star copies that fly to the counter's icon. Awake looks
 * up three child nodes, and the other methods test the pointers they need, so a template that
 * lacks a part loses that effect and nothing more. FlyStar stores a tween handle for each flight
 * in _tweeners, which FlyingCount reads, FlyStar itself prunes and OnDestroy kills.
 */
#include "ui/StarController.h"

#include "engine/Log.h"
#include "engine/ui/Widgets.h"
#include "profile/HProfileManager.h"

namespace tolvaro {

void StarController::Awake() {
    starTrans = node().Find("Star");
    starFlyToHolder = node().Find("FlyHolder");
    if (Node* num = node().Find("Num"))
        starNumText = num->GetComponent<Text>();
    if (!starTrans || !starFlyToHolder || !starNumText)
        Log::Error("StarController", "Awake(): missing Star, FlyHolder or Num");
}

void StarController::OnDestroy() {
    // Flights still under way are stopped here, so that none outlasts the counter that started it.
    for (TweenHandle& tween : _tweeners)
        tween.Kill();
    _tweeners.clear();
}

void StarController::Refresh() {
    setStarNum(HProfileManager::HasInstance() ? HProfileManager::Instance().Stars() : 0);
}

void StarController::setStarNum(int star) {
    if (starNumText)
        starNumText->text = std::to_string(star);
}

const std::string& StarController::shownText() const {
    static const std::string kNone;
    return starNumText ? starNumText->text : kNone;
}

size_t StarController::FlyingCount() const {
    size_t count = 0;
    for (const TweenHandle& tween : _tweeners)
        count += tween.IsActive() ? 1 : 0;
    return count;
}

void StarController::FlyStar(Vector3 fromPos) {
    if (!starTrans || !starFlyToHolder)
        return;
    // Read at take-off and captured by value: with 5 stars now, the landing writes 5 even if the
    // profile holds 6 by then.
    const int stars = HProfileManager::HasInstance() ? HProfileManager::Instance().Stars() : 0;
    Node& copy = Node::Create("FlyStar", starFlyToHolder);
    if (auto* icon = starTrans->GetComponent<Image>())
        copy.AddComponent<Image>().sprite = icon->sprite;
    // Start and end are made relative to the holder, because the copy is its child. A holder at
    // (10, 0, 0) and a start at (12, 3, 0) give (2, 3, 0).
    const Vector3 origin = WorldPosition(*starFlyToHolder);
    const Vector3 from{fromPos.x - origin.x, fromPos.y - origin.y, fromPos.z - origin.z};
    const Vector3 target = WorldPosition(*starTrans);
    const Vector3 to{target.x - origin.x, target.y - origin.y, target.z - origin.z};
    copy.transform().position = from;
    // Ended flights are dropped before the new one is added, which keeps the list from growing
    // with every star.
    std::erase_if(_tweeners, [](const TweenHandle& t) { return !t.IsActive(); });
    // The callbacks run later, when the copy or the text may be destroyed; a handle then gives
    // null where a raw pointer would dangle.
    Handle<Node> flying(&copy);
    Handle<Text> text(starNumText);
    _tweeners.push_back(Tween::To(
        this, 0, 1, kFlySeconds,
        [flying, from, to](double t) {
            if (Node* n = flying.Get())
                n->transform().position = {static_cast<float>(from.x + (to.x - from.x) * t),
                                           static_cast<float>(from.y + (to.y - from.y) * t),
                                           static_cast<float>(from.z + (to.z - from.z) * t)};
        },
        Ease::Linear,
        [flying, text, stars] {
            if (Node* n = flying.Get())
                Node::Destroy(*n);
            if (Text* t = text.Get())
                t->text = std::to_string(stars);
        }));
}

}  // namespace tolvaro
