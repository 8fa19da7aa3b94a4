#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Timer.h"
#include "engine/Tween.h"
#include "model/PetInfo.h"
#include "model/PetSkillRet.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class Image;
class PetFigureItem;
class Text;

// What a pet's skill did: the coins it earned (the parrot in a raid, the shark in an attack)
// or that the turtle guarded the island, then the experience the skill gave the pet, replayed
// level by level. The experience reaches the pet's stored record through the pet service when
// the popup is asked for, before anything is shown; the replay runs on a copy of the record as
// it was, so a popup that cannot open or is closed early loses nothing. A level without a
// record in the level table ends the replay (logged with the pet and the level) and hides the
// popup. Arguments: 0 pet id (int32_t), 1 coins (int64_t), 2 result (PetSkillRet), 3 world
// position the parrot's coins fly to (Vector3), 4 close action (std::function<void()>), run
// once when the popup goes, whatever closed it, 5 the pet's record before the gain (PetInfo;
// the stored record without it). Template "UI/Pet/PetSkillOverPopup": "PetNode",
// "Result" with "Coins" and "Des", "Level" with "LevelText", "ExpText" and "ExpBar",
// "LevelUp" with "Title", "LevelText", "StarText", "StarImage", "NewSkillText" and "Star0" to
// "Star4".
class PetSkillOverController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "PetSkillOverController";
    static constexpr double scaleBigTime = 0.25;
    static constexpr double scaleNormalTime = 0.1;
    static constexpr int kMaxStars = 5;

    // Stores the gain of `skillRet` in the pet's record at once, then opens the popup.
    static PetSkillOverController* createAndPopup(int32_t petId, int64_t petCoins,
                                                  const PetSkillRet& skillRet, Vector3 pos,
                                                  std::function<void()> callback);
    // Seconds one replay step fills the bar from `from` to `to`.
    static double ProgressSeconds(float from, float to);

    void Init(const Args& args) override;
    void Open(const Args& args) override;

    const PetInfo& petInfo() const { return _petInfo; }
    const PetSkillRet& skillRet() const { return _skillRet; }
    float expProgressValue() const { return _expProgressValue; }
    int levelUpsShown() const { return _levelUpsShown; }
    int starsShown() const { return _starsShown; }
    bool hiding() const { return _hiding; }

    Handle<Node> petNode;
    Handle<Node> resultNode;
    Handle<Text> coinText;
    Handle<Text> desText;
    Handle<Node> levelNode;
    Handle<Text> levelText;
    Handle<Text> expText;
    Handle<Image> expBar;
    Handle<Node> levelUpNode;
    Handle<Image> levelUpTitle;
    Handle<Text> levelUpLevelText;
    Handle<Text> levelUpStarText;
    Handle<Image> levelUpStarImage;
    Handle<Text> newSkillText;
    std::array<Handle<Image>, kMaxStars> levelUpStars;

  protected:
    void OnDestroy() override;

  private:
    void ShowLevelValues();
    void PlaceFigure();
    void OpeningSequence();
    void StarFlight();
    void ReplayStep();
    void ShowLevelUp();
    void HideAnim();
    // Runs `fn` after `seconds` on the engine clock while the popup lives.
    void After(double seconds, std::function<void()> fn);

    int32_t _petId = 0;
    int64_t _petCoins = 0;
    PetSkillRet _skillRet;
    Vector3 _pos;
    std::function<void()> closeCallback;
    PetInfo _petInfo;
    float _expProgressValue = 0;
    Handle<PetFigureItem> petSpinItem;
    Handle<Node> _levelUpEffect;
    std::array<Vector3, kMaxStars> _starHome{};
    TimerHandles _timers;
    TweenHandle _progress;
    int _levelUpsShown = 0;
    int _starsShown = 0;
    bool _hiding = false;
};

}  // namespace tolvaro
