/*
 * Shows one chest or box, lets it fall into place and plays its opening. Create builds the node
 * and binds its parts, Init then picks the picture that fits the item, and DropAndOpen runs the
 * fall followed by OpenChest. The animations and the callbacks are not linked: timers with fixed
 * lengths decide when the next step comes, so a picture without an animation still opens. Init has
 * to run before the drop, because the triggers go to the picture it chose.
 */
#include "merge/QKEquipChestController.h"

#include <string>
#include <utility>

#include "core/DeviceHelper.h"
#include "data/AtlasLoader.h"
#include "data/ResManager.h"
#include "engine/Template.h"
#include "engine/ui/Animator.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/ScreenTemplate.h"
#include "ui/AudioManager.h"
#include "ui/EffectManager.h"
#include "ui/UIManager.h"

namespace tolvaro {

QKEquipChestController* QKEquipChestController::Create(Node& parent) {
    UIManager::Instance();  // registers the UI's widgets the template uses
    TemplatePtr prefab = ResManager::Instance().LoadScenePrefab("EquipGet", "EquipChest");
    if (!prefab)
        return nullptr;
    Node& root = ScreenTemplate::Instantiate(*prefab, &parent);
    auto& chest = root.AddComponent<QKEquipChestController>();
    chest.Bind();
    return &chest;
}

// A part the template lacks leaves its handle empty, so code that uses these handles has to check
// them first.
void QKEquipChestController::Bind() {
    Node& root = node();
    woodenChest = root.Find("Wooden");
    goldenChest = root.Find("Golden");
    magicalChest = root.Find("Magical");
    randomBox = root.Find("RandomBox");
    if (Node* n = root.Find("RandomBox/Close"))
        randomBoxClose = n->GetComponent<Image>();
    if (Node* n = root.Find("RandomBox/Open"))
        randomBoxOpen = n->GetComponent<Image>();
    countNode = root.Find("Count");
    if (Node* n = root.Find("Count/Label"))
        countLabel = n->GetComponent<Text>();
    equipBornHolder = root.Find("EquipBornHolder");
}

void QKEquipChestController::Init(const Item& chestData) {
    _chestData = chestData;
    switch (chestData.itemType) {
        case ItemType::EquipWoodenChest:
            currChest = woodenChest;
            break;
        case ItemType::EquipGoldenChest:
            currChest = goldenChest;
            break;
        case ItemType::EquipMagicalChest:
            currChest = magicalChest;
            break;
        case ItemType::Box:
            currChest = randomBox;
            break;
        default:
            // An empty handle matches none of the pictures in the loop below, so all of them are
            // hidden.
            currChest = {};
            break;
    }
    for (const Handle<Node>& picture : {woodenChest, goldenChest, magicalChest, randomBox})
        if (Node* n = picture.Get())
            n->SetActive(n == currChest.Get());
    if (Node* count = countNode.Get())
        count->SetActive(false);
    if (chestData.itemType != ItemType::Box || chestData.itemId == kPlainBoxId)
        return;
    // A box of its own look takes its pictures from that box's atlas, when it has them.
    SpriteAtlasPtr atlas = AtlasLoader::Instance().getRandomBoxAtlas(chestData.itemId);
    const std::string id = std::to_string(chestData.itemId);
    // Names are built from the id: 10002 gives "box_10002_open" and "box_10002_close". Each is
    // checked on its own, and a missing one leaves the template's picture.
    auto take = [&atlas](Image* image, const std::string& sprite) {
        if (image && atlas && atlas->HasSprite(sprite))
            image->sprite = sprite;
    };
    take(randomBoxOpen.Get(), "box_" + id + "_open");
    take(randomBoxClose.Get(), "box_" + id + "_close");
}

void QKEquipChestController::Trigger(const char* name) {
    Node* picture = currChest.Get();
    // Does nothing without a picture, an animator or a clip of that name; the timers go on
    // regardless.
    if (auto* animator = picture ? picture->GetComponent<Animator>() : nullptr;
        animator && animator->HasClip(name))
        animator->SetTrigger(name);
}

void QKEquipChestController::DropAndOpen(Vector3 dropToPos, Action onFinished) {
    // Tablets show the chest lower, one world unit down.
    if (DeviceHelper::Instance().IsPad())
        dropToPos.y -= EffectManager::kCanvasUnitsPerWorldUnit;
    DOLocalMove(node(), dropToPos, kDropSeconds, Ease::InCubic);
    Trigger("drop");
    Handle<QKEquipChestController> self(this);
    // The delay equals the length of the fall, so the chest opens as it lands. The handle guards
    // against a chest destroyed in the meantime.
    _timers += Timer::Delay(kDropSeconds, [self, onFinished = std::move(onFinished)]() mutable {
        if (self)
            self->OpenChest(std::move(onFinished));
    });
}

void QKEquipChestController::OpenChest(Action onFinished) {
    // A chest opens once. A second call returns without running its own onFinished, so callers
    // must not wait for it.
    if (_opened)
        return;
    _opened = true;
    AudioManager::Instance().playEffectSound("card_chest_open");
    Trigger("open");
    Handle<QKEquipChestController> self(this);
    _timers += Timer::Delay(kOpenSeconds, [self, onFinished = std::move(onFinished)] {
        if (self && onFinished)
            onFinished();
    });
}

}  // namespace tolvaro
