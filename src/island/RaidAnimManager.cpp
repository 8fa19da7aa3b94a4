/*
 * Plays a dig in two steps: BeginAnim starts the sound and the digger and puts a hole at the spot
 * after a delay, and EndAnim stops the sound and removes the hole or sprays coins from it. Holes
 * are kept by spot index, while the attacker and the coin burst are made once and used again. Init
 * must come first, since without an owner BeginAnim plays nothing. Delayed steps go through After,
 * so that Release can cancel them.
 */
#include "island/RaidAnimManager.h"

#include "engine/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Widgets.h"
#include "ui/AudioManager.h"
#include "ui/EffectManager.h"
#include "ui/SpineHelper.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "RaidAnimManager";
constexpr const char* kHole = "Effect/Prefab/wajue_keng";
constexpr const char* kPetHole = "Effect/Prefab/pet_wajue_keng";
constexpr const char* kAttacker = "Effect/Prefab/morvane_anim";
constexpr const char* kCoinBurst = "Effect/Prefab/penjinbi";
constexpr const char* kPetRaid = "Effect/Prefab/PetRaid";
constexpr float kPetOffsetX = -0.4f;
// The pet's dig is drawn over the island.
constexpr int kPetOrder = 9;

// `world` as a local position under `parent`.
Vector3 LocalUnder(const Node& parent, Vector3 world) {
    // Only positions are subtracted, so the result holds for a parent without rotation or scale.
    // World (5, 3) under a parent at (2, 1) gives (3, 2, 0).
    const Vector3 p = WorldPosition(parent);
    return {world.x - p.x, world.y - p.y, 0};
}
}  // namespace

void RaidAnimManager::Init(Node& owner) {
    _owner = Handle<Node>(&owner);
}

// The delayed steps capture a bare `this`, so their handles are kept here for Release to cancel.
void RaidAnimManager::After(double seconds, std::function<void()> fn) {
    _timers.push_back(Timer::Delay(seconds, std::move(fn)));
}

bool RaidAnimManager::HasHole(int index) const {
    auto it = _holes.find(index);
    // An entry whose node has been destroyed elsewhere counts as no hole.
    return it != _holes.end() && it->second;
}

void RaidAnimManager::BeginAnim(Node& holeParent, Vector3 position, int index, bool petDig,
                                std::function<void()> petCallback) {
    Node* owner = _owner.Get();
    if (!owner || HasHole(index)) {
        // The callback goes through a timer, not a direct call: RaidIslandManager::BeginRaid sets
        // the token this callback is checked against only after BeginAnim returns.
        if (petDig && petCallback)
            After(0, std::move(petCallback));
        return;
    }
    // The parent may be gone when the delay ends, so the timers hold a handle and look it up
    // again.
    Handle<Node> parent(&holeParent);
    EffectManager& effects = EffectManager::Instance();
    if (!petDig) {
        After(kHoleDelay, [this, parent, position, index] {
            if (Node* p = parent.Get())
                if (Node* hole = EffectManager::Instance().getEffectObject(kHole, p)) {
                    hole->transform().position = LocalUnder(*p, position);
                    _holes[index] = Handle<Node>(hole);
                }
        });
        if (!_attacker)
            if (Node* attacker = effects.getEffectObject(kAttacker, owner))
                _attacker = Handle<Node>(attacker);
        // The same attacker serves every dig: it is moved, shown and restarted here, and EndAnim
        // hides it after a find. A spot at local (3, 1) puts it at (3.5, 1.2).
        if (Node* attacker = _attacker.Get()) {
            const Vector3 at = LocalUnder(*owner, position);
            attacker->transform().position = {at.x + kAttackerOffset.x, at.y + kAttackerOffset.y,
                                              0};
            attacker->SetActive(true);
            SpineHelper::playAnim(attacker, 0, "morvane_raid_dig", false);
        }
        After(kDigSoundDelay,
              [this] { _digSound = AudioManager::Instance().playEffectSound("raid_dig"); });
        return;
    }
    After(kPetHoleDelay, [this, parent, position, index] {
        if (Node* p = parent.Get())
            if (Node* hole = EffectManager::Instance().getEffectObject(kPetHole, p)) {
                hole->SetName("PetHoleAnim");
                hole->transform().position = LocalUnder(*p, position);
                _holes[index] = Handle<Node>(hole);
            }
    });
    Node* pet = effects.getEffectObject(kPetRaid, owner);
    auto* skeleton = pet ? pet->GetComponent<SkeletonAnimation>() : nullptr;
    _digSound = AudioManager::Instance().playEffectSound("pet_parrot_skill");
    // Without the animation nothing would ever report the end of the dig, so the pet is removed
    // and the callback runs from a timer.
    if (!skeleton || !skeleton->HasAnimation("pet_skill")) {
        Log::Warning(kTag, "BeginAnim(): the pet's dig has no animation");
        if (pet)
            Node::Destroy(*pet);
        After(0, std::move(petCallback));
        return;
    }
    const Vector3 at = LocalUnder(*owner, position);
    pet->transform().position = {at.x + kPetOffsetX, at.y, 0};
    pet->drawOrder().order = kPetOrder;
    Handle<Node> petHandle(pet);
    SpineHelper::playAnim(skeleton, 0, "pet_skill", false,
                          [petHandle, petCallback = std::move(petCallback)] {
                              if (Node* p = petHandle.Get())
                                  Node::Destroy(*p);
                              if (petCallback)
                                  petCallback();
                          });
}

void RaidAnimManager::EndAnim(int index, DigEnd end) {
    if (_digSound >= 0)
        AudioManager::Instance().stopAudio(_digSound);
    // -1 means that no dig sound is playing, so a later EndAnim doesn't stop an old id.
    _digSound = -1;
    auto it = _holes.find(index);
    if (end == DigEnd::Nothing) {
        if (it != _holes.end()) {
            if (Node* hole = it->second.Get())
                Node::Destroy(*hole);
            _holes.erase(it);
        }
        return;
    }
    if (Node* attacker = _attacker.Get())
        attacker->SetActive(false);
    if (end != DigEnd::FoundCoins)
        return;
    Node* owner = _owner.Get();
    if (!_coinBurst && owner)
        if (Node* burst = EffectManager::Instance().getEffectObject(kCoinBurst, owner))
            _coinBurst = Handle<Node>(burst);
    Node* burst = _coinBurst.Get();
    if (!burst)
        return;
    // `it` is still valid, as only the Nothing branch erases from the map. Without a live hole the
    // burst plays where it was last.
    if (it != _holes.end())
        if (Node* hole = it->second.Get())
            burst->transform().position = LocalUnder(*owner, WorldPosition(*hole));
    if (Node* particles = burst->Find("particles"))
        if (auto* effect = particles->GetComponent<ParticleEffect>())
            effect->Play();
    AudioManager::Instance().playEffectSound("get_medium_coin");
}

void RaidAnimManager::Release() {
    // Timers go first, so that no pending step adds a hole after the map is cleared. The
    // destructor calls this too; a second run finds both containers empty.
    for (TimerHandle& t : _timers)
        t.Cancel();
    _timers.clear();
    for (auto& [index, hole] : _holes)
        if (Node* h = hole.Get(); h && !h->IsDestroying())
            Node::Destroy(*h);
    _holes.clear();
}

}  // namespace tolvaro
