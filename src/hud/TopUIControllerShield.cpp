// The HUD's shield row: capacity layout, attack-protection countdown and the animation that
// flies newly won shields into the row.
#include <algorithm>
#include <charconv>
#include <memory>

#include "core/EventManager.h"
#include "core/LocalStorage.h"
#include "core/LocaleManager.h"
#include "core/TimeUtil.h"
#include "engine/Log.h"
#include "engine/Timer.h"
#include "engine/Tween.h"
#include "engine/ui/Animator.h"
#include "engine/ui/NodeTweens.h"
#include "hud/HudFeatures.h"
#include "hud/TopUIController.h"
#include "model/ItemChangeEventParam.h"
#include "net/LoginManager.h"
#include "profile/HProfileManager.h"
#include "ui/AudioManager.h"
#include "ui/CommonTextTipController.h"
#include "ui/EffectManager.h"
#include "ui/StarController.h"

namespace tolvaro {
namespace {

// Draws the shield row from the profile's count and capacity, and switches its sprites while
// attack protection runs. An animated gain goes from OnItemChanged to showShieldAnim, which sends
// up to kMaxAnimatedShields effects through a chain of timers and tweens, each ending in
// LandShield. shieldAnimFlag marks a run in progress; the landing with the highest index clears
// it, redraws the row from the profile and starts another run for gains merged meanwhile. Each
// step must therefore reach its landing even when an effect node is missing, or the flag would
// stay set.
constexpr std::string_view kTag = "TopUIController";
constexpr const char* kShieldSprite = "top_ui_shield";
constexpr const char* kProtectedShieldSprite = "top_ui_shield2";
constexpr const char* kShieldEffect = "Effect/Prefab/slot_result_shield";
constexpr const char* kShieldLight = "Effect/Prefab/Shield_light";
constexpr const char* kShieldBreak = "Effect/Prefab/Shield_Sui";
// Limits the effects, not the gain: the row is redrawn from the profile at the end, so a grant of
// 30 flies 20 and still shows the right count.
constexpr int kMaxAnimatedShields = 20;
constexpr double kFlightTime = 0.9;
constexpr double kPace = 0.9;
constexpr float kFlyingScale = 0.2f;
// Draw orders: the main shield over the extra ones, their glow under both, the mask lowest.
constexpr int kMainShieldOrder = 13;
constexpr int kExtraShieldOrder = 12;
constexpr int kGlowOrder = 11;
constexpr int kMaskOrder = 10;
// Control points of the flight (designed in world units): the shields swing out and back.
constexpr float kUnit = EffectManager::kCanvasUnitsPerWorldUnit;
constexpr Vector3 kControl1{0.9f * kUnit, -1.76f * kUnit, 1 * kUnit};
constexpr Vector3 kControl2{1.74f * kUnit, 2.03f * kUnit, 1 * kUnit};

int64_t ParseStoredTime(const std::string& text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be a number. Empty text, trailing characters as in "12a" and values
    // beyond 64 bits all give 0, which refreshAttackProtect treats as protection that has ended.
    if (ec != std::errc() || ptr != end) {
        Log::Error(kTag, "refreshAttackProtect(): stored attackProtectionTime \"" + text +
                             "\" is not a number; protection cleared");
        return 0;
    }
    return value;
}

// Cubic curve from p0 at t = 0 to p3 at t = 1. The control points are fixed positions, not offsets
// from the ends. At t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8, so with both ends at x = 0 the
// shield is 3/8 * (0.9 + 1.74) = 0.99 kUnit to the side.
Vector3 Bezier(Vector3 p0, Vector3 p3, double t) {
    const double u = 1 - t;
    auto at = [&](float a, float b, float c, float d) {
        return static_cast<float>(u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c +
                                  t * t * t * d);
    };
    return {at(p0.x, kControl1.x, kControl2.x, p3.x), at(p0.y, kControl1.y, kControl2.y, p3.y),
            at(p0.z, kControl1.z, kControl2.z, p3.z)};
}

// Flies `node` from where it is to `target` along the shield path, in world space.
void FlyPath(Node& node, Vector3 target, double duration, std::function<void()> onArrive) {
    Handle<Node> handle(&node);
    const Vector3 start = WorldPosition(node);
    // Sampled once and subtracted from each point to get a local position. This holds for a parent
    // that stays put during the flight and is neither scaled nor rotated.
    const Vector3 parentWorld = node.parent() ? WorldPosition(*node.parent()) : Vector3{};
    Tween::To(
        &node, 0, 1, duration,
        [handle, start, target, parentWorld](double t) {
            if (Node* n = handle.Get()) {
                Vector3 p = Bezier(start, target, t);
                n->transform().position = {p.x - parentWorld.x, p.y - parentWorld.y,
                                           p.z - parentWorld.z};
            }
        },
        Ease::InQuart, std::move(onArrive), [handle] { return static_cast<bool>(handle); });
}

void Play(Node& effect, int track, const std::string& animation, bool loop) {
    if (auto* skeleton = effect.GetComponentInChildren<SkeletonAnimation>(true))
        skeleton->SetAnimation(track, animation, loop);
}

// The glow goes on the shield's skeleton, drawn in the UI layer between the mask and the shield.
void AddGlow(Node& effect) {
    // An effect without a skeleton carries the glow on its own node instead.
    auto* skeleton = effect.GetComponentInChildren<SkeletonAnimation>(true);
    Node* glow = EffectManager::Instance().getEffectObject(kShieldLight,
                                                           skeleton ? &skeleton->node() : &effect);
    if (!glow)
        return;
    glow->drawOrder() = {"UI", kGlowOrder};
    // Starts at nothing, so that the tween makes the glow swell up rather than pop in.
    glow->transform().scale = {0, 0, 0};
    DOScale(*glow, 1.0f, 0.3);
}

// The flying shield's skeleton is drawn at `order`, its mask under it.
void SetShieldOrder(Node& effect, int order) {
    if (auto* skeleton = effect.GetComponentInChildren<SkeletonAnimation>(true))
        skeleton->node().drawOrder().order = order;
    if (Node* mask = effect.Find("mask"))
        mask->drawOrder().order = kMaskOrder;
}

}  // namespace

namespace {

void ShieldToSpinAnim(int toSpins) {
    hud::ShieldToSpinAnim(toSpins);
}

}  // namespace

void TopUIController::refreshShield() {
    auto& profiles = HProfileManager::Instance();
    // The sprite and shieldCount change only when the capacity differs from the one laid out; the
    // icons below are updated on each call.
    int cap = profiles.ShieldCapacity();
    if (cap != shieldCount) {
        // A capacity outside the laid-out range (a table error) is shown in the nearest one, so
        // the spacing table is never read out of range.
        cap = std::clamp(cap, 3, kMaxShields);
        if (Image* back = shieldBack.Get())
            back->sprite = "top_ui_shield" + std::to_string(cap) + "_bg";
        shieldCount = cap;
    }
    // Clamped again because shieldCount starts at 0 and stays there if the first capacity read is
    // 0. Capacities 3, 4 and 5 pick 42, 28 and 21.
    const float spacing = static_cast<float>(shieldOffset[std::clamp(shieldCount, 3, 5) - 3]);
    const int n = profiles.Shields();
    for (int i = 0; i < kMaxShields; ++i) {
        Image* icon = shieldArr[i].Get();
        if (!icon)
            continue;
        icon->node().SetActive(n >= i + 1);
        // Centres the row on 0. With capacity 4 the icons stand at -42, -14, 14 and 42; capacities
        // 3 and 5 also span -42 to 42, so the row keeps its width.
        icon->node().transform().position.x = (i - (shieldCount - 1) * 0.5f) * spacing;
    }
}

// Covers hidden icons too, so a shield that appears later already has the matching sprite.
void TopUIController::SetShieldSprites(const char* sprite) {
    for (const auto& icon : shieldArr) {
        if (Image* image = icon.Get())
            image->sprite = sprite;
    }
}

void TopUIController::refreshAttackProtect() {
    // The end time is kept as text in the player's own storage, in the same milliseconds as the
    // server time it is compared with.
    attackProtectEndTime = ParseStoredTime(LocalStorage::GetString(
        LocalStorage::Key::attackProtectionTime, "0", LocalStorage::Scope::Player));
    if (LoginManager::Instance().getServerTime() < attackProtectEndTime)
        startAttackProtectShow();
    else
        endAttackProtectShow();
}

void TopUIController::startAttackProtectShow() {
    SetShieldSprites(kProtectedShieldSprite);
    if (Node* badge = attackProtectNode.Get())
        badge->SetActive(true);
    // Fills the label at once instead of leaving old text until the next refresh. If the time has
    // run out by now, this call ends the protection again.
    refreshTimer();
}

void TopUIController::endAttackProtectShow() {
    SetShieldSprites(kShieldSprite);
    if (Node* badge = attackProtectNode.Get())
        badge->SetActive(false);
    // The stored time is reset only when there is a player id to store it under.
    if (LocalStorage::PlayerId())
        LocalStorage::SetString(LocalStorage::Key::attackProtectionTime, "0",
                                LocalStorage::Scope::Player);
    // Zero makes refreshTimer return early from here on.
    attackProtectEndTime = 0;
}

void TopUIController::refreshTimer() {
    if (attackProtectEndTime <= 0)
        return;
    const int64_t remaining = attackProtectEndTime - LoginManager::Instance().getServerTime();
    if (remaining <= 0) {
        endAttackProtectShow();
        return;
    }
    if (Text* label = attackProtectLabel.Get())
        label->text = TimeUtil::getLetterTime(static_cast<int32_t>(remaining / 1000), true);
}

void TopUIController::onClickAttackProtect() {
    Node* badge = attackProtectNode.Get();
    if (!badge)
        return;
    const Vector3 at = WorldPosition(*badge);
    CommonTextTipController::createAndPopup({at.x, at.y, at.z},
                                            LocaleManager::L("building_wheel_protect"), 3);
}

void TopUIController::OnItemChanged(IEventParam* param) {
    auto* change = dynamic_cast<ItemChangeEventParam*>(param);
    if (!change)
        return;
    if (change->ItemType == ItemType::Shield) {
        if (change->anim) {
            Handle<TopUIController> self(this);
            // Copied out because the timer runs after this handler has returned, when the event's
            // parameter may be gone.
            const int shields = change->itemNum;
            const int toSpin = change->toSpin;
            Timer::Post(0.15, [self, shields, toSpin] {
                if (self)
                    self->showShieldAnim(shields, toSpin);
            });
            return;
        }
        refreshShield();
        // Without the animation the spins are added directly; an animated gain hands them to
        // ShieldToSpinAnim after the landing.
        if (change->toSpin > 0)
            HProfileManager::Instance().AddSpins(change->toSpin, HProfileManager::Anim::None, {},
                                                 {});
    } else if (change->ItemType == ItemType::Star) {
        if (StarController* stars = starCtrl.Get())
            stars->Refresh();
    }
}

// Starts one run, or merges into the current one. Extras take indices 0 to count - 2 and the main
// shield takes count - 1, so it must land last. For three shields the extras launch at 0.9 and
// 1.035 and land by 1.845; the main one leaves at 1.305 and lands at 2.205.
void TopUIController::showShieldAnim(int shield, int toSpins) {
    if (shieldAnimFlag) {
        // Merged into one more run after this one, so neither the shields nor their spins are lost.
        _pendingShields += std::max(shield, 0);
        _pendingToSpins += std::max(toSpins, 0);
        return;
    }
    const int count = std::min(kMaxAnimatedShields, shield);
    // The second icon's position is the target for all the flying shields, whichever slot they
    // fill.
    Image* anchor = shieldArr[1].Get();
    // Nothing to fly or nowhere to fly to: the row, the spins and the end event are still dealt
    // with, so a listener waiting for SlotItemAnimEnd hears it. The flag is not yet set here, so
    // there is nothing to clear.
    if (count <= 0 || !anchor) {
        refreshShield();
        if (toSpins > 0)
            ShieldToSpinAnim(toSpins);
        EventManager::Instance().TriggerEvent(EventManager::Keys::SlotItemAnimEnd);
        return;
    }
    shieldAnimFlag = true;
    const double interval = count < 5 ? 0.15 : 0.05;
    const Vector3 target = WorldPosition(anchor->node());

    int empty = 0;
    int lowest = kMaxShields;
    const int top = std::min(kMaxShields, HProfileManager::Instance().ShieldCapacity()) - 1;
    // Counts the icons not shown yet, not the profile's free capacity. Walking down leaves
    // `lowest` at the first free slot: capacity 4 with two shields shown gives empty = 2 and
    // lowest = 2.
    for (int i = top; i >= 0; --i) {
        Image* icon = shieldArr[i].Get();
        if (icon && !icon->node().activeSelf()) {
            ++empty;
            lowest = i;
        }
    }

    auto& effects = EffectManager::Instance();
    Node* main = effects.getEffectObject(kShieldEffect);
    // A missing main effect does not stop the run; the timers below go on and land without it.
    if (main) {
        SetShieldOrder(*main, kMainShieldOrder);
        AddGlow(*main);
    }
    AudioManager::Instance().playEffectSound("shield_appear");
    if (main) {
        Play(*main, 0, "chuxian", false);
        if (auto* skeleton = main->GetComponentInChildren<SkeletonAnimation>(true)) {
            Handle<SkeletonAnimation> sk(skeleton);
            skeleton->onComplete.AddListener([sk](int track, const std::string& name) {
                // The check on name and track lets only the end of the first animation start the
                // loop, not a later completion of another one.
                if (sk && track == 0 && name == "chuxian")
                    sk->SetAnimation(0, "xunuan", true);
            });
        }
    }

    Handle<TopUIController> self(this);
    Handle<Node> mainHandle(main);
    // Shared because the lambdas hold const copies of their captures, yet the id is written in one
    // of them and read in the landing. It stays 0 until a sound is started.
    auto flySound = std::make_shared<int>(0);
    Timer::Post(kFlightTime, [=] {
        if (!self)
            return;
        // Stops one short of count, leaving the last index to the main shield; a single shield has
        // no extras.
        for (int k = 0; k + 1 < count; ++k) {
            Node* extra = EffectManager::Instance().getEffectObject(kShieldEffect);
            if (!extra) {
                // Without an effect the index still lands, at the time its flight would have
                // started, so its slot is filled or its burst shown.
                Timer::Post(k * interval * kPace, [=] {
                    if (self)
                        self->LandShield(k, count, empty, lowest, target);
                });
                continue;
            }
            SetShieldOrder(*extra, kExtraShieldOrder);
            AddGlow(*extra);
            if (Node* mask = extra->Find("mask"))
                mask->SetActive(false);
            extra->transform().scale = {kFlyingScale, kFlyingScale, 1};
            Play(*extra, 1, "fei", true);
            Handle<Node> extraHandle(extra);
            // Staggers the launches: with fewer than five shields they are 0.15 * 0.9 = 0.135
            // apart, from five on 0.045.
            Timer::Post(k * interval * kPace, [=] {
                if (!self)
                    return;
                AudioManager::Instance().playEffectSound("shield_fly");
                Node* flying = extraHandle.Get();
                if (!flying) {
                    self->LandShield(k, count, empty, lowest, target);
                    return;
                }
                FlyPath(*flying, target, kFlightTime * kPace, [=] {
                    if (Node* n = extraHandle.Get())
                        Node::Destroy(*n);
                    if (self)
                        self->LandShield(k, count, empty, lowest, target);
                });
            });
        }
        // Counted from the same moment as the extras, and at least two intervals behind the last
        // of them. Its flight is also longer, 0.9 against 0.81, so changes to these times must
        // keep it the last to land.
        Timer::Post(kPace * interval * count, [=] {
            if (!self)
                return;
            *flySound = AudioManager::Instance().playEffectSound("shield_fly", true);
            // Used for a normal arrival and for a main effect that is already gone, so both end
            // the run in the same way.
            auto land = [=] {
                if (Node* n = mainHandle.Get())
                    Node::Destroy(*n);
                if (!self)
                    return;
                // This is the landing that closes the run, and it may start the merged one before
                // returning.
                self->LandShield(count - 1, count, empty, lowest, target);
                if (*flySound != 0)
                    AudioManager::Instance().stopAudio(*flySound);
                if (toSpins > 0)
                    Timer::Post(0.45, [toSpins] { ShieldToSpinAnim(toSpins); });
            };
            Node* flying = mainHandle.Get();
            if (!flying) {
                land();
                return;
            }
            Play(*flying, 0, "fei", true);
            // Shrinks from its present size to that of the extras within 0.72, before the 0.9
            // flight is over.
            Tween::To(
                flying, flying->transform().scale.x, kFlyingScale, 0.72,
                [mainHandle](double s) {
                    if (Node* n = mainHandle.Get())
                        n->transform().scale = {static_cast<float>(s), static_cast<float>(s), 1};
                },
                Ease::InOutSine, {}, [mainHandle] { return static_cast<bool>(mainHandle); });
            FlyPath(*flying, target, kFlightTime, land);
        });
    });
}

// Handles arrival k of count. The first emptySlots arrivals light up slots from `lowest` upwards
// and the rest burst at the target. With two free slots from index 2 and three shields, k = 0 and
// 1 show icons 2 and 3, and k = 2 breaks.
void TopUIController::LandShield(int k, int count, int emptySlots, int lowest, Vector3 target) {
    if (k >= emptySlots) {
        if (Node* burst = EffectManager::Instance().getEffectObject(kShieldBreak)) {
            burst->transform().position = target;
            Handle<Node> burstHandle(burst);
            if (Node* child = burst->Find("Shield_Sui")) {
                if (auto* particles = child->GetComponent<ParticleEffect>()) {
                    // Attached before Play, so the burst is removed as soon as its particles stop.
                    particles->onStopped.AddListener([burstHandle] {
                        if (Node* n = burstHandle.Get())
                            Node::Destroy(*n);
                    });
                    particles->Play();
                }
            }
        }
        AudioManager::Instance().playEffectSound("shield_break");
    } else if (lowest + k < kMaxShields) {
        if (Image* icon = shieldArr[lowest + k].Get())
            icon->node().SetActive(true);
        AudioManager::Instance().playEffectSound("shield_obtain");
    }
    if (k != count - 1)
        return;
    // Cleared before the event goes out, so a listener that asks for another animation starts a
    // run instead of merging into the finished one.
    shieldAnimFlag = false;
    refreshShield();
    EventManager::Instance().TriggerEvent(EventManager::Keys::SlotItemAnimEnd);
    // Pending spins alone are enough: showShieldAnim then gets 0 shields, skips the flight and
    // plays the spin animation directly.
    if (_pendingShields > 0 || _pendingToSpins > 0) {
        const int shields = _pendingShields;
        const int toSpins = _pendingToSpins;
        // Emptied before the call, or the same gains would be played again when the next run ends.
        // If a listener has already started a run, showShieldAnim adds these amounts back to the
        // counters.
        _pendingShields = 0;
        _pendingToSpins = 0;
        showShieldAnim(shields, toSpins);
    }
}

}  // namespace tolvaro
