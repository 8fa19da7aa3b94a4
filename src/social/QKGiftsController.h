#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Widgets.h"
#include "model/Item.h"
#include "social/GiftsManager.h"
#include "social/SocialServices.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class QKGiftsController;

// A row of the spins or coins tab: a friend with the gift waiting (collect) or the send
// button (grey once sent today), the closing invitation row, or the coupon waiting to be
// applied ("Coupon" with its texts and "Coupon/Apply"), which comes first.
class QKGiftsCellController : public Component {
  public:
    Handle<Image> avatarImage, addTipImage;
    Handle<Text> nameLabel, contentLabel, spinLabel;
    Handle<Node> collectButton, sendButton, inviteButton;
    Handle<Node> couponNode;
    Handle<Text> couponTitle, couponLabel, couponExpire, couponButtonLabel;
    ItemType tabType = ItemType::Spins;
    int index = -1;
    bool netFlag = false;

    void Bind(QKGiftsController* screen, ItemType tab, int idx);
    void Redraw();
    void onCollectGift();
    void onSendGift();
    void onInvite();
    void onApplyCoupon();
    // The coupon row's expiry label shows the coupon's time left, once a second while the row
    // lives; empty once the coupon is gone.
    void RefreshCouponExpiry();

  private:
    const GiftsManager::giftItem* Row() const;
    bool IsCouponRow() const;
    Handle<QKGiftsController> _screen;
    TimerHandle _couponTick;
};

// A row of the cards tab: a card gift (locked while the card is above the player's island),
// or the opening row that leads to sending cards.
class QKGiftsCardCellController : public Component {
  public:
    Handle<Image> avatarImage, lockImage;
    Handle<Text> nameLabel;
    Handle<Node> sendNode, collectNode;
    bool netFlag = false;
    int index = -1;

    void Bind(QKGiftsController* screen, int idx);
    void onSend();
    void onCollect();

  private:
    const GiftsManager::giftItem* Row() const;
    Handle<QKGiftsController> _screen;
};

// The gifts screen: spins, coins and cards tabs over the gift lists, a quick button that
// collects and sends everything of a tab, and today's collected count. Argument: 0 close
// callback.
class QKGiftsController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKGiftsController";
    static constexpr int kCardSendLimit = 5;
    static constexpr float kCellHeight = 138;

    Handle<Image> tabSpinsButton, tabCoinsButton, tabCardsButton;
    Handle<ScrollList> spinsTableView, coinsTableView, cardsTableView;
    Handle<Node> quickButton, lockNode;
    Handle<Text> quickButtonLabel, collectedLabel;
    ItemType tabType = ItemType::Spins;
    bool isCreateSpinTable = false, isCreateCoinTable = false, isCreateCardTable = false;
    bool netFlag = false;
    bool isOpen = false;
    bool quickEnabled = false;
    std::function<void()> closeCallback;
    // The coupon the spins and coins tabs show first, as the coupon event had it at opening.
    std::optional<SocialServices::CouponGift> coupon;

    static QKGiftsController* createAndPopup(std::function<void()> callback);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void changeTab(ItemType type);
    void onSwitchSpins() { changeTab(ItemType::Spins); }
    void onSwitchCoins() { changeTab(ItemType::Coin); }
    void onSwitchCard() { changeTab(ItemType::Card); }
    void refresh();
    void refreshQuickButton();
    void onQuickDone();
    void onClose() { Close(); }
    void MakeCardList();
    // The visible rows of the shown tab draw their data again.
    void RedrawRows();
    // Rows of the tab before its gift rows: the coupon's.
    int RowOffset(ItemType tab) const { return coupon && tab != ItemType::Card ? 1 : 0; }
    // Applies the coupon: the store opens with the inbox's close action and the inbox closes.
    void onApplyCoupon();

  protected:
    void OnDestroy() override;

  private:
    ScrollList* ListOf(ItemType type) const;
    Node& MakeCell(Node& parent, ItemType tab);
    Node& MakeCardCell(Node& parent);
    ScopedConnections _connections;
};

}  // namespace tolvaro
