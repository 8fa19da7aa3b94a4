/*
 * Lets the player pay to go on after the clown, or quit the run. A tap takes onceFlag; a tap that
 * settles nothing, such as a declined confirmation, gives it back. Paying goes from playOn through
 * the event's revive to onReviveAnswer, which reads the code, price and coin total that the event
 * kept from the reply. The outcome is held in continueFlag and handed to the caller when the popup
 * closes.
 */
#include "voyage/VoyageTreasureReviveController.h"

#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "core/Util.h"
#include "engine/Log.h"
#include "engine/ui/Widgets.h"
#include "model/ItemChangeEventParam.h"
#include "profile/HProfileManager.h"
#include "store/QKReplenishController.h"
#include "store/StoreManager.h"
#include "ui/UIManager.h"
#include "voyage/VoyageConfirmController.h"
#include "voyage/VoyageLayout.h"
#include "voyage/VoyageRewardItemController.h"
#include "voyage/VoyageTreasureActivity.h"
#include "voyage/VoyageUIController.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "VoyageTreasureReviveController";

// Looked up at each use and not kept, since the registry can forget the event while the popup is
// open.
VoyageTreasureActivity* Activity() {
    return VoyageTreasureActivity::getVoyageTreasureActivity();
}

}  // namespace

VoyageTreasureReviveController* VoyageTreasureReviveController::createAndPopup(
    VoyageUIController* screen, const std::vector<Item>& items,
    std::function<void(bool)> callback) {
    return UIManager::Instance().OpenPopup<VoyageTreasureReviveController>(
        Args{Handle<VoyageUIController>(screen), items, std::move(callback)});
}

void VoyageTreasureReviveController::Init(const Args& args) {
    VoyagePopupBase::Init(args);
    bindButton("PlayOnButton", &VoyageTreasureReviveController::onPlayOn);
    bindButton("GiveUpButton", &VoyageTreasureReviveController::onGiveUp);
}

void VoyageTreasureReviveController::Open(const Args& args) {
    _controller = ArgAt<Handle<VoyageUIController>>(args, 0).value_or(Handle<VoyageUIController>());
    _items = VoyageLayout::sortForRevive(
        ArgAt<std::vector<Item>>(args, 1).value_or(std::vector<Item>{}));
    closeCallback = ArgAt<std::function<void(bool)>>(args, 2).value_or(nullptr);
    // continueFlag starts false and turns true here only on an accepted revive, so closing in
    // another way answers false.
    onClosed = [this] {
        if (std::function<void(bool)> cb = std::exchange(closeCallback, nullptr))
            cb(continueFlag);
    };
    VoyagePopupBase::Open(args);
    Handle<VoyageTreasureReviveController> self(this);
    _itemChanged = EventManager::Instance().AddListener(
        EventManager::Keys::ItemChanged, [self](IEventParam* p) {
            // An event without item details refreshes the label too; only a change known to be of
            // another item type is skipped.
            auto* change = dynamic_cast<ItemChangeEventParam*>(p);
            if (self && (!change || change->ItemType == ItemType::Coin))
                self->refreshCoins();
        });
    setText("PlayOnButton/Label", LocaleManager::L("vot_button_play_on_coin"));
    refreshPrice();
    refreshCoins();
    Node* rewardNode = node().Find("RewardNode");
    VoyageUIController* screen = _controller.Get();
    if (rewardNode && screen) {
        // Six items keep the template's pivot; from the seventh on it moves to the middle of the
        // edge at y = 1.
        if (_items.size() > 6) {
            auto* rect = rewardNode->GetComponent<RectTransform>();
            if (!rect)
                rect = &rewardNode->AddComponent<RectTransform>();
            rect->pivot = {0.5f, 1};
        }
        for (const Item& item : _items)
            if (VoyageRewardItemController* cell = VoyageRewardItemController::createRewardItem(
                    screen->voyageRewardItemTemplate, *rewardNode, item, Activity(), true, true))
                cell->disableClick();
    }
}

void VoyageTreasureReviveController::refreshCoins() {
    if (HProfileManager::HasInstance())
        setText("CoinLabel", Util::toThreeParts(HProfileManager::Instance().Coins()));
}

void VoyageTreasureReviveController::refreshPrice() {
    if (const VoyageTreasureActivity* activity = Activity())
        setText("CostCoinLabel", Util::formatNumber(activity->getReviveCoins()));
}

// The replay count is cleared here and not in playOn, because onReviveAnswer calls playOn to ask
// again; clearing it there would let a refusing server be asked without end.
void VoyageTreasureReviveController::onPlayOn() {
    if (onceFlag)
        return;
    onceFlag = true;
    _replays = 0;
    playOn();
}

