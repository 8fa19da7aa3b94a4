/*
 * Shows the result card after an attack or a raid: what was won and from whom, with an OK button
 * and, on one of its two faces, a share button. Open() unpacks the arguments and Show() picks the
 * face, writes the first amounts and starts the animations, which lead through setFinalCoinNum()
 * to the final sum. OK and a finished share both end in CloseCard(), which settles the amounts
 * and, after a delay, destroys the card and runs the callback that leaves the scene. Two flags
 * keep this in order: _finalShown lets the final sum be written once, and `closing` lets the card
 * close once.
 */
#include "island/QKAttackRaidResultController.h"

#include <algorithm>
#include <utility>

#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "core/Util.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/ActivityManager.h"
#include "events/ActivityType.h"
#include "events/BoostActivities.h"
#include "island/IslandServices.h"
#include "slot/SlotServices.h"
#include "social/FacebookManager.h"
#include "ui/AudioManager.h"
#include "ui/AudioNames.h"
#include "ui/EffectManager.h"
#include "ui/RichText.h"
#include "ui/UIColor.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "QKAttackRaidResultController";
constexpr double kBoomFlySeconds = 0.5;

bool CoinBoomOpen() {
    return CoinBoomActivity::getOpenCoinBoomActivity() != nullptr;
}

std::string TextOf(const Handle<Text>& text) {
    return text ? text->text : std::string();
}
}  // namespace

// Open() reads the arguments by position, the result at 0 and the callback at 1. Null is returned
// if the panel could not be opened.
QKAttackRaidResultController* QKAttackRaidResultController::createAndShow(
    const AttackRaidResult& result, std::function<void()> onResultOk) {
    auto* card = UIManager::Instance().OpenPanel<QKAttackRaidResultController>(
        Args{result, std::move(onResultOk)});
    if (!card)
        Log::Error(kTag, "createAndShow(): the result card could not be opened");
    return card;
}

// Both faces use the same child names, so one routine serves both, and the OK button of either
// leads to OnResultOk().
QKAttackRaidResultController::Face QKAttackRaidResultController::Bind(NodeBinder& bind,
                                                                      const std::string& root) {
    Face face;
    face.node = bind.Find(root);
    face.desc1 = bind.Get<Text>(root + "/Desc1");
    face.desc2 = bind.Get<Text>(root + "/Desc2");
    face.betBadge = bind.Find(root + "/BetBadge");
    face.betText = bind.Get<Text>(root + "/BetBadge/Label");
    BindClick(bind.Get<Button>(root + "/OkButton"), this,
              &QKAttackRaidResultController::OnResultOk);
    return face;
}

// Both faces are bound here because Show() chooses between them only once the result is known. The
// share button exists on the share face alone.
void QKAttackRaidResultController::Init(const Args& args) {
    UIPanelBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    _share = Bind(bind, "ShareNode");
    _normal = Bind(bind, "NormalNode");
    _animNode = bind.Find("AnimNode");
    _animator = GetComponent<Animator>();
    BindClick(bind.Get<Button>("ShareNode/ShareButton"), this,
              &QKAttackRaidResultController::OnResultShare);
}

void QKAttackRaidResultController::Open(const Args& args) {
    UIPanelBase::Open(args);
    const auto result = ArgAt<AttackRaidResult>(args, 0);
    auto ok = ArgAt<std::function<void()>>(args, 1).value_or(nullptr);
    if (!result) {
        Log::Error(kTag, "Open(): no result to show; the scene is left");
        // The callback is stored before closing, so the scene is left through the usual delayed
        // path even with nothing to show.
        onResultOk = std::move(ok);
        CloseCard(false);
        return;
    }
    Show(result->isAttack, result->succeeded, result->coins, result->extraCoins, result->boomCoins,
         result->bet, result->targetName, std::move(ok));
}

