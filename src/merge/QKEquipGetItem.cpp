/*
 * Builds the view of one item and sets its picture. Awake finds the image that Init writes to, so
 * Init changes the picture only once Awake has run.
 */
#include "merge/QKEquipGetItem.h"

#include "data/AtlasLoader.h"
#include "data/ResManager.h"
#include "engine/Template.h"
#include "engine/ui/ScreenTemplate.h"
#include "merge/MergeManager.h"
#include "ui/UIManager.h"

namespace tolvaro {

QKEquipGetItem* QKEquipGetItem::Create(Node& parent) {
    UIManager::Instance();  // registers the UI's widgets the template uses
    TemplatePtr prefab = ResManager::Instance().LoadScenePrefab("EquipGet", "EquipGetItem");
    if (!prefab)
        return nullptr;
    Node& root = ScreenTemplate::Instantiate(*prefab, &parent);
    return &root.AddComponent<QKEquipGetItem>();
}

void QKEquipGetItem::Awake() {
    atlas = AtlasLoader::Instance().equipAtlas;
    if (Node* n = node().Find("Image"))
        image = n->GetComponent<Image>();
}

void QKEquipGetItem::Init(const Item& data) {
    _data = data;
    // Without a MergeManager or a config entry for the id, the template's picture stays too; the
    // data is stored in each case.
    if (data.itemType != ItemType::Equip || !MergeManager::HasInstance() ||
        !MergeManager::Instance().getEquipConfigById(data.itemId))
        return;
    if (Image* picture = image.Get())
        picture->sprite = MergeManager::getWeaponBigIconName(data.itemId);
}

}  // namespace tolvaro
