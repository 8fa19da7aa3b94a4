/*
 * Shows the store as a popup over the catalogue of the player's island. createAndPopup() fetches
 * the catalogue first and opens the popup only on success; Init() then binds the widgets, and
 * Open() reads the arguments, subscribes, fills the labels and sections and pushes the shop scene.
 * The origin numbers hold the last totals handled, from which the label animations start.
 * OnDestroy() undoes what Open() set up and runs the close action.
 */
#include "store/StoreController.h"

#include "core/EventManager.h"
#include "core/LogManager.h"
#include "core/LogicSceneStack.h"
#include "core/SceneSwitcher.h"
#include "core/Util.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "model/ItemChangeEventParam.h"
#include "profile/HProfileManager.h"
#include "store/StoreManager.h"
#include "ui/EffectManager.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "StoreController";
constexpr float kScrollMargin = 30;
}  // namespace

// The close action has two ways to run: here, when the catalogue or the popup fails, or in
// OnDestroy() once a popup holds it. Callers can therefore use it for cleanup in either case,
// while `callback` runs only after a successful opening.
void StoreController::createAndPopup(int32_t openType, std::function<void()> callback,
                                     std::function<void()> closeCallback) {
    const int32_t island =
        HProfileManager::HasInstance() ? HProfileManager::Instance().IslandId() : 0;
    StoreManager::Instance().getStoreData(island, [openType, callback = std::move(callback),
                                                   closeCallback = std::move(closeCallback)](
                                                      const std::string& result) {
        if (result != "ok") {
            Log::Warning(kTag, "createAndPopup(): no catalogue (" + result + ")");
            if (closeCallback)
                closeCallback();
            return;
        }
        // The order of these arguments is a contract with Open(), which reads the open type at 0
        // and the close action at 1, by exact type.
        auto* popup = UIManager::Instance().OpenPopup<StoreController>({openType, closeCallback});
        if (!popup) {
            if (closeCallback)
                closeCallback();
            return;
        }
        StoreManager::Instance().storeUI = popup;
        const std::string scene =
            SceneSwitcher::Current() ? SceneSwitcher::Current()->getShowSceneName() : "none";
        LogManager::logShopShow(scene);
        if (callback)
            callback();
    });
}

void StoreController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    coinLabel = bind.Get<Text>("Top/Coin");
    energyLabel = bind.Get<Text>("Top/Spin");
    gemLabel = bind.Get<Text>("Top/Gem");
    petExpLabel = bind.Get<Text>("Top/PetExp");
    petExpRoot = bind.Find("Top/PetExpRoot");
    contentNode = bind.Find("TableView/Content");
    BindClick(bind.Get<Button>("CloseButton"), this, &StoreController::onClose);
}

void StoreController::Open(const Args& args) {
    // Missing arguments are allowed: the popup then opens at the top and has no close action.
    openType = ArgAt<int32_t>(args, 0).value_or(kOpenAtTop);
    closeCallback = ArgAt<std::function<void()>>(args, 1).value_or(nullptr);
    UIPopupBase::Open(args);
    EventManager& events = EventManager::Instance();
    _connections +=
        events.AddListener(EventManager::Keys::ItemChanged, this, &StoreController::OnItemChanged);
    _connections += events.AddListener(EventManager::Keys::OnStoreUpdate, this,
                                       &StoreController::OnStoreUpdate);
    refreshUI();
    LogicSceneStack::Instance().pushLogicScene(LogicScene::shop);
    _pushedScene = true;
    // The list scrolls once it has been laid out, on the next frame.
    _scrollTimer = Timer::Delay(0, [this] { ScrollToOpenType(); });
}

void StoreController::refreshUI() {
    HProfileManager& profile = HProfileManager::Instance();
    // Sets the starting points for the number animations in OnItemChanged(), so the first change
    // counts from the totals shown here.
    originCoin = profile.Coins();
    originSpin = profile.Spins();
    originGems = profile.Gems();
    if (Text* coins = coinLabel.Get())
        coins->text = Util::toThreeParts(originCoin);
    if (Text* spins = energyLabel.Get())
        spins->text = Util::toThreeParts(originSpin);
    if (Text* gems = gemLabel.Get())
        gems->text = Util::toThreeParts(originGems);
    if (Node* pet = petExpRoot.Get())
        pet->SetActive(profile.IslandId() > 3);
    Node* content = contentNode.Get();
    if (!content)
        return;
    for (ItemType kind : StoreSections::kOrder)
        _sections.BuildOrRefresh(*content, kind, *this);
    _sections.Layout(*content);
    _sections.RefreshLocalizedPrice();
}

// Leaves the list where it is unless the section has both a title and a block. A block at y = -400
// moves the content to -30 + 400 = 370, which leaves a margin of 30 above the block.
void StoreController::ScrollToOpenType() {
    const ItemType kind = StoreSections::OpenTypeSection(openType);
    Node* title = _sections.Title(kind);
    Node* block = _sections.Block(kind);
    Node* content = contentNode.Get();
    if (!title || !block || !content)
        return;
    content->transform().position.y = -kScrollMargin - block->transform().position.y;
}

// Animates from the remembered total to the profile's current one. Without an effect manager
// nothing happens, and the remembered total stays as it was.
void StoreController::OnItemChanged(IEventParam* param) {
    auto* changed = dynamic_cast<ItemChangeEventParam*>(param);
    if (!changed || !EffectManager::HasInstance())
        return;
    HProfileManager& profile = HProfileManager::Instance();
    EffectManager& effects = EffectManager::Instance();
    switch (changed->ItemType) {
        case ItemType::Coin:
            if (Text* label = coinLabel.Get())
                effects.showNumChangeAnim(*label, originCoin, profile.Coins());
            // Moves the starting point on, even without a label. After 1000 grows to 1500, a
            // further gain of 200 animates from 1500 to 1700 and not from 1000 again.
            originCoin = profile.Coins();
            break;
        case ItemType::Spins:
            if (Text* label = energyLabel.Get())
                effects.showNumChangeAnim(*label, originSpin, profile.Spins());
            originSpin = profile.Spins();
            break;
        case ItemType::Gem:
            if (Text* label = gemLabel.Get())
                effects.showNumChangeAnim(*label, originGems, profile.Gems());
            originGems = profile.Gems();
            break;
        default:
            break;
    }
}

void StoreController::OnStoreUpdate(IEventParam*) {
    _sections.RefreshLocalizedPrice();
}

void StoreController::onClose() {
    // The store's pointer to this popup is cleared before closing begins, so nothing reaches a
    // closing popup through it.
    if (StoreManager::HasInstance())
        StoreManager::Instance().storeUI = nullptr;
    Close();
}

void StoreController::buyCardChest(const std::string& chestId) {
    StoreManager::Instance().chestPurchases().buyCardChest(chestId);
}

void StoreController::BuyEquipChest(const std::string& chestId) {
    StoreManager::Instance().chestPurchases().BuyEquipChest(chestId);
}

const ChestPurchases& StoreController::purchases() {
    return StoreManager::Instance().chestPurchases();
}

void StoreController::OnDestroy() {
    _connections.Clear();
    // Pops the scene only if Open() got as far as pushing it, so a popup destroyed earlier does
    // not remove another screen's scene.
    if (_pushedScene && LogicSceneStack::HasInstance())
        LogicSceneStack::Instance().popLogicScene();
    _pushedScene = false;
    // The member is emptied before the action runs, so the action cannot run twice, even if it
    // leads back here.
    if (auto callback = std::exchange(closeCallback, nullptr))
        callback();
    UIPopupBase::OnDestroy();
}

}  // namespace tolvaro
