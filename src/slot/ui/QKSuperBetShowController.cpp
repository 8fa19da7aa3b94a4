/*
 * Builds the max-bet tip from a template under the slot panel's common holder, places it by the
 * badge and fills in the highest bet. A chain of scale tweens then pops it in, lets it rest,
 * shrinks it and destroys its node, so the caller has nothing to clean up.
 */
#include "slot/ui/QKSuperBetShowController.h"

#include "core/LocaleManager.h"
#include "data/ResManager.h"
#include "engine/Log.h"
#include "engine/Timer.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/ScreenTemplate.h"
#include "profile/HProfileManager.h"
#include "slot/SlotManager.h"
#include "slot/ui/HSlotOperationController.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "QKSuperBetShowController";
}

QKSuperBetShowController* QKSuperBetShowController::createAndPopup(Vector3 position) {
    SlotManager* slot = SlotManager::Current();
    HSlotOperationController* panel = slot ? slot->slotController() : nullptr;
    Node* holder = panel ? panel->commonHolder.Get() : nullptr;
    if (!holder)
        return nullptr;
    TemplatePtr prefab = ResManager::Instance().LoadScenePrefab("Popup", "SuperBetShowPanel");
    if (!prefab) {
        Log::Error(kTag, "createAndPopup(): no SuperBetShowPanel template");
        return nullptr;
    }
    Node& tip = ScreenTemplate::Instantiate(*prefab, holder);
    const Vector3 parent = WorldPosition(*holder);
    // Turns the world position into one relative to the holder and lifts it by 0.1: a badge at (3,
    // 2) with the holder at (1, 0.5) puts the tip at (2, 1.6).
    tip.transform().position = {position.x - parent.x, position.y + 0.1f - parent.y, 0};
    auto& controller = tip.AddComponent<QKSuperBetShowController>();
    if (Node* content = tip.Find("Content"))
        controller.contentLabel = content->GetComponent<Text>();
    if (Text* label = controller.contentLabel.Get())
        label->text =
            LocaleManager::LFormat("betmulti_max", HProfileManager::Instance().getMaxBet());
    controller.Play();
    return &controller;
}

void QKSuperBetShowController::Play() {
    Node& tip = node();
    tip.transform().scale = {0, 0, 1};
    // The later steps go through a handle because the node may be destroyed while a tween or the
    // timer is pending.
    Handle<Node> self(&tip);
    auto shrink = [self] {
        if (Node* n = self.Get())
            DOScale(*n, 1.1f, 0.1, Ease::Linear, [self] {
                if (Node* m = self.Get())
                    DOScale(*m, 0, 0.15, Ease::Linear, [self] {
                        if (Node* gone = self.Get())
                            Node::Destroy(*gone);
                    });
            });
    };
    DOScale(tip, 1.1f, 0.2, Ease::Linear, [self, shrink] {
        if (Node* n = self.Get())
            DOScale(*n, 1, 0.1, Ease::Linear, [shrink] { Timer::Post(kStaySeconds, shrink); });
    });
}

}  // namespace tolvaro
