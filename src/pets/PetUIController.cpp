/*
 * Runs the pet screen: a row of pet cells, the panels of the pet in the middle, and the flows that
 * move the row, pick a pet or hatch an egg. Open calls Refresh, which chooses the pet, builds the
 * row, fills the panels and starts a one-second clock. Moving, selecting and hatching raise
 * animFlag or netFlag and lower it in a later callback, so a path that ends early must lower it
 * too. petShowId is the pet in the middle; _hatchPetId, when above 0, is an owned egg that keeps
 * the row from moving until it is collected.
 */
#include "pets/PetUIController.h"

#include <string>
#include <utility>

#include "core/EventManager.h"
#include "core/EventParams.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "core/LogicSceneStack.h"
#include "core/SceneSwitcher.h"
#include "core/TimeUtil.h"
#include "core/Util.h"
#include "data/TableManager.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "model/ItemChangeEventParam.h"
#include "pets/PetCellItemController.h"
#include "pets/PetManager.h"
#include "pets/PetSkillInfoController.h"
#include "store/StoreController.h"
#include "ui/EffectManager.h"
#include "ui/GuideUtil.h"
#include "ui/StarController.h"
#include "ui/UIGuider.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "PetUIController";
constexpr float kTopLeftRise = 120;
constexpr float kBottomDrop = 340;
constexpr float kNextStarGap = 20;

// Takes null so that callers can pass a handle's content straight on; a part that is not there is
// skipped.
void SetActive(Node* node, bool active) {
    if (node)
        node->SetActive(active);
}

void SetText(Text* text, std::string value) {
    if (text)
        text->text = std::move(value);
}

PetManager& Pets() {
    return PetManager::Instance();
}

}  // namespace

void PetUIController::Init(const Args& args) {
    UISceneBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    // The clicks and the handles below name the same template paths, so a renamed node has to be
    // changed in both places.
    BindClick(node(), "BackButton", this, &PetUIController::onBack);
    BindClick(node(), "AddButton", this, &PetUIController::onAdd);
    BindClick(node(), "LeftButton", this, &PetUIController::onLeft);
    BindClick(node(), "RightButton", this, &PetUIController::onRight);
    BindClick(node(), "TopLeft/InfoButton", this, &PetUIController::onInfo);
    BindClick(node(), "TopLeft/SelectButton", this, &PetUIController::onSelect);
    BindClick(node(), "Bottom/FreeButton", this, &PetUIController::onFreeFood);
    BindClick(node(), "Bottom/FoodButton", this, &PetUIController::onCommonFood);
    BindClick(node(), "Bottom/ExpButton", this, &PetUIController::onExp);
    BindClick(node(), "Hatch/CollectButton", this, &PetUIController::onCollect);
    leftButton = bind.Get<Button>("LeftButton");
    rightButton = bind.Get<Button>("RightButton");
    infoButton = bind.Get<Button>("TopLeft/InfoButton");
    selectButton = bind.Get<Button>("TopLeft/SelectButton");
    freeButton = bind.Get<Button>("Bottom/FreeButton");
    foodButton = bind.Get<Button>("Bottom/FoodButton");
    expButton = bind.Get<Button>("Bottom/ExpButton");
    collectButton = bind.Get<Button>("Hatch/CollectButton");
    row = bind.Find("Row");
    topLeft = bind.Find("TopLeft");
    topRight = bind.Find("TopRight");
    bottom = bind.Find("Bottom");
    lockNode = bind.Find("Lock");
    cardPackNode = bind.Find("Lock/CardPack");
    selectedMark = bind.Find("TopLeft/Selected");
    hungryMark = bind.Find("TopLeft/Hungry");
    animLayer = bind.Find("AnimLayer");
    levelUpNode = bind.Find("LevelUp");
    hatchNode = bind.Find("Hatch");
    congratulation = bind.Find("Hatch/Congratulation");
    unlockHint = bind.Find("Hatch/UnlockHint");
    activeEffect = bind.Find("ActiveEffect");
    nextStar = bind.Find("TopLeft/NextStar");
    nameText = bind.Get<Text>("TopLeft/Name");
    levelText = bind.Get<Text>("TopLeft/Level");
    expText = bind.Get<Text>("TopLeft/ExpText");
    skillDesText = bind.Get<Text>("TopLeft/SkillDes");
    skillValueText = bind.Get<Text>("TopLeft/SkillValue");
    nextValueText = bind.Get<Text>("TopLeft/NextValue");
    nextStarCount = bind.Get<Text>("TopLeft/NextStar/Count");
    activeTimeText = bind.Get<Text>("TopLeft/ActiveTime");
    expStockText = bind.Get<Text>("TopRight/ExpStock");
    foodStockText = bind.Get<Text>("TopRight/FoodStock");
    freeText = bind.Get<Text>("Bottom/FreeButton/Text");
    lockText = bind.Get<Text>("Lock/Text");
    cardPackName = bind.Get<Text>("Lock/CardPack/Name");
    hatchPetName = bind.Get<Text>("Hatch/PetName");
    levelUpLevelText = bind.Get<Text>("LevelUp/LevelText");
    levelUpStarText = bind.Get<Text>("LevelUp/StarText");
    newSkillText = bind.Get<Text>("LevelUp/NewSkillText");
    expBar = bind.Get<Image>("TopLeft/ExpBar");
    skillIcon = bind.Get<Image>("TopLeft/SkillIcon");
    freeImage = bind.Get<Image>("Bottom/FreeButton");
    freeIcon = bind.Get<Image>("Bottom/FreeButton/Icon");
    foodImage = bind.Get<Image>("Bottom/FoodButton");
    foodIcon = bind.Get<Image>("Bottom/FoodButton/Icon");
    expImage = bind.Get<Image>("Bottom/ExpButton");
    levelUpTitle = bind.Get<Image>("LevelUp/Title");
    levelUpStarImage = bind.Get<Image>("LevelUp/StarImage");
    for (int i = 0; i < kMaxStars; ++i)
        levelUpStars[i] = bind.Get<Image>("LevelUp/Star" + std::to_string(i));
    // A counter node that already carries its component keeps it; one is added only where none is
    // found, so the node never gets two.
    if (Node* counter = bind.Find("StarCounter"))
        starCounter = counter->GetComponent<StarController>()
                          ? counter->GetComponent<StarController>()
                          : &counter->AddComponent<StarController>();
}

