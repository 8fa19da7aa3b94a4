/*
 * Shows gifts of spins, coins and cards on three tabs and lets the player collect, send or invite.
 * Open requests the gift list; until it arrives isOpen stays false, and tab changes, refreshes and
 * the quick button do nothing. refresh then shows the chosen tab and builds its rows on first use.
 * Rows hold an index and read GiftsManager's shared lists anew each time, so they redraw after an
 * answer instead of keeping row data. They reach the screen through a handle, or through the
 * GiftChanged and CloseGift events that Open subscribes to.
 */
#include "social/QKGiftsController.h"

#include <algorithm>
#include <utility>

#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "data/TableManager.h"
#include "engine/ui/ScreenTemplate.h"
#include "net/NetUi.h"
#include "profile/HProfileManager.h"
#include "social/QKInviteController.h"
#include "social/SocialServices.h"
#include "social/SocialWidgets.h"
#include "ui/QKTipsController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

using social::Child;
using social::OnClick;

// Adds no click handler; the caller wires the returned node with OnClick.
Node& ButtonChild(Node& parent, const char* name, Vector3 position) {
    Node& n = Child(parent, name, {150, 70}, position);
    n.AddComponent<Image>();
    n.AddComponent<Button>();
    return n;
}

// Any type other than Spins and Coin falls through to the card list. The optional is empty while
// there is no list, so callers test it before use.
const std::optional<GiftsManager::List>& ListOf(ItemType type) {
    GiftsManager& gifts = GiftsManager::Instance();
    return type == ItemType::Spins  ? gifts.getSpinsShowList()
           : type == ItemType::Coin ? gifts.getCoinsShowList()
                                    : gifts.getCardsShowList();
}

// Null for an absent list or an index outside it: with 3 rows, index 2 is the last, while 3 and -1
// give null. The pointer goes into the manager's list, so look it up again after a request rather
// than keeping it.
const GiftsManager::giftItem* RowAt(ItemType type, int idx) {
    const auto& list = ListOf(type);
    if (!list || idx < 0 || idx >= static_cast<int>(list->size()))
        return nullptr;
    return &(*list)[static_cast<size_t>(idx)];
}

bool SpinsFull() {
    auto& pm = HProfileManager::Instance();
    // A count above the maximum is full too: with a maximum of 50, both 50 and 60 are full.
    return pm.Spins() >= pm.MaxSpinCount();
}

void ShowTip(const std::string& text) {
    QKTipsController::createAndPopup(text, Vector2{});
}

// The island from which the card table lets a card be collected; 0 for a card it does not know.
int32_t CardUnlockIsland(int32_t cardId) {
    const TableCard* card = TableManager::GetCardById(cardId);
    return card ? card->unlockIslandId : 0;
}

}  // namespace

// ---- spins and coins rows --------------------------------------------------------------------

const GiftsManager::giftItem* QKGiftsCellController::Row() const {
    // Turns the table index into a list index by taking off the rows the screen puts on top. With
    // an offset of 1, table row 1 is list row 0, and table row 0 becomes -1, for which RowAt
    // returns null.
    const QKGiftsController* screen = _screen.Get();
    return RowAt(tabType, index - (screen ? screen->RowOffset(tabType) : 0));
}

void QKGiftsCellController::Bind(QKGiftsController* screen, ItemType tab, int idx) {
    _screen = screen;
    tabType = tab;
    index = idx;
    // A cell can be bound many times, so the timer is started only once. It ticks on every cell,
    // and RefreshCouponExpiry ignores those not showing the coupon.
    if (!_couponTick.IsActive()) {
        Handle<QKGiftsCellController> self(this);
        _couponTick = Timer::Repeat(1.0, [self] {
            if (self)
                self->RefreshCouponExpiry();
        });
    }
    Redraw();
}

// The coupon sits in row 0 of the spins and coins tabs, and only while the screen holds one.
bool QKGiftsCellController::IsCouponRow() const {
    const QKGiftsController* screen = _screen.Get();
    return screen && screen->coupon && index == 0 && tabType != ItemType::Card;
}

void QKGiftsCellController::RefreshCouponExpiry() {
    Text* label = couponExpire.Get();
    if (!label || !IsCouponRow())
        return;
    const auto& gift = socialServices().couponGift;
    // Asks the service again on each tick, because the screen's coupon is a copy taken in Open and
    // its expiry text would stand still. When the service no longer has a coupon, the text is
    // cleared.
    const std::optional<SocialServices::CouponGift> now = gift ? gift() : std::nullopt;
    label->text = now ? now->expire : std::string();
}

