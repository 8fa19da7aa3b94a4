/*
 * Fills a tip with one pet's skill texts and holds the screen that opened it for as long as the
 * tip exists. Init binds the text widgets, Open reads its arguments by position, places the tip
 * and writes the texts from the tables, and OnDestroy gives the screen back. The hold is the
 * screen's own animating state, so the lock in Open and the release in OnDestroy must stay a pair.
 */
#include "pets/PetSkillInfoController.h"

#include <string>

#include "core/LocaleManager.h"
#include "data/TableManager.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "pets/PetManager.h"
#include "pets/PetScreenInterface.h"
#include "ui/UIManager.h"

namespace tolvaro {

PetSkillInfoController* PetSkillInfoController::createAndPopup(int32_t petId, Vector3 pos,
                                                               Handle<Component> controller) {
    // The order in the braces is what Open reads back by index.
    return UIManager::Instance().OpenTips<PetSkillInfoController>(
        {petId, pos, std::move(controller)});
}

void PetSkillInfoController::Init(const Args& args) {
    UITipsBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    activationText = bind.Get<Text>("Content/Activation");
    upgradeText = bind.Get<Text>("Content/Upgrade");
    skillText = bind.Get<Text>("Content/Skill");
    nextLevelText = bind.Get<Text>("Content/NextLevel");
}

void PetSkillInfoController::Open(const Args& args) {
    petId = ArgAt<int32_t>(args, 0).value_or(0);
    const Vector3 pos = ArgAt<Vector3>(args, 1).value_or(Vector3{});
    _controller = ArgAt<Handle<Component>>(args, 2).value_or(Handle<Component>());
    activeTapToClose(kCanCloseTime, true);
    UITipsBase::Open(args);
    SetScreenLock(true);

    // The tip's position is relative to its parent: with pos.y 2.0 and a parent at y 0.5 it lands
    // at 2.0 + 0.28 - 0.5 = 1.78.
    const Vector3 parent = node().parent() ? WorldPosition(*node().parent()) : Vector3{};
    node().transform().position = {pos.x - parent.x, pos.y + kOffsetY - parent.y, 0};

    const TablePetDes* des = TableManager::getPetDesCfg(petId);
    if (Text* t = activationText.Get())
        t->text = des ? LocaleManager::L(des->contentActivation) : std::string();
    if (Text* t = upgradeText.Get())
        t->text = des ? LocaleManager::L(des->contentUpgrade) : std::string();
    const int32_t level = PetManager::Instance().getPetInfo(petId).level;
    if (Text* t = skillText.Get())
        if (const ServerTablePetData* now = TableManager::getPetData(petId, level, true))
            t->text = LocaleManager::LFormat(des ? des->contentSkill : std::string(),
                                             std::to_string(now->skillValue) + "%");
    if (Text* t = nextLevelText.Get()) {
        // No record for the level above is what marks the last level.
        const ServerTablePetData* next = TableManager::getPetData(petId, level + 1, false);
        t->text = next ? LocaleManager::LFormat(des ? des->contentNextLevel : std::string(),
                                                std::to_string(next->skillValue) + "%", next->stars)
                       : LocaleManager::L(EnumTextKey::pet_des_maxlevel);
    }
}

void PetSkillInfoController::SetScreenLock(bool locked) {
    // The cast gives null for an empty handle or another kind of component, and the tip then works
    // without a lock.
    if (auto* screen = dynamic_cast<PetScreenInterface*>(_controller.Get()))
        screen->setAnimating(locked);
}

void PetSkillInfoController::OnDestroy() {
    // Released here rather than on the closing tap, so every way of destroying the tip frees the
    // screen.
    SetScreenLock(false);
    UITipsBase::OnDestroy();
}

}  // namespace tolvaro
