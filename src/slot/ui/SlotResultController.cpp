/*
 * Plays the banner between a spin's result and the attack or raid scene. Opening picks the icon,
 * fades in and turns the light, and starts a chain of scale tweens on the icon. When the icon has
 * shrunk away the stored step runs, and the banner closes a little later. Destruction runs that
 * step too if it is still waiting, so the slot does not get stuck.
 */
#include "slot/ui/SlotResultController.h"

#include <memory>
#include <utility>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Timer.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/ScreenTemplate.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "SlotResultController";
}

SlotResultController* SlotResultController::createAndPopup(ItemType itemType,
                                                           std::function<void()> callback) {
    // Once, whether the banner runs it or never opens.
    auto pending = std::make_shared<std::function<void()>>(std::move(callback));
    // The popup's copy and the one kept here share a single slot, so the step cannot run a second
    // time through the other copy.
    std::function<void()> once = [pending] {
        if (auto cb = std::exchange(*pending, nullptr))
            cb();
    };
    auto* popup = UIManager::Instance().OpenPopup<SlotResultController>(Args{itemType, once});
    if (!popup) {
        Log::Error(kTag, "createAndPopup(): the banner could not be opened");
        once();
    }
    return popup;
}

void SlotResultController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    effectLight = bind.Get<Image>("EffectLight");
    iconNode = bind.Find("IconNode");
    attackIcon = bind.Find("IconNode/AttackIcon");
    raidIcon = bind.Find("IconNode/RaidIcon");
}

void SlotResultController::Open(const Args& args) {
    itemType = ArgAt<ItemType>(args, 0).value_or(ItemType::None);
    closeCallback = ArgAt<std::function<void()>>(args, 1).value_or(nullptr);
    UIPopupBase::Open(args);
    Log::Info(kTag, std::string("Open(): the ") +
                        (itemType == ItemType::Attack ? "attack" : "raid") + " banner shows");
    node().SetActive(true);
    if (Image* light = effectLight.Get()) {
        // Starts fully transparent, so the fade brings the light in from nothing over one second.
        light->color = Color{1, 1, 1, 0};
        DOFade(*light, 1, 1.0);
        TurnLight();
    }
    // Each icon is set on or off for this type, so whatever state the template left is overridden;
    // a type other than attack or raid shows neither.
    if (Node* icon = attackIcon.Get())
        icon->SetActive(itemType == ItemType::Attack);
    if (Node* icon = raidIcon.Get())
        icon->SetActive(itemType == ItemType::Raid);
    PlayIcon();
}

void SlotResultController::TurnLight() {
    Image* light = effectLight.Get();
    if (!light)
        return;
    Handle<Node> lightNode(&light->node());
    Handle<SlotResultController> self(this);
    // One linear turn from 0 to -360 degrees, after which the completion starts the next. Both
    // ends are the same angle, so the restart shows no jump.
    _lightTurn = Tween::To(
        light, 0, -360, kLightTurnSeconds,
        [lightNode](double z) {
            if (Node* n = lightNode.Get())
                n->transform().rotation.z = static_cast<float>(z);
        },
        Ease::Linear,
        [self] {
            if (self)
                self->TurnLight();
        },
        [lightNode] { return static_cast<bool>(lightNode); });
}

// The icon grows from 0.3 to 1.1 in 0.35 s, settles through 0.95 to 1 in 0.2 s, rests 1 s and
// shrinks in 0.2 s. The callback therefore runs about 1.75 s after the start, and the close
// follows 0.66 s later.
void SlotResultController::PlayIcon() {
    Node* icon = iconNode.Get();
    if (!icon) {
        // Nothing to show: the slot goes on at once.
        RunCallback();
        delayClose();
        return;
    }
    icon->transform().scale = {0.3f, 0.3f, 1};
    Handle<SlotResultController> self(this);
    Handle<Node> iconHandle(icon);
    auto vanish = [self, iconHandle] {
        SlotResultController* banner = self.Get();
        Node* n = iconHandle.Get();
        if (!banner || !n)
            return;
        if (Image* light = banner->effectLight.Get())
            DOFade(*light, 0, 0.2);
        DOScale(*n, 0, 0.2, Ease::Linear, [self] {
            SlotResultController* b = self.Get();
            if (!b)
                return;
            // The callback may switch scenes and destroy the banner, so from here on only the
            // handle is used, not the raw pointer.
            b->RunCallback();
            Timer::Post(kCloseDelay, [self] {
                // Nothing is closed when the banner is already gone or its hideOnce flag is set.
                if (SlotResultController* open = self.Get(); open && !open->hideOnce)
                    open->Close();
            });
        });
    };
    DOScale(*icon, 1.1f, 0.35, Ease::Linear, [iconHandle, vanish] {
        if (Node* n = iconHandle.Get())
            DOScale(*n, 0.95f, 0.1, Ease::Linear, [iconHandle, vanish] {
                if (Node* m = iconHandle.Get())
                    DOScale(*m, 1, 0.1, Ease::Linear, [vanish] { Timer::Post(1.0, vanish); });
            });
    });
}

void SlotResultController::RunCallback() {
    if (auto cb = std::move(closeCallback)) {
        // A moved-from std::function has no guaranteed state; clearing it before the call makes a
        // nested RunCallback, say from OnDestroy, do nothing.
        closeCallback = nullptr;
        cb();
    }
}

void SlotResultController::OnDestroy() {
    // Ends the turn, which would otherwise keep renewing itself from its own completion.
    _lightTurn.Kill();
    // The slot waits for its scene switch however the banner went away.
    RunCallback();
    UIPopupBase::OnDestroy();
}

}  // namespace tolvaro
