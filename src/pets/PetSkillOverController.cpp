/*
 * Replays a pet's experience gain as a chain of timed steps on a private copy of the record.
 * createAndPopup stores the gain and hands the earlier record to Open, which paints it and starts
 * the sequence: the blocks pop in, stars fly, then ReplayStep fills the bar and goes through
 * ShowLevelUp back to itself until the result's level is reached. HideAnim ends the replay and
 * closes the popup, and OnDestroy runs the caller's action. The steps hand state on through
 * _petInfo, _skillRet.skillExp and _expProgressValue, so each must leave them ready for the next.
 */
#include "pets/PetSkillOverController.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "core/Util.h"
#include "data/ResManager.h"
#include "data/TableManager.h"
#include "engine/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "model/ItemChangeEventParam.h"
#include "pets/PetFigureItem.h"
#include "pets/PetLevelUpPunch.h"
#include "pets/PetManager.h"
#include "pets/PetTemplates.h"
#include "profile/HProfileManager.h"
#include "ui/AudioManager.h"
#include "ui/EffectManager.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "PetSkillOverController";
constexpr int32_t kParrot = 1;
constexpr int32_t kTurtle = 3;
constexpr double kStarGap = 0.12;
constexpr double kStarFlight = 0.8;
constexpr float kEffectHeight = 160;

std::string ExpText(int64_t cur, int32_t exp) {
    return Util::toThreeParts(cur) + "/" + Util::toThreeParts(exp);
}

// A level's experience span comes from the server's table; a span of 0 or less counts as full.
float Fill(int32_t cur, int32_t exp) {
    if (exp <= 0)
        return 1;
    // 30 of 120 gives 0.25; 150 of 120 stops at 1, so the bar never gets a fill outside 0 to 1.
    return std::clamp(static_cast<float>(cur) / static_cast<float>(exp), 0.0f, 1.0f);
}

void LogMissing(const char* step, int32_t petId, int32_t level) {
    Log::Error(kTag, std::string(step) + " petData is null : pedId : " + std::to_string(petId) +
                         " , level : " + std::to_string(level));
}

// Grows to 1.2 and settles to 1, the popup's way of showing a block.
void Pop(Node* node) {
    if (!node)
        return;
    node->SetActive(true);
    // The second tween starts 0.25 s later, when the node may be gone; the handle can tell, a raw
    // pointer could not.
    Handle<Node> h(node);
    DOScale(*node, 1.2f, PetSkillOverController::scaleBigTime, Ease::Linear, [h] {
        if (h)
            DOScale(*h.Get(), 1, PetSkillOverController::scaleNormalTime);
    });
}

// A scale of 0 keeps a block out of sight and is the size from which Pop lets it grow.
void SetScale(Node* node, float s) {
    if (node)
        node->transform().scale = {s, s, 1};
}

}  // namespace

PetSkillOverController* PetSkillOverController::createAndPopup(int32_t petId, int64_t petCoins,
                                                               const PetSkillRet& skillRet,
                                                               Vector3 pos,
                                                               std::function<void()> callback) {
    // The pet keeps what the skill gave it even when the popup cannot show it or is closed
    // before its replay ends; the popup replays from the record as it was.
    const PetInfo before = PetManager::Instance().applySkillGain(petId, skillRet);
    // Open reads these by index, so a new argument belongs at the end; the record from before the
    // gain is number 5.
    return UIManager::Instance().OpenPopup<PetSkillOverController>(
        {petId, petCoins, skillRet, pos, std::move(callback), before});
}

double PetSkillOverController::ProgressSeconds(float from, float to) {
    // A bar that would run backwards takes the shortest time instead of none at all.
    const double span = std::max(0.0, static_cast<double>(to - from) * 100.0);
    // The root keeps long fills from dragging: a full bar has span 100 and takes (10 * 3 + 8) / 60
    // = 0.63 s, a quarter has span 25 and takes 0.38 s, and no movement at all still takes 0.13 s.
    return (std::sqrt(span) * 3.0 + 8.0) / 60.0;
}

