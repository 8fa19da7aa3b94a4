/*
 * Runs the album panel from its creation to its teardown. Create builds it from the template and
 * calls Init, which finds the nodes, wires buttons and events, fits the list to the safe area and
 * fills it; refreshLock then decides whether the content or the lock is seen. On each visit
 * onPreEnter resets the new-card marks and refills the list, onEnter pushes the card logic scene
 * and makes the offers, and onLeave takes that scene off again. The enter and leave calls
 * therefore have to come in pairs, or the scene stack no longer matches what the player sees.
 */
#include "cards/CardPanelController.h"

#include "cards/CardEntrance.h"
#include "cards/CardManager.h"
#include "cards/QKCardGroupController.h"
#include "core/DeviceHelper.h"
#include "core/EventManager.h"
#include "core/LogicSceneStack.h"
#include "data/ResManager.h"
#include "data/TableManager.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "ui/GuideUtil.h"
#include "ui/UIManager.h"

namespace tolvaro {

CardPanelController* CardPanelController::Create(Node& parent) {
    // The template uses the UI's widgets, which the UI manager registers.
    UIManager::Instance();
    TemplatePtr prefab = ResManager::Instance().LoadScenePrefab("Card", "CardPackPanel");
    if (!prefab) {
        Log::Error(ClassName, "Create(): no template CardPackPanel");
        return nullptr;
    }
    Node& panel = ScreenTemplate::Instantiate(*prefab, &parent);
    auto& controller = panel.AddComponent<CardPanelController>();
    controller.Init();
    return &controller;
}

void CardPanelController::Init() {
    contentNode = node().Find("Content");
    lockNode = node().Find("Lock");
    if (Node* content = contentNode.Get())
        BindAlbum(*content);
    // The owner type is spelled out here and for the info button because both handlers are
    // inherited: a pointer to an inherited member has the base's type, which doesn't match `this`.
    // OnStore is declared in this class and needs no such help.
    BindClick<CardPanelController>(node(), "Content/Chest", this,
                                   &CardPanelController::onClickChest);
    BindClick<CardPanelController>(node(), "Content/InfoButton", this,
                                   &CardPanelController::OnInfo);
    BindClick(node(), "Content/StoreButton", this, &CardPanelController::OnStore);
    EventManager& events = EventManager::Instance();
    _connections += events.AddListener(EventManager::Keys::CardTradeOver, this,
                                       &CardPanelController::OnCardTradeOver);
    _connections += events.AddListener(EventManager::Keys::OnGoToNextIsland, this,
                                       &CardPanelController::OnGoToNextIsland);
    if (ScrollList* list = tableView.Get()) {
        DeviceHelper& device = DeviceHelper::Instance();
        const float top = device.getSafeAreaOffset(1).y;
        const float bottom = device.getSafeAreaOffset(-1).y;
        // Moves each edge by its own offset, for a list placed by its centre. With top -40 and
        // bottom 20 the height changes by -60 and the centre by -10, so the upper edge moves by
        // -40 and the lower by 20.
        list->node().transform().size.y += top - bottom;
        list->node().transform().position.y += (top + bottom) / 2;
    }
    InitItems();
    if (Node* chest = cardForChestNode.Get();
        chest && !TableManager::isFunctionOpen("card_for_chest"))
        chest->SetActive(false);
    // Comes last, so the list is filled once even while the album is locked. Going to the next
    // island calls this again, and the panel can open without being rebuilt.
    refreshLock();
}

void CardPanelController::refreshLock() {
    const bool open = CardManager::Instance().Unlocked();
    if (Node* content = contentNode.Get())
        content->SetActive(open);
    if (Node* lock = lockNode.Get())
        lock->SetActive(!open);
}

void CardPanelController::show() {
    node().SetActive(true);
}

void CardPanelController::hide() {
    node().SetActive(false);
}

void CardPanelController::disableScrollView() {
    _scrollEnabled = false;
    if (ScrollList* list = tableView.Get())
        list->SetEnabled(false);
}

void CardPanelController::enableScrollView() {
    _scrollEnabled = true;
    if (ScrollList* list = tableView.Get())
        list->SetEnabled(true);
}

void CardPanelController::onPreEnter() {
    if (CardEntrance* entrance = CardEntrance::Find())
        entrance->showRedPoint(false);
    CardManager::Instance().clearNewCardCount();
    EventManager::Instance().TriggerEvent(EventManager::Keys::EnterCardPack);
    checkCardSetBoost();
    // A locked album is not refilled. The new-card count is already cleared by the time the list
    // is filled again.
    if (Node* content = contentNode.Get(); content && content->activeSelf())
        InitItems();
}

void CardPanelController::onEnter() {
    LogicSceneStack::Instance().pushLogicScene(LogicScene::card);
    checkCardForChest();
    // A wild card in the bag is offered whichever way the player came into the album.
    if (Node* content = contentNode.Get(); content && content->activeSelf())
        checkWildCard();
}

void CardPanelController::onLeave(PanelEnum nextPanel) {
    dropRecycleGuide();
    // Asks HasInstance first, so leaving while the stack is already gone doesn't reach for it.
    if (LogicSceneStack::HasInstance())
        LogicSceneStack::Instance().popLogicScene();
    if (CardEntrance* entrance = CardEntrance::Find())
        entrance->showRedPoint(true);
    if (nextPanel == PanelEnum::Slot || nextPanel == PanelEnum::Island)
        QKCardGroupController::checkPopCardGroup();
}

void CardPanelController::movePanel(float posX) {
    PlaceNode(node(), posX);
}

void CardPanelController::panelMoveAnim(float posX, std::function<void()> moveEnd) {
    SlideNode(node(), posX, std::move(moveEnd));
}

void CardPanelController::OnStore() {
    EventManager::Instance().TriggerEvent(EventManager::Keys::ShowShopChests);
}

void CardPanelController::checkCardForChest() {
    if (!TableManager::isFunctionOpen("card_for_chest"))
        return;
    RefreshChestRedDot();
    // The guide shows only between two steps: the unlock step is finished and the entrance step is
    // not yet.
    if (!GuideUtil::IsGuideFinished(GuideStep::CardForChestEntrance) &&
        GuideUtil::IsGuideFinished(GuideStep::CardForChestUnlock))
        showRecycleGuide();
}

void CardPanelController::OnCardTradeOver(IEventParam*) {
    ignoreShowCardGroup = true;
}

void CardPanelController::OnGoToNextIsland(IEventParam*) {
    refreshLock();
}

void CardPanelController::OnDestroy() {
    // The guide goes and the listeners are cut before the textures are released, so no event
    // reaches a panel that is half torn down.
    dropRecycleGuide();
    _connections.Clear();
    cardPackTextureDic.Clear();
}

}  // namespace tolvaro