// Draws the row as one of four kinds: coupon, invitation, gift to collect, or friend to send to.
// Everything optional is hidden first, since the cell may have shown another kind before.
void QKGiftsCellController::Redraw() {
    const GiftsManager::giftItem* row = Row();
    for (const auto& n : {collectButton, sendButton, inviteButton})
        social::Show(n, false);
    social::Show(addTipImage, false);
    const QKGiftsController* screen = _screen.Get();
    const bool couponRow = IsCouponRow();
    social::Show(couponNode, couponRow);
    social::Show(nameLabel, !couponRow);
    social::Show(contentLabel, !couponRow);
    social::Show(avatarImage, !couponRow);
    // Must come before the null check on row: the coupon is not in the gift list, so Row may well
    // find nothing for it.
    if (couponRow) {
        const SocialServices::CouponGift& c = *screen->coupon;
        const std::pair<Handle<Text>, const std::string*> texts[] = {
            {couponTitle, &c.title},
            {couponLabel, &c.text},
            {couponExpire, &c.expire},
            {couponButtonLabel, &c.button}};
        for (const auto& [label, text] : texts)
            if (Text* t = label.Get())
                t->text = *text;
        return;
    }
    if (!row)
        return;
    const bool spins = tabType == ItemType::Spins;
    if (row->isTip) {
        social::Show(inviteButton, true);
        social::Show(addTipImage, true);
        social::SetSprite(avatarImage, "avatar_0");
        if (Text* t = contentLabel.Get())
            t->text = LocaleManager::L("gift_get_spin");
        if (Text* t = nameLabel.Get())
            t->text = LocaleManager::L("gift_invite_friends");
        if (Text* t = spinLabel.Get())
            if (auto count = social::InviteRewardCount())
                t->text = "+" + std::to_string(*count);
        return;
    }
    if (Text* t = nameLabel.Get())
        t->text = social::DisplayName(row->friend_.name);
    social::ShowAvatar(avatarImage, {}, row->friend_);
    // The gift must match the tab. On the spins tab, a friend whose gift holds coins gets the send
    // button, not the collect button.
    const bool holds = row->gift && row->gift->item && row->gift->item->itemType == tabType;
    if (holds) {
        social::Show(collectButton, true);
        if (Text* t = contentLabel.Get())
            t->text = LocaleManager::LFormat(spins ? "gift_send_spin" : "gift_send_coin",
                                             row->gift->item->itemCount);
    } else {
        social::Show(sendButton, true);
        if (Text* t = contentLabel.Get())
            t->text = LocaleManager::L(spins ? "gift_give_spin" : "gift_give_coin");
        // Spins and coins are tracked apart, so having sent a friend spins does not grey out the
        // button on the coins tab.
        const bool sent = spins ? row->isSendSpin : row->isSendCoin;
        if (Node* n = sendButton.Get()) {
            if (auto* b = n->GetComponent<Button>())
                b->interactable = !sent;
            social::SetSprite(Handle<Image>(n->GetComponent<Image>()),
                              sent ? "common_button_grey" : "common_button_lightblue_little");
        }
    }
}

void QKGiftsCellController::onApplyCoupon() {
    // Only row 0 can carry the coupon; whether there still is one is checked by the screen's own
    // onApplyCoupon.
    if (QKGiftsController* screen = _screen.Get(); screen && index == 0)
        screen->onApplyCoupon();
}

// One request at a time per cell: netFlag blocks further presses until the answer.
void QKGiftsCellController::onCollectGift() {
    const GiftsManager::giftItem* row = Row();
    if (netFlag || !row || !row->gift)
        return;
    // Checked before netFlag is set, so this early return does not leave the button blocked. Coins
    // have no such limit here.
    if (tabType == ItemType::Spins && SpinsFull()) {
        ShowTip(LocaleManager::L("gift_spin_full"));
        return;
    }
    netFlag = true;
    Handle<QKGiftsCellController> self(this);
    // The result string is not looked at: success or error, the flag is released and the row
    // redrawn from the manager's current data. The event then makes the screen recompute its quick
    // button.
    GiftsManager::Instance().claimOneGift(row->gift->id, [self](const std::string&) {
        if (!self)
            return;
        self->netFlag = false;
        self->Redraw();
        EventManager::Instance().TriggerEvent(EventManager::Keys::GiftChanged);
    });
}