void PetUIController::Open(const Args& args) {
    UISceneBase::Open(args);
    EventManager& events = EventManager::Instance();
    _connections +=
        events.AddListener(EventManager::Keys::PetSceneSwiped, this, &PetUIController::OnSwiped);
    _connections +=
        events.AddListener(EventManager::Keys::ItemChanged, this, &PetUIController::OnItemChanged);
    // These three belong to the level-up and hatching shows and must start hidden, whatever state
    // the template saved them in.
    SetActive(levelUpNode.Get(), false);
    SetActive(hatchNode.Get(), false);
    SetActive(activeEffect.Get(), false);
    Refresh();
    LogManager::logPetEnter();
    EffectManager& effects = EffectManager::Instance();
    // These point the shared effect manager at this screen's buttons, and OnDestroy has to take
    // them back.
    effects.customPetFoodHolder = foodImage ? &foodImage->node() : nullptr;
    effects.customPetExpHolder = expImage ? &expImage->node() : nullptr;
    LogicSceneStack::Instance().pushLogicScene(LogicScene::pet);
    // Tells OnDestroy that there is a scene to pop; a screen destroyed without having been opened
    // must leave the stack as it is.
    _pushedScene = true;
}

void PetUIController::OnDestroy() {
    if (_pushedScene && LogicSceneStack::HasInstance())
        LogicSceneStack::Instance().popLogicScene();
    _pushedScene = false;
    _connections.Clear();
    // Teardown may come after the manager is gone, so its presence is tested before Instance is
    // used, as with the scene stack above.
    if (EffectManager::HasInstance()) {
        EffectManager& effects = EffectManager::Instance();
        effects.customPetFoodHolder.Reset();
        effects.customPetExpHolder.Reset();
    }
    _progress.Kill();
    UISceneBase::OnDestroy();
}

// Ids start at 1 and the array at 0, so pet 3 is petCells[2]. Ids outside the row give null, and
// so does a cell that no longer exists; callers have to test for it.
PetCellItemController* PetUIController::cell(int32_t petId) const {
    if (petId < 1 || petId > kPetCount)
        return nullptr;
    return petCells[petId - 1].Get();
}

