#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "model/HPlayer.h"

namespace tolvaro {

class QKAttackChangeController;

enum class AttackChangeItemType : int32_t { Attack = 0, Random = 1, Revenge = 2 };

// One player of the change-target list (a copy of the row kept in the popup's template), with
// the one button its kind offers: revenge, random or attack.
class QKAttackChangeItemController : public Component {
  public:
    HPlayer data;
    AttackChangeItemType itemType = AttackChangeItemType::Attack;
    QKAttackChangeController* owner = nullptr;

    void Refresh();
    // Bound to all three buttons: the row is chosen.
    void OnClick();

    bool RevengeShown() const { return _revengeShown; }
    bool RandomShown() const { return _randomShown; }
    bool AttackShown() const { return _attackShown; }
    const std::string& StarText() const { return _starText; }
    const std::string& NameText() const { return _nameText; }

  private:
    bool _revengeShown = false;
    bool _randomShown = false;
    bool _attackShown = false;
    std::string _starText;
    std::string _nameText;
    bool _bound = false;  // the row's buttons call OnClick
};

}  // namespace tolvaro