void PetSkillOverController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    petNode = bind.Find("PetNode");
    resultNode = bind.Find("Result");
    coinText = bind.Get<Text>("Result/Coins");
    desText = bind.Get<Text>("Result/Des");
    levelNode = bind.Find("Level");
    levelText = bind.Get<Text>("Level/LevelText");
    expText = bind.Get<Text>("Level/ExpText");
    expBar = bind.Get<Image>("Level/ExpBar");
    levelUpNode = bind.Find("LevelUp");
    levelUpTitle = bind.Get<Image>("LevelUp/Title");
    levelUpLevelText = bind.Get<Text>("LevelUp/LevelText");
    levelUpStarText = bind.Get<Text>("LevelUp/StarText");
    levelUpStarImage = bind.Get<Image>("LevelUp/StarImage");
    newSkillText = bind.Get<Text>("LevelUp/NewSkillText");
    for (int i = 0; i < kMaxStars; ++i) {
        levelUpStars[i] = bind.Get<Image>("LevelUp/Star" + std::to_string(i));
        // ShowLevelUp moves these stars upwards, so their template places are kept to put them
        // back at each level-up.
        if (Image* star = levelUpStars[i].Get())
            _starHome[i] = star->node().transform().position;
    }
}

void PetSkillOverController::Open(const Args& args) {
    _petId = ArgAt<int32_t>(args, 0).value_or(0);
    _petCoins = ArgAt<int64_t>(args, 1).value_or(0);
    _skillRet = ArgAt<PetSkillRet>(args, 2).value_or(PetSkillRet{});
    _pos = ArgAt<Vector3>(args, 3).value_or(Vector3{});
    // Stored before anything below can give up, so OnDestroy finds the action even when the popup
    // ends at once.
    closeCallback = ArgAt<std::function<void()>>(args, 4).value_or(nullptr);
    UIPopupBase::Open(args);

    if (auto before = ArgAt<PetInfo>(args, 5))
        _petInfo = *before;
    else
        _petInfo = PetManager::Instance().getPetInfo(_petId);
    // Without a record for the starting level there is no span to draw the bar against, so opening
    // stops here; the gain itself is already stored.
    if (!TableManager::getPetData(_petId, _petInfo.level, true)) {
        LogMissing("refreshUI", _petId, _petInfo.level);
        delayClose();
        return;
    }
    ShowLevelValues();
    const bool turtle = _petId == kTurtle;
    if (Text* coins = coinText.Get()) {
        coins->node().SetActive(!turtle);
        coins->text = Util::toThreeParts(_petCoins);
    }
    // For the turtle the coin count serves only as a yes or no: above 0 picks the first text,
    // anything else the second.
    if (Text* des = desText.Get()) {
        des->node().SetActive(turtle);
        des->text = LocaleManager::L(_petCoins > 0 ? EnumTextKey::pet_turtle_skill_show
                                                   : EnumTextKey::pet_turtle_skill_away);
    }
    if (Node* levelUp = levelUpNode.Get())
        levelUp->SetActive(false);
    PlaceFigure();
    SetScale(petNode.Get(), 0);
    for (Node* block : {resultNode.Get(), levelNode.Get()})
        if (block) {
            // Pop switches a block on and scales it from its present size, so both the active flag
            // and the scale are reset here.
            block->SetActive(false);
            SetScale(block, 0);
        }
    OpeningSequence();
    // Has to read _skillRet before the replay, which uses up skillExp; OpeningSequence has only
    // scheduled that for later.
    LogManager::logPetSkill(_petId, HProfileManager::Instance().Bet(), static_cast<int>(_petCoins),
                            _skillRet.levelSrc, 0, _skillRet.levelDest, 0, _skillRet.skillExp);
}

// Sets the level block without animation and leaves the bar's fill in _expProgressValue, from
// which the next ReplayStep starts. If the level has no record, only the level number changes.
void PetSkillOverController::ShowLevelValues() {
    if (Text* level = levelText.Get())
        level->text = std::to_string(_petInfo.level);
    const ServerTablePetData* record = TableManager::getPetData(_petId, _petInfo.level, true);
    if (!record) {
        LogMissing("refreshProgress", _petId, _petInfo.level);
        return;
    }
    if (Text* exp = expText.Get())
        exp->text = ExpText(_petInfo.curExp, record->exp);
    _expProgressValue = Fill(_petInfo.curExp, record->exp);
    if (Image* bar = expBar.Get())
        bar->fillAmount = _expProgressValue;
}

void PetSkillOverController::PlaceFigure() {
    Node* place = petNode.Get();
    if (!place)
        return;
    // A pet without a figure of its own is shown as the parrot.
    const bool own =
        ResManager::Instance().LoadScenePrefab("Pet", "Pet" + std::to_string(_petId)) != nullptr;
    Node* figure = PlacePetFigure(own ? _petId : 1, *place);
    if (!figure)
        return;
    // The driver is given the pet's real id even when the figure placed is the parrot's.
    PetFigureItem& driver = figure->AddComponent<PetFigureItem>();
    driver.init(_petId, figure->GetComponent<SkeletonAnimation>(), false);
    driver.petIdle();
    petSpinItem = &driver;
}