void QKGiftsCellController::onSendGift() {
    const GiftsManager::giftItem* row = Row();
    if (netFlag || !row || row->isTip)
        return;
    // Repeats the test behind the greyed button, so a press on a row whose gift has already gone
    // out sends nothing.
    if (tabType == ItemType::Spins ? row->isSendSpin : row->isSendCoin)
        return;
    netFlag = true;
    Handle<QKGiftsCellController> self(this);
    GiftsManager::Instance().sendOneGift(
        tabType, row->friend_._id, row->friend_.islandId, [self](const std::string&) {
            if (!self)
                return;
            self->netFlag = false;
            self->Redraw();
            EventManager::Instance().TriggerEvent(EventManager::Keys::GiftChanged);
        });
}

void QKGiftsCellController::onInvite() {
    QKInviteController::createAndPopup("gifts", nullptr);
    // The row does not close the screen itself; Open's CloseGift listener does.
    EventManager::Instance().TriggerEvent(EventManager::Keys::CloseGift);
}

// ---- card rows -------------------------------------------------------------------------------

const GiftsManager::giftItem* QKGiftsCardCellController::Row() const {
    // Unlike the spins and coins rows this takes off no offset, because the coupon does not appear
    // on the card tab.
    return RowAt(ItemType::Card, index);
}

void QKGiftsCardCellController::Bind(QKGiftsController* screen, int idx) {
    _screen = screen;
    index = idx;
    const GiftsManager::giftItem* row = Row();
    if (!row)
        return;
    // The tip row is the entry for sending cards and shows only that button; the name, avatar and
    // lock below are for rows with a friend's gift.
    social::Show(sendNode, row->isTip);
    social::Show(collectNode, !row->isTip);
    if (row->isTip)
        return;
    if (Text* t = nameLabel.Get())
        t->text = social::DisplayName(row->friend_.name);
    social::ShowAvatar(avatarImage, {}, row->friend_);
    // Without a gift item the card id is 0. The lock shows while the player is below the card's
    // island: for a card of island 5 it shows on island 4 and is gone on 5.
    const int cardId = row->gift && row->gift->item ? row->gift->item->itemId : 0;
    social::Show(lockImage, HProfileManager::Instance().IslandId() < CardUnlockIsland(cardId));
}

void QKGiftsCardCellController::onSend() {
    // The limit itself is already too many: once the count equals kCardSendLimit, the player gets
    // the message instead of the send screen.
    if (GiftsManager::Instance().CardSentCount() < QKGiftsController::kCardSendLimit) {
        if (auto& open = socialServices().openCardSend)
            open();
    } else {
        ShowTip(LocaleManager::L("card_send_limit2"));
    }
}

void QKGiftsCardCellController::onCollect() {
    const GiftsManager::giftItem* row = Row();
    if (!row || !row->gift || !row->gift->item)
        return;
    // An unknown card gives 0 here, so it counts as collectable and the claim goes ahead.
    const int island = CardUnlockIsland(row->gift->item->itemId);
    if (HProfileManager::Instance().IslandId() < island) {
        ShowTip(LocaleManager::LFormat("gift_collect_locked", island));
        return;
    }
    if (netFlag)
        return;
    netFlag = true;
    NetUi::Current().ShowNetWaiting();
    Handle<QKGiftsCardCellController> self(this);
    Handle<QKGiftsController> screen = _screen;
    GiftsManager::Instance().claimOneGift(row->gift->id, [self, screen](const std::string&) {
        // Comes before any handle is tested, so the waiting display is removed even if both row
        // and screen have gone.
        NetUi::Current().HideNetWaiting();
        if (self)
            self->netFlag = false;
        // A claim can change the number of card rows, so the whole list is rebuilt, not just this
        // cell. The screen has its own handle, so this does not depend on the cell still existing.
        if (QKGiftsController* s = screen.Get())
            s->MakeCardList();
    });
}

// ---- the screen ------------------------------------------------------------------------------

QKGiftsController* QKGiftsController::createAndPopup(std::function<void()> callback) {
    return UIManager::Instance().OpenPopup<QKGiftsController>({std::move(callback)});
}