void PetUIController::After(double seconds, std::function<void()> fn) {
    Handle<PetUIController> self(this);
    // The step runs only while the handle still finds the screen, which is why callers may capture
    // a bare `this`.
    _timers += Timer::Delay(seconds, [self, fn = std::move(fn)] {
        if (self)
            fn();
    });
}

// ---- refresh ----

void PetUIController::Refresh() {
    _hatchPetId = 0;
    // The first owned egg in the list's order wins and is shown before anything else.
    for (const PetInfo& pet : Pets().getPetList())
        if (PetManager::isOwnedEgg(pet)) {
            _hatchPetId = pet.id;
            break;
        }
    const int32_t inBattle = Pets().getPetInBattle();
    // Without an egg the pet in battle is shown, and an id outside the row falls back to 1: with
    // kPetCount or less it is used as it is, with 0 the screen opens on pet 1.
    petShowId =
        _hatchPetId > 0 ? _hatchPetId : (inBattle >= 1 && inBattle <= kPetCount ? inBattle : 1);
    // Needs petShowId, from which it works out each cell's place, and must run before ShowPetInfo,
    // which refreshes the shown cell.
    BuildRow();
    ShowPetInfo();
    RefreshStocks();
    if (StarController* stars = starCounter.Get())
        stars->Refresh();
    // Has to follow ShowPetInfo, which switches the arrows on according to the place in the row;
    // while an egg waits, both stay hidden.
    if (_hatchPetId > 0) {
        SetActive(topRight.Get(), false);
        SetActive(leftButton ? &leftButton->node() : nullptr, false);
        SetActive(rightButton ? &rightButton->node() : nullptr, false);
    }
    Handle<PetUIController> self(this);
    // Each tick works from the server's time instead of counting down, so a late tick still shows
    // the right value.
    _timeTimer = Timer::Repeat(1.0, [self] {
        if (self)
            self->RefreshTime();
    });
}

void PetUIController::BuildRow() {
    Node* parent = row ? row.Get() : &node();
    for (int32_t k = 1; k <= kPetCount; ++k) {
        // The old cell goes first, so building the row again does not leave two of them on top of
        // each other.
        if (PetCellItemController* old = petCells[k - 1].Get())
            Node::Destroy(old->node());
        Node& holder = Node::Create("PetCell" + std::to_string(k), parent);
        holder.transform().size = {300, 300};
        // The cell takes the taps on its pet.
        holder.AddComponent<Image>().color.a = 0;
        Button& tap = holder.AddComponent<Button>();
        Node::Create("PetNode", &holder);
        Node::Create("EggSteering", &holder).SetActive(false);
        PetCellItemController& made = holder.AddComponent<PetCellItemController>();
        petCells[k - 1] = &made;
        BindClick(tap, &made, &PetCellItemController::onPetTouch);
        made.init(k, Handle<Component>(this));
        const float scale = k == petShowId ? 1.0f : otherPetScale;
        holder.transform().scale = {scale, scale, 1};
        // The shown pet stands at 0 and the others at multiples of CellGap: with pet 3 shown, pet
        // 2 is at -CellGap and pet 1 at -2 * CellGap. RowAnim uses the same rule, so both must
        // change together.
        holder.transform().position = {static_cast<float>((k - petShowId) * CellGap), 0, 0};
    }
}

// ---- the shown pet ----

void PetUIController::ShowPetInfo() {
    // The arrows vanish at the ends of the row, where Move would refuse the step as well.
    SetActive(leftButton ? &leftButton->node() : nullptr, petShowId != 1);
    SetActive(rightButton ? &rightButton->node() : nullptr, petShowId != kPetCount);
    // Read from the manager on every call, so the panels show what a server answer has changed
    // since the last one.
    _petInfo = Pets().getPetInfo(petShowId);
    if (PetManager::isHatched(_petInfo))
        ShowHatched(_petInfo);
    else
        ShowLocked(_petInfo);
}

