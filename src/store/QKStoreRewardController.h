#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "model/Item.h"
#include "model/Reward.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class Node;

// Shows the goods of one granted purchase; the collect button flies them to the HUD, which
// credits them. "OnPurchaseSuccess" is raised on collect, also for a grant without goods.
// Arguments: 0 goods (std::vector<Item>), 1 product id, 2 close action (std::function<void()>),
// 3 card-pack rewards (std::optional<std::vector<Reward>>). Template "UI/Store/StoreRewardPopup":
// "Content", "CollectButton".
class QKStoreRewardController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKStoreRewardController";

    Handle<Node> contentNode;
    std::vector<Item> storeItems;
    std::optional<std::vector<Reward>> storeRewards;
    std::function<void()> closeCallback;
    std::string productId;
    bool onceFlag = false;

    static QKStoreRewardController* createAndPopup(std::vector<Item> storeRewards,
                                                   std::string productId,
                                                   std::function<void()> closeCallback,
                                                   std::optional<std::vector<Reward>> rewards);
    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void onCollect();

  protected:
    void OnDestroy() override;
};

}  // namespace tolvaro
