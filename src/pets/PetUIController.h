#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "engine/Tween.h"
#include "model/Item.h"
#include "model/PetInfo.h"
#include "pets/PetScreenInterface.h"
#include "ui/GuideStep.h"
#include "ui/UIBase.h"

namespace tolvaro {

class Button;
class IEventParam;
class Image;
class PetCellItemController;
class StarController;
class Text;

// The pet screen of the pet scene: the three pets in a row (the shown one in the middle at
// full size), the shown pet's level, experience, skill and active time, the food stocks and
// the free food's cool-down, and what the player does with a pet: hatch an owned egg, set the
// pet in battle, feed it free food, common food or experience food, and watch it level up.
//
// Two locks hold the player's taps and swipes: netFlag from a request until its answer (the
// pet service answers once, after the notice of a failure is confirmed), animFlag from a good
// answer until the last step of its animation. While an owned egg waits to be hatched the row
// stays on it. Feeding needs the pet in battle (else a small tip) and food in stock (else the
// pet store, or the store when it sells no pet packs); the free food only once its cool-down
// is over. Guide steps 303 to 308 run while pet 1 is shown and the step is unfinished.
//
// Template "UI/Pet/PetUI": "BackButton", "AddButton", "StarCounter" (StarController parts),
// "Row", "LeftButton", "RightButton", "TopLeft" with "Name", "Level", "ExpText", "ExpBar",
// "SkillIcon", "SkillDes", "SkillValue", "NextValue", "NextStar" (with "Count"),
// "ActiveTime", "InfoButton", "SelectButton", "Selected" and "Hungry"; "TopRight" with
// "ExpStock" and "FoodStock"; "Bottom" with "FreeButton" (with "Icon" and "Text"),
// "FoodButton" and "ExpButton" (each with "Icon"); "Lock" with "Text" and "CardPack" (with
// "Name"); "AnimLayer"; "LevelUp" with "Title", "LevelText", "StarText", "StarImage",
// "NewSkillText" and "Star0" to "Star4"; "Hatch" with "Congratulation", "PetName",
// "UnlockHint" and "CollectButton"; "ActiveEffect".
class PetUIController : public UISceneBase, public PetScreenInterface {
  public:
    static constexpr std::string_view ClassName = "PetUIController";
    static constexpr int CellGap = 335;
    static constexpr float otherPetScale = 0.5f;
    static constexpr int kPetCount = 3;
    static constexpr int kStoreOpenPetFood = 4;
    static constexpr int kMaxStars = 5;
    static constexpr double kRowSeconds = 0.5;
    static constexpr double kMarkSeconds = 0.2;

    void Init(const Args& args) override;
    void Open(const Args& args) override;

    // ---- the buttons ----
    void onBack();
    void onAdd();
    void onLeft();
    void onRight();
    void onInfo();
    void onSelect();
    void onFreeFood();
    void onCommonFood();
    void onExp();
    void onCollect();

    // ---- PetScreenInterface ----
    bool isAnimating() const override { return animFlag; }
    void setAnimating(bool animating) override { animFlag = animating; }
    void onHatchEgg(int32_t petId) override;

    bool canLeaveScene() const { return !animFlag; }
    // The pet shown in the middle and the egg that must be hatched now (0 = none).
    int32_t shownPetId() const { return petShowId; }
    int32_t hatchPetId() const { return _hatchPetId; }
    bool netBusy() const { return netFlag; }
    const PetInfo& shownPetInfo() const { return _petInfo; }
    float expProgressValue() const { return _expProgressValue; }
    bool petActive() const { return _petActive; }
    bool freeFoodAvailable() const { return lastFreeFoodAvaliable; }
    PetCellItemController* cell(int32_t petId) const;
    int levelUpsShown() const { return _levelUpsShown; }

    Handle<Button> leftButton, rightButton, freeButton, foodButton, expButton, collectButton,
        infoButton, selectButton;
    Handle<Node> row, topLeft, topRight, bottom, lockNode, cardPackNode, selectedMark, hungryMark,
        animLayer, levelUpNode, hatchNode, congratulation, unlockHint, activeEffect, nextStar;
    Handle<Text> nameText, levelText, expText, skillDesText, skillValueText, nextValueText,
        nextStarCount, activeTimeText, expStockText, foodStockText, freeText, lockText,
        cardPackName, hatchPetName, levelUpLevelText, levelUpStarText, newSkillText;
    Handle<Image> expBar, skillIcon, freeImage, freeIcon, foodImage, foodIcon, expImage,
        levelUpTitle, levelUpStarImage;
    std::array<Handle<Image>, kMaxStars> levelUpStars;
    Handle<StarController> starCounter;

  protected:
    void OnDestroy() override;

  private:
    // ---- the screen (PetUIController.cpp) ----
    void Refresh();
    void BuildRow();
    void ShowPetInfo();
    void ShowHatched(const PetInfo& pet);
    void ShowLocked(const PetInfo& pet);
    void RefreshStocks();
    void RefreshTime();
    void Move(int delta);
    void RowAnim();
    void GrowMark(Node* mark);
    void OnSwiped(IEventParam* param);
    void OnItemChanged(IEventParam* param);
    bool Locked() const { return animFlag || netFlag; }
    PetCellItemController* ShownCell() const { return cell(petShowId); }
    void HatchShow(int32_t petId);
    void UnlockDisplay();
    // Runs `fn` after `seconds` on the engine clock while the screen lives.
    void After(double seconds, std::function<void()> fn);

    // ---- feeding (PetUIFeed.cpp) ----
    void Feed(int32_t foodType);
    void FeedExp();
    void FoodAnim(int32_t foodType, int32_t stars, bool wasActive, std::function<void()> done);
    void StarFlight(Vector3 from, std::function<void()> firstLanded);
    void ExpAnim(int32_t stars, std::function<void()> done);
    void ProgressAnim(int32_t stars, std::function<void()> done);
    void LevelUpAnim(int32_t stars, std::function<void()> done);
    void ActiveAnim();
    void SetActiveLevelUp(bool shown);
    void GoToStore(ItemType itemType);
    Node* FlyIcon(const std::string& sprite, Vector3 world);

    // ---- the guide (PetUIGuide.cpp) ----
    bool GuideApplies(GuideStep step) const;
    void GuideClickEgg();
    void GuideClickFood();
    bool GuideShowTip();
    void GuideClickExp();
    bool GuideShowLevelUp();
    void GuideClickInfo();

    std::array<Handle<PetCellItemController>, kPetCount> petCells;
    int32_t petShowId = 1;
    bool animFlag = false;
    bool netFlag = false;
    bool lastFreeFoodAvaliable = true;
    PetInfo _petInfo;
    float _expProgressValue = 0;
    bool _petActive = false;
    int32_t _hatchPetId = 0;
    int _levelUpsShown = 0;
    bool _pushedScene = false;
    TimerHandle _timeTimer;
    TimerHandles _timers;
    TweenHandle _progress;
    Handle<Node> _effect;
    ScopedConnections _connections;
};

}  // namespace tolvaro
