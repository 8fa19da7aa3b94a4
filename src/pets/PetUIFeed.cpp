// The pet screen's feeding: the three food buttons with their preconditions, the flights of
// food, experience and stars, the experience bar, the level-up display, the active display and
// the way to the store when food is short.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "core/Util.h"
#include "data/TableManager.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/Widgets.h"
#include "pets/PetCellItemController.h"
#include "pets/PetLevelUpPunch.h"
#include "pets/PetManager.h"
#include "pets/PetSkillOverController.h"
#include "pets/PetUIController.h"
#include "pets/QKStorePetController.h"
#include "store/StoreController.h"
#include "store/StoreManager.h"
#include "ui/AudioManager.h"
#include "ui/EffectManager.h"
#include "ui/QKSmallTipController.h"
#include "ui/StarController.h"

namespace tolvaro {
namespace {

// Times are in seconds. A gap is the delay between the launches of successive icons and a flight
// is the travel time of one icon, so five stars leave within 0.48 s and the last lands 1.28 s
// after the first left.
constexpr double kFoodFlight = 0.75;
constexpr double kStarGap = 0.12;
constexpr double kStarFlight = 0.8;
constexpr double kExpGap = 0.1;
constexpr double kExpFlight = 0.8;
constexpr float kEffectHeight = 160;
constexpr int kExpIcons = 5;
// Zero-based index of the experience icon whose landing starts the bar: it leaves at 0.3 s and
// lands at 1.1 s, while the last icon lands at 1.2 s. It must stay below kExpIcons, or no icon
// would start the bar and the lock held by animFlag would not be released.
constexpr int kExpIconStartingProgress = 3;

PetManager& Pets() {
    return PetManager::Instance();
}

// Cubic Bezier point: a at t = 0, b at t = 1, with c1 and c2 pulling the path without lying on it.
// At t = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125.
Vector3 Bezier(Vector3 a, Vector3 c1, Vector3 c2, Vector3 b, float t) {
    const float u = 1 - t;
    auto mix = [&](float p0, float p1, float p2, float p3) {
        return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
    };
    return {mix(a.x, c1.x, c2.x, b.x), mix(a.y, c1.y, c2.y, b.y), mix(a.z, c1.z, c2.z, b.z)};
}

// Moves `node` along a cubic curve given in world points, while `alive`.
void FlyAlong(Node& node, Vector3 from, Vector3 c1, Vector3 c2, Vector3 to, double seconds,
              Ease ease, std::function<void()> done) {
    Handle<Node> h(&node);
    // The parent's world position is read once, at the start, and subtracted from each point to
    // get the local position. This holds for a parent that stays put during the flight and is
    // neither scaled nor rotated.
    const Vector3 parent = node.parent() ? WorldPosition(*node.parent()) : Vector3{};
    Tween::To(
        &node, 0, 1, seconds,
        [h, from, c1, c2, to, parent](double t) {
            const Vector3 at = Bezier(from, c1, c2, to, static_cast<float>(t));
            // The handle is used without a check because the last argument of Tween::To tests it.
            // z is held at 0 whatever the curve gives.
            h->transform().position = {at.x - parent.x, at.y - parent.y, 0};
        },
        ease, std::move(done), [h] { return static_cast<bool>(h); });
}

std::string ExpText(int64_t cur, int32_t exp) {
    return Util::toThreeParts(cur) + "/" + Util::toThreeParts(exp);
}

// Accepts null so that callers can pass the Get() of a widget handle that may be empty.
void Fade(Graphic* graphic, float alpha, double seconds) {
    if (graphic)
        DOFade(*graphic, alpha, seconds);
}

}  // namespace

// ---- the buttons ----

void PetUIController::onFreeFood() {
    // Either lock drops the tap: netFlag while a request is out, animFlag while the result of the
    // last one is being shown.
    if (Locked())
        return;
    Feed(static_cast<int32_t>(ItemType::PetFoodFree));
}

void PetUIController::onCommonFood() {
    if (Locked())
        return;
    Feed(static_cast<int32_t>(ItemType::PetFoodComm));
}

void PetUIController::onExp() {
    if (Locked())
        return;
    FeedExp();
}

// Creates an icon at a world point on the animation layer, or on the screen's own node when there
// is no layer. The node belongs to that layer; the flights that use it destroy it when they land.
Node* PetUIController::FlyIcon(const std::string& sprite, Vector3 world) {
    Node* layer = animLayer ? animLayer.Get() : &node();
    Node& icon = Node::Create("FlyIcon", layer);
    icon.AddComponent<Image>().sprite = sprite;
    const Vector3 at = WorldPosition(*layer);
    icon.transform().position = {world.x - at.x, world.y - at.y, 0};
    return &icon;
}

// Checks run from the pet to the stock, so a pet outside the battle gets the tip even when the
// food is also short. Both locks are handled here: netFlag from the request to the answer, then
// animFlag until ActiveAnim clears it.
void PetUIController::Feed(int32_t foodType) {
    const bool common = foodType == static_cast<int32_t>(ItemType::PetFoodComm);
    if (Pets().getPetInBattle() != petShowId) {
        QKSmallTipController::createAndPopup(LocaleManager::L(EnumTextKey::pet_food_select),
                                             {0, 3.4f, 0}, true, Vector2{450, 120});
        return;
    }
    if (common && Pets().getPetFoodComm() <= 0) {
        GoToStore(ItemType::PetFoodComm);
        return;
    }
    // The button is off while the free food cools down; a press that still comes is not sent.
    if (!common && !lastFreeFoodAvaliable)
        return;
    netFlag = true;
    // Read before the request, because the animation needs to know whether the pet was active
    // before this meal, not after it.
    const bool wasActive = _petActive;
    Handle<PetUIController> self(this);
    Pets().feedPet(petShowId, foodType, [self, foodType, wasActive](bool success, int32_t stars) {
        if (!self)
            return;
        // Cleared on failure too, so that the player can try again. On success animFlag is set in
        // the same callback, which leaves no moment between the two locks for another tap.
        self->netFlag = false;
        if (!success)
            return;
        self->animFlag = true;
        self->RefreshStocks();
        // ShowPetInfo has to wait for the end of the animation: ProgressAnim compares _petInfo, as
        // it was before the meal, with the pet service's new values.
        self->FoodAnim(foodType, stars, wasActive, [self] {
            if (!self)
                return;
            self->ShowPetInfo();
            self->ActiveAnim();
        });
    });
}

// The food flies to the pet's mouth, then stars fly to the experience text, and the first star to
// land starts the bar. The bar therefore begins about 1.65 s after the call: 0.75 for the food,
// 0.1 pause, 0.8 for the star. `done` is handed down this chain and runs once the bar, and a
// level-up if there is one, has finished.
void PetUIController::FoodAnim(int32_t foodType, int32_t stars, bool wasActive,
                               std::function<void()> done) {
    PetCellItemController* shown = ShownCell();
    const bool common = foodType == static_cast<int32_t>(ItemType::PetFoodComm);
    Image* button = common ? foodImage.Get() : freeImage.Get();
    const Vector3 from = button ? WorldPosition(button->node()) : Vector3{};
    // Without a shown cell the target is the start point, so the flight still runs its full time
    // and still leads on to `done`.
    const Vector3 mouth = shown ? shown->geteMousePos() : from;
    Image* iconOf = common ? foodIcon.Get() : freeIcon.Get();
    Node* icon = FlyIcon(common ? std::string("pet_icon_food")
                                : (iconOf ? iconOf->sprite : std::string("pet_icon_free_food")),
                         from);
    if (shown)
        shown->petEatFood();
    icon->transform().scale = {0.8f, 0.8f, 1};
    DOScale(*icon, 0.4f, kFoodFlight);
    // InQuart holds the fade back: halfway through the flight only a sixteenth of it is done, so
    // the food stays clearly visible until it nears the mouth.
    DOFade(*icon->GetComponent<Image>(), 0.1f, kFoodFlight, Ease::InQuart);
    Handle<Node> iconHandle(icon);
    Tween::To(
        icon, 0, 360, kFoodFlight,
        [iconHandle](double deg) { iconHandle->transform().rotation.z = static_cast<float>(deg); },
        Ease::Linear, {}, [iconHandle] { return static_cast<bool>(iconHandle); });
    // The two control points are fixed world points, not offsets from the button or the pet, so
    // moving either in the layout changes the shape of the curve.
    FlyAlong(*icon, from, {-0.1f, -4.4f, 0}, {3.0f, 0.8f, 0}, mouth, kFoodFlight, Ease::InOutSine,
             [self = Handle<PetUIController>(this), iconHandle, stars, wasActive,
              done = std::move(done)]() mutable {
                 if (iconHandle)
                     Node::Destroy(*iconHandle.Get());
                 if (!self)
                     return;
                 PetUIController& ui = *self.Get();
                 // The cell is fetched again rather than captured before the flight, since 0.75 s
                 // have passed and the pointer is not held by a handle.
                 PetCellItemController* cell = ui.ShownCell();
                 if (cell)
                     if (Node* effect = EffectManager::Instance().getEffectObject(
                             "Effect/Prefab/pet_eat", &cell->node())) {
                         effect->transform().position.y = kEffectHeight;
                         ui._effect = effect;
                     }
                 // The pet was inactive before this meal, so the hungry mark shrinks away and the
                 // cell redraws itself now, ahead of the rest of the panel, which waits for
                 // ShowPetInfo.
                 if (!wasActive) {
                     if (Node* mark = ui.hungryMark.Get())
                         DOScale(*mark, 0, kMarkSeconds);
                     if (cell)
                         cell->refreshPetInfo();
                 }
                 const Vector3 pet = cell ? cell->getPetPos() : Vector3{};
                 // The plain reference to the screen relies on After, which runs its function only
                 // while the screen lives. The tween callback around it has no such promise and
                 // tests a handle first.
                 ui.After(0.1, [&ui, pet, stars, done = std::move(done)]() mutable {
                     ui.StarFlight({pet.x + 1.5f, pet.y + 0.3f, 0},
                                   [&ui, stars, done = std::move(done)]() mutable {
                                       ui.ProgressAnim(stars, std::move(done));
                                   });
                     ui.After(2.0, [&ui] {
                         if (Node* effect = ui._effect.Get())
                             Node::Destroy(*effect);
                     });
                 });
             });
}

// Sends kMaxStars stars whatever number was earned; the flight is decoration and the earned stars
// are shown by LevelUpAnim. `firstLanded` runs when star 0 lands, while the others are still in
// the air.
void PetUIController::StarFlight(Vector3 from, std::function<void()> firstLanded) {
    const Vector3 to = expText ? WorldPosition(expText->node()) : from;
    // Shared because all five delayed launches hold a copy of the callback, while its captured
    // state exists once and can be moved out once.
    auto landed = std::make_shared<std::function<void()>>(std::move(firstLanded));
    for (int i = 0; i < kMaxStars; ++i) {
        After(i * kStarGap, [this, i, from, to, landed] {
            Node* star = FlyIcon("pet_star", from);
            star->transform().scale = {0, 0, 1};
            Handle<Node> h(star);
            // The scale phases fill the flight exactly: 0.16 s growing, 0.48 s at full size and
            // 0.16 s shrinking make 0.8 s, which is kStarFlight. Change them together, or the star
            // vanishes early or lands at full size.
            DOScale(*star, 1, 0.16, Ease::Linear, [this, h] {
                After(0.48, [h] {
                    if (h)
                        DOScale(*h.Get(), 0, 0.16);
                });
            });
            DOFade(*star->GetComponent<Image>(), 0.1f, kStarFlight, Ease::InQuart);
            FlyAlong(*star, from, {3.1f, 1.5f, 0}, {1.9f, 5.1f, 0}, to, kStarFlight, Ease::Linear,
                     [h, i, landed] {
                         if (h)
                             Node::Destroy(*h.Get());
                         if (i == 0)
                             if (auto run = std::exchange(*landed, nullptr))
                                 run();
                     });
        });
    }
}

// Moves bar and text from the values on screen to the new ones. Without a level-up, 20 of 100
// going to 45 shows 33/100 at half time, since 12.5 rounds to 13. With a level-up, 80 of 100 runs
// to 100/100 of the old level, then LevelUpAnim plays; the remainder in the new level is left to
// the ShowPetInfo call in `done`.
void PetUIController::ProgressAnim(int32_t stars, std::function<void()> done) {
    const PetInfo now = Pets().getPetInfo(petShowId);
    // The record is that of the level before the feed, because the bar on screen still measures
    // that level.
    const ServerTablePetData* record = PetManager::levelData(_petInfo.id, _petInfo.level, true);
    const int32_t span = record ? record->exp : 0;
    // Any change of level counts as one: gaining several levels at once still fills the bar a
    // single time.
    const bool levelUp = now.level != _petInfo.level;
    const int32_t target = levelUp ? span : now.curExp;
    // A level whose record has no experience span shows a full bar instead of dividing by it.
    const float fill =
        levelUp || span <= 0
            ? 1.0f
            : std::clamp(static_cast<float>(target) / static_cast<float>(span), 0.0f, 1.0f);
    const float start = _expProgressValue;
    const int32_t from = _petInfo.curExp;
    Handle<PetUIController> self(this);
    _progress = Tween::To(
        this, 0, 1, PetSkillOverController::ProgressSeconds(start, fill),
        [self, start, fill, from, target, span](double t) {
            if (Image* bar = self->expBar.Get())
                bar->fillAmount = start + (fill - start) * static_cast<float>(t);
            if (Text* exp = self->expText.Get())
                exp->text = ExpText(from + std::llround((target - from) * t), span);
        },
        Ease::Linear,
        [self, fill, levelUp, stars, done = std::move(done)]() mutable {
            // Remembered as the starting point of the next run, so the bar continues from where it
            // stopped.
            self->_expProgressValue = fill;
            if (levelUp)
                self->LevelUpAnim(stars, std::move(done));
            else if (done)
                done();
        },
        [self] { return static_cast<bool>(self); });
}

// Plays on a fixed timeline counted from this call: title at 0, glow on the pet at 0.25, level and
// star punch at 0.5, stars flying from 1.0, texts fading at 1.6, new skill at 1.8, and the close
// kPetNewSkillSeconds later. The steps are independent timers, so lengthening one does not push
// back those after it.
void PetUIController::LevelUpAnim(int32_t stars, std::function<void()> done) {
    ++_levelUpsShown;
    const PetInfo pet = Pets().getPetInfo(petShowId);
    const ServerTablePetData* record = PetManager::levelData(pet.id, pet.level, true);
    const int32_t skillValue = record ? record->skillValue : 0;
    // Limited to the size of levelUpStars, which the loop below indexes. The punch text still gets
    // the unlimited number.
    const int shownStars = std::clamp(stars, 0, kMaxStars);
    SetActiveLevelUp(true);
    if (Image* title = levelUpTitle.Get()) {
        title->node().SetActive(true);
        title->node().transform().scale = {5, 5, 1};
        // Scale and alpha are set anew each time, because the previous level-up left the title
        // faded to 0.
        title->color = {1, 1, 1, 0.5f};
        DOFade(*title, 1, 0.35);
        Handle<Node> h(&title->node());
        DOScale(title->node(), 0.8f, 0.35, Ease::Linear, [h] {
            if (h)
                DOScale(*h.Get(), 1, 0.15);
        });
    }
    if (PetCellItemController* shown = ShownCell())
        shown->petUpgrade();
    After(0.25, [this] {
        if (PetCellItemController* shown = ShownCell())
            if (Node* effect = EffectManager::Instance().getEffectObject(
                    "Effect/Prefab/pet_levelup", &shown->node())) {
                effect->transform().position.y = kEffectHeight;
                _effect = effect;
            }
    });
    After(0.5, [this, pet, stars] {
        PlayPetLevelUpPunch(levelUpLevelText.Get(), levelUpStarText.Get(), levelUpStarImage.Get(),
                            pet.level, stars, 0.35);
    });
    After(1.0, [this, shownStars] {
        if (shownStars > 0)
            AudioManager::Instance().playEffectSound("build_star");
        Node* counter = starCounter ? &starCounter->node() : nullptr;
        const Vector3 to = counter ? WorldPosition(*counter) : Vector3{};
        for (int i = 0; i < shownStars; ++i) {
            Image* star = levelUpStars[i].Get();
            if (!star)
                continue;
            star->node().SetActive(true);
            star->color.a = 1;
            Handle<Image> h(star);
            // Star i leaves i * 0.15 s after the first. With five stars the last leaves at 0.6,
            // arrives at 1.3 and is gone at 1.4, which is 2.4 s on the timeline of the whole
            // display.
            After(i * 0.15, [this, h, to] {
                if (!h)
                    return;
                Node& n = h->node();
                const Vector3 parent = n.parent() ? WorldPosition(*n.parent()) : Vector3{};
                // The place in the layout is kept so that the star can be put back after hiding;
                // otherwise the next level-up would launch it from the star counter.
                const Vector3 home = n.transform().position;
                DOLocalMove(n, {to.x - parent.x, to.y - parent.y, 0}, 0.7, Ease::Linear,
                            [this, h, home] {
                                if (!h)
                                    return;
                                DOFade(*h.Get(), 0, 0.1, Ease::Linear, [this, h, home] {
                                    // The counter is refreshed as each star fades out on it, and
                                    // this happens even if the star's image is gone by then.
                                    if (StarController* stars = starCounter.Get())
                                        stars->Refresh();
                                    if (h) {
                                        h->node().SetActive(false);
                                        h->node().transform().position = home;
                                    }
                                });
                            });
            });
        }
    });
    After(1.6, [this] {
        Fade(levelUpLevelText.Get(), 0, 0.2);
        Fade(levelUpStarText.Get(), 0, 0.2);
        Fade(levelUpTitle.Get(), 0, 0.2);
        Fade(levelUpStarImage.Get(), 0, 0.2);
    });
    constexpr double kNewSkill = 1.8;
    After(kNewSkill, [this, pet, skillValue] {
        AudioManager::Instance().playSound("giftbox_reward");
        if (Text* text = newSkillText.Get())
            PlayPetNewSkillText(*text, pet.id, skillValue,
                                [this](double seconds, std::function<void()> fn) {
                                    After(seconds, std::move(fn));
                                });
    });
    // `done` comes last, after the display is hidden and the effect removed, because it leads to
    // the release of animFlag and may open the guide or the store.
    After(kNewSkill + kPetNewSkillSeconds, [this, done = std::move(done)] {
        SetActiveLevelUp(false);
        if (Node* effect = _effect.Get())
            Node::Destroy(*effect);
        if (done)
            done();
    });
}

void PetUIController::SetActiveLevelUp(bool shown) {
    if (Node* levelUp = levelUpNode.Get())
        levelUp->SetActive(shown);
}

// Last step after free or common food. The time text pulses for 0.3 s, and at 0.45 s the screen is
// unlocked.
void PetUIController::ActiveAnim() {
    if (Text* time = activeTimeText.Get()) {
        Handle<Node> h(&time->node());
        DOScale(time->node(), 1.4f, 0.2, Ease::Linear, [h] {
            if (h)
                DOScale(*h.Get(), 1, 0.1);
        });
    }
    if (Node* effect = activeEffect.Get())
        effect->SetActive(true);
    After(0.45, [this] {
        if (Node* effect = activeEffect.Get())
            effect->SetActive(false);
        // Unlocked before the guide and the store are tried, so neither opens on a screen that
        // still refuses taps. A guide tip takes precedence over the store.
        animFlag = false;
        if (GuideShowTip())
            return;
        // Tests the common food stock after the meal, also when the free food was eaten, so using
        // the last portion leads straight to the store.
        if (Pets().getPetFoodComm() <= 0)
            GoToStore(ItemType::PetFoodComm);
    });
}

// ---- experience food ----

void PetUIController::FeedExp() {
    if (Pets().getPetInBattle() != petShowId) {
        QKSmallTipController::createAndPopup(LocaleManager::L(EnumTextKey::pet_food_select),
                                             {0, 3.4f, 0}, true, Vector2{450, 120});
        return;
    }
    if (Pets().getPetExp() <= 0) {
        GoToStore(ItemType::PetExp);
        return;
    }
    netFlag = true;
    Handle<PetUIController> self(this);
    Pets().feedPet(petShowId, static_cast<int32_t>(ItemType::PetExp),
                   [self](bool success, int32_t stars) {
                       if (!self)
                           return;
                       self->netFlag = false;
                       if (!success)
                           return;
                       self->animFlag = true;
                       self->RefreshStocks();
                       self->ExpAnim(stars, [self] {
                           if (!self)
                               return;
                           self->ShowPetInfo();
                           self->animFlag = false;
                           if (self->GuideShowLevelUp())
                               return;
                           if (PetManager::Instance().getPetExp() <= 0)
                               self->GoToStore(ItemType::PetExp);
                       });
                   });
}

void PetUIController::ExpAnim(int32_t stars, std::function<void()> done) {
    if (PetCellItemController* shown = ShownCell())
        shown->petEatExp();
    const Vector3 from = expImage ? WorldPosition(expImage->node()) : Vector3{};
    const Vector3 to = expText ? WorldPosition(expText->node()) : from;
    // Wraps ProgressAnim in a shared callback that the icon at kExpIconStartingProgress takes out
    // and runs, as StarFlight does with its first star.
    auto progress = std::make_shared<std::function<void()>>(
        [this, stars, done = std::move(done)]() mutable { ProgressAnim(stars, std::move(done)); });
    for (int i = 0; i < kExpIcons; ++i) {
        After(i * kExpGap, [this, i, from, to, progress] {
            Node* icon = FlyIcon("pet_icon_exp", from);
            DOScale(*icon, 0.4f, kExpFlight, Ease::InQuad);
            DOFade(*icon->GetComponent<Image>(), 0.1f, kExpFlight, Ease::InQuart);
            Handle<Node> h(icon);
            Tween::To(
                icon, 0, 30, kExpFlight,
                [h](double deg) { h->transform().rotation.z = static_cast<float>(deg); },
                Ease::InOutSine, {}, [h] { return static_cast<bool>(h); });
            // With these control points the icon leaves straight up or down from the button and
            // arrives at the text sideways, wherever the two lie on the screen.
            FlyAlong(*icon, from, {from.x, (from.y + to.y) / 2, 0}, {from.x, to.y, 0}, to,
                     kExpFlight, Ease::Linear, [h, i, progress] {
                         if (h)
                             Node::Destroy(*h.Get());
                         if (i == kExpIconStartingProgress)
                             if (auto run = std::exchange(*progress, nullptr))
                                 run();
                     });
        });
    }
}

// ---- the store ----

void PetUIController::GoToStore(ItemType itemType) {
    // HasInstance is asked first so that a missing store manager counts as having no products and
    // leads to the general store.
    const bool boomList =
        StoreManager::HasInstance() && !StoreManager::Instance().getBoomProducts().empty();
    if (boomList)
        QKStorePetController::createAndPopup(
            itemType, StoreManager::Instance().getDiscountProducts(itemType));
    else
        StoreController::createAndPopup(kStoreOpenPetFood, nullptr, nullptr);
    LogManager::logPetFeed(petShowId, ItemTypeName(itemType), 0, 0, Pets().getPetFoodComm(),
                           Pets().getPetInfo(petShowId).level, Pets().getPetExp());
}

}  // namespace tolvaro
