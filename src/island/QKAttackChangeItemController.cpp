#include "island/QKAttackChangeItemController.h"

#include "island/QKAttackChangeController.h"

namespace tolvaro {

void QKAttackChangeItemController::Refresh() {
    _revengeShown = itemType == AttackChangeItemType::Revenge;
    _randomShown = itemType == AttackChangeItemType::Random;
    _attackShown = itemType == AttackChangeItemType::Attack;
    _starText = std::to_string(data.stars);
    _nameText = data.name;
}

void QKAttackChangeItemController::OnClick() {
    if (owner)
        owner->OnChangeTarget(*this);
}

}  // namespace tolvaro
