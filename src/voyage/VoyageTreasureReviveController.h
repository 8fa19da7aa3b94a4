#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "model/Item.h"
#include "voyage/VoyagePopupBase.h"

namespace tolvaro {

class VoyageUIController;
class VoyageTreasureActivity;

// After the clown: pay coins to play the stage on, or give the run up. Too few coins open the
// coin offer; a revive the server refuses for want of coins follows the server's coin total and
// price and asks again once, or opens the coin offer when the reply named no total; a second
// refusal in a row hands both buttons back. Answers true when the player plays on. Template
// "UI/ActivityCommon/VoyageTreasureRevivePopup": "CoinLabel", "CostCoinLabel", "PlayOnButton" with
// "PlayOnButton/Label", "GiveUpButton", "RewardNode".
class VoyageTreasureReviveController : public VoyagePopupBase {
  public:
    static constexpr std::string_view ClassName = "VoyageTreasureReviveController";
    // Revives sent again by themselves after a refusal for want of coins, per tap.
    static constexpr int kCannotPayReplays = 1;

    static VoyageTreasureReviveController* createAndPopup(VoyageUIController* screen,
                                                          const std::vector<Item>& items,
                                                          std::function<void(bool)> callback);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void onPlayOn();
    void onGiveUp();

    const std::vector<Item>& items() const { return _items; }
    bool buttonsLocked() const { return onceFlag; }
    bool continueFlag = false;

  private:
    void playOn();
    void onReviveAnswer(int64_t price);
    void openCoinOffer(int64_t price);
    void refreshCoins();
    void refreshPrice();

    Handle<VoyageUIController> _controller;
    std::vector<Item> _items;
    std::function<void(bool)> closeCallback;
    ScopedConnection _itemChanged;
    int _replays = 0;
};

}  // namespace tolvaro