void QKAttackRaidResultController::Show(bool attack, bool success, int64_t coins, int64_t extra,
                                        int64_t boom, int32_t betValue, const std::string& name,
                                        std::function<void()> onOk) {
    AudioManager::Instance().playSound(std::string(AudioNames::AttackRaidResultShow));
    // The amounts are multiplied by the bet, so a bet of 0 or less is raised to 1 and can't wipe
    // them out.
    bet = std::max(betValue, 1);
    isAttack = attack;
    succeeded = success;
    coinNum = coins;
    extraCoinNum = extra;
    boomCoins = boom;
    targetName = name;
    onResultOk = std::move(onOk);
    node().SetActive(true);

    // A blocked attack has nothing to boast about.
    showShare = !isAttack || succeeded;
    if (Node* n = _share.node.Get())
        n->SetActive(showShare);
    if (Node* n = _normal.node.Get())
        n->SetActive(!showShare);
    const std::string from = isAttack ? "attack" : "raid";
    if (showShare)
        LogManager::logShareShow(from);

    const Face& face = Shown();
    // Only an attack with a multiplied bet gets the badge; a raid's bet goes straight into its
    // amounts below.
    const bool badge = isAttack && bet > 1;
    if (Node* b = face.betBadge.Get())
        b->SetActive(badge);
    if (Text* t = face.betText.Get(); t && badge)
        t->text = LocaleManager::LFormat("common_winx", bet);

    if (isAttack) {
        // An attack starts with the amounts for a single bet and counts up from there when the bet
        // is higher.
        SetCoinNum(coinNum, extraCoinNum, 0);
        if (bet > 1) {
            _betSoundTimer = Timer::Delay(kMultiBetSoundDelay, [] {
                AudioManager::Instance().playSound(std::string(AudioNames::MultiBet));
            });
            // The timer and the tween may fire after the card has gone, so each callback goes
            // through this handle instead of `this`.
            Handle<QKAttackRaidResultController> self(this);
            _countTimer = Timer::Delay(kCountUpDelay, [self] {
                QKAttackRaidResultController* card = self.Get();
                if (!card)
                    return;
                // The factor runs from 1 to the bet and scales both amounts, cut to whole coins.
                // With 1000 coins and a bet of 3, the text passes 2500 at factor 2.5. The end
                // callback then writes the exact 3000 and brings in the bonus.
                card->_coinTween = Tween::To(
                    card, 1, card->bet, kCountUpSeconds,
                    [self](double factor) {
                        if (QKAttackRaidResultController* c = self.Get())
                            c->SetCoinNum(static_cast<int64_t>(c->coinNum * factor),
                                          static_cast<int64_t>(c->extraCoinNum * factor), 0);
                    },
                    Ease::Linear,
                    [self] {
                        if (QKAttackRaidResultController* c = self.Get())
                            c->setFinalCoinNum(true);
                    },
                    [self] { return static_cast<bool>(self); });
            });
        }
    } else {
        // A raid shows the multiplied amounts from the start; the bonus follows when the show
        // animation is over.
        SetCoinNum(coinNum * bet, extraCoinNum * bet, 0);
    }
    // Without a "show" clip no animation event would come, so the end of the animation is reported
    // directly.
    if (Animator* animator = _animator.Get(); animator && animator->HasClip("show"))
        animator->SetTrigger("show");
    else
        onShowAnimOver();
}

void QKAttackRaidResultController::OnAnimationEvent(std::string_view eventName) {
    if (eventName == "onShowAnimOver")
        onShowAnimOver();
}

void QKAttackRaidResultController::onShowAnimOver() {
    // Lets the end of the animation count once, however often the event is sent.
    if (overToShowAnim)
        return;
    overToShowAnim = true;
    // An attack at bet 1 has no count-up to end in the bonus; it comes with the card, as a
    // raid's does.
    if (!closing && (!isAttack || bet == 1))
        setFinalCoinNum(true);
}

