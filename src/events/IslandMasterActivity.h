#pragma once

#include <boost/json/object.hpp>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "events/ActivityBase.h"
#include "events/ActivityIntroducePopup.h"
#include "model/Item.h"
#include "model/Reward.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class Node;

// The width of a reward row of n items, 100 high: 190 each below three items, 150 each from
// three on.
float IslandMasterRowWidth(size_t items);
// Sizes `row` for the items and makes one reward item per item in it; `big` makes the large
// kind (scaled to 0.8, its light to 0.6).
void FillIslandMasterRow(Node& row, const std::vector<Item>& items, bool big);

// The island master (type 14): every island completed while it runs pays an extra reward,
// decided by the server and sent with the build that completes the island. After the move to
// the next island the check queue shows the complete popup, whose collect button presents and
// credits the reward. The configured reward is what the introduction shows.
class IslandMasterActivity : public ActivityBase {
  public:
    // The first island master of the registry, open or not (an island completed as the event
    // closes still pays); null without one.
    static IslandMasterActivity* getIslandMasterActivity();
    // The new-island check: the kept reward's popup when it has items and an island master is
    // registered; `next` runs once, when the popup is gone or at once.
    static void checkIslandMasterReward(const Reward& reward, std::function<void()> next);

    bool showRedDot() const override { return true; }
    void onEntranceClicked() override;
    void onInit(const boost::json::object& config) override;

    const std::optional<Reward>& getIslandMasterReward() const { return islandMasterReward; }
    // The configured reward's items; none without a reward.
    std::optional<std::vector<Item>> getRewardItem() const;
    const std::string& getCompletePopupPath() const { return _completePrefabPath; }
    void openCompletePopup(const Reward& reward, std::function<void()> callback);

  private:
    std::optional<Reward> islandMasterReward;
    std::string _completePrefabPath;
};

// "RewardNode" the configured reward row, "TextLabel1"; the button closes.
class IslandMasterIntroduceController : public ActivityIntroducePopup {
  public:
    static constexpr std::string_view ClassName = "IslandMasterIntroduceController";

  protected:
    void initLocale() override;
    void fillContent() override;
};

// The reward of the completed island: "RewardNode" (a row of large reward items),
// "TextLabel1", "TextLabel2" and the collect button "Button" with "Button/Label"; no close
// button. Collecting hides the popup while the presentation credits the items, then closes it;
// the close action runs once the popup is gone. Arguments: 0 the reward, 1 the close action.
class IslandMasterCompleteController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "IslandMasterCompleteController";

    std::optional<Reward> islandMasterReward;

    // Nothing for an empty path (the action is the caller's to run).
    static IslandMasterCompleteController* createAndPopup(const std::string& assetPath,
                                                          const Reward& reward,
                                                          std::function<void()> callback);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void onClick();
    void DestroySelf() override;

  protected:
    void OnDestroy() override;

  private:
    void runCloseCallback();
    std::function<void()> closeCallback;
    bool _collected = false;
};

}  // namespace tolvaro