void PetSkillOverController::After(double seconds, std::function<void()> fn) {
    Handle<PetSkillOverController> self(this);
    // The check of the handle is what lets the steps passed in here capture a bare `this`.
    _timers += Timer::Delay(seconds, [self, fn = std::move(fn)] {
        if (self)
            fn();
    });
}

void PetSkillOverController::OpeningSequence() {
    // A block takes 0.35 s and is followed by a pause of 0.2 s: the pet pops at 0, the result at
    // 0.55 s, the level at 1.10 s, and the stars leave at 1.45 s, once the level block has
    // settled.
    const double block = scaleBigTime + scaleNormalTime;
    Pop(petNode.Get());
    After(block + 0.2, [this] { Pop(resultNode.Get()); });
    After(2 * (block + 0.2), [this] { Pop(levelNode.Get()); });
    After(3 * block + 2 * 0.2, [this] { StarFlight(); });
}

void PetSkillOverController::StarFlight() {
    AudioManager::Instance().playEffectSound("exp_increase");
    Node* figure = petNode.Get();
    Node* target = expText ? &expText->node() : nullptr;
    const Vector3 from = figure ? WorldPosition(*figure) : Vector3{};
    const Vector3 to = target ? WorldPosition(*target) : from;
    // The stars are children of the popup's node, so both ends of the flight are made relative to
    // its world position.
    const Vector3 layer = WorldPosition(node());
    // The stars leave 0.12 s apart, at 0 to 0.48 s, and each is destroyed 0.8 s after its own
    // start.
    for (int i = 0; i < kMaxStars; ++i) {
        After(i * kStarGap, [this, i, from, to, layer] {
            Node& star = Node::Create("FlyStar" + std::to_string(i), &node());
            star.AddComponent<Image>().sprite = "pet_star";
            star.transform().position = {from.x - layer.x, from.y + 0.3f - layer.y, 0};
            star.transform().scale = {0, 0, 1};
            Handle<Node> h(&star);
            DOScale(star, 1, 0.16, Ease::Linear, [h] {
                if (h)
                    DOScale(*h.Get(), 0, 0.16);  // shrinks while it lands
            });
            DOLocalMove(star, {to.x - layer.x, to.y - layer.y, 0}, kStarFlight);
            After(kStarFlight, [this, i, h] {
                if (h)
                    Node::Destroy(*h.Get());
                // Only the first star starts the replay, or five replays would run side by side;
                // the bar begins to fill while the later stars are still in the air.
                if (i == 0)
                    ReplayStep();
            });
        });
    }
}

// Plays one fill of the bar. The copied record is moved on at once, while the tween keeps the old
// numbers it animates from, so _petInfo already stands at the new level when ShowLevelUp reads it.
void PetSkillOverController::ReplayStep() {
    const ServerTablePetData* record = TableManager::getPetData(_petId, _petInfo.level, false);
    if (!record) {
        LogMissing("progressAnim", _petId, _petInfo.level);
        HideAnim();
        return;
    }
    const int32_t from = _petInfo.curExp;
    int32_t target = 0;
    float fill = 1;
    // The last step is the one at the result's level; a pet already past it (a stale result)
    // takes its experience where it stands instead of climbing the whole table.
    const bool last = _petInfo.level >= _skillRet.levelDest;
    // The result's level decides the end, not the sum of experience. A target above the span is
    // therefore possible: the text shows it in full while Fill stops the bar at 1.
    if (last) {
        target = from + _skillRet.skillExp;
        _skillRet.skillExp = 0;
        _petInfo.curExp = target;
        fill = Fill(target, record->exp);
    } else {
        target = record->exp;
        // Takes off what this level still needed: at 80 of 100 with 150 gained, 150 + 80 - 100 =
        // 130 remain. If the next level spans 90, that step leaves 130 + 0 - 90 = 40 for the one
        // after.
        _skillRet.skillExp += from - record->exp;
        _petInfo.level += 1;
        _petInfo.curExp = 0;
    }
    const float start = _expProgressValue;
    const int32_t span = record->exp;
    Handle<PetSkillOverController> self(this);
    // The tween's callbacks use `self` without a check of their own and rely on this test, passed
    // as the last argument.
    auto alive = [self] { return static_cast<bool>(self); };
    _progress = Tween::To(
        this, 0, 1, ProgressSeconds(start, fill),
        [self, start, fill, from, target, span](double t) {
            if (Image* bar = self->expBar.Get())
                bar->fillAmount = start + (fill - start) * static_cast<float>(t);
            // Rounded to whole points: from 80 to 100 the text reads 90 half-way and exactly 100
            // at t = 1.
            if (Text* exp = self->expText.Get())
                exp->text = ExpText(from + std::llround((target - from) * t), span);
        },
        Ease::Linear,
        [self, fill, last] {
            self->_expProgressValue = fill;
            if (last)
                self->HideAnim();
            else
                self->ShowLevelUp();
        },
        alive);
}

