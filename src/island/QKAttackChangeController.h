#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "island/AttackIslandManager.h"
#include "island/QKAttackChangeItemController.h"
#include "net/NetRequestProcessor.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class QKS2CGetEnemies;
class QKS2CQueryTargetInfo;
class QKS2CRandomAttackTargetInfo;

// The list of other targets on the attack screen: friends to attack, or the players who hit
// this player (revenge) under the random target. Choosing one fetches that player's island
// state and hands it to the switch action.
// Arguments: revenge flag (bool), switch action (SwitchAction), origin player (HPlayer) and
// the attack screen's manager (AttackIslandManager*), which keeps the random target.
class QKAttackChangeController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKAttackChangeController";
    using SwitchAction = std::function<void(const TargetInfo&, TargetType)>;
    static constexpr int kNoticeTimeout = -200;
    static constexpr int kNoticeQueryTimeout = 90003;

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void Close() override;
    void OnChangeTarget(QKAttackChangeItemController& row);

    bool isRevenge = false;
    std::vector<HPlayer> friends;
    std::vector<HPlayer> enemies;
    std::optional<HPlayer> randomTarget;
    SwitchAction switchAction;
    std::optional<HPlayer> originTarget;
    Handle<AttackIslandManager> attackPanel;

    const std::string& TitleText() const { return _title; }
    const std::vector<Handle<QKAttackChangeItemController>>& Items() const { return _items; }
    bool Opened() const { return _opened; }

  private:
    void RequestEnemies();
    void OnEnemies(const std::shared_ptr<QKS2CGetEnemies>& reply);
    void FriendsStep();
    void RequestRandomTarget();
    void OnRandomTarget(const std::shared_ptr<QKS2CRandomAttackTargetInfo>& reply);
    void FinishRevengeList();
    void FillList();
    void AddRow(const HPlayer& player, AttackChangeItemType type);
    void OnQueryTarget(const std::shared_ptr<QKS2CQueryTargetInfo>& reply);
    void Switch(const TargetInfo& target, AttackChangeItemType type);
    void ReleaseProcessors();

    std::string _title;
    bool _opened = false;
    bool _waiting = false;
    std::vector<Handle<QKAttackChangeItemController>> _items;
    std::optional<AttackChangeItemType> _selectedType;
    std::unique_ptr<NetRequestProcessor> _enemiesProcessor;
    std::unique_ptr<NetRequestProcessor> _randomProcessor;
    std::unique_ptr<NetRequestProcessor> _queryProcessor;
};

}  // namespace tolvaro
