#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "model/Reward.h"
#include "ui/UIBase.h"

namespace tolvaro {

// The chest of a completed island: it opens, up to five of the reward's icons pop out one
// after another, and the panel closes by itself; the close callback runs then. It credits
// nothing (the completion sequence presents and credits the reward after it). A reward with no
// items closes at once.
class LevelUpBoxController : public UIPanelBase {
  public:
    static constexpr std::string_view ClassName = "LevelUpBoxController";
    using Action = std::function<void()>;
    static constexpr double kOpenSeconds = 0.5;

    Handle<Node> otherContentNode, box1, box2, _currChest;
    int32_t _islandId = 0;
    std::optional<Reward> _newIslandReward;

    static LevelUpBoxController* createLevelUpBoxController();
    // The completion sequence's box: an earlier one is closed first; `callback` runs once when
    // this one has closed (at once when it cannot open).
    static void Show(int32_t islandId, const Reward& reward, Action callback);

    void Init(const Args& args) override;
    void setIslandId(int32_t islandId);
    void setNewIslandReward(const Reward& newIslandReward, Action callback);
    void Close() override;
    size_t iconCount() const { return _icons; }

  protected:
    void OnDestroy() override;

  private:
    Routine ShowItems();
    void RunCloseCallback();

    Action _closeCallback;
    size_t _icons = 0;
};

}  // namespace tolvaro