// Schedules the whole show for the level just reached in one go, with times counted from this
// call: title at 0.2 s, effect at 0.45 s, level and star count at 0.7 s, rising stars at 1.2 s,
// fade at 1.8 s, new skill text at 2.0 s. After kPetNewSkillSeconds more the level block returns,
// and ReplayStep goes on with the next level.
void PetSkillOverController::ShowLevelUp() {
    const ServerTablePetData* record = TableManager::getPetData(_petId, _petInfo.level, false);
    if (!record) {
        LogMissing("showLevelUpAnim", _petId, _petInfo.level);
        HideAnim();
        return;
    }
    ++_levelUpsShown;
    // The count becomes the bound for levelUpStars below, so 7 is cut to 5 and a negative value to
    // 0.
    const int stars = std::clamp(record->stars, 0, kMaxStars);
    const int32_t skillValue = record->skillValue;
    const float starHeight = UIManager::UIScreenSize().y / 2 + 60;
    if (Node* level = levelNode.Get())
        DOScale(*level, 0, 0.2);
    constexpr double t0 = 0.2;
    After(t0, [this] {
        // The level block has shrunk to nothing by now, so its numbers change out of sight.
        ShowLevelValues();
        if (Node* levelUp = levelUpNode.Get())
            levelUp->SetActive(true);
        if (Image* title = levelUpTitle.Get()) {
            title->node().SetActive(true);
            // The show of an earlier level has left the title faded out, so scale and alpha are
            // both set anew.
            title->node().transform().scale = {5, 5, 1};
            title->color = {1, 1, 1, 0.5f};
            DOFade(*title, 1, scaleBigTime);
            Handle<Node> h(&title->node());
            DOScale(title->node(), 0.8f, scaleBigTime, Ease::Linear, [h] {
                if (h)
                    DOScale(*h.Get(), 1, scaleNormalTime);
            });
        }
        AudioManager::Instance().playEffectSound("pet_level_up");
        if (PetFigureItem* figure = petSpinItem.Get()) {
            figure->resetPlayingAnim();
            figure->playAnim(PetFigureItem::PetAction::pet_upgrade);
        }
    });
    After(t0 + 0.25, [this] {
        if (Node* place = petNode.Get())
            if (Node* effect =
                    EffectManager::Instance().getEffectObject("Effect/Prefab/pet_levelup", place)) {
                effect->transform().position.y = kEffectHeight;
                // Kept so that the end of this show can destroy it; the next level-up asks for an
                // effect of its own.
                _levelUpEffect = effect;
            }
    });
    After(t0 + 0.5, [this, stars] {
        PlayPetLevelUpPunch(levelUpLevelText.Get(), levelUpStarText.Get(), levelUpStarImage.Get(),
                            _petInfo.level, stars, 0.25);
    });
    After(t0 + 1.0, [this, stars, starHeight] {
        _starsShown = stars;
        if (stars > 0)
            AudioManager::Instance().playEffectSound("build_star");
        for (int i = 0; i < stars; ++i) {
            Image* star = levelUpStars[i].Get();
            if (!star)
                continue;
            Node& n = star->node();
            // An earlier level-up may have left the star high up, switched off and transparent;
            // place, active flag and alpha are all restored.
            n.transform().position = _starHome[i];
            n.SetActive(true);
            star->color.a = 1;
            Handle<Node> h(&n);
            Handle<Image> image(star);
            const Vector3 world = WorldPosition(n);
            // Measured star by star so that all aim for one height: on a screen 1280 high that is
            // (640 + 60) * 0.01 = 7, and a star at 2 rises by 5.
            const float rise = starHeight * 0.01f - world.y;
            // With five stars the last leaves 0.6 s after the first, climbs for 0.7 s and fades in
            // 0.1 s.
            After(i * 0.15, [h, image, rise] {
                if (!h)
                    return;
                Vector3 to = h->transform().position;
                to.y += rise;
                DOLocalMove(*h.Get(), to, 0.7, Ease::Linear, [h, image] {
                    if (!image)
                        return;
                    DOFade(*image.Get(), 0, 0.1, Ease::Linear, [h] {
                        if (h)
                            h->SetActive(false);
                    });
                });
            });
        }
    });
    // The fade takes 0.2 s and so ends just as the new skill text begins.
    After(t0 + 1.6, [this] {
        for (Graphic* g :
             std::initializer_list<Graphic*>{levelUpLevelText.Get(), levelUpStarText.Get(),
                                             levelUpTitle.Get(), levelUpStarImage.Get()})
            if (g)
                DOFade(*g, 0, 0.2);
    });
    After(t0 + 1.8, [this, skillValue] {
        AudioManager::Instance().playSound("giftbox_reward");
        if (Text* text = newSkillText.Get())
            PlayPetNewSkillText(*text, _petId, skillValue,
                                [this](double seconds, std::function<void()> fn) {
                                    // Sends the text's own timing through After, so those steps
                                    // stop with the popup too.
                                    After(seconds, std::move(fn));
                                });
        ItemChangeEventParam param;
        param.ItemType = ItemType::Star;
        // The parameter is a local, so a listener must not keep the pointer beyond the call.
        EventManager::Instance().TriggerEvent(EventManager::Keys::ItemChanged, &param);
    });
    constexpr double shown = t0 + 1.8 + kPetNewSkillSeconds;
    After(shown, [this] {
        if (Node* levelUp = levelUpNode.Get())
            levelUp->SetActive(false);
        if (Node* effect = _levelUpEffect.Get())
            Node::Destroy(*effect);
        Pop(levelNode.Get());
    });
    // Waits for the 0.35 s of Pop, so the bar starts to fill only in a block that has settled.
    After(shown + scaleBigTime + scaleNormalTime, [this] { ReplayStep(); });
}

