/*
 * Shows one chest as locked, disabled, exchangeable or buyable, and acts on a tap according to
 * that state. Init stores the table row, draws the cell and starts a repeating timer.
 * refreshButton reads the chest's record, works out the status with StatusOf and sets the parts;
 * refreshTime and onClick rely on the status and record it stored, so it has to run before them.
 * When the countdown reaches zero refreshTime calls refreshButton again, which is how a cooling
 * chest becomes exchangeable by itself.
 */
#include "cards/QKCardForChestBuyCellController.h"

#include "cards/QKCardForChestBuyController.h"
#include "cards/QKCardForChestController.h"
#include "cards/QKCardMoveTipsController.h"
#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "core/TimeUtil.h"
#include "core/Util.h"
#include "engine/ui/ClickBinding.h"
#include "events/StoreAskParams.h"
#include "net/LoginManager.h"
#include "profile/HProfileManager.h"
#include "ui/RewardItemController.h"

namespace tolvaro {
namespace {

constexpr double kTimeRefreshSeconds = 1;
constexpr float kTipAbove = 0.5f;
constexpr const char* kOrderScene = "card_for_chest";

// Takes channels from 0 to 255 and returns an opaque colour with channels from 0 to 1: 53 becomes
// about 0.21. The float divisor matters, since an integer one would cut each channel below 255 to
// 0.
Color Rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

template <class T>
void Show(const Handle<T>& part, bool shown) {
    if (T* p = part.Get())
        p->node().SetActive(shown);
}

void Show(const Handle<Node>& part, bool shown) {
    if (Node* p = part.Get())
        p->SetActive(shown);
}

}  // namespace

// The tests run in order and the first match wins. Both island bounds are included: with 3 and 8,
// islands 3 to 8 pass and 9 is locked. At now == cd the cool-down is over, so the skip fields
// count only while now is below cd.
std::string QKCardForChestBuyCellController::StatusOf(const TableCardsForChest& row,
                                                      int32_t islandId,
                                                      const CardsForChestInfo& info, int64_t now) {
    if (islandId < row.islandStart || islandId > row.islandEnd)
        return kLock;
    if (now >= info.cd)
        return kExchange;
    if (info.skipCount >= row.maxSkipCDCount)
        return kDisable;
    if (info.skipFlag == 1)
        return kExchange;
    return kBuy;
}

// Looks the parts up once; a part that is not found leaves its handle empty, and the later methods
// test the handles before use.
void QKCardForChestBuyCellController::Bind() {
    Node& root = node();
    buyNode = root.Find("BuyNode");
    if (Node* n = root.Find("BuyNode/CoinLabel"))
        coinLabel = n->GetComponent<Text>();
    exchangeNode = root.Find("ExchangeNode");
    if (Node* n = root.Find("ExchangeNode/StarLabel"))
        starLabel = n->GetComponent<Text>();
    if (Node* n = root.Find("LockLabel"))
        lockLabel = n->GetComponent<Text>();
    lockImage = root.Find("LockImage");
    timeNode = root.Find("TimeNode");
    if (Node* n = root.Find("TimeNode/TimeLabel"))
        timeLabel = n->GetComponent<Text>();
    if (Node* n = root.Find("BuyButton")) {
        buyButton = n->GetComponent<Image>();
        if (auto* button = n->GetComponent<Button>()) {
            BindClick(button, this, &QKCardForChestBuyCellController::onClick);
        }
    }
}

void QKCardForChestBuyCellController::Init(int32_t cellIndex, const TableCardsForChest& row,
                                           QKCardForChestBuyController& list) {
    index = cellIndex;
    itemChest = row;
    controller = &list;
    // The box picture is made once, so a further Init on the same cell does not stack a second
    // one. Its own click is turned off, as taps belong to BuyButton.
    if (!rewardItem)
        if (Node* box = node().Find("Box")) {
            rewardItem =
                RewardItemController::createRewardItem(*box, Item(ItemType::Box, 1, row.boxId));
            if (RewardItemController* item = rewardItem.Get())
                item->disableClick();
        }
    // refreshButton comes first because refreshTime reads the status and record it stores.
    refreshButton();
    refreshTime();
    Handle<QKCardForChestBuyCellController> self(this);
    _timer = Timer::Repeat(kTimeRefreshSeconds, [self] {
        if (self)
            self->refreshTime();
    });
}

void QKCardForChestBuyCellController::SetBoxAlpha(float alpha) {
    if (RewardItemController* item = rewardItem.Get())
        if (Image* picture = item->rewardImage.Get())
            picture->color.a = alpha;
}

void QKCardForChestBuyCellController::refreshButton() {
    if (!itemChest)
        return;
    const TableCardsForChest& row = *itemChest;
    cardsForChestInfo = HProfileManager::Instance().getCardForChestInfo(row.boxId);
    status = StatusOf(row, HProfileManager::Instance().IslandId(), cardsForChestInfo,
                      LoginManager::Instance().getServerTime());
    Image* button = buyButton.Get();
    // Each state sets the visibility of all the shared parts, since the same cell moves between
    // states and would otherwise keep parts of the last one on show.
    if (status == kLock) {
        Show(buyNode, false);
        Show(exchangeNode, false);
        Show(lockLabel, true);
        if (Text* lock = lockLabel.Get())
            lock->text = LocaleManager::LFormat("card_unlock_island", row.islandStart);
        if (button)
            button->sprite = "common_button_grey";
        Show(timeNode, false);
        Show(lockImage, true);
        SetBoxAlpha(kShadedAlpha);
        return;
    }
    Show(lockLabel, false);
    // Green and the star colour set next are the defaults for an unlocked chest; the disabled
    // state replaces both further down.
    if (button)
        button->sprite = "common_button_green";
    if (Text* stars = starLabel.Get()) {
        stars->color = Rgb(7, 85, 0);
        stars->text = std::to_string(row.costStars);
    }
    if (status == kExchange) {
        Show(exchangeNode, true);
        Show(buyNode, false);
        Show(timeNode, false);
        Show(lockImage, false);
        SetBoxAlpha(1);
    } else if (status == kDisable) {
        Show(exchangeNode, true);
        Show(buyNode, false);
        Show(timeNode, true);
        Show(lockImage, true);
        SetBoxAlpha(kShadedAlpha);
        if (button)
            button->sprite = "common_button_grey";
        if (Text* stars = starLabel.Get())
            stars->color = Rgb(53, 53, 53);
    } else {
        Show(exchangeNode, false);
        Show(buyNode, true);
        if (Text* coins = coinLabel.Get())
            coins->text = Util::formatNumber(cardsForChestInfo.skipCost);
        Show(timeNode, true);
        Show(lockImage, true);
        SetBoxAlpha(kShadedAlpha);
    }
}

void QKCardForChestBuyCellController::refreshTime() {
    if (status != kBuy && status != kDisable)
        return;
    // cd is in milliseconds, so 61,500 left shows as 61 seconds. With 400 left the result is 0 and
    // refreshButton runs, but StatusOf still sees now below cd; the state stays and the next tick
    // tries again.
    const int64_t left = (cardsForChestInfo.cd - LoginManager::Instance().getServerTime()) / 1000;
    if (left <= 0) {
        refreshButton();
        return;
    }
    if (Text* label = timeLabel.Get())
        label->text = TimeUtil::getLetterTime(static_cast<int32_t>(left), true);
}

void QKCardForChestBuyCellController::onClick() {
    if (!itemChest)
        return;
    // The stored status decides, not a fresh one. A locked chest matches none of the branches, so
    // its tap does nothing.
    if (status == kDisable) {
        const Vector3 at = buyButton ? WorldPosition(buyButton->node()) : WorldPosition(node());
        QKCardMoveTipsController::createAndPopup(LocaleManager::LFormat("error_popup_802"),
                                                 {at.x, at.y + kTipAbove, at.z}, 0);
    } else if (status == kExchange) {
        QKCardForChestController::createAndPopup(index);
        LogManager::logCardRecycleSelectChest(
            itemChest->boxId, static_cast<int>(controller ? controller->currentCardStar : 0));
    } else if (status == kBuy) {
        const int64_t cost = cardsForChestInfo.skipCost;
        const int64_t coins = HProfileManager::Instance().Coins();
        // A balance equal to the cost is enough. The request goes through the list, which allows
        // one at a time; this cell is redrawn when the list refreshes its cells after the reply.
        if (coins >= cost) {
            if (controller)
                controller->buyChestCD(itemChest->boxId, cost);
            return;
        }
        // Short of coins: the store's coin offer for what is lacking, when it has one.
        CoinOfferParam ask;
        ask.coins = coins;
        ask.orderScene = kOrderScene;
        EventManager::Instance().TriggerEvent(EventManager::Keys::CoinOfferAsked, &ask);
    }
}

}  // namespace tolvaro