void QKGiftsController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    tabSpinsButton = bind.Get<Image>("TabSpins");
    tabCoinsButton = bind.Get<Image>("TabCoins");
    tabCardsButton = bind.Get<Image>("TabCards");
    collectedLabel = bind.Get<Text>("Collected");
    lockNode = bind.Find("Lock");
    quickButton = bind.Find("QuickButton");
    quickButtonLabel = bind.Get<Text>("QuickButton/Label");
    spinsTableView = bind.Get<ScrollList>("SpinsList");
    coinsTableView = bind.Get<ScrollList>("CoinsList");
    cardsTableView = bind.Get<ScrollList>("CardsList");
    Handle<QKGiftsController> self(this);
    for (const auto& entry :
         {std::pair{spinsTableView, ItemType::Spins}, std::pair{coinsTableView, ItemType::Coin}}) {
        // Copied into both lambdas, so each list makes and binds cells for its own tab, whichever
        // tab is selected at that moment.
        const ItemType tab = entry.second;
        if (ScrollList* l = entry.first.Get()) {
            l->cellHeight = kCellHeight;
            l->createCell = [this, tab](Node& parent) -> Node& { return MakeCell(parent, tab); };
            l->onBindCell = [self, tab](int row, Node& cell) {
                if (auto* c = cell.GetComponent<QKGiftsCellController>())
                    c->Bind(self.Get(), tab, row);
            };
        }
    }
    if (ScrollList* l = cardsTableView.Get()) {
        l->cellHeight = kCellHeight;
        l->createCell = [this](Node& parent) -> Node& { return MakeCardCell(parent); };
        l->onBindCell = [self](int row, Node& cell) {
            if (auto* c = cell.GetComponent<QKGiftsCardCellController>())
                c->Bind(self.Get(), row);
        };
    }
    OnClick(this, bind.Find("TabSpins"), &QKGiftsController::onSwitchSpins);
    OnClick(this, bind.Find("TabCoins"), &QKGiftsController::onSwitchCoins);
    OnClick(this, bind.Find("TabCards"), &QKGiftsController::onSwitchCard);
    OnClick(this, bind.Find("QuickButton"), &QKGiftsController::onQuickDone);
    OnClick(this, bind.Find("CloseButton"), &QKGiftsController::onClose);
}

Node& QKGiftsController::MakeCell(Node& parent, ItemType tab) {
    Node& cell = Child(parent, "GiftCell", {510, kCellHeight});
    auto& c = cell.AddComponent<QKGiftsCellController>();
    c.tabType = tab;
    c.avatarImage = &Child(cell, "Avatar", {90, 90}, {-200, 0, 0}).AddComponent<Image>();
    c.addTipImage = &Child(cell, "AddTip", {40, 40}, {-170, -30, 0}).AddComponent<Image>();
    c.nameLabel = &Child(cell, "Name", {220, 40}, {-30, 30, 0}).AddComponent<Text>();
    c.contentLabel = &Child(cell, "Content", {220, 40}, {-30, -20, 0}).AddComponent<Text>();
    // Collect, Send and Invite share one position because Redraw hides all three and then shows at
    // most one.
    Node& collect = ButtonChild(cell, "Collect", {180, 0, 0});
    Node& send = ButtonChild(cell, "Send", {180, 0, 0});
    Node& invite = ButtonChild(cell, "Invite", {180, 0, 0});
    c.spinLabel = &Child(invite, "Spins", {120, 40}).AddComponent<Text>();
    c.collectButton = &collect;
    c.sendButton = &send;
    c.inviteButton = &invite;
    OnClick(&c, &collect, &QKGiftsCellController::onCollectGift);
    OnClick(&c, &send, &QKGiftsCellController::onSendGift);
    OnClick(&c, &invite, &QKGiftsCellController::onInvite);
    // The coupon part is as large as the row and has its own button. It starts inactive, and
    // Redraw turns it on for the coupon row only.
    Node& coupon = Child(cell, "Coupon", {510, kCellHeight});
    c.couponNode = &coupon;
    c.couponTitle = &Child(coupon, "Title", {300, 40}, {-80, 40, 0}).AddComponent<Text>();
    c.couponLabel = &Child(coupon, "Text", {300, 40}, {-80, 0, 0}).AddComponent<Text>();
    c.couponExpire = &Child(coupon, "Expire", {300, 30}, {-80, -40, 0}).AddComponent<Text>();
    Node& apply = ButtonChild(coupon, "Apply", {180, 0, 0});
    c.couponButtonLabel = &Child(apply, "Label", {140, 50}).AddComponent<Text>();
    OnClick(&c, &apply, &QKGiftsCellController::onApplyCoupon);
    coupon.SetActive(false);
    return cell;
}