// Writes both texts from amounts that are already multiplied by the bet. The bonus is added to the
// main figure and changes its colour, while the extra coins stand apart in brackets: 2000 coins,
// 500 extra and 300 bonus give 2300 with +500 behind it.
void QKAttackRaidResultController::SetCoinNum(int64_t coins, int64_t extra, int64_t boom) {
    const std::string coinColor =
        boom > 0 ? std::string(kBoomCoinColor) : RichText::Hex(UIColor::CoinColor);
    std::string coinText = RichText::Colored(coinColor, Util::toThreeParts(coins + boom));
    if (extra > 0)
        coinText += " " + RichText::Colored(UIColor::LightGreenHTML,
                                            "(+" + Util::toThreeParts(extra) + ")");
    // The name is another player's: it is shown as typed, never read as markup.
    const std::string name = RichText::Colored(kTargetNameColor, RichText::Escape(targetName));
    // An attack names the player in the first text and the coins in the second, and a raid the
    // other way round. FlyBoomIcon() relies on this order to find its goal.
    std::string first, second;
    if (isAttack && succeeded) {
        first = LocaleManager::LFormat("attack_user_win1", name);
        second = LocaleManager::LFormat("attack_user_win2", coinText);
    } else if (isAttack) {
        first = LocaleManager::LFormat("attack_user_block1", name);
        second = LocaleManager::LFormat("attack_user_block2", coinText);
    } else {
        first = LocaleManager::LFormat("raid_normal1", coinText);
        second = LocaleManager::LFormat("raid_normal2", name);
    }
    const Face& face = Shown();
    if (Text* t = face.desc1.Get())
        t->text = std::move(first);
    if (Text* t = face.desc2.Get())
        t->text = std::move(second);
}

// Brings the card to its final sum, once. With a bonus and `animate` set, the icon flies first and
// _finalShown stays false until it lands, so that closing the card in the meantime can still
// settle the sum by calling this with false.
void QKAttackRaidResultController::setFinalCoinNum(bool animate) {
    if (_finalShown)
        return;
    if (CoinBoomOpen() && boomCoins != 0) {
        if (animate) {
            FlyBoomIcon();
            return;
        }
        // Hides the icon's parent too, so an icon still in flight disappears when the sum is
        // settled early.
        if (Node* anim = _animNode.Get())
            anim->SetActive(false);
        _finalShown = true;
        // The bonus is multiplied by the bet like the rest: 1000 coins and 300 bonus at bet 2 give
        // 2000 + 600, shown as 2600.
        SetCoinNum(coinNum * bet, extraCoinNum * bet, boomCoins * bet);
        return;
    }
    _finalShown = true;
    SetCoinNum(coinNum * bet, extraCoinNum * bet, 0);
}

void QKAttackRaidResultController::FlyBoomIcon() {
    Node* anim = _animNode.Get();
    // The coins stand in the second text of an attack and the first of a raid.
    const Face& face = Shown();
    Text* coins = isAttack ? face.desc2.Get() : face.desc1.Get();
    // With nowhere to fly from or to, the sum is written at once. Passing false matters here, as
    // true would lead straight back to this method.
    if (!anim || !coins) {
        setFinalCoinNum(false);
        return;
    }
    Node& icon = Node::Create("CoinBoomIcon", anim);
    Image& image = icon.AddComponent<Image>();
    // The icon is only decoration and must not catch taps meant for the buttons beneath it.
    image.raycastTarget = false;
    ActivityBase* boom = ActivityManager::Instance().getActivityByType(ActivityType::COIN_BOOM);
    if (boom)
        image.sprite = boom->getSpriteByName(boom->activityIconName).value_or("");
    // The icon is a child of the animation node, so its goal is given as the offset between the
    // two positions. `end` itself stays in world space for the effect at the landing.
    const Vector3 animWorld = WorldPosition(*anim);
    Vector3 end = WorldPosition(coins->node());
    end.x += coins->node().transform().size.x * 0.005f;
    const Vector3 local{end.x - animWorld.x, end.y - animWorld.y, 0};
    Handle<QKAttackRaidResultController> self(this);
    Handle<Node> iconHandle(&icon);
    DOLocalMove(icon, local, kBoomFlySeconds, Ease::InQuad, [self, iconHandle, end] {
        // The icon is removed even when the card has gone or its sum was settled during the
        // flight; only the effect and the new amounts are skipped then.
        if (Node* n = iconHandle.Get())
            Node::Destroy(*n);
        QKAttackRaidResultController* card = self.Get();
        if (!card || card->_finalShown)
            return;
        EffectManager::Instance().showCoinBoomEffect("coinBoomRaid", end);
        card->_finalShown = true;
        card->SetCoinNum(card->coinNum * card->bet, card->extraCoinNum * card->bet,
                         card->boomCoins * card->bet);
    });
}

