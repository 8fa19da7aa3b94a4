/*
 * Shows rewards as visual effects and credits them to the profile as the effects finish.
 * showRewardAnim turns a list of items into a run of item and operation pairs, and RunNext plays
 * them one after another: an operation's done callback credits its item and starts the next.
 * showMultiRewardAnim instead launches its flights together and credits when the last has ended.
 * Operations reach popups and card screens through hooks in Services and HudServices, and call
 * done directly where a hook is unset, so a run doesn't stall. Slot bursts and coin booms keep
 * their nodes for reuse.
 */
#include "ui/EffectManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/CallOnce.h"
#include "core/EventManager.h"
#include "core/HookTables.h"
#include "core/LogManager.h"
#include "core/ParticleController.h"
#include "core/Util.h"
#include "data/ResManager.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/ui/Animator.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "model/GameUtil.h"
#include "profile/HProfileManager.h"
#include "ui/AudioManager.h"
#include "ui/EffectFlyController.h"
#include "ui/Hud.h"
#include "ui/HudServices.h"
#include "ui/StarController.h"

namespace tolvaro {
namespace {

constexpr std::string_view kTag = "EffectManager";
constexpr std::string_view kEffectPrefix = "Effect/Prefab/";
constexpr const char* kEffectBundle = "prefab.bdl";
constexpr const char* kEffectBundlePath = "Effect/prefab.bdl";
constexpr double kStarInterval = 0.15;
constexpr double kStarFlight = 0.55;
constexpr double kStarFade = 0.1;
// Caps the stars drawn, not the stars credited.
constexpr int kMaxStars = 5;

// Makes the controller types known to ScreenTemplate, which has to happen before a template naming
// them is built. The coin controller's registration stands for both flight controllers, so
// repeated calls return early; ParticleController has its own check because it may already be
// registered elsewhere.
void RegisterEffectComponents() {
    if (ScreenTemplate::IsRegistered("EffectFlyCoinController"))
        return;
    ScreenTemplate::Register<EffectFlyCoinController>("EffectFlyCoinController");
    ScreenTemplate::Register<EffectFlySpinController>("EffectFlySpinController");
    if (!ScreenTemplate::IsRegistered("ParticleController"))
        ScreenTemplate::Register<ParticleController>("ParticleController");
}

void ResetTransform(Node& node) {
    node.transform().position = {};
    node.transform().rotation = {};
    node.transform().scale = {1, 1, 1};
}

}  // namespace

// State of one showRewardAnim call, shared by the callbacks that carry it from item to item. The
// index marks the item now being shown, and it moves on only after that item is credited. The
// pairs aren't changed once the run starts, so references into them hold.
struct EffectManager::RewardRun {
    std::vector<std::pair<EffectOperation, Item>> pairs;
    size_t index = 0;
    bool hasItemToActivity = false;
    std::string reason;
    CardPackRewards cardPackRewards;
    Action callback;
};

// A function-local static is built on the first call, so the hook registration below can use it
// whatever order the static objects of different source files are initialized in.
EffectManager::Services& EffectManager::services() {
    static Services s;
    return s;
}

namespace {
const HookTables::Registration registration{HookTables::Of<&EffectManager::services>()};
}  // namespace

HookTable EffectManager::Services::Hooks() const {
    return HookTable::Of("EffectManager", *this)
        .Add("showCardPackRewards", showCardPackRewards)
        .Add("onGetOneCardReward", onGetOneCardReward)
        .Add("onAddNoCard", onAddNoCard)
        .Add("showWildCard", showWildCard)
        .Add("onGetCardChest", onGetCardChest)
        .Add("onGetEquipChest", onGetEquipChest);
}

void EffectManager::Awake() {
    SingletonPersistent::Awake();
    RegisterEffectComponents();
}

// Returns the template for a full effect path, keeping results by path. The prefix is cut off to
// get the prefab's name: "Effect/Prefab/jinbi" loads "jinbi" from the effect bundle. A path
// without the prefix is logged and gives null, and a null load result is stored like any other.
TemplatePtr EffectManager::LoadEffectTemplate(const std::string& path) {
    if (auto it = _effectTemplates.find(path); it != _effectTemplates.end())
        return it->second;
    if (!path.starts_with(kEffectPrefix)) {
        Log::Error(kTag, "LoadEffectTemplate(): not a built-in effect: " + path);
        return nullptr;
    }
    RegisterEffectComponents();
    const std::string name = path.substr(kEffectPrefix.size());
    TemplatePtr loaded =
        ResManager::Instance().LoadPrefab(kEffectBundle, kEffectBundlePath, name,
                                          ResManager::Deps::Skip, ResManager::Source::Packaged);
    _effectTemplates[path] = loaded;
    return loaded;
}

// Builds an effect under the given parent, or under the manager's own node when parent is null,
// and resets its transform so that the template's own offset doesn't count. Returns null when the
// template can't be loaded.
Node* EffectManager::getEffectObject(const std::string& path, Node* parent) {
    TemplatePtr tmpl = LoadEffectTemplate(path);
    if (!tmpl)
        return nullptr;
    Node& made = ScreenTemplate::Instantiate(*tmpl, parent ? parent : &node());
    ResetTransform(made);
    return &made;
}

// --- Reward runs ------------------------------------------------------------------------------

std::vector<Item> EffectManager::PrepareRewardList(const std::vector<Item>& items) {
    // Works on a copy: the loop reads the caller's list while mergeItems replaces the working one,
    // so no iterator is invalidated. Since the loop covers just the original entries, a box found
    // inside another box is not opened in turn.
    std::vector<Item> working = items;
    // Every box's contents join the list: a second box's coins would otherwise be shown by its
    // popup but never credited.
    for (const Item& item : items) {
        if ((item.itemType == ItemType::Box || item.itemType == ItemType::GiftBox) && item.items)
            working = GameUtil::mergeItems(working, *item.items);
    }
    // The sorted order is the order in which the run shows and credits the items.
    GameUtil::sortItems(working);
    return working;
}

// Picks the effect for an item type. An empty result means that the run leaves the item out
// altogether, neither showing nor crediting it, so adding a type to this switch also makes runs
// pay it.
EffectManager::EffectOperation EffectManager::OperationFor(ItemType type,
                                                           bool needShowDynamicCard) {
    Handle<EffectManager> self(this);
    // Wraps a member function so that it can be stored and called later. The handle covers the
    // manager being freed in between; then done still runs instead of the effect.
    auto bind = [self](void (EffectManager::*op)(Action, Node*, const Item&,
                                                 const CardPackRewards&)) -> EffectOperation {
        return [self, op](Action done, Node* target, const Item& item,
                          const CardPackRewards& rewards) {
            if (!self) {
                done();
                return;
            }
            (self.Get()->*op)(std::move(done), target, item, rewards);
        };
    };
    switch (type) {
        case ItemType::Coin:
        case ItemType::Spins:
        case ItemType::Gem:
        case ItemType::PetExp:
        case ItemType::PetFoodComm:
            return bind(&EffectManager::itemFlyEffect);
        case ItemType::Star:
            return bind(&EffectManager::PlayFlyStarEffect);
        case ItemType::Box:
        case ItemType::GiftBox:
            return bind(&EffectManager::ShowBoxEffect);
        case ItemType::RandomCard:
            return bind(&EffectManager::ShowRandomGoldenCardEffect);
        case ItemType::DynamicCard:
            // The caller's flag decides whether a dynamic card gets the real card display or the
            // stand-alone onAddNoCard step.
            return bind(needShowDynamicCard ? &EffectManager::ShowRandomGoldenCardEffect
                                            : &EffectManager::ShowFakeDynamicCardEffect);
        case ItemType::WildCard:
            return bind(&EffectManager::ShowWildCardEffect);
        case ItemType::WoodenChest:
        case ItemType::GoldenChest:
        case ItemType::MagicalChest:
            return bind(&EffectManager::ShowCardChestEffect);
        case ItemType::EquipWoodenChest:
        case ItemType::EquipGoldenChest:
        case ItemType::EquipMagicalChest:
            return bind(&EffectManager::ShowEquipChestEffect);
        // Nothing to show; credited (or stored) as their turn comes.
        case ItemType::Pet:
        case ItemType::ItemToActivity:
        case ItemType::RandomBuilding:
            return bind(&EffectManager::showImmediateEffect);
        // Shield, Attack, Raid, Card, Equip, PetFoodFree, QuestPayout, QuestBonusWheel: their
        // callers credit them (a box's cards and equipment by the box effect), so a run that
        // credited them too would pay twice.
        default:
            return {};
    }
}

// Starts a run that shows the items in turn and then calls back. An absent or empty list calls
// back immediately without counting as a run. A list whose items all lack an operation still goes
// through RunNext, which finds no pairs and finishes straight away.
void EffectManager::showRewardAnim(const std::optional<std::vector<Item>>& items, Action callback,
                                   const std::string& reason,
                                   const CardPackRewards& cardPackRewards,
                                   bool needShowDynamicCard) {
    if (!items || items->empty()) {
        if (callback)
            callback();
        return;
    }
    auto run = std::make_shared<RewardRun>();
    run->reason = reason;
    run->cardPackRewards = cardPackRewards;
    run->callback = std::move(callback);
    for (Item& item : PrepareRewardList(*items)) {
        EffectOperation op = OperationFor(item.itemType, needShowDynamicCard);
        if (!op)
            continue;
        // The type has to be read before the item is moved into the pairs on the following step.
        if (item.itemType == ItemType::ItemToActivity)
            run->hasItemToActivity = true;
        run->pairs.emplace_back(std::move(op), std::move(item));
    }
    // Counted up here and down when RunNext reaches the end, so _runs tells how many runs are in
    // progress.
    ++_runs;
    RunNext(run);
}

// Returns the caller-set landing place for gems, spins and coins. Null is a normal answer: the
// flight code then falls back to the HUD or slot targets.
Node* EffectManager::FlyTargetFor(ItemType type) const {
    switch (type) {
        case ItemType::Gem:
            return customGemHolder.Get();
        case ItemType::Spins:
            return customSpinHolder.Get();
        case ItemType::Coin:
            return customCoinHolder.Get();
        default:
            return nullptr;
    }
}

// Shows the pair at the current index, or closes the run when none is left. It calls itself again
// through done, so an operation that finishes immediately nests the next step inside this call.
void EffectManager::RunNext(std::shared_ptr<RewardRun> run) {
    if (run->index >= run->pairs.size()) {
        if (_runs > 0)
            --_runs;
        // The held tickets join their events once the whole run has been shown.
        if (run->hasItemToActivity)
            EventManager::Instance().TriggerEvent(EventManager::Keys::EventTicketsCredited);
        // The callback is taken out of the run before it is called, so the run no longer holds
        // what it captured and the callback may freely start another run.
        Action callback = std::move(run->callback);
        run->callback = {};
        if (callback)
            callback();
        return;
    }
    auto& [op, item] = run->pairs[run->index];
    Handle<EffectManager> self(this);
    // Completion is limited to one call, because a second would credit the following item before
    // it had been shown. The captured pointer keeps the run alive while an effect is still
    // playing.
    Action done = CallOnce([self, run] {
        const Item& presented = run->pairs[run->index].second;
        // Credit comes before the index moves on, so the profile already holds this item when the
        // next effect or the final callback runs.
        HProfileManager::Instance().addOneRewardItem(presented, run->reason);
        ++run->index;
        if (self)
            self->RunNext(run);
        else if (run->index >= run->pairs.size() && run->callback)
            run->callback();
    });
    op(done, FlyTargetFor(item.itemType), item, run->cardPackRewards);
}

// --- Effect operations ------------------------------------------------------------------------

void EffectManager::showImmediateEffect(Action done, Node*, const Item&, const CardPackRewards&) {
    // Finishing at once lets RunNext credit the item and go on within the same call.
    done();
}

void EffectManager::itemFlyEffect(Action done, Node* target, const Item& item,
                                  const CardPackRewards&) {
    // The zero position means that the flight starts where its template places it.
    DoPlayFlyEffect(std::move(done), target, &item, {});
}

// Launches one flight for an item and calls back when it ends. Each early exit also calls back, so
// callers that wait or count can rely on it. The item pointer is used during this call alone and
// isn't kept by the flight, so it may point into a local list.
void EffectManager::DoPlayFlyEffect(Action endCallback, Node* customTransform, const Item* item,
                                    Vector3 position) {
    Action done = CallOnce(std::move(endCallback));
    if (!item) {
        done();
        return;
    }
    std::string path;
    Node* target = customTransform;
    switch (item->itemType) {
        case ItemType::Coin:
            path = "Effect/Prefab/jinbi";
            break;
        case ItemType::Spins:
            path = "Effect/Prefab/tilipingfeixiang";
            break;
        case ItemType::Gem:
            path = "Effect/Prefab/fly_gems";
            // Gems fly with the spin controller, whose own fallback is the slot's centre. Choosing
            // the coin counter here, before the holder is set, sends them there instead.
            if (!target) {
                if (const Hud* hud = Hud::Current())
                    target = hud->CoinTarget();
            }
            break;
        case ItemType::PetExp:
        case ItemType::PetFoodComm: {
            const bool exp = item->itemType == ItemType::PetExp;
            path = exp ? "Effect/Prefab/fly_pet_exp" : "Effect/Prefab/fly_pet_food";
            // Pet items look for a target in three steps: the caller's, then the experience or
            // food holder, then the slot's pet button.
            if (!target)
                target = exp ? customPetExpHolder.Get() : customPetFoodHolder.Get();
            if (!target && hudServices().slotPetButton)
                target = hudServices().slotPetButton();
            break;
        }
        default:
            break;
    }
    // Types without a path above and templates that failed to load end the same way: logged, then
    // done.
    TemplatePtr tmpl = path.empty() ? nullptr : LoadEffectTemplate(path);
    if (!tmpl) {
        Log::Error(kTag, "Unsupported item type for flying: " + item->DisplayText(1) + " (" +
                             ItemTypeName(item->itemType) + ")");
        done();
        return;
    }
    Node& effect = ScreenTemplate::Instantiate(*tmpl, &node());
    // A position of exactly (0, 0, 0) counts as not given. Any other is a world point and is made
    // relative to the manager's node: (5, 3, 0) with the node at (1, 1, 0) gives (4, 2, 0).
    if (!(position == Vector3{})) {
        const Vector3 layer = WorldPosition(node());
        effect.transform().position = {position.x - layer.x, position.y - layer.y,
                                       position.z - layer.z};
    }
    EffectFlyController* flight = nullptr;
    // Coins need the coin controller on the effect's root; the other flying types share the spin
    // controller, which receives its target through setSpinHolder.
    if (item->itemType == ItemType::Coin) {
        if (auto* coin = effect.GetComponent<EffectFlyCoinController>()) {
            coin->setCoinHolder(target);
            flight = coin;
        }
    } else if (auto* spin = effect.GetComponent<EffectFlySpinController>()) {
        spin->setSpinHolder(target);
        flight = spin;
    }
    if (!flight) {
        Log::Error(kTag, "DoPlayFlyEffect(): " + path + " has no flight controller");
        // The effect was already built, so it has to be removed here; no flight will do it.
        Node::Destroy(effect);
        done();
        return;
    }
    // Show's own ending calls Destroy on this node before the callback runs, so the callback goes
    // through a handle and not a plain pointer.
    Handle<Node> instance(&effect);
    flight->Show([instance, done] {
        if (Node* n = instance.Get())
            Node::Destroy(*n);
        done();
    });
}

// Sends up to five stars to the target, staggered by 0.15 s, and finishes with the last one. With
// five, the last leaves after 0.6 s, lands at 1.15 s and has faded at 1.25 s. Without a given
// target the stars fly to the HUD's star counter.
void EffectManager::PlayFlyStarEffect(Action done, Node* target, const Item& item,
                                      const CardPackRewards&) {
    done = CallOnce(std::move(done));
    if (!target) {
        if (const Hud* hud = Hud::Current(); hud && hud->Stars())
            target = &hud->Stars()->node();
    }
    TemplatePtr tmpl = ResManager::Instance().LoadScenePrefab("Common", "CommonFlyStar");
    // The count is clamped as 64-bit before it is narrowed, so a huge value can't wrap. A count of
    // 8 draws 5 stars; 0 or a negative count draws none and finishes at once.
    const int stars = static_cast<int>(std::clamp<int64_t>(item.itemCount, -1, kMaxStars));
    if (!tmpl || !target || stars <= 0) {
        done();
        return;
    }
    Handle<Node> targetHandle(target);
    for (int i = 0; i < stars; ++i) {
        Node& star = ScreenTemplate::Instantiate(*tmpl, &node());
        ResetTransform(star);
        Handle<Node> starHandle(&star);
        // Delays rise with i and the flights last equally long, so the highest index is the star
        // whose end stands for the whole effect.
        const bool last = i + 1 == stars;
        Timer::Post(i * kStarInterval, [starHandle, targetHandle, last, done] {
            Node* s = starHandle.Get();
            Node* icon = s ? s->Find("icon") : nullptr;
            // The star or its target may be gone by the time the delay is over. The last star
            // still reports done in that case, or the run would wait forever.
            if (!s || !icon || !targetHandle) {
                if (s)
                    Node::Destroy(*s);
                if (last)
                    done();
                return;
            }
            // The target is read at launch and not when the stars are made, so a counter that
            // moved during the delay is still hit.
            const Vector3 to = WorldPosition(*targetHandle);
            const Vector3 parent = icon->parent() ? WorldPosition(*icon->parent()) : Vector3{};
            Handle<Node> iconHandle(icon);
            DOLocalMove(*icon, {to.x - parent.x, to.y - parent.y, to.z - parent.z}, kStarFlight,
                        Ease::Linear, [starHandle, iconHandle, last, done] {
                            auto finish = [starHandle, last, done] {
                                if (Node* n = starHandle.Get())
                                    Node::Destroy(*n);
                                if (last)
                                    done();
                            };
                            Image* sprite =
                                iconHandle ? iconHandle->GetComponent<Image>() : nullptr;
                            // Without an Image there is nothing to fade, so the star is removed on
                            // landing.
                            if (!sprite) {
                                finish();
                                return;
                            }
                            // A tween that isn't active after starting may not call back, so
                            // finish is called directly. Should both happen, the handle and the
                            // single-call done make the repeat harmless.
                            if (!DOFade(*sprite, 0, kStarFade, Ease::Linear, finish).IsActive())
                                finish();
                        });
        });
    }
}

// Credits the cards and equipment inside a box, opens the matching popup, and continues with the
// card pack rewards when it closes. The box's other contents aren't credited here:
// PrepareRewardList has merged them into the run, where they take their own turn.
void EffectManager::ShowBoxEffect(Action done, Node*, const Item& item,
                                  const CardPackRewards& rewards) {
    done = CallOnce(std::move(done));
    if (!item.items) {
        done();
        return;
    }
    auto& profiles = HProfileManager::Instance();
    std::string equips, cards, others;
    for (const Item& inner : *item.items) {
        // Item counts are 64-bit while the profile calls get 32-bit ones: negatives become 0 and
        // larger values stop at the 32-bit maximum.
        const int32_t count = static_cast<int32_t>(
            std::clamp<int64_t>(inner.itemCount, 0, std::numeric_limits<int32_t>::max()));
        if (inner.itemType == ItemType::Equip) {
            profiles.AddEquip(inner.itemId, count);
            // The log lists are comma-terminated: ids 12 and 7 give "12,7,". Other contents are
            // written as type and count, so type 3 with 50 gives "3:50,".
            equips += std::to_string(inner.itemId) + ",";
        } else if (inner.itemType == ItemType::Card) {
            profiles.AddCard(inner.itemId, count);
            cards += std::to_string(inner.itemId) + ",";
        } else {
            others += std::to_string(static_cast<int32_t>(inner.itemType)) + ":" +
                      std::to_string(inner.itemCount) + ",";
        }
    }
    // Holds its own copy of the card rewards, since the popup can close long after this call has
    // returned.
    auto followUp = [rewards, done] {
        if (services().showCardPackRewards)
            services().showCardPackRewards(rewards, done);
        else
            done();
    };
    // A popup that could not open has not called back; one that closed while opening has, and
    // the follow-up runs once either way.
    Action once = CallOnce(followUp);
    const HudServices& hud = hudServices();
    if (item.itemType == ItemType::GiftBox) {
        // An unset hook and a popup that reports it didn't open are treated alike: the follow-up
        // runs straight away.
        if (!hud.popupGiftBoxReward || !hud.popupGiftBoxReward(item, once))
            once();
    } else if (item.itemType == ItemType::Box) {
        if (!hud.popupBoxReward || !hud.popupBoxReward(item, once))
            once();
    } else {
        done();
    }
    // The box's equipment, credited above, goes onto the merge board.
    if (!equips.empty())
        EventManager::Instance().TriggerEvent(EventManager::Keys::InGameEquipObtained);
    // Logged when the popup is requested, without waiting for the player to close it.
    LogManager::logBoxGet(item.itemId, others, cards, equips);
}

void EffectManager::ShowRandomGoldenCardEffect(Action done, Node*, const Item& item,
                                               const CardPackRewards& rewards) {
    done = CallOnce(std::move(done));
    if (!services().onGetOneCardReward) {
        done();
        return;
    }
    // The card shown is the first one listed inside the item; with no list or an empty one, a
    // default Item is passed on.
    Item card = item.items && !item.items->empty() ? item.items->front() : Item{};
    services().onGetOneCardReward(card, rewards, done);
}

void EffectManager::ShowFakeDynamicCardEffect(Action done, Node*, const Item&,
                                              const CardPackRewards& rewards) {
    done = CallOnce(std::move(done));
    // This path receives no item, just the card pack rewards, so it shows nothing for the dynamic
    // card itself.
    if (services().onAddNoCard)
        services().onAddNoCard(rewards, done);
    else
        done();
}

void EffectManager::ShowWildCardEffect(Action done, Node*, const Item& item,
                                       const CardPackRewards&) {
    done = CallOnce(std::move(done));
    // The hook now owns the completion: the run stays on this item until the hook calls done.
    if (services().showWildCard)
        services().showWildCard(item, done);
    else
        done();
}

void EffectManager::ShowCardChestEffect(Action done, Node*, const Item& item,
                                        const CardPackRewards& rewards) {
    done = CallOnce(std::move(done));
    if (services().onGetCardChest)
        services().onGetCardChest(item, rewards, done);
    else
        done();
}

void EffectManager::ShowEquipChestEffect(Action done, Node*, const Item& item,
                                         const CardPackRewards&) {
    done = CallOnce(std::move(done));
    if (services().onGetEquipChest)
        services().onGetEquipChest(item, done);
    else
        done();
}

// --- Other effects ----------------------------------------------------------------------------

void EffectManager::showMultiRewardAnim(const std::optional<std::vector<Item>>& items,
                                        const std::vector<Vector3>& posList, Action callback,
                                        const std::string& reason) {
    // Launches one flight per item, all together, and credits the merged list once they have all
    // ended. Positions pair with items by index; an item beyond the end of posList starts at its
    // template's place.
    if (!items || items->empty()) {
        if (callback)
            callback();
        return;
    }
    auto credits = std::make_shared<std::vector<Item>>(GameUtil::mergeItems({}, *items));
    // The counter is set to the full number before the first launch, so a flight that ends
    // immediately can't bring it to zero while others are still to come.
    auto left = std::make_shared<size_t>(items->size());
    auto finish = [credits, left, callback, reason] {
        // Three flights count 3, 2, 1, 0 and pay at 0. The zero test comes first because the
        // counter is unsigned: decrementing it again would wrap to a huge number.
        if (*left == 0 || --*left > 0)
            return;
        for (const Item& item : *credits)
            HProfileManager::Instance().addOneRewardItem(item, reason);
        if (callback)
            callback();
    };
    // The loop runs on its own copy because a flight can finish inside DoPlayFlyEffect, and the
    // callback might then change the caller's list.
    const std::vector<Item> flights = *items;
    for (size_t i = 0; i < flights.size(); ++i) {
        const Vector3 from = i < posList.size() ? posList[i] : Vector3{};
        // Passing no target leaves the choice to the fallbacks for the item's type.
        DoPlayFlyEffect(finish, nullptr, &flights[i], from);
    }
}

// Rolls the label from one number to another over one second, slowing towards the end. Equal
// numbers leave the text untouched.
void EffectManager::showNumChangeAnim(Text& label, int64_t originNum, int64_t currentNum) {
    if (originNum == currentNum)
        return;
    Handle<Text> handle(&label);
    Tween::To(
        &label, static_cast<double>(originNum), static_cast<double>(currentNum), 1.0,
        [handle](double v) {
            if (Text* t = handle.Get())
                t->text = Util::toThreeParts(static_cast<int64_t>(std::llround(v)));
        },
        Ease::OutQuad,
        [handle, currentNum] {
            // The last text is written from the integer itself. The tween works in doubles, which
            // are exact for whole numbers only up to 2^53, so a very large amount could end
            // slightly off.
            if (Text* t = handle.Get())
                t->text = Util::toThreeParts(currentNum);
        },
        [handle] { return static_cast<bool>(handle); });
}

size_t EffectManager::SlotWinPoolSize(SlotWinLevel level) const {
    // Levels 1 to 3 map to pools 0 to 2; a level outside that range has no pool and counts as
    // empty.
    const int index = static_cast<int>(level) - 1;
    if (index < 0 || index >= 3)
        return 0;
    return slotWinCoinArr[index].size();
}

// Plays the coin burst for a win level at a world point, reusing an idle instance of that level if
// there is one. Bursts that overlap each get their own instance, so a pool grows to the largest
// number played at once.
void EffectManager::showSlotWinCoin(SlotWinLevel level, Node& parent, Vector3 pos) {
    const int index = static_cast<int>(level) - 1;
    if (index < 0 || index >= 3)
        return;
    const std::string& burst = animNames[index];
    auto particlesOf = [&burst](Node* n) -> ParticleEffect* {
        Node* child = n ? n->Find(burst) : nullptr;
        return child ? child->GetComponent<ParticleEffect>() : nullptr;
    };
    auto& pool = slotWinCoinArr[index];
    // Instances freed along with their parent leave empty handles, which are dropped before the
    // search.
    std::erase_if(pool, [](const Handle<Node>& h) { return !h; });
    Node* instance = nullptr;
    for (const auto& h : pool) {
        ParticleEffect* p = particlesOf(h.Get());
        // An instance still playing is passed over; restarting it would cut its burst short.
        if (p && !p->isPlaying()) {
            instance = h.Get();
            break;
        }
    }
    if (!instance) {
        TemplatePtr tmpl = LoadEffectTemplate(std::string(kEffectPrefix) + burst);
        if (!tmpl)
            return;
        instance = &ScreenTemplate::Instantiate(*tmpl, &parent);
        pool.emplace_back(instance);
        // Once per instance: a reused burst keeps the listener it got when it was made.
        if (ParticleEffect* made = particlesOf(instance)) {
            // Switching the node off instead of destroying it keeps the instance available for the
            // next win.
            Handle<Node> burstNode(&made->node());
            made->onStopped.AddListener([burstNode] {
                if (Node* n = burstNode.Get())
                    n->SetActive(false);
            });
        }
    }
    // The burst starts where the slot's coins come from: `pos` is a world point.
    const Vector3 parentWorld = instance->parent() ? WorldPosition(*instance->parent()) : Vector3{};
    instance->transform().position = {pos.x - parentWorld.x, pos.y - parentWorld.y,
                                      pos.z - parentWorld.z};
    ParticleEffect* particles = particlesOf(instance);
    if (!particles)
        return;
    particles->node().SetActive(true);
    particles->Play();
    AudioManager::Instance().playEffectSound(audioNames[index], false);
}

// Plays a named burst at a world point, with one kept instance per name. Calling it again with the
// same name moves that instance and plays it again instead of adding a second.
void EffectManager::showCoinBoomEffect(const std::string& particleName, Vector3 pos) {
    Node* instance = nullptr;
    if (auto it = dontDestroyParticleDic.find(particleName); it != dontDestroyParticleDic.end())
        instance = it->second.Get();
    // Covers both a name not used before and an instance that has since been freed, whose handle
    // is empty; the new one takes over the entry.
    if (!instance) {
        instance = getEffectObject(std::string(kEffectPrefix) + particleName);
        if (!instance)
            return;
        dontDestroyParticleDic[particleName] = Handle<Node>(instance);
        // The search passes true to take in inactive children, which matters because the stop
        // listener leaves the instance switched off.
        if (auto* made = instance->GetComponentInChildren<ParticleEffect>(true)) {
            Handle<Node> handle(instance);
            made->onStopped.AddListener([handle] {
                if (Node* n = handle.Get())
                    n->SetActive(false);
            });
        }
    }
    const Vector3 layer = WorldPosition(node());
    instance->transform().position = {pos.x - layer.x, pos.y - layer.y, pos.z - layer.z};
    auto* particles = instance->GetComponentInChildren<ParticleEffect>(true);
    if (!particles)
        return;
    // The node has to be active again before Play, since the previous burst's end switched it off.
    instance->SetActive(true);
    particles->Play();
}

}  // namespace tolvaro