Node& QKGiftsController::MakeCardCell(Node& parent) {
    Node& cell = Child(parent, "CardGiftCell", {510, kCellHeight});
    auto& c = cell.AddComponent<QKGiftsCardCellController>();
    // Both buttons share one position; Bind shows exactly one of them.
    Node& send = ButtonChild(cell, "Send", {180, 0, 0});
    Node& collect = ButtonChild(cell, "Collect", {180, 0, 0});
    c.sendNode = &send;
    c.collectNode = &collect;
    c.avatarImage = &Child(cell, "Avatar", {90, 90}, {-200, 0, 0}).AddComponent<Image>();
    c.nameLabel = &Child(cell, "Name", {220, 40}, {-30, 0, 0}).AddComponent<Text>();
    c.lockImage = &Child(cell, "Lock", {40, 40}, {120, 0, 0}).AddComponent<Image>();
    OnClick(&c, &send, &QKGiftsCardCellController::onSend);
    OnClick(&c, &collect, &QKGiftsCardCellController::onCollect);
    return cell;
}

void QKGiftsController::Open(const Args& args) {
    // Kept until it is used once, either by OnDestroy or by onApplyCoupon, which passes it on.
    closeCallback = ArgAt<std::function<void()>>(args, 0).value_or(nullptr);
    UIPopupBase::Open(args);
    LogManager::logGiftsShow("menu");
    auto& events = EventManager::Instance();
    Handle<QKGiftsController> self(this);
    _connections += events.AddListener(EventManager::Keys::GiftChanged, [self](IEventParam*) {
        if (self)
            self->refreshQuickButton();
    });
    _connections += events.AddListener(EventManager::Keys::CloseGift, [self](IEventParam*) {
        if (self)
            self->Close();
    });
    social::Show(collectedLabel, false);
    quickEnabled = false;
    // Taken before the list is requested, because the answer can lead straight to building rows,
    // and these read the coupon.
    if (const auto& gift = socialServices().couponGift)
        coupon = gift();
    GiftsManager::Instance().getGiftsList([self](const std::string& result) {
        // On an error isOpen stays false, so the tabs and the quick button remain without effect.
        if (!self || result == "error")
            return;
        self->isOpen = true;
        self->refresh();
    });
}

ScrollList* QKGiftsController::ListOf(ItemType type) const {
    return type == ItemType::Spins  ? spinsTableView.Get()
           : type == ItemType::Coin ? coinsTableView.Get()
                                    : cardsTableView.Get();
}

void QKGiftsController::changeTab(ItemType type) {
    // Before the gift list has arrived there is nothing to show, and choosing the current tab
    // again changes nothing.
    if (!isOpen || type == tabType)
        return;
    tabType = type;
    refresh();
}

// Brings the whole screen in line with tabType. Each tab's rows are built on the first visit and
// kept, so coming back to a tab leaves its list as it was.
void QKGiftsController::refresh() {
    if (!isOpen)
        return;
    social::Show(lockNode, false);
    social::Show(collectedLabel, true);
    for (ItemType t : {ItemType::Spins, ItemType::Coin, ItemType::Card})
        if (ScrollList* l = ListOf(t))
            l->node().SetActive(t == tabType);
    social::SetSprite(tabSpinsButton,
                      tabType == ItemType::Spins ? "gifts_tab_select" : "gifts_tab_normal");
    social::SetSprite(tabCoinsButton,
                      tabType == ItemType::Coin ? "gifts_tab_select" : "gifts_tab_normal");
    social::SetSprite(tabCardsButton,
                      tabType == ItemType::Card ? "gifts_tab_select" : "gifts_tab_normal");
    if (tabType == ItemType::Card) {
        const auto& unlocked = socialServices().cardAlbumUnlocked;
        // With no service set, the album counts as locked. Returning before MakeCardList leaves
        // isCreateCardTable false, so the list can still be built on a later visit once the album
        // is open.
        if (!unlocked || !unlocked()) {
            social::Show(lockNode, true);
            social::Show(quickButton, false);
            return;
        }
        if (!isCreateCardTable)
            MakeCardList();
        refreshQuickButton();
        return;
    }
    // A reference, so that setting it below marks the flag of the tab being built.
    bool& created = tabType == ItemType::Spins ? isCreateSpinTable : isCreateCoinTable;
    if (!created) {
        created = true;
        // Qualified because the member ListOf, which returns the scroll list, hides the function
        // of the same name that returns the gift rows.
        const auto& rows = tolvaro::ListOf(tabType);
        if (ScrollList* l = ListOf(tabType)) {
            // The count includes the rows on top that are not in the gift list: 6 gifts and an
            // offset of 1 make 7 table rows. It must use the same offset as the cell's Row.
            l->SetCount((rows ? static_cast<int>(rows->size()) : 0) + RowOffset(tabType));
            l->ScrollTo(0);
        }
        RedrawRows();
    }
    if (Text* t = collectedLabel.Get())
        t->text = LocaleManager::LFormat(
            tabType == ItemType::Spins ? "gift_spins_desc" : "gift_coins_desc",
            std::to_string(GiftsManager::Instance().getCollectedValue(tabType)) + " / 100");
    refreshQuickButton();
}

