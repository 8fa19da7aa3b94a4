/*
 * Plays a card chest from standing closed to dropped with its card count shown. Create binds the
 * nodes, Init picks the picture and starts the delayed light, and OpenAndDrop starts the "open"
 * animation. The end of that animation comes back through QKCardChestLevelController to
 * OpenChestOver, which drops the chest, pulses the count and then runs the caller's action. Init
 * has to come before OpenAndDrop, because it sets the current picture. Delayed steps hold the
 * chest by handle and do nothing once it is gone.
 */
#include "cards/QKCardChestController.h"

#include "data/ResManager.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/ScreenTemplate.h"
#include "ui/AudioManager.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr double kDropSeconds = 0.17;
constexpr double kCountDelay = 0.2;
constexpr double kLightFade = 0.3;

// Grows a node to 1.2 and settles it at 1.
void Pulse(Node& node, std::function<void()> then = {}) {
    // The node is looked up again when the first tween ends. If it has gone by then, `then` still
    // runs, so whoever waits for the pulse isn't left hanging.
    Handle<Node> held(&node);
    DOScale(node, 1.2f, 0.2, Ease::Linear, [held, then = std::move(then)] {
        if (Node* n = held.Get())
            DOScale(*n, 1.0f, 0.1, Ease::Linear, then);
        else if (then)
            then();
    });
}

}  // namespace

void QKCardChestLightController::Bind() {
    if (Node* n = node().Find("Light1"))
        light1 = n->GetComponent<Image>();
    if (Node* n = node().Find("Light2"))
        light2 = n->GetComponent<Image>();
}

void QKCardChestLightController::Show() {
    node().SetActive(true);
    for (const Handle<Image>& light : {light1, light2})
        if (Image* image = light.Get()) {
            // Starts from transparent each time, so a repeated Show fades in again instead of
            // starting at full strength.
            image->color = {1, 1, 1, 0};
            DOFade(*image, 1.0f, kLightFade);
        }
}

void QKCardChestLightController::Update() {
    // Scaled by the frame time, so the speed doesn't depend on the frame rate: at 30 per second a
    // frame of 0.02 s adds 0.6.
    node().transform().rotation.z += anglePerSec * static_cast<float>(Time::deltaTime());
}

void QKCardChestLevelController::OnAnimationEvent(std::string_view eventName) {
    if (eventName != "OpenChestOver")
        return;
    // The event arrives on the picture, while the chest component sits on a node above it; the
    // nearest one found going up gets the call.
    for (Node* n = node().parent(); n != nullptr; n = n->parent())
        if (auto* chest = n->GetComponent<QKCardChestController>()) {
            chest->OpenChestOver();
            return;
        }
}

int32_t QKCardChestController::BaseCardCount(ItemType itemType) {
    switch (itemType) {
        case ItemType::WoodenChest:
            return 2;
        case ItemType::GoldenChest:
            return 4;
        case ItemType::MagicalChest:
            return 8;
        default:
            return 0;
    }
}

QKCardChestController* QKCardChestController::Create(Node& parent) {
    UIManager::Instance();  // registers the UI's widgets the template uses
    TemplatePtr prefab = ResManager::Instance().LoadScenePrefab("Card", "CardChest");
    if (!prefab)
        return nullptr;
    Node& root = ScreenTemplate::Instantiate(*prefab, &parent);
    auto& chest = root.AddComponent<QKCardChestController>();
    chest.Bind();
    return &chest;
}

void QKCardChestController::Bind() {
    Node& root = node();
    woodenChest = root.Find("Wooden");
    goldenChest = root.Find("Golden");
    magicalChest = root.Find("Magical");
    for (const Handle<Node>& picture : {woodenChest, goldenChest, magicalChest})
        if (Node* n = picture.Get(); n && !n->GetComponent<QKCardChestLevelController>())
            n->AddComponent<QKCardChestLevelController>();
    if (Node* light = root.Find("Light")) {
        auto& controller = light->AddComponent<QKCardChestLightController>();
        controller.Bind();
        lightObj = &controller;
    }
    countNode = root.Find("Count");
    if (Node* n = root.Find("Count/Label"))
        countLabel = n->GetComponent<Text>();
    cardHolder = root.Find("CardHolder");
}

void QKCardChestController::Init(ItemType type) {
    // Any type other than magical or golden shows the wooden picture, though a type that is no
    // chest gets a count of 0.
    currChest = type == ItemType::MagicalChest  ? magicalChest
                : type == ItemType::GoldenChest ? goldenChest
                                                : woodenChest;
    for (const Handle<Node>& picture : {woodenChest, goldenChest, magicalChest})
        if (Node* n = picture.Get())
            n->SetActive(n == currChest.Get());
    cardsCount = BaseCardCount(type);
    if (QKCardChestLightController* light = lightObj.Get())
        light->node().SetActive(false);
    Handle<QKCardChestController> self(this);
    showLightTimer = Timer::Delay(kShowLightDelay, [self] {
        if (self && self->lightObj)
            self->lightObj->Show();
    });
    SetCount(cardsCount);
    // Scaled to nothing rather than deactivated: the count stays unseen until the pulse after the
    // drop grows it.
    if (Node* count = countNode.Get())
        count->transform().scale = {0, 0, 0};
}

void QKCardChestController::OpenAndDrop(Vector3 dropTo, Action onFinished) {
    // Target and action are stored first, because without an "open" clip OpenChestOver runs within
    // this very call.
    dropToPos = dropTo;
    animOver = std::move(onFinished);
    // The pending light timer is let go before the light is hidden, so it can't bring the light
    // back during the opening.
    showLightTimer = {};
    if (QKCardChestLightController* light = lightObj.Get())
        light->node().SetActive(false);
    AudioManager::Instance().playEffectSound("cardpack_open");
    Node* picture = currChest.Get();
    auto* animator = picture ? picture->GetComponent<Animator>() : nullptr;
    if (animator && animator->HasClip("open"))
        animator->SetTrigger("open");
    else
        OpenChestOver();  // a chest without its animation opens at once
}

void QKCardChestController::OpenChestOver() {
    // A repeated animation event is ignored. Nothing sets the flag back, not even Init, so a chest
    // object opens once.
    if (_opened)
        return;
    _opened = true;
    Handle<QKCardChestController> self(this);
    DOLocalMove(node(), dropToPos, kDropSeconds, Ease::InCubic);
    if (Node* picture = currChest.Get())
        if (auto* animator = picture->GetComponent<Animator>();
            animator && animator->HasClip("drop"))
            animator->SetTrigger("drop");
    // The move takes 0.17 s and this waits 0.2 s, so the count appears after the landing. With the
    // pulse of 0.2 + 0.1 s, the caller's action runs about 0.5 s after the opening.
    Timer::Post(kCountDelay, [self] {
        if (!self)
            return;
        auto finish = [self] {
            if (!self)
                return;
            // Emptied before it is called, so the action can't run twice, even if it leads back
            // into this chest.
            if (Action over = std::exchange(self->animOver, nullptr))
                over();
        };
        if (Node* count = self->countNode.Get())
            Pulse(*count, finish);
        else
            finish();
    });
}

void QKCardChestController::SetCount(int32_t count) {
    if (Text* label = countLabel.Get())
        label->text = std::to_string(count);
}

void QKCardChestController::PopCount() {
    // Leaves the number alone; SetCount changes it. No action is passed, so this pulse doesn't
    // touch `animOver`.
    if (Node* count = countNode.Get())
        Pulse(*count);
}

}  // namespace tolvaro