void QKAttackRaidResultController::OnResultOk() {
    CloseCard(true);
}

void QKAttackRaidResultController::OnResultShare() {
    // A tap during the closing delay is ignored. Share() tests again, because the card may start
    // closing between the tap and that call.
    if (closing)
        return;
    Handle<QKAttackRaidResultController> self(this);
    _passShare.Begin([self] {
        if (self)
            self->Share();
    });
}

void QKAttackRaidResultController::Share() {
    if (closing)
        return;
    const std::string from = isAttack ? "attack" : "raid";
    LogManager::logShareClick(from);
    Handle<QKAttackRaidResultController> self(this);
    // Each result is logged and closes the card, whatever it says. `from` is captured by value so
    // the log entry can still be written when the card is gone.
    auto onResult = [self, from](const std::string& result) {
        LogManager::logShareEnd(from, result);
        if (self)
            self->CloseCard(false);
    };
    FacebookManager& fb = FacebookManager::Instance();
    if (isAttack)
        fb.shareAttackLink(onResult);
    else
        fb.shareRaidLink(onResult);
}

void QKAttackRaidResultController::StopAnims() {
    _coinTween.Kill();
    _betSoundTimer.Cancel();
    _countTimer.Cancel();
}

void QKAttackRaidResultController::CloseCard(bool ok) {
    if (closing)
        return;
    // Set before anything else, so a second tap or a late share result can't start another close
    // or another timer.
    closing = true;
    for (const Face* face : {&_share, &_normal})
        if (Node* b = face->betBadge.Get())
            b->SetActive(false);
    // The count-up has to stop before the final sum is written, or its next step would overwrite
    // it with a smaller one.
    StopAnims();
    setFinalCoinNum(false);
    if (Animator* animator = _animator.Get(); animator && animator->HasClip("hide"))
        animator->SetTrigger("hide");
    // Logged only for an attack closed with OK, not after sharing or when there was no result.
    if (ok && isAttack)
        LogManager::LogBeginner("attack", "result_ok");
    // The scene is left once the card has gone.
    Handle<QKAttackRaidResultController> self(this);
    _closeTimer = Timer::Delay(kCloseSeconds, [self] {
        QKAttackRaidResultController* card = self.Get();
        if (!card)
            return;
        // Emptying the member before DestroySelf() keeps OnDestroy() from running the callback a
        // second time. The local copy outlives the card, so it can run after the destruction.
        auto leave = std::exchange(card->onResultOk, nullptr);
        card->DestroySelf();
        if (leave)
            leave();
    });
}

// Runs the callback only if the card was already closing. When the close timer got there first,
// the member is empty and nothing more happens.
void QKAttackRaidResultController::OnDestroy() {
    StopAnims();
    _passShare.Release();
    // Gone while closing: the scene is still left, once.
    if (closing)
        if (auto leave = std::exchange(onResultOk, nullptr))
            leave();
    UIPanelBase::OnDestroy();
}

bool QKAttackRaidResultController::BetBadgeShown() const {
    const Node* badge = Shown().betBadge.Get();
    // Reads the badge's own active flag, which says nothing about whether its parents are visible.
    return badge && badge->activeSelf();
}

std::string QKAttackRaidResultController::BetBadgeText() const {
    return TextOf(Shown().betText);
}

std::string QKAttackRaidResultController::FirstText() const {
    return TextOf(Shown().desc1);
}

std::string QKAttackRaidResultController::SecondText() const {
    return TextOf(Shown().desc2);
}

}  // namespace tolvaro