void PetSkillOverController::HideAnim() {
    // A replay that ends normally and one that finds no record both come here; the flag keeps the
    // closing steps from being scheduled twice.
    if (_hiding)
        return;
    _hiding = true;
    // The level block shrinks from 0.2 to 0.5 s, the figure swells and vanishes from 0.5 to 0.85
    // s, and the result leaves last. Close follows at 1.2 s, or at 1.55 s for the parrot, whose
    // result block takes 0.7 s instead of 0.35 s.
    After(0.2, [this] {
        if (Node* level = levelNode.Get())
            DOScale(*level, 0, 0.3, Ease::InQuad);
    });
    After(0.5, [this] {
        if (Node* figure = petNode.Get()) {
            Handle<Node> h(figure);
            DOScale(*figure, 1.2f, 0.1, Ease::InQuad, [h] {
                if (h)
                    DOScale(*h.Get(), 0, 0.25, Ease::InQuad);
            });
        }
    });
    const bool parrot = _petId == kParrot;
    const double resultStart = 0.5 + 0.1 + 0.25;
    After(resultStart, [this, parrot] {
        Node* result = resultNode.Get();
        if (!result)
            return;
        if (!parrot) {
            DOScale(*result, 0, 0.35, Ease::InQuad);
            return;
        }
        // The parrot's coins fly to the raid's coin counter.
        const Vector3 parent = result->parent() ? WorldPosition(*result->parent()) : Vector3{};
        Vector3 to = result->transform().position;
        // _pos is a world position, so the parent's height is taken off; x is left alone, and the
        // block moves straight up or down.
        to.y = _pos.y - parent.y;
        DOScale(*result, 0.2f, 0.7, Ease::InQuad);
        DOLocalMove(*result, to, 0.7, Ease::InQuad);
        AudioManager::Instance().playSound("multi_bet");
    });
    After(resultStart + (parrot ? 0.7 : 0.35), [this] { Close(); });
}

void PetSkillOverController::OnDestroy() {
    _progress.Kill();
    // The member is emptied before the action runs, so the action cannot run a second time even if
    // it leads back here.
    if (auto callback = std::exchange(closeCallback, nullptr))
        callback();
    UIPopupBase::OnDestroy();
}

}  // namespace tolvaro