void PetUIController::ShowHatched(const PetInfo& pet) {
    SetActive(topLeft.Get(), true);
    SetActive(bottom.Get(), true);
    SetActive(lockNode.Get(), false);
    const bool inBattle = Pets().getPetInBattle() == pet.id;
    SetActive(selectedMark.Get(), inBattle);
    // The mark and the button share one question and are never on together: a pet already in
    // battle cannot be selected again.
    SetActive(selectButton ? &selectButton->node() : nullptr, !inBattle);
    SetText(levelText.Get(), std::to_string(pet.level));
    const ServerTablePetData* level = PetManager::levelData(pet.id, pet.level, true);
    if (level == nullptr)
        Log::Error(kTag, "ShowPetInfo(): no level record of pet " + std::to_string(pet.id) +
                             " level " + std::to_string(pet.level));
    _expProgressValue = PetManager::expProgress(pet);
    // Without a level record the span is unknown, so a pet with 120 points shows "120" alone
    // instead of "120/500".
    SetText(expText.Get(),
            level ? Util::toThreeParts(pet.curExp) + "/" + Util::toThreeParts(level->exp)
                  : Util::toThreeParts(pet.curExp));
    if (Image* bar = expBar.Get())
        bar->fillAmount = _expProgressValue;
    const TablePetDes* des = TableManager::getPetDesCfg(pet.id);
    SetText(nameText.Get(), des ? LocaleManager::L(des->petName) : std::string());
    SetText(skillDesText.Get(), des ? LocaleManager::L(des->contentReward) : std::string());
    SetText(skillValueText.Get(),
            des && level ? LocaleManager::LFormat(des->contentPercent, level->skillValue) + "%"
                         : std::string());
    // A missing record for the next level means the pet is at its last one: the text says so and
    // the star disappears.
    const ServerTablePetData* next = PetManager::levelData(pet.id, pet.level + 1, false);
    if (next) {
        SetText(nextValueText.Get(),
                des ? LocaleManager::LFormat(des->contentNext, next->skillValue) + "% + "
                    : std::string());
        SetText(nextStarCount.Get(), std::to_string(next->stars));
        if (Node* star = nextStar.Get()) {
            star->SetActive(true);
            // Places the star after the text: a width of 150 at x 40 gives 150 + 40 + 20 = 210.
            if (Text* value = nextValueText.Get())
                star->transform().position.x = value->node().transform().size.x +
                                               value->node().transform().position.x + kNextStarGap;
        }
    } else {
        SetText(nextValueText.Get(), LocaleManager::L(EnumTextKey::pet_common_maxlevel));
        SetActive(nextStar.Get(), false);
    }
    // Without a level record the icon keeps the picture it had.
    if (Image* icon = skillIcon.Get())
        if (level)
            icon->sprite = "pet_skill_" + level->type;
    if (PetCellItemController* shown = ShownCell())
        shown->refreshPetInfo();
    RefreshTime();
    // RefreshTime has just run and may have set this flag from whole seconds; the answer of
    // isActive is the one that decides the hungry mark.
    _petActive = PetManager::isActive(pet, PetManager::serverNowMs());
    SetActive(hungryMark.Get(), !_petActive);
    if (!_petActive)
        GrowMark(hungryMark.Get());
    // Only the visible one of the two has to grow back after RowAnim shrank both.
    GrowMark(inBattle ? selectedMark.Get() : (selectButton ? &selectButton->node() : nullptr));
}

void PetUIController::GrowMark(Node* mark) {
    // Acts only on a mark that stands at exactly 0, where RowAnim leaves it. One at full size is
    // left alone, so calling ShowPetInfo again without a move does not animate it anew.
    if (!mark || mark->transform().scale.x != 0)
        return;
    // A tween still running on the mark would pull against the new one.
    Tween::Kill(mark);
    DOScale(*mark, 1, kMarkSeconds);
}

