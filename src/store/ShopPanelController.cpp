/*
 * Runs the store as a side panel: a top bar with the player's totals over a scrolling list of
 * catalogue sections. Create() makes the node from its template and calls init(), which binds
 * widgets, subscribes to the event bus and fills what it can. The sections need the store's
 * catalogue, so initProductView() gives up quietly while that is absent and is tried again from
 * onPreEnter() and the catalogue events. onEnter() and onLeave() are a pair: they slide the top
 * bar, push and pop the shop scene, and lend this panel's nodes to the effect manager.
 */
#include "store/ShopPanelController.h"

#include "core/EventManager.h"
#include "core/LogicSceneStack.h"
#include "core/Util.h"
#include "data/ResManager.h"
#include "data/TableManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "model/ItemChangeEventParam.h"
#include "profile/HProfileManager.h"
#include "store/StoreManager.h"
#include "ui/EffectManager.h"
#include "ui/Hud.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

// Gives the top bar half the HUD's panel switch time, so its slide is over before the whole switch
// is. Without a HUD it falls back to 0.25, which is what a switch time of 0.5 would give.
double HalfSwitchTime() {
    const Hud* hud = Hud::Current();
    return hud ? hud->SwitchPanelTime() / 2 : 0.25;
}

}  // namespace

ShopPanelController* ShopPanelController::Create(Node& parent) {
    UIManager::Instance();
    TemplatePtr prefab = ResManager::Instance().LoadScenePrefab("Store", "ShopPanel");
    if (!prefab) {
        Log::Error(ClassName, "Create(): no template ShopPanel");
        return nullptr;
    }
    Node& panel = ScreenTemplate::Instantiate(*prefab, &parent);
    auto& controller = panel.AddComponent<ShopPanelController>();
    controller.init();
    return &controller;
}

void ShopPanelController::init() {
    NodeBinder bind(node(), "ShopPanel");
    topNode = bind.Find("Top");
    coinLabel = bind.Get<Text>("Top/Coin");
    energyLabel = bind.Get<Text>("Top/Spin");
    gemNode = bind.Find("Top/GemNode");
    gemLabel = bind.Get<Text>("Top/GemNode/Gem");
    petExpLabel = bind.Get<Text>("Top/PetExp");
    coinHolder = bind.Find("Top/CoinHolder");
    spinHolder = bind.Find("Top/SpinHolder");
    gemHolder = bind.Find("Top/GemHolder");
    petExpHolder = bind.Find("Top/PetExpHolder");
    contentNode = bind.Find("TableView/Content");
    if (Node* top = topNode.Get()) {
        // The resting height must be read before the first MoveTop(), since later reads would see
        // a shifted bar. With a template height of 500 the bar waits at 650 while the panel is
        // away and returns to 500 in onEnter().
        topNodeOriginY = top->transform().position.y;
        MoveTop(topNodeOriginY + kTopNodeOffset);
    }
    EventManager& events = EventManager::Instance();
    _connections += events.AddListener(EventManager::Keys::ItemChanged, this,
                                       &ShopPanelController::OnItemChanged);
    _connections += events.AddListener(EventManager::Keys::OnStoreUpdate, this,
                                       &ShopPanelController::OnStoreUpdate);
    _connections += events.AddListener(EventManager::Keys::StoreManagerInit, this,
                                       &ShopPanelController::OnCatalogue);
    _connections += events.AddListener(EventManager::Keys::StoreLevelUpOver, this,
                                       &ShopPanelController::OnCatalogue);
    // Runs last, so a catalogue that is already in gets its sections now; otherwise the listeners
    // above build them when it arrives.
    refreshUI();
}

void ShopPanelController::refreshUI() {
    HProfileManager& profile = HProfileManager::Instance();
    if (Text* coins = coinLabel.Get())
        coins->text = Util::toThreeParts(profile.Coins());
    if (Text* spins = energyLabel.Get())
        spins->text = Util::toThreeParts(profile.Spins());
    if (Text* gems = gemLabel.Get())
        gems->text = Util::toThreeParts(profile.Gems());
    initProductView();
}

// Can be called repeatedly: sections are built on the first successful run and refreshed
// afterwards. The early returns leave isInit false, which makes onPreEnter() try again.
void ShopPanelController::initProductView() {
    if (!StoreManager::HasInstance() || !StoreManager::Instance().isInit())
        return;
    Node* content = contentNode.Get();
    if (!content)
        return;
    if (Node* gems = gemNode.Get())
        gems->SetActive(TableManager::isFunctionOpen("equip"));
    for (ItemType kind : StoreSections::kOrder)
        _sections.BuildOrRefresh(*content, kind, *this);
    // Layout waits until the loop has handled the whole order, so a section added on a later run
    // is placed together with those that were already there.
    _sections.Layout(*content);
    _sections.RefreshLocalizedPrice();
    isInit = true;
}