// Runs on the first visit to the card tab and again after each answered card claim. It sets the
// flag itself, so refresh does not build the list twice.
void QKGiftsController::MakeCardList() {
    isCreateCardTable = true;
    const auto& rows = tolvaro::ListOf(ItemType::Card);
    if (ScrollList* l = cardsTableView.Get()) {
        l->SetCount(rows ? static_cast<int>(rows->size()) : 0);
        l->ScrollTo(0);
        for (int row = 0; row < l->count(); ++row)
            if (Node* cell = l->CellForRow(row))
                if (auto* c = cell->GetComponent<QKGiftsCardCellController>())
                    c->Bind(this, row);
    }
}

void QKGiftsController::RedrawRows() {
    ScrollList* l = ListOf(tabType);
    if (!l)
        return;
    // Binds the current tab's cells again without changing their number or the scroll position. On
    // the card tab it changes nothing, because those cells carry a different component.
    for (int row = 0; row < l->count(); ++row)
        if (Node* cell = l->CellForRow(row))
            if (auto* c = cell->GetComponent<QKGiftsCellController>())
                c->Bind(this, tabType, row);
}

void QKGiftsController::refreshQuickButton() {
    if (!isOpen)
        return;
    // Cards have no quick action, so the button is hidden on their tab.
    if (tabType == ItemType::Card) {
        social::Show(quickButton, false);
        return;
    }
    social::Show(quickButton, true);
    // The button greys out once the manager reports nothing left to do on this tab. It stays
    // visible, so its state has to be set again after each gift change.
    quickEnabled = !GiftsManager::Instance().isAllFinished(tabType);
    if (Node* q = quickButton.Get()) {
        if (auto* b = q->GetComponent<Button>())
            b->interactable = quickEnabled;
        social::SetSprite(Handle<Image>(q->GetComponent<Image>()),
                          quickEnabled ? "common_button_green" : "common_button_grey");
    }
}

void QKGiftsController::onQuickDone() {
    if (netFlag || !isOpen || tabType == ItemType::Card)
        return;
    netFlag = true;
    Handle<QKGiftsController> self(this);
    // The player may switch tabs before the answer, so the message about full spins goes by the
    // tab that was sent, not the one now showing.
    const ItemType tab = tabType;
    GiftsManager::Instance().quickSend(tab, [self, tab](const std::string&) {
        QKGiftsController* c = self.Get();
        if (!c)
            return;
        c->netFlag = false;
        c->refreshQuickButton();
        c->RedrawRows();
        if (tab != ItemType::Spins || !SpinsFull())
            return;
        const auto& rows = tolvaro::ListOf(ItemType::Spins);
        // The message appears only if spins are full and a spins gift is still uncollected. If
        // nothing is left to collect, full spins need no explanation.
        const bool waiting =
            rows && std::any_of(rows->begin(), rows->end(), [](const auto& r) {
                return r.gift && r.gift->item && r.gift->item->itemType == ItemType::Spins;
            });
        if (waiting)
            ShowTip(LocaleManager::L("gift_spin_full"));
    });
}

void QKGiftsController::onApplyCoupon() {
    const auto& apply = socialServices().applyCoupon;
    if (!coupon || !apply)
        return;
    // Cleared before the service is called, so a second press finds no coupon and returns.
    coupon.reset();
    // Hands the close callback over to the coupon service. The exchange leaves the member empty,
    // so OnDestroy does not run it as well when the screen closes.
    apply(std::exchange(closeCallback, nullptr));
    Close();
}

void QKGiftsController::OnDestroy() {
    // Cleared first, together with the event connections, so that nothing set off by the callback
    // below refreshes a screen that is going away.
    isOpen = false;
    _connections.Clear();
    if (auto callback = std::exchange(closeCallback, nullptr))
        callback();
    UIPopupBase::OnDestroy();
}

}  // namespace tolvaro
