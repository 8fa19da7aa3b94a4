/*
 * Keeps the red dot number on the HUD's album button current. AttachTo takes the button to be the
 * parent of the dot's holder and reuses an entrance already there. Awake binds the dot, subscribes
 * to the two card events and refreshes once, so the number does not wait for a first event. Find
 * searches the current HUD on each call, so no pointer to an old one is kept.
 */
#include "cards/CardEntrance.h"

#include "cards/CardManager.h"
#include "core/EventManager.h"
#include "engine/Node.h"
#include "ui/Hud.h"
#include "ui/RedPointController.h"

namespace tolvaro {

CardEntrance* CardEntrance::AttachTo(Node& hud) {
    Node* dot = hud.Find(kHolderPath);
    if (dot == nullptr || dot->parent() == nullptr)
        return nullptr;
    Node& button = *dot->parent();
    if (auto* existing = button.GetComponent<CardEntrance>())
        return existing;
    return &button.AddComponent<CardEntrance>();
}

CardEntrance* CardEntrance::Find() {
    Node* hud = Hud::CurrentRoot();
    if (hud == nullptr)
        return nullptr;
    Node* dot = hud->Find(kHolderPath);
    return dot && dot->parent() ? dot->parent()->GetComponent<CardEntrance>() : nullptr;
}

void CardEntrance::Awake() {
    redPointParent = node().Find("RedPointHolder");
    if (Node* dot = node().Find("RedPointHolder/RedPoint")) {
        auto* point = dot->GetComponent<RedPointController>();
        redPoint = point ? point : &dot->AddComponent<RedPointController>();
    }
    EventManager& events = EventManager::Instance();
    _connections +=
        events.AddListener(EventManager::Keys::EnterCardPack, this, &CardEntrance::OnRefresh);
    _connections +=
        events.AddListener(EventManager::Keys::OnGetNewCard, this, &CardEntrance::OnRefresh);
    Refresh();
}

void CardEntrance::Refresh() {
    CardManager& cards = CardManager::Instance();
    // With 2 chests and 3 new cards the dot shows 5; once the chests are seen, the same cards give
    // 3.
    const int chests = cards.chestsSeen() ? 0 : cards.getCardChestRedDot();
    _shown = chests + cards.getNewCardCount();
    if (RedPointController* red = redPoint.Get())
        red->SetNum(_shown);
}

void CardEntrance::showRedPoint(bool show) {
    if (Node* parent = redPointParent.Get())
        parent->SetActive(show);
}

void CardEntrance::OnRefresh(IEventParam*) {
    Refresh();
}

}  // namespace tolvaro
