#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ServiceHooks.h"
#include "core/SingletonPersistent.h"
#include "engine/Assets.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "model/Item.h"
#include "model/Reward.h"
#include "model/SlotWinLevel.h"

namespace tolvaro {

class Text;

// Turns granted items into what the player sees (coins and spins flying to their counters,
// stars flying to the star widget, box and card popups) and credits each item to the profile
// when its presentation ends; also the slot's coin bursts, coin booms, rolling numbers and
// effect objects by path. Its own node is the effect layer, the parent of every effect it
// creates. Main thread only.
class EffectManager : public SingletonPersistent<EffectManager> {
  public:
    using Action = std::function<void()>;
    // Effects are designed in world units; the UI canvas (640 wide) has this many per unit.
    static constexpr float kCanvasUnitsPerWorldUnit = 100;
    using CardPackRewards = std::optional<std::vector<Reward>>;
    // One item's presentation: it calls its completion exactly once.
    using EffectOperation =
        std::function<void(Action done, Node* target, const Item& item, const CardPackRewards&)>;

    // What the presentation asks of the features above the UI framework (the card and
    // equipment popups). An unset hook completes at once: the item is credited without its
    // popup. A box's equipment (InGameEquipObtained) and the event tickets of a run
    // (EventTicketsCredited, once the run ends) are told on the event bus.
    struct Services {
        // Box and gift-box popups: (item, follow-up when closed).
        // Climbs: the card screens that show a box, a card, a wild card or a card chest are
        // cards/', above ui/.
        std::function<void(const CardPackRewards&, Action)> showCardPackRewards;
        std::function<void(const Item& card, const CardPackRewards&, Action)> onGetOneCardReward;
        std::function<void(const CardPackRewards&, Action)> onAddNoCard;
        std::function<void(const Item&, Action)> showWildCard;
        std::function<void(const Item&, const CardPackRewards&, Action)> onGetCardChest;
        // Climbs: the equipment chests' queue is merge/'s, above ui/.
        std::function<void(const Item&, Action)> onGetEquipChest;
        // Every hook by name, with whether it is set.
        HookTable Hooks() const;
    };
    static Services& services();

    Handle<Node> customCoinHolder;
    Handle<Node> customSpinHolder;
    Handle<Node> customGemHolder;
    Handle<Node> customPetFoodHolder;
    Handle<Node> customPetExpHolder;
    std::array<std::string, 3> animNames{"xiaojinbi", "zhongjinbi", "dajinbi"};
    std::array<std::string, 3> audioNames{"get_small_coin", "get_medium_coin", "get_big_coin"};

    // Presents `items` one after another and credits each as its effect ends, then calls
    // `callback` once. The caller's records are never changed.
    void showRewardAnim(const std::optional<std::vector<Item>>& items, Action callback,
                        const std::string& reason = {}, const CardPackRewards& cardPackRewards = {},
                        bool needShowDynamicCard = false);
    // Flies every item at once from its own start position; credits the summed items when the
    // last flight ends, then calls `callback`.
    void showMultiRewardAnim(const std::optional<std::vector<Item>>& items,
                             const std::vector<Vector3>& posList, Action callback,
                             const std::string& reason = {});
    // One flight of a coin, spin, gem, pet-experience or pet-food item; `position` (0, 0, 0)
    // starts where the template places itself.
    void DoPlayFlyEffect(Action endCallback, Node* customTransform, const Item* item,
                         Vector3 position);
    void showNumChangeAnim(Text& label, int64_t originNum, int64_t currentNum);
    // The coin burst of a slot win of level 1 to 3 under `parent`, at the world point `pos`
    // (the reels' coin-animation centre).
    void showSlotWinCoin(SlotWinLevel level, Node& parent, Vector3 pos);
    void showCoinBoomEffect(const std::string& particleName, Vector3 pos);
    // An instance of the built-in effect template at `path` ("Effect/Prefab/jinbi") under
    // `parent` (the effect layer when null) with its transform reset; null when there is none.
    Node* getEffectObject(const std::string& path, Node* parent = nullptr);
    // The template itself (built-in effects, loaded once).
    TemplatePtr LoadEffectTemplate(const std::string& path);

    // The effect operations, one per kind of item.
    void itemFlyEffect(Action done, Node* target, const Item& item, const CardPackRewards&);
    void PlayFlyStarEffect(Action done, Node* target, const Item& item, const CardPackRewards&);
    void ShowBoxEffect(Action done, Node* target, const Item& item, const CardPackRewards&);
    void ShowRandomGoldenCardEffect(Action done, Node*, const Item& item,
                                    const CardPackRewards& rewards);
    void ShowFakeDynamicCardEffect(Action done, Node*, const Item&, const CardPackRewards& rewards);
    void ShowWildCardEffect(Action done, Node*, const Item& item, const CardPackRewards&);
    void ShowCardChestEffect(Action done, Node*, const Item& item, const CardPackRewards& rewards);
    void ShowEquipChestEffect(Action done, Node*, const Item& item, const CardPackRewards&);
    void showImmediateEffect(Action done, Node*, const Item&, const CardPackRewards&);

    // The item list a run presents, in order: copies of the caller's items with the contents of
    // every box merged in, sorted by presentation priority.
    static std::vector<Item> PrepareRewardList(const std::vector<Item>& items);
    // The operation that presents an item of this type; empty for types that are credited
    // without being shown.
    EffectOperation OperationFor(ItemType type, bool needShowDynamicCard);

    // Runs under way (tests).
    size_t RunningRewardRuns() const { return _runs; }
    size_t SlotWinPoolSize(SlotWinLevel level) const;

  protected:
    void Awake() override;

  private:
    struct RewardRun;
    void RunNext(std::shared_ptr<RewardRun> run);
    Node* FlyTargetFor(ItemType type) const;

    std::array<std::vector<Handle<Node>>, 3> slotWinCoinArr;
    std::map<std::string, Handle<Node>> dontDestroyParticleDic;
    std::map<std::string, TemplatePtr> _effectTemplates;
    size_t _runs = 0;
};

}  // namespace tolvaro
