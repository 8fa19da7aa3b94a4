/*
 * Shows the pet in battle as a button and keeps its figure and hunger marker current. Awake sets
 * up the marker, the listeners and a repeating timer, then builds the first figure. Later updates
 * run through refreshPetStatus, from the timer while the button is enabled or from OnEnable after
 * a visit to the pet scene. showPetAnim rebuilds the figure only when the pet has changed, and
 * SetHungry handles a change of hunger alone.
 */
#include "pets/PetEntranceButton.h"

#include <string>

#include "core/EventManager.h"
#include "engine/Node.h"
#include "engine/ui/Animator.h"
#include "pets/PetManager.h"
#include "profile/HProfileManager.h"
#include "ui/EffectManager.h"

namespace tolvaro {

void PetEntranceButton::Awake() {
    Node* marker = node().Find("Hungry");
    hungryNode = marker ? marker : &Node::Create("Hungry", &node());
    hungryNode->SetActive(false);
    EventManager& events = EventManager::Instance();
    // The exit is only noted here; the next OnEnable does the refresh and clears the flag.
    _connections += events.AddListener(EventManager::Keys::OnExitPetScene,
                                       [this](IEventParam*) { exitFromPet = true; });
    _connections += events.AddListener(EventManager::Keys::OnGoToNextIsland, this,
                                       &PetEntranceButton::OnGoToNextIsland);
    Handle<PetEntranceButton> self(this);
    _refreshTimer = Timer::Repeat(kRefreshSeconds, [self] {
        // The timer keeps running while the button is disabled, but those ticks do nothing.
        if (self && self->isEnable)
            self->refreshPetStatus();
    });
    showPetAnim();
}

void PetEntranceButton::OnEnable() {
    isEnable = true;
    if (exitFromPet) {
        exitFromPet = false;
        refreshPetStatus();
    }
}

void PetEntranceButton::OnDisable() {
    isEnable = false;
}

void PetEntranceButton::OnDestroy() {
    _refreshTimer.Cancel();
    // The listeners hold a bare this, so they must be disconnected before the button goes away.
    _connections.Clear();
}

void PetEntranceButton::OnGoToNextIsland(IEventParam*) {
    // HasInstance comes first so that Instance() is not reached without a manager. Island 3 leaves
    // the node as it is, island 4 activates it; nothing here hides it again.
    if (HProfileManager::HasInstance() && HProfileManager::Instance().HasProfile() &&
        HProfileManager::Instance().IslandId() >= kEntranceIsland)
        node().SetActive(true);
}

void PetEntranceButton::showPetAnim() {
    const int32_t inBattle = PetManager::Instance().getPetInBattle();
    // petId starts at -1, so a first answer of 0 (no pet) or of a real pet differs from it and a
    // figure is built.
    if (inBattle == petId)
        return;
    if (Node* old = petObj.Get())
        Node::Destroy(*old);
    // Both handles are emptied before loading, so a failed load leaves no link to the old figure.
    petObj.Reset();
    petAnim.Reset();
    petId = inBattle;
    // Pet 2 loads "Effect/Prefab/pet_2"; with no pet in battle, id 0 loads "Effect/Prefab/pet_0",
    // which plays the egg's idle below.
    Node* figure = EffectManager::Instance().getEffectObject(
        "Effect/Prefab/pet_" + std::to_string(petId), &node());
    if (figure) {
        figure->transform().position.y = petPosY;
        figure->transform().scale = {petScale, petScale, 1};
        petObj = figure;
        petAnim = figure->GetComponent<SkeletonAnimation>();
    }
    if (petId > 0) {
        isHungry = PetManager::isHungry(PetManager::Instance().getPetInfo(petId));
        if (Node* marker = hungryNode.Get())
            marker->SetActive(isHungry);
        if (SkeletonAnimation* anim = petAnim.Get())
            anim->SetAnimation(0, isHungry ? "pet_hunger_idle" : "pet_full_idle", true);
    } else {
        isHungry = false;
        if (Node* marker = hungryNode.Get())
            marker->SetActive(false);
        if (SkeletonAnimation* anim = petAnim.Get())
            anim->SetAnimation(0, "egg_entry_idle", true);
    }
}

void PetEntranceButton::refreshPetStatus() {
    showPetAnim();
    if (petId <= 0)
        return;
    const bool hungryNow = PetManager::isHungry(PetManager::Instance().getPetInfo(petId));
    // After a change of pet showPetAnim has already set isHungry, so this normally finds no
    // difference; the idle is set again only when hunger changes, not on each tick.
    if (hungryNow != isHungry)
        SetHungry(hungryNow);
}

void PetEntranceButton::SetHungry(bool hungryNow) {
    isHungry = hungryNow;
    if (Node* marker = hungryNode.Get())
        marker->SetActive(isHungry);
    if (SkeletonAnimation* anim = petAnim.Get())
        anim->SetAnimation(0, isHungry ? "pet_hunger_idle" : "pet_full_idle", true);
}

}  // namespace tolvaro
