/*
 * Shows one player in the list of targets: the kind of row decides which of its three buttons is
 * visible, and a tap on it passes the row to the owning popup. The owner sets the data, the kind
 * and itself first and then calls Refresh(), which copies them into the widgets.
 */
#include "island/QKAttackChangeItemController.h"

#include "engine/Node.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Widgets.h"
#include "island/QKAttackChangeController.h"

namespace tolvaro {
namespace {

// Hidden buttons get their click as well, so a row whose kind changes needs no new binding. A
// button missing from the row is passed over.
void ShowButton(Node& row, const char* name, bool shown, QKAttackChangeItemController& item,
                bool& bound) {
    Node* button = row.Find(name);
    if (!button)
        return;
    button->SetActive(shown);
    if (auto* b = button->GetComponent<Button>(); b && !bound)
        BindClick(*b, &item, &QKAttackChangeItemController::OnClick);
}

void SetText(Node& row, const char* name, const std::string& text) {
    if (Node* n = row.Find(name))
        if (auto* t = n->GetComponent<Text>())
            t->text = text;
}

}  // namespace

void QKAttackChangeItemController::Refresh() {
    _revengeShown = itemType == AttackChangeItemType::Revenge;
    _randomShown = itemType == AttackChangeItemType::Random;
    _attackShown = itemType == AttackChangeItemType::Attack;
    _starText = std::to_string(data.stars);
    _nameText = data.name;
    // _bound is set only after all three calls, so the first Refresh() binds each button and later
    // ones change just the visibility and the texts.
    bool bound = _bound;
    ShowButton(node(), "Revenge", _revengeShown, *this, bound);
    ShowButton(node(), "Random", _randomShown, *this, bound);
    ShowButton(node(), "Attack", _attackShown, *this, bound);
    _bound = true;
    SetText(node(), "Name", _nameText);
    SetText(node(), "Stars", _starText);
}

void QKAttackChangeItemController::OnClick() {
    if (owner)
        owner->OnChangeTarget(*this);
}

}  // namespace tolvaro