void ShopPanelController::scrollToView(int viewType) {
    show();
    // The section and the content node are looked up when the timer fires, not when it is set, so
    // sections built during the delay are found. A block at y = -500 puts the content at -10 + 500
    // = 490, which leaves the block 10 below the top edge.
    _scrollTimer = Timer::Delay(kScrollDelay, [this, viewType] {
        const ItemType kind = StoreSections::OpenTypeSection(viewType);
        Node* block = _sections.Block(kind);
        Node* content = contentNode.Get();
        if (block && content)
            content->transform().position.y = -kScrollMargin - block->transform().position.y;
    });
}

void ShopPanelController::show() {
    node().SetActive(true);
}

void ShopPanelController::hide() {
    node().SetActive(false);
}

void ShopPanelController::onPreEnter() {
    if (!isInit)
        initProductView();
}

void ShopPanelController::onEnter() {
    MoveTop(topNodeOriginY);
    // The flag keeps the scene stack balanced: entering twice in a row pushes one scene, and
    // onLeave() or OnDestroy() pops only what was pushed here.
    if (!_entered) {
        _entered = true;
        LogicSceneStack::Instance().pushLogicScene(LogicScene::shop);
    }
    if (EffectManager::HasInstance()) {
        EffectManager& effects = EffectManager::Instance();
        effects.customCoinHolder = coinHolder;
        effects.customSpinHolder = spinHolder;
        effects.customGemHolder = gemHolder;
        effects.customPetExpHolder = petExpHolder;
        // Pet food has no holder of its own in this panel and shares the one for pet experience.
        effects.customPetFoodHolder = petExpHolder;
    }
}

void ShopPanelController::onLeave(PanelEnum) {
    MoveTop(topNodeOriginY + kTopNodeOffset);
    if (_entered) {
        _entered = false;
        if (LogicSceneStack::HasInstance())
            LogicSceneStack::Instance().popLogicScene();
    }
    // Takes back the five holders lent in onEnter(), so the effect manager keeps no reference to a
    // panel that has left the screen.
    if (EffectManager::HasInstance()) {
        EffectManager& effects = EffectManager::Instance();
        effects.customCoinHolder.Reset();
        effects.customSpinHolder.Reset();
        effects.customGemHolder.Reset();
        effects.customPetExpHolder.Reset();
        effects.customPetFoodHolder.Reset();
    }
}

// Slides the top bar to a local height, starting from wherever it stands now; x and z are kept.
void ShopPanelController::MoveTop(float y) {
    Node* top = topNode.Get();
    if (!top)
        return;
    Vector3 to = top->transform().position;
    to.y = y;
    // A quick leave after an enter finds the earlier slide still running. It is ended first, or
    // two tweens would write the same position.
    Tween::Kill(top);
    DOLocalMove(*top, to, HalfSwitchTime(), Ease::Linear);
}

void ShopPanelController::movePanel(float posX) {
    PlaceNode(node(), posX);
}

void ShopPanelController::panelMoveAnim(float posX, std::function<void()> moveEnd) {
    SlideNode(node(), posX, std::move(moveEnd));
}

// The event only tells which kind of item changed; the number shown is read afresh from the
// profile. Other kinds, and parameters of another type, are ignored.
void ShopPanelController::OnItemChanged(IEventParam* param) {
    auto* changed = dynamic_cast<ItemChangeEventParam*>(param);
    if (!changed)
        return;
    HProfileManager& profile = HProfileManager::Instance();
    if (changed->ItemType == ItemType::Coin && coinLabel)
        coinLabel->text = Util::toThreeParts(profile.Coins());
    else if (changed->ItemType == ItemType::Spins && energyLabel)
        energyLabel->text = Util::toThreeParts(profile.Spins());
    else if (changed->ItemType == ItemType::Gem && gemLabel)
        gemLabel->text = Util::toThreeParts(profile.Gems());
}

void ShopPanelController::OnCatalogue(IEventParam*) {
    initProductView();
}

void ShopPanelController::OnStoreUpdate(IEventParam*) {
    _sections.RefreshLocalizedPrice();
}

void ShopPanelController::buyCardChest(const std::string& chestId) {
    StoreManager::Instance().chestPurchases().buyCardChest(chestId);
}

void ShopPanelController::BuyEquipChest(const std::string& chestId) {
    StoreManager::Instance().chestPurchases().BuyEquipChest(chestId);
}

const ChestPurchases& ShopPanelController::purchases() {
    return StoreManager::Instance().chestPurchases();
}

// Covers a panel destroyed while it is still entered, when no onLeave() has popped its scene.
// Listeners go first, so no event reaches a panel being torn down.
void ShopPanelController::OnDestroy() {
    _connections.Clear();
    if (_entered && LogicSceneStack::HasInstance())
        LogicSceneStack::Instance().popLogicScene();
    _entered = false;
}

}  // namespace tolvaro