void PetUIController::ShowLocked(const PetInfo& pet) {
    SetActive(topLeft.Get(), false);
    SetActive(bottom.Get(), false);
    SetActive(selectButton ? &selectButton->node() : nullptr, false);
    SetActive(selectedMark.Get(), false);
    SetActive(hungryMark.Get(), false);
    SetActive(lockNode.Get(), true);
    // An owned egg needs no unlock rule, only the hint to tap it, so the table is not consulted.
    if (PetManager::isOwnedEgg(pet)) {
        SetActive(cardPackNode.Get(), false);
        SetText(lockText.Get(), LocaleManager::L(EnumTextKey::pet_guide_hatch));
        GuideClickEgg();
        return;
    }
    // Stands in with its default values when the table or the pet's entry is missing.
    TablePetFun::PetUnlock unlock;
    if (const TablePetFun* fun = TableManager::getPetFunCfg()) {
        if (auto it = fun->petUnlockDic.find(pet.id); it != fun->petUnlockDic.end())
            unlock = it->second;
        else
            Log::Error(kTag,
                       "ShowPetInfo(): pet " + std::to_string(pet.id) + " has no unlock rule");
    }
    if (unlock.unlockType == "cardPack") {
        SetActive(cardPackNode.Get(), true);
        // What unlockParam means depends on the type: here it is the id of a card pack, in the
        // other branch the value put into the text.
        const TableCardPack* pack = TableManager::GetCardPackById(unlock.unlockParam);
        SetText(cardPackName.Get(), pack ? LocaleManager::L(pack->name) : std::string());
        SetText(lockText.Get(), LocaleManager::L(EnumTextKey::pet_hatch_des));
    } else {
        SetActive(cardPackNode.Get(), false);
        SetText(lockText.Get(),
                LocaleManager::LFormat(EnumTextKey::pet_unlock, unlock.unlockParam));
    }
}

void PetUIController::RefreshStocks() {
    SetText(expStockText.Get(), Util::toThreeParts(Pets().getPetExp()));
    SetText(foodStockText.Get(), std::to_string(Pets().getPetFoodComm()));
}

void PetUIController::OnItemChanged(IEventParam* param) {
    auto* changed = dynamic_cast<ItemChangeEventParam*>(param);
    // A parameter of another type turns to null in the cast and is ignored, as are items this
    // screen keeps no stock of.
    if (changed &&
        (changed->ItemType == ItemType::PetExp || changed->ItemType == ItemType::PetFoodComm))
        RefreshStocks();
}

// Runs on each tick of the clock and from ShowHatched. It reads the record anew instead of using
// _petInfo, so a changed expiry time shows at the next tick.
void PetUIController::RefreshTime() {
    const PetInfo pet = Pets().getPetInfo(petShowId);
    // The countdowns sit in panels that ShowLocked hides, so an egg or a locked pet has nothing to
    // update.
    if (!PetManager::isHatched(pet))
        return;
    const int64_t now = PetManager::serverNowMs();
    // Milliseconds become whole seconds and the rest is dropped: 2500 ms left shows 2 s, and 900
    // ms left counts as available.
    const int64_t freeSeconds = (Pets().getFreeFeedCD() - now) / 1000;
    const bool available = freeSeconds <= 0;
    SetText(freeText.Get(), available
                                ? LocaleManager::L(EnumTextKey::common_free)
                                : TimeUtil::getLetterTime(static_cast<int32_t>(freeSeconds), true));
    // The button and its pictures are touched only when availability flips, not every second.
    if (available != lastFreeFoodAvaliable) {
        lastFreeFoodAvaliable = available;
        if (Button* button = freeButton.Get())
            button->interactable = available;
        if (Image* image = freeImage.Get())
            image->sprite = available ? "pet_btn_green" : "pet_btn_gray";
        if (Image* icon = freeIcon.Get())
            icon->sprite = available ? "pet_icon_free_food" : "pet_icon_free_food_gray";
    }
    // A time already past would give a negative number, so the countdown stops at 0.
    const int64_t activeSeconds = std::max<int64_t>(0, (pet.activeExpireTime - now) / 1000);
    const bool active = activeSeconds > 0;
    // Catches the change while the screen is open: once less than a second is left, `active` turns
    // false and the cell is refreshed once.
    if (active != _petActive) {
        if (PetCellItemController* shown = ShownCell())
            shown->refreshPetInfo();
        _petActive = active;
    }
    SetText(activeTimeText.Get(),
            TimeUtil::getLetterTime(static_cast<int32_t>(activeSeconds), true));
}

// ---- moving between pets ----

void PetUIController::onLeft() {
    Move(-1);
}

void PetUIController::onRight() {
    Move(1);
}

