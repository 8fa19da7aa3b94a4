/*
 * Drives one pet cell through its egg, hatching and figure states and turns the screen's requests
 * into animations and sounds. init places the figure and, for an unhatched pet, the egg; petAppear
 * later moves such a cell from egg to figure. Animations of the figure go through the
 * PetFigureItem added to it, while the egg's skeleton is driven directly. Nodes are held by
 * handles and tested before use, since a template or child may be missing or gone. init must run
 * first: without a driver the action methods do nothing beyond calling a callback they were given.
 */
#include "pets/PetCellItemController.h"

#include <string>
#include <utility>

#include "engine/ui/Animator.h"
#include "engine/ui/Widgets.h"
#include "pets/PetFigureItem.h"
#include "pets/PetManager.h"
#include "pets/PetScreenInterface.h"
#include "pets/PetTemplates.h"
#include "ui/AudioManager.h"
#include "ui/AudioNames.h"

namespace tolvaro {
namespace {

using Action = PetFigureItem::PetAction;

// Differs from Unhatched at status 0: with isEgg false and status 0 the pet is owned but still in
// its egg, so NotOwned is false and Unhatched is true. init then shows the egg, and a tap asks the
// screen to hatch it.
bool NotOwned(const PetInfo& info) {
    return info.isEgg || info.status < 0;
}

bool Unhatched(const PetInfo& info) {
    return info.isEgg || info.status == 0;
}

void Play(std::string_view sound) {
    AudioManager::Instance().playSound(std::string(sound));
}

}  // namespace

void PetCellItemController::init(int32_t petId, Handle<Component> controller) {
    _petId = petId;
    _controller = std::move(controller);
    Node* place = node().Find("PetNode");
    // A cell without a "PetNode" child serves as the parent itself.
    petNode = place ? place : &node();
    eggSteering = node().Find("EggSteering");
    Node* figure = PlacePetFigure(petId, *petNode.Get());
    if (!figure)
        return;
    _figure = figure;
    petAnim = figure->GetComponent<SkeletonAnimation>();
    mouseNode = figure->Find("BoneFollower");
    _petInfo = PetManager::Instance().getPetInfo(petId);
    // The driver is added even for an unhatched pet, because petAppear needs it; its own init
    // waits until the figure is shown.
    petSpinItem = &figure->AddComponent<PetFigureItem>();
    if (Unhatched(_petInfo)) {
        if (Node* egg = PlacePetEgg(petId, *petNode.Get())) {
            _egg = egg;
            petEggAnim = egg->GetComponent<SkeletonAnimation>();
            egg->SetActive(true);
        }
        figure->SetActive(false);
        if (Node* marker = eggSteering.Get())
            marker->SetActive(true);
        if (SkeletonAnimation* eggAnim = petEggAnim.Get())
            eggAnim->SetAnimation(0, "egg_idle", true);
        return;
    }
    figure->SetActive(true);
    if (Node* marker = eggSteering.Get())
        marker->SetActive(false);
    isHungry = PetManager::isHungry(_petInfo);
    petSpinItem->init(petId, petAnim.Get(), isHungry);
    petSpinItem->petIdle();
}

bool PetCellItemController::Animating() const {
    const auto* screen = dynamic_cast<const PetScreenInterface*>(_controller.Get());
    // A controller that is missing or is not a PetScreenInterface counts as not animating, so it
    // does not block taps.
    return screen && screen->isAnimating();
}

void PetCellItemController::onPetTouch() {
    if (Animating() || !petSpinItem)
        return;
    // Read afresh because the pet may have been gained or hatched since init filled the cached
    // copy.
    _petInfo = PetManager::Instance().getPetInfo(_petId);
    if (NotOwned(_petInfo))
        return;
    if (_petInfo.status == 0) {
        if (auto* screen = dynamic_cast<PetScreenInterface*>(_controller.Get()))
            screen->onHatchEgg(_petId);
        return;
    }
    // playAnim returns 0 while pet_touch is already running, so quick repeated taps do not stack
    // the click sound.
    if (petSpinItem->playAnim(Action::pet_touch) > 0)
        PlayClickSound();
}

void PetCellItemController::petAppear(std::function<void()> callback) {
    Node* egg = _egg.Get();
    // Without a driver or an egg there is nothing to open, and the callback runs before this
    // method returns.
    if (!petSpinItem || !egg) {
        if (callback)
            callback();
        return;
    }
    if (Node* marker = eggSteering.Get())
        marker->SetActive(false);
    egg->SetActive(true);
    if (Node* effect = egg->Find("EggEffect"))
        effect->SetActive(false);
    if (SkeletonAnimation* eggAnim = petEggAnim.Get())
        eggAnim->SetAnimation(0, "egg_open", false);
    Play(AudioNames::PetEggBreak);
    if (Node* figure = _figure.Get())
        figure->SetActive(false);
    // The cell may be destroyed during the 1.9 seconds, so the timer holds a handle and not a bare
    // this. If the cell is gone, the callback still runs and the waiting screen can go on.
    Handle<PetCellItemController> self(this);
    _appearTimer = Timer::Delay(kEggOpenSeconds, [self, callback = std::move(callback)]() mutable {
        if (!self) {
            if (callback)
                callback();
            return;
        }
        PetCellItemController& cell = *self.Get();
        if (Node* egg = cell._egg.Get())
            if (Node* boom = egg->Find("EggBoomEffect"))
                boom->SetActive(true);
        if (Node* figure = cell._figure.Get())
            figure->SetActive(true);
        PetFigureItem* driver = cell.petSpinItem.Get();
        if (!driver) {
            if (callback)
                callback();
            return;
        }
        // init returned early for the unhatched pet, so the driver first receives its skeleton
        // here; playAnim does nothing without one.
        driver->init(cell._petId, cell.petAnim.Get(), true);
        driver->resetPlayingAnim();
        driver->refreshHungry(false);
        // Keeps the cell's flag in step with the driver, so a first petEatFood plays pet_eat_food
        // and not the hungry version.
        cell.isHungry = false;
        // The egg stays active until pet_appear ends, because "EggBoomEffect" lies under it and
        // would vanish with it.
        driver->playAnim(Action::pet_appear, [self, callback = std::move(callback)] {
            if (self)
                if (Node* egg = self->_egg.Get())
                    egg->SetActive(false);
            if (callback)
                callback();
        });
        Play(AudioNames::PetHatch);
    });
}

void PetCellItemController::petSelect(std::function<void()> callback) {
    PetFigureItem* driver = petSpinItem.Get();
    if (!driver) {
        if (callback)
            callback();
        return;
    }
    driver->resetPlayingAnim();
    driver->playAnim(Action::pet_select, std::move(callback));
    PlayClickSound();
}

float PetCellItemController::petEatFood() {
    PetFigureItem* driver = petSpinItem.Get();
    if (!driver)
        return 0;
    driver->resetPlayingAnim();
    Play(AudioNames::PetEatFood);
    // isHungry is the cached state, not a fresh reading. Calling refreshPetInfo after the feeding
    // is recorded but before this method can therefore change which animation plays. The driver's
    // length is returned for the caller to time itself by.
    return driver->playAnim(isHungry ? Action::pet_hunger_eat : Action::pet_eat_food);
}

void PetCellItemController::petEatExp() {
    if (PetFigureItem* driver = petSpinItem.Get()) {
        driver->resetPlayingAnim();
        driver->playAnim(Action::pet_eat_exp);
        Play(AudioNames::PetEatXp);
    }
}

void PetCellItemController::petUpgrade() {
    if (PetFigureItem* driver = petSpinItem.Get()) {
        driver->resetPlayingAnim();
        driver->playAnim(Action::pet_upgrade);
        Play(AudioNames::PetLevelUp);
    }
}

void PetCellItemController::petIdle() {
    if (PetFigureItem* driver = petSpinItem.Get())
        driver->petIdle();
}

// Updates the data and the hunger state only; it does not swap egg and figure.
void PetCellItemController::refreshPetInfo() {
    _petInfo = PetManager::Instance().getPetInfo(_petId);
    isHungry = PetManager::isHungry(_petInfo);
    if (PetFigureItem* driver = petSpinItem.Get())
        driver->refreshHungry(isHungry);
}

Vector3 PetCellItemController::getPetPos() const {
    return _figure ? WorldPosition(*_figure.Get()) : WorldPosition(node());
}

Vector3 PetCellItemController::geteMousePos() const {
    // Without a "BoneFollower" the position falls back to the figure, and without a figure to the
    // cell.
    return mouseNode ? WorldPosition(*mouseNode.Get()) : getPetPos();
}

void PetCellItemController::PlayClickSound() const {
    // Only pets 1 to 3 have a click sound; a new pet stays silent until it gets a case here.
    switch (_petId) {
        case 1:
            Play(AudioNames::PetParrotClick);
            break;
        case 2:
            Play(AudioNames::PetSharkClick);
            break;
        case 3:
            Play(AudioNames::PetTurtleClick);
            break;
        default:
            break;
    }
}

}  // namespace tolvaro
