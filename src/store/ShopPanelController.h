#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "core/IEventParam.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "store/StoreInterface.h"
#include "store/StoreSections.h"
#include "ui/PanelInterface.h"

namespace tolvaro {

class ChestPurchases;

class Node;
class Text;

// The store as the player scene's first side panel. It lives with the scene, builds its
// sections once the catalogue is in and afterwards only refreshes its cells and adds sections
// that were not there (a new island). Chests bought here go through the store's chest
// purchases.
// Template "Store"/"ShopPanel": "Top" with "Top/Coin", "Top/Spin", "Top/GemNode" with
// "Top/GemNode/Gem", "Top/PetExp", "TableView/Content".
class ShopPanelController : public Component, public PanelInterface, public StoreInterface {
  public:
    static constexpr std::string_view ClassName = "ShopPanelController";
    static constexpr float kRowHeight = 351;
    static constexpr float kRowWidth = 640;
    static constexpr float kTopNodeOffset = 150;
    static constexpr double kScrollDelay = 0.1;
    static constexpr float kScrollMargin = 10;

    Handle<Text> coinLabel, gemLabel, energyLabel, petExpLabel;
    Handle<Node> topNode, gemNode, contentNode;
    Handle<Node> coinHolder, spinHolder, gemHolder, petExpHolder;
    bool isInit = false;
    float topNodeOriginY = 0;

    // Made from its template under `parent`; null when the template is missing.
    static ShopPanelController* Create(Node& parent);
    void init();
    void refreshUI();
    void initProductView();
    // Shows the panel and, after a moment, scrolls to a block: 2 card chests, 3 equipment
    // chests, 4 pet food.
    void scrollToView(int viewType);

    void show() override;
    void hide() override;
    void disableScrollView() override { _scrollEnabled = false; }
    void enableScrollView() override { _scrollEnabled = true; }
    void onPreEnter() override;
    void onEnter() override;
    void onLeave(PanelEnum nextPanel) override;
    void movePanel(float posX) override;
    void panelMoveAnim(float posX, std::function<void()> moveEnd) override;

    void buyCardChest(const std::string& chestId) override;
    void BuyEquipChest(const std::string& chestId) override;
    const StoreSections& sections() const { return _sections; }
    // The store's chest purchases, which this screen buys through.
    static const ChestPurchases& purchases();
    bool scrollEnabled() const { return _scrollEnabled; }

  protected:
    void OnDestroy() override;

  private:
    void OnItemChanged(IEventParam* param);
    void OnCatalogue(IEventParam*);
    void OnStoreUpdate(IEventParam*);
    void MoveTop(float y);

    StoreSections _sections{kRowWidth, kRowHeight, false};
    ScopedConnections _connections;
    TimerHandle _scrollTimer;
    bool _scrollEnabled = true;
    bool _entered = false;
};

}  // namespace tolvaro