void PetUIController::OnSwiped(IEventParam* param) {
    auto* swipe = dynamic_cast<SwipingScreenEventParam*>(param);
    if (!swipe)
        return;
    // A swipe to the left draws the row left and brings in the pet with the next id; vertical
    // swipes do nothing here.
    if (swipe->Direction == ScreenSwipeDirection::Left)
        Move(1);
    else if (swipe->Direction == ScreenSwipeDirection::Right)
        Move(-1);
}

void PetUIController::Move(int delta) {
    // An egg waiting to be hatched or collected keeps its place in the middle, even when nothing
    // is being animated.
    if (Locked() || _hatchPetId > 0)
        return;
    const int32_t next = petShowId + delta;
    // The row does not wrap around: from pet 1 a step of -1 gives 0 and is dropped.
    if (next < 1 || next > kPetCount)
        return;
    // Changed before the animation, since RowAnim takes its targets from it; the panels keep the
    // former pet's values until the row has arrived.
    petShowId = next;
    RowAnim();
}

void PetUIController::RowAnim() {
    animFlag = true;
    for (Node* mark :
         {selectButton ? &selectButton->node() : nullptr, selectedMark.Get(), hungryMark.Get()})
        if (mark) {
            // A mark still growing from the last ShowPetInfo must be stopped first. Shrinking to 0
            // is also what allows GrowMark to bring it back later.
            Tween::Kill(mark);
            DOScale(*mark, 0, kMarkSeconds);
        }
    for (int32_t k = 1; k <= kPetCount; ++k) {
        PetCellItemController* c = cell(k);
        if (!c)
            continue;
        const float scale = k == petShowId ? 1.0f : otherPetScale;
        // The target comes from the id and not from the present position, so no error builds up
        // over many moves.
        DOLocalMove(c->node(), {static_cast<float>((k - petShowId) * CellGap), 0, 0}, kRowSeconds);
        DOScale(c->node(), scale, kRowSeconds);
    }
    // The panels are filled for the new pet only when the row has come to rest, and the same step
    // lets the next move in.
    After(kRowSeconds, [this] {
        animFlag = false;
        ShowPetInfo();
    });
}

// ---- buttons ----

void PetUIController::onBack() {
    if (Locked())
        return;
    if (SceneSwitcher* switcher = SceneSwitcher::Current())
        switcher->SwitchBack();
}

void PetUIController::onAdd() {
    StoreController::createAndPopup(kStoreOpenPetFood, nullptr, nullptr);
}

void PetUIController::onInfo() {
    if (Locked())
        return;
    const Vector3 at = infoButton ? WorldPosition(infoButton->node()) : Vector3{};
    // The tip uses this handle to set the screen's animating state while it is open and clears it
    // when it is destroyed.
    PetSkillInfoController::createAndPopup(petShowId, at, Handle<Component>(this));
}

void PetUIController::onSelect() {
    if (Locked() || !PetManager::isHatched(Pets().getPetInfo(petShowId)))
        return;
    // Raised until the answer comes. The callback lowers it first thing, on success and on
    // failure, or the screen would stay held.
    netFlag = true;
    Handle<PetUIController> self(this);
    // Copied so that the answer is applied to the pet that was asked for, whatever petShowId holds
    // by then.
    const int32_t petId = petShowId;
    Pets().setPetInBattle(petId, [self, petId](bool success) {
        // The answer can arrive after the screen has been closed.
        if (!self)
            return;
        self->netFlag = false;
        if (!success)
            return;
        // Takes over from netFlag within the same callback, so no tap fits between the answer and
        // the animation.
        self->animFlag = true;
        self->ShowPetInfo();
        PetCellItemController* selected = self->cell(petId);
        if (!selected) {
            // With no cell there is no petSelect to call back, so the flag has to be lowered here.
            self->animFlag = false;
            return;
        }
        selected->petSelect([self] {
            if (self)
                self->animFlag = false;
        });
    });
}

// ---- hatching ----

void PetUIController::onHatchEgg(int32_t petId) {
    if (Locked())
        return;
    netFlag = true;
    Handle<PetUIController> self(this);
    Pets().hatchEgg(petId, [self, petId](bool success) {
        if (!self)
            return;
        self->netFlag = false;
        if (!success)
            return;
        // The stocks are read again once the server has accepted the hatching.
        self->RefreshStocks();
        // Only the egg of pet 1 has this guide step, and it is marked finished after a success, so
        // a failed request leaves the step open.
        if (petId == 1 && !GuideUtil::IsGuideFinished(GuideStep::PetClickEgg)) {
            UIGuider::Instance().Hide();
            GuideUtil::SetGuideFinished(GuideStep::PetClickEgg);
        }
        self->HatchShow(petId);
    });
}

