/*
 * Keeps the HUD's wild-card button in step with the card manager's list. AttachTo finds the
 * button, binds it once and refreshes it; after that the timer, the event and a tap that finds no
 * card all lead back to Refresh, which alone sets the button's visibility, number and time.
 */
#include "cards/QKWildCardEntryController.h"

#include <string>
#include <vector>

#include "cards/CardManager.h"
#include "cards/QKWildCardController.h"
#include "core/EventManager.h"
#include "core/TimeUtil.h"
#include "engine/ui/ClickBinding.h"
#include "net/LoginManager.h"
#include "ui/Hud.h"
#include "ui/HudServices.h"

namespace tolvaro {

QKWildCardEntryController* QKWildCardEntryController::AttachTo(Node& hud) {
    Node* button = hud.Find(kPath);
    if (button == nullptr)
        return nullptr;
    // A repeated call reuses the component already there; init then returns early and just the
    // refresh runs again.
    auto* entry = button->GetComponent<QKWildCardEntryController>();
    if (entry == nullptr)
        entry = &button->AddComponent<QKWildCardEntryController>();
    entry->init();
    entry->Refresh();
    return entry;
}

QKWildCardEntryController* QKWildCardEntryController::Find() {
    Node* hud = Hud::CurrentRoot();
    Node* button = hud ? hud->Find(kPath) : nullptr;
    return button ? button->GetComponent<QKWildCardEntryController>() : nullptr;
}

void QKWildCardEntryController::init() {
    if (_inited)
        return;
    _inited = true;
    if (Node* n = node().Find("Badge/Label"))
        countLabel = n->GetComponent<Text>();
    if (Node* n = node().Find("TimeLabel"))
        timeLabel = n->GetComponent<Text>();
    BindClick<QKWildCardEntryController>(node(), "", this, &QKWildCardEntryController::onClick);
    _wildCardEvent = EventManager::Instance().AddListener(
        EventManager::Keys::OnWildCardEvent, this, &QKWildCardEntryController::OnWildCardEvent);
    // The timer holds a handle instead of a bare pointer, so a tick that outlives the entrance
    // does nothing.
    Handle<QKWildCardEntryController> self(this);
    _timer = Timer::Repeat(kRefreshSeconds, [self] {
        if (QKWildCardEntryController* entry = self.Get())
            entry->Refresh();
    });
}

void QKWildCardEntryController::Refresh() {
    const std::vector<Item> wild = CardManager::Instance().getWildCardList();
    _shown = static_cast<int32_t>(wild.size());
    node().SetActive(!wild.empty());
    // While hidden, the labels keep their old text; the next refresh that finds a card rewrites
    // them.
    if (wild.empty())
        return;
    if (Text* label = countLabel.Get())
        label->text = std::to_string(_shown);
    // The difference is cut to whole seconds: 61500 left shows as 61, and a card already past its
    // time shows 0, not a negative number.
    if (Text* label = timeLabel.Get()) {
        const int64_t left =
            (wild.front().expiredTime - LoginManager::Instance().getServerTime()) / 1000;
        label->text = TimeUtil::getLetterTime(static_cast<int32_t>(left > 0 ? left : 0), true);
    }
}

void QKWildCardEntryController::onClick() {
    if (!hud::CanLeaveSlot(true))
        return;
    // The list is asked again: the first wild card may have expired since the last look.
    const std::vector<Item> wild = CardManager::Instance().getWildCardList();
    if (wild.empty()) {
        Refresh();
        return;
    }
    QKWildCardController::createAndPopup(wild.front());
}

void QKWildCardEntryController::OnWildCardEvent(IEventParam*) {
    Refresh();
}

}  // namespace tolvaro
