#pragma once

#include <string>

#include "core/IEventParam.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "engine/ui/Widgets.h"
#include "model/Item.h"
#include "ui/RewardLoadingController.h"

namespace tolvaro {

// A cell of a reward list: the item's picture and count, a button that opens the item's tip,
// and a loading bar while the picture is still downloading. Template "RewardItem" of the
// "Common" bundle; parts "rewardImage", "rewardLabel", "rewardBoxLabel", "buttonNode",
// "infoNode", "loadingNode" with "loadingNode/progress" and "loadingNode/progressLabel".
class RewardItemController : public Component {
  public:
    Handle<Image> rewardImage;
    Handle<Text> rewardLabel;
    Handle<Text> rewardBoxLabel;
    Handle<Node> buttonNode;
    Handle<Node> infoNode;
    Handle<Node> loadingNode;
    Handle<Image> progress;
    Handle<Text> progressLabel;
    LoadingProgress bar;

    // A cell under `parent` at scale 1 showing `item`; null without a template.
    static RewardItemController* createRewardItem(Node& parent, const Item& item);
    // A cell showing a picture and a text the caller formatted.
    static RewardItemController* createRewardBoxItem(Node& parent, ItemType itemType,
                                                     const std::string& itemValue);

    void setItem(const Item& item);
    void setBoxItem(ItemType itemType, const std::string& itemValue);
    // Starts the bar when the picture is not there yet (an event item or a box).
    void setShowLoading();
    ItemType getItemType() const { return _item.itemType; }
    const Item& item() const { return _item; }
    void disableClick();
    void onClickInfo();
    bool isLoading() const { return _isLoading; }

  protected:
    void Update() override;
    void OnDestroy() override;
    void Bind();
    void FillBar();
    static RewardItemController* Make(Node& parent, bool box);

  private:
    void OnDownloadOver(IEventParam*);

    Item _item;
    bool _showLoading = false;
    bool _isLoading = false;
    bool _listening = false;
    bool _bound = false;
    // Its event-bus listeners: they end with it.
    ScopedConnections _connections;
};

// The cell of a box's contents, which can be drawn translucent.
class RewardBoxItemController : public RewardItemController {
  public:
    void setTranslucent(bool translucent);
    bool translucent() const { return _translucent; }

  private:
    bool _translucent = false;
};

}  // namespace tolvaro