void PetUIController::HatchShow(int32_t petId) {
    // Stays raised through the appearance and the panel that follows; onCollect lowers it when its
    // blocks have slid home.
    animFlag = true;
    SetActive(lockNode.Get(), false);
    PetCellItemController* egg = cell(petId);
    // Without a cell there is nothing to animate, and the show goes straight to the panel, so the
    // player can still collect.
    if (!egg) {
        UnlockDisplay();
        return;
    }
    Handle<PetUIController> self(this);
    egg->petAppear([self] {
        if (self)
            self->UnlockDisplay();
    });
}

void PetUIController::UnlockDisplay() {
    const TablePetDes* des = TableManager::getPetDesCfg(petShowId);
    SetText(hatchPetName.Get(), des ? LocaleManager::L(des->petName) : std::string());
    SetActive(hatchNode.Get(), true);
    Node* name = hatchPetName ? &hatchPetName->node() : nullptr;
    Node* collect = collectButton ? &collectButton->node() : nullptr;
    // Each part grows in while the one before it settles.
    const std::array<std::pair<Node*, float>, 4> parts{
        {{congratulation.Get(), 1.4f}, {name, 1.2f}, {unlockHint.Get(), 1.2f}, {collect, 1.2f}}};
    // All parts are set to nothing before the first one moves, so a later part cannot be seen
    // ahead of its turn.
    for (const auto& [part, big] : parts)
        if (part) {
            part->SetActive(false);
            part->transform().scale = {0, 0, 1};
        }
    constexpr double kGrow = 0.25;
    for (size_t i = 0; i < parts.size(); ++i) {
        // The array is captured by value because the local is gone when the steps run. It holds
        // bare pointers, so the parts must live as long as the screen, which After checks.
        After(i * kGrow, [this, i, parts] {
            if (i > 0)
                if (Node* before = parts[i - 1].first)
                    DOScale(*before, 1, 0.2);
            if (Node* part = parts[i].first) {
                part->SetActive(true);
                DOScale(*part, parts[i].second, kGrow);
            }
        });
    }
    // The last part has no follower to settle it, so it gets a step of its own at 4 * 0.25 = 1 s.
    After(parts.size() * kGrow, [collect = Handle<Node>(collect)] {
        if (collect)
            DOScale(*collect.Get(), 1, 0.1);
    });
}

void PetUIController::onCollect() {
    // Once the panel is closed, a second tap does nothing and cannot start the slide again.
    if (!hatchNode || !hatchNode->activeSelf())
        return;
    for (Node* part : {congratulation.Get(), hatchPetName ? &hatchPetName->node() : nullptr,
                       unlockHint.Get(), collectButton ? &collectButton->node() : nullptr})
        SetActive(part, false);
    SetActive(hatchNode.Get(), false);
    // Comes before the slide, as it switches the blocks on and fills them for the hatched pet.
    ShowPetInfo();
    if (PetCellItemController* shown = ShownCell())
        shown->petIdle();
    SetActive(topRight.Get(), true);
    for (auto [block, offset] : {std::pair<Node*, float>{topLeft.Get(), kTopLeftRise},
                                 std::pair<Node*, float>{bottom.Get(), -kBottomDrop}})
        if (block) {
            const Vector3 home = block->transform().position;
            // Starts the block off its place and lets it slide back: a top block at home on 500
            // starts at 620, a bottom block at home on -500 starts at -840.
            block->transform().position.y = home.y + offset;
            block->SetActive(true);
            DOLocalMove(*block, home, kRowSeconds);
        }
    After(kRowSeconds, [this] {
        animFlag = false;
        // Cleared only now, so Move refuses to shift the row until the blocks are home; from here
        // on the pet is treated like any other.
        _hatchPetId = 0;
        // Comes last, when the bottom block is back in place and the flag is down.
        GuideClickFood();
    });
}

}  // namespace tolvaro