void VoyageTreasureReviveController::playOn() {
    VoyageTreasureActivity* activity = Activity();
    if (!activity) {
        onceFlag = false;
        return;
    }
    // The price is read before the request, because the reply can change the one the event holds
    // while the log needs the amount that was asked for. Coins equal to the price are enough: the
    // offer opens only below it.
    const int64_t price = activity->getReviveCoins();
    if (HProfileManager::Instance().Coins() < price) {
        openCoinOffer(price);
        return;
    }
    Handle<VoyageTreasureReviveController> self(this);
    activity->revive([self, price] {
        if (VoyageTreasureReviveController* popup = self.Get())
            popup->onReviveAnswer(price);
    });
}

void VoyageTreasureReviveController::onReviveAnswer(int64_t price) {
    VoyageTreasureActivity* activity = Activity();
    if (!activity)
        return;
    const int32_t code = activity->getNetErrorCode();
    if (code == 0) {
        continueFlag = true;
        EventManager::Instance().TriggerEvent(EventManager::Keys::VoyageRevive);
        VoyageUIController* screen = _controller.Get();
        LogManager::logVotRevive(screen ? screen->mapController().getCurrentShowStage() : 0, price,
                                 activity->getGuid());
        Close();
        return;
    }
    // This code closes the popup with a false answer, with no further try and both buttons still
    // locked.
    if (code == 401) {
        continueFlag = false;
        Close();
        return;
    }
    // The reply may have brought a new coin total or price, so both labels are redrawn before the
    // next step is chosen.
    refreshCoins();
    refreshPrice();
    if (code == VoyageTreasureActivity::kCannotPay) {
        // With the server's coin total the popup asks again; without one, asking again would
        // meet the same refusal, so the coin offer opens instead. A server that keeps refusing
        // what its own figures allow is not asked again: the player chooses.
        if (activity->getReviveReplyCoins() <= 0) {
            openCoinOffer(activity->getReviveCoins());
        } else if (_replays < kCannotPayReplays) {
            // On the first refusal _replays is 0, below the limit of 1, so it becomes 1 and playOn
            // runs with the buttons still locked. A second refusal finds 1 < 1 false and unlocks
            // them. playOn compares coins and price afresh, so it may open the coin offer and send
            // nothing.
            ++_replays;
            playOn();
        } else {
            Log::Warning(kTag, "onReviveAnswer(): refused again for want of " +
                                   std::to_string(activity->getReviveCoins()) + " coins");
            onceFlag = false;
        }
        return;
    }
    // Any other refusal has been told by its notice; the player may try again or give up.
    onceFlag = false;
}

// The pack is looked up by the full price, not by the shortfall: with 700 coins and a price of 900
// it asks for 900. The buttons are unlocked when there is no pack, when the offer can't open, or
// when the offer calls back. The revive is not sent by itself afterwards; the player taps play on
// again.
void VoyageTreasureReviveController::openCoinOffer(int64_t price) {
    std::shared_ptr<Product> product =
        StoreManager::HasInstance()
            ? StoreManager::Instance().getDiscountProduct(ItemType::Coin, price)
            : nullptr;
    if (!product) {
        Log::Info(kTag, "openCoinOffer(): no coin pack for " + std::to_string(price));
        onceFlag = false;
        return;
    }
    StoreManager::Instance().cahceOrderContext("order_scene", "voyage");
    Handle<VoyageTreasureReviveController> self(this);
    if (!QKReplenishController::createAndPopup(product, [self] {
            if (StoreManager::HasInstance())
                StoreManager::Instance().clearOrderContext();
            if (VoyageTreasureReviveController* popup = self.Get())
                popup->onceFlag = false;
        }))
        onceFlag = false;
}

void VoyageTreasureReviveController::onGiveUp() {
    if (onceFlag)
        return;
    onceFlag = true;
    Handle<VoyageTreasureReviveController> self(this);
    // The confirmation gets -1 and no item where the voyage screen passes its safe-stage count and
    // special item. onceFlag stays taken while it is open, so play on can't start a revive behind
    // it.
    VoyageConfirmController::createAndPopup(
        -1,
        [self](bool giveUp) {
            VoyageTreasureReviveController* popup = self.Get();
            if (!popup)
                return;
            if (!giveUp) {
                popup->onceFlag = false;
                return;
            }
            VoyageTreasureActivity* activity = Activity();
            if (!activity) {
                popup->Close();
                return;
            }
            // The popup closes only once the quit is answered, so the caller doesn't leave the
            // scene with the request still open.
            activity->quitActivity(VoyageTreasureActivity::QuitType::Death, [self] {
                if (VoyageTreasureReviveController* open = self.Get()) {
                    open->continueFlag = false;
                    open->Close();
                }
            });
        },
        std::nullopt);
}

}  // namespace tolvaro
