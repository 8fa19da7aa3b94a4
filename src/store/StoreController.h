#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "core/IEventParam.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "store/StoreInterface.h"
#include "store/StoreSections.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class ChestPurchases;

class Node;
class Text;

// The store popup: the player's coins, spins, gems and pet experience over the sections of the
// catalogue, opened once the catalogue of the player's island is in. Chests bought here go
// through the store's chest purchases. Arguments: 0 open type (1 top, 2 card chests, 3 equipment
// chests, 4 pet food), 1 close action. Template "UI/Store/StorePopup": "Top/Coin", "Top/Spin",
// "Top/Gem", "Top/PetExp", "Top/PetExpRoot", "TableView/Content", "CloseButton".
class StoreController : public UIPopupBase, public StoreInterface {
  public:
    static constexpr std::string_view ClassName = "StoreController";
    static constexpr float kRowHeight = 290;
    static constexpr float kRowWidth = 640;

    Handle<Text> coinLabel, gemLabel, energyLabel, petExpLabel;
    Handle<Node> petExpRoot;
    Handle<Node> contentNode;
    int32_t openType = kOpenAtTop;
    std::function<void()> closeCallback;
    int64_t originCoin = 0;
    int32_t originGems = 0;
    int64_t originSpin = 0;

    // The open type that shows the store from its top (the coin packs); the others scroll to
    // the cards', equipment's or pet food's section.
    static constexpr int32_t kOpenAtTop = 1;
    static constexpr int32_t kOpenAtCardChests = 2;

    // Asks for the catalogue of the player's island and opens the popup once it is in, then
    // runs `callback`. When the catalogue does not come, `closeCallback` runs instead.
    static void createAndPopup(int32_t openType, std::function<void()> callback,
                               std::function<void()> closeCallback);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void refreshUI();
    void onClose();
    void buyCardChest(const std::string& chestId) override;
    void BuyEquipChest(const std::string& chestId) override;
    const StoreSections& sections() const { return _sections; }
    // The store's chest purchases, which this screen buys through.
    static const ChestPurchases& purchases();

  protected:
    void OnDestroy() override;

  private:
    void OnItemChanged(IEventParam* param);
    void OnStoreUpdate(IEventParam*);
    void ScrollToOpenType();

    StoreSections _sections{kRowWidth, kRowHeight, true};
    ScopedConnections _connections;
    TimerHandle _scrollTimer;
    bool _pushedScene = false;
};

}  // namespace tolvaro
