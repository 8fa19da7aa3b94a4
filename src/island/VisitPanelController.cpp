/*
 * Fills the panel over a visited island from the target it is opened with, and ends the visit when
 * it closes. Init binds the widgets by path, Open takes the target and the leave action, and Fill
 * sets the texts and icons and has ShowPet build a pet or an egg for each place. Text, icon and
 * pet widgets that were not found are skipped.
 */
#include "island/VisitPanelController.h"

#include <utility>

#include "core/LocaleManager.h"
#include "core/Util.h"
#include "data/AtlasLoader.h"
#include "data/ResManager.h"
#include "data/TableManager.h"
#include "engine/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "merge/MergeManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "VisitPanelController";

// Leaves the image's sprite as it is when the id has no icon name or the atlas lacks that name.
// Without an atlas the name is set unchecked.
void SetEquipIcon(Image* image, int32_t equipId, const SpriteAtlasPtr& atlas) {
    if (!image)
        return;
    const std::string name = MergeManager::getWeaponBigIconName(equipId);
    if (!name.empty() && (!atlas || atlas->HasSprite(name)))
        image->sprite = name;
}
}  // namespace

void VisitPanelController::Init(const Args& args) {
    UIPanelBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    info = bind.Find("Info");
    nameText = bind.Get<Text>("Info/Name");
    coinText = bind.Get<Text>("Info/Coins/Value");
    equipNode = bind.Find("Info/Equip");
    cannonImage = bind.Get<Image>("Info/Equip/Cannon");
    shovelImage = bind.Get<Image>("Info/Equip/Shovel");
    for (size_t i = 0; i < petNodes.size(); ++i) {
        // The prefab counts from 1: index 0 binds "Pets/Pet1" and its label "Pets/Pet1/Level".
        const std::string pet = "Pets/Pet" + std::to_string(i + 1);
        petNodes[i] = bind.Find(pet);
        petLevels[i] = bind.Get<Text>(pet + "/Level");
    }
    BindClick(bind.Get<Button>("CloseButton"), this, &VisitPanelController::Close);
}

void VisitPanelController::Open(const Args& args) {
    UIPanelBase::Open(args);
    _equipAtlas = AtlasLoader::Instance().GetAtlas(AtlasName::Equip);
    // With fewer than two arguments neither is read, and the test below sees whatever targetInfo
    // already holds.
    if (args.size() >= 2) {
        targetInfo = ArgAt<TargetInfo>(args, 0);
        onClose = ArgAt<std::function<void()>>(args, 1).value_or(nullptr);
    }
    if (!targetInfo) {
        Log::Error(kTag, "Open(): no visit target");
        return;
    }
    Fill();
}

// Dereferences targetInfo, so it may run only once Open has found it set. The target's petList is
// read at indices 0 to 2, one for each entry of petNodes.
void VisitPanelController::Fill() {
    const TargetInfo& t = *targetInfo;
    if (Node* equip = equipNode.Get())
        equip->SetActive(TableManager::isFunctionOpen("equip"));
    if (Text* name = nameText.Get())
        name->text = LocaleManager::LFormat("visit_user_island", t.target ? t.target->name : "");
    if (Text* coins = coinText.Get())
        coins->text = Util::toThreeParts(t.coins);
    SetEquipIcon(cannonImage.Get(), t.attackEquipId, _equipAtlas);
    SetEquipIcon(shovelImage.Get(), t.raidEquipId, _equipAtlas);
    for (size_t i = 0; i < petNodes.size(); ++i)
        ShowPet(i, t.petList[i]);
}

void VisitPanelController::ShowPet(size_t index, int32_t level) {
    Node* holder = petNodes[index].Get();
    Text* label = petLevels[index].Get();
    const std::string number = std::to_string(index + 1);
    const bool hatched = level > 0;
    // At index 1, level 4 gives "Pet2" and level 0 gives "PetEgg2"; the egg at index 0 is plain
    // "PetEgg", without a number.
    const std::string name = hatched ? "Pet" + number : (index == 0 ? "PetEgg" : "PetEgg" + number);
    if (label) {
        label->node().SetActive(hatched);
        if (hatched)
            label->text = "lv." + std::to_string(level);
    }
    if (!holder)
        return;
    TemplatePtr prefab = ResManager::Instance().LoadScenePrefab("Pet", name);
    if (!prefab) {
        Log::Warning(kTag, "ShowPet(): no template " + name + "; the pet is left out");
        return;
    }
    Node& pet = ScreenTemplate::Instantiate(*prefab, holder);
    pet.transform().position = {};
    if (hatched) {
        // Facing the island.
        pet.transform().scale = {-petScale, petScale, 1};
        if (auto* skeleton = pet.GetComponentInChildren<SkeletonAnimation>(true))
            skeleton->SetAnimation(0, "pet_full_idle", true);
        return;
    }
    pet.transform().scale = {eggScale, eggScale, 1};
    if (Node* effect = pet.Find("EggEffect"))
        effect->SetActive(false);
    if (auto* skeleton = pet.GetComponentInChildren<SkeletonAnimation>(true))
        skeleton->SetAnimation(0, "egg_idle", true);
}

void VisitPanelController::Close() {
    // The action is moved out before anything closes, because it may call Close on this panel
    // again; that inner call then finds onClose empty and the visit is left once. The local copy
    // also keeps the function alive while it runs.
    auto leave = std::exchange(onClose, nullptr);
    UIPanelBase::Close();
    if (leave)
        leave();
}

}  // namespace tolvaro
