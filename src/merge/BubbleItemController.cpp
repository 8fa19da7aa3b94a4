/*
 * Shows an item bubble with icon and count, reports clicks on it and lets it drift up and down.
 * Create builds it from the template, setEquipInfo fills it, and startDrift runs a routine that
 * starts one tween after another until stopDrift ends both.
 */
#include "merge/BubbleItemController.h"

#include <string>

#include "core/Util.h"
#include "data/ResManager.h"
#include "engine/Template.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/ScreenTemplate.h"
#include "merge/MergeManager.h"
#include "ui/UIManager.h"

namespace tolvaro {

BubbleItemController* BubbleItemController::Create(Node& parent) {
    UIManager::Instance();  // registers the UI's widgets the template uses
    TemplatePtr prefab = ResManager::Instance().LoadScenePrefab("Merge", "BubbleItem");
    // Without the template there is no bubble, so callers have to expect null.
    if (!prefab)
        return nullptr;
    Node& root = ScreenTemplate::Instantiate(*prefab, &parent);
    return &root.AddComponent<BubbleItemController>();
}

void BubbleItemController::Awake() {
    if (Node* n = node().Find("Icon"))
        icon = n->GetComponent<Image>();
    if (Node* n = node().Find("Count"))
        countLabel = n->GetComponent<Text>();
    if (auto* button = node().GetComponent<Button>()) {
        BindClick(button, this, [](BubbleItemController& owner) {
            // Looked up at click time, so onClick may be set after Create or left empty.
            if (owner.onClick)
                owner.onClick(owner);
        });
    }
}

void BubbleItemController::setEquipInfo(const EquipInfo& info) {
    equipInfo = info;
    if (Image* picture = icon.Get())
        picture->sprite = MergeManager::getWeaponIconName(info.itemId);
    if (Text* label = countLabel.Get())
        label->text = std::to_string(info.itemCount);
}

void BubbleItemController::startDrift(Vector3 pos) {
    startPos = pos;
    node().transform().position = pos;
    // Ends an earlier drift first; otherwise two routines would move the same node.
    stopDrift();
    _drift = StartRoutine(Drift(Util::getRandomNum(0, 50)));
}

void BubbleItemController::stopDrift() {
    // The routine goes first, as it would start further tweens; the kill then ends the one in
    // progress.
    _drift.Stop();
    Tween::Kill(&node());
}

Routine BubbleItemController::Drift(int wait) {
    // The random wait keeps bubbles out of step: 0 waits 1 second and 25 waits 3.5.
    co_await WaitForSeconds(wait / 10.0 + 1);
    // Up first or down first, then back to where it started; a third of the way each.
    const float first = wait / 10 > 2 ? 10.0f : -10.0f;
    for (;;) {
        for (float y : {first, -first, startPos.y}) {
            DOLocalMove(node(), Vector3{startPos.x, y, startPos.z}, 4.0 / 3, Ease::InOutSine);
            // Waits as long as the tween lasts, so each leg ends before the next begins and a full
            // round takes 4 seconds.
            co_await WaitForSeconds(4.0 / 3);
        }
    }
}

}  // namespace tolvaro
