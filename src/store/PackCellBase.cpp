/*
 * Fills one product cell from its template and plays its finish and unlock animations.
 * setProductData must come first: it stores the popup, product and index and finds the parts that
 * refreshUI then draws into. Whether the cell is taken, current or locked is not stored but worked
 * out from its index and the event's current tier. The animations are sets of delayed steps kept
 * in `_anim`, which OnDestroy clears together with the event connections.
 */
#include "store/PackCellBase.h"

#include <utility>

#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "data/ResManager.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/ScreenTemplate.h"
#include "store/MultiTiersPackActivity.h"
#include "store/PackIntroducePopupBase.h"
#include "store/StoreManager.h"
#include "ui/RewardItemController.h"

namespace tolvaro {
namespace {

// Decides which goods showGoods enlarges and centres; a type not listed keeps the common layout.
bool IsChest(ItemType type) {
    switch (static_cast<int>(type)) {
        case 100:
        case 101:
        case 102:
        case 200:
        case 201:
        case 202:
            return true;
        default:
            return false;
    }
}

void SetShown(Node* n, bool on) {
    if (n)
        n->SetActive(on);
}

}  // namespace

MultiTiersPackActivity* PackCellBase::activity() const {
    return _controller ? _controller->getActivity() : nullptr;
}

void PackCellBase::setProductData(PackIntroducePopupBase& popup, std::shared_ptr<Product> product,
                                  int32_t index) {
    _controller = Handle<PackIntroducePopupBase>(&popup);
    _product = std::move(product);
    _index = index;
    auto find = [&](const char* path) { return node().Find(path); };
    if (Node* n = find("Background"))
        cellBackground = n->GetComponent<Image>();
    rewardNode = find("Rewards");
    buttonNode = find("BuyButton");
    if (Node* n = find("BuyButton/Label"))
        buttonLabel = n->GetComponent<Text>();
    lockImage = find("Lock");
    if (Node* n = find("BuyCount"))
        buyCountLabel = n->GetComponent<Text>();
    if (Node* n = find("Available"))
        textLabel = n->GetComponent<Text>();
    doneImage = find("Done");
    animNode = find("Anim");
    if (Node* n = find("UnlockBackground"))
        unlockBackground = n->GetComponent<Image>();
    if (Node* button = buttonNode.Get())
        if (auto* b = button->GetComponent<Button>()) {
            BindClick(b, this, &PackCellBase::onClickBuy);
        }
    _connections += EventManager::Instance().AddListener(EventManager::Keys::OnStoreUpdate, this,
                                                         &PackCellBase::onStoreUpdate);
}

void PackCellBase::refreshUI() {
    showGoods(true);
    refreshBuyLabel();
    showTierState();
    showPrice(true);
}

void PackCellBase::showGoods(bool loadingLook) {
    Node* rewards = rewardNode.Get();
    if (!rewards || !_product)
        return;
    for (size_t i = 0; i < rewards->childCount(); ++i)
        Node::Destroy(*rewards->GetChild(i));
    for (const Item& item : _product->items) {
        RewardItemController* cell = RewardItemController::createRewardItem(*rewards, item);
        if (!cell)
            continue;
        if (loadingLook)
            cell->setShowLoading();
        // A box keeps the positions from its own template; the shifts below are for the other
        // goods.
        if (item.itemType == ItemType::Box)
            continue;
        if (Image* picture = cell->rewardImage.Get())
            picture->node().transform().position.y = 18;
        if (Text* amount = cell->rewardLabel.Get())
            amount->node().transform().position.y = -50;
        // This must follow the common layout above, because it puts the picture's height back from
        // 18 to 0.
        if (IsChest(item.itemType)) {
            cell->node().transform().scale = {kChestScale, kChestScale, 1};
            if (Image* picture = cell->rewardImage.Get())
                picture->node().transform().position.y = 0;
        }
    }
}

void PackCellBase::showPrice(bool freeWord) {
    // A product with price 0 shows the word for free only when `freeWord` is set; otherwise its
    // own price text is used, as for a paid one.
    if (Text* label = buttonLabel.Get(); label && _product)
        label->text = _product->price != 0 || !freeWord ? _product->priceText
                                                        : LocaleManager::L("common_free");
    // Runs last, so a localised price replaces whichever text was just set.
    refreshLocalizedPrice();
}

void PackCellBase::refreshLocalizedPrice() {
    if (!_product || !buttonLabel || !StoreManager::HasInstance())
        return;
    if (auto price = StoreManager::Instance().localizedPrice(_product->id))
        buttonLabel->text = *price;
}

void PackCellBase::showTierState() {
    MultiTiersPackActivity* event = activity();
    // Without an event the current tier counts as 0, so cell 0 is open and later cells are locked.
    const int32_t current = event ? event->getTierIndex() : 0;
    // With the current tier at 2, cells 0 and 1 show the done mark, cell 2 shows its button, and
    // cell 3 shows its button and the lock.
    const bool taken = _index < current;
    SetShown(doneImage.Get(), taken);
    SetShown(buttonNode.Get(), !taken);
    if (Text* counter = buyCountLabel.Get())
        counter->node().SetActive(!taken);
    SetShown(lockImage.Get(), _index > current);
    if (_index > current && cellBackground)
        if (std::optional<std::string> sprite = lockedSprite())
            cellBackground->sprite = *sprite;
}

void PackCellBase::onClickBuy() {
    MultiTiersPackActivity* event = activity();
    // A locked cell still has its button on show, so the tap itself must be checked against the
    // current tier; a tap on another cell does nothing.
    if (event && _controller && _index == event->getTierIndex())
        _controller->buyProduct();
}

bool PackCellBase::isFinishCurrent() const {
    MultiTiersPackActivity* event = activity();
    return event && event->isTierBoughtOut(_index);
}

void PackCellBase::After(double seconds, std::function<void()> step) {
    // Steps may capture a bare `this`, as those in this class do, because the handle is tested
    // before they run.
    Handle<PackCellBase> self(this);
    _anim += Timer::Delay(seconds, [self, step = std::move(step)] {
        if (self)
            step();
    });
}

void PackCellBase::showUnlockAnim(std::function<void()> continuation) {
    MultiTiersPackActivity* event = activity();
    // The event's name is checked before it is used to load the template. Without a usable name or
    // template, the lock's own pulse below takes over.
    TemplatePtr unlock = event && event->hasSafeName() ? ResManager::Instance().LoadActivityPrefab(
                                                             event->getActivityName(), "UnlockAnim")
                                                       : nullptr;
    Handle<Node> made;
    double pulse = 0;
    if (unlock) {
        SetShown(lockImage.Get(), false);
        if (Node* parent = animNode ? animNode.Get() : &node())
            made = Handle<Node>(&ScreenTemplate::Instantiate(*unlock, parent));
    } else if (Node* lock = lockImage.Get()) {
        Handle<Node> lockHandle(lock);
        // The lock grows to 1.1 in 0.2 s and returns to 1.0 in 0.1 s before it hides, which is the
        // 0.3 s that `pulse` adds to the later steps. With neither a template nor a lock, `pulse`
        // stays 0 and the background starts at once.
        DOScale(*lock, 1.1f, 0.2, Ease::Linear, [lockHandle] {
            if (Node* l = lockHandle.Get())
                DOScale(*l, 1.0f, 0.1, Ease::Linear, [lockHandle] {
                    if (Node* l2 = lockHandle.Get())
                        l2->SetActive(false);
                });
        });
        pulse = 0.3;
    }
    After(pulse, [this] {
        if (Image* back = unlockBackground.Get()) {
            back->node().SetActive(true);
            // The colour starts fully transparent, or the fade to 1 would have nothing to show.
            back->color = {1, 1, 1, 0};
            DOFade(*back, 1.0f, 0.4);
        }
    });
    // The fade's 0.4 s and a pause of 0.5 s follow the pulse: this runs after 1.2 s with the
    // lock's pulse, or after 0.9 s with the template.
    After(pulse + 0.4 + 0.5, [this, made, continuation = std::move(continuation)]() mutable {
        afterUnlockPause([this, made, continuation = std::move(continuation)] {
            if (Node* instance = made.Get())
                Node::Destroy(*instance);
            // Brings the done mark, button and lock in line with the current tier before the
            // continuation sees the cell.
            showTierState();
            if (continuation)
                continuation();
        });
    });
}

void PackCellBase::popButtonAway() {
    if (Node* button = buttonNode.Get()) {
        Handle<Node> b(button);
        DOScale(*button, 1.2f, 0.16, Ease::Linear, [b] {
            if (Node* n = b.Get())
                DOScale(*n, 0.0f, 0.16);
        });
    }
}

void PackCellBase::showFinishAnim(std::function<void()> continuation) {
    popButtonAway();
    After(0.16, [this] {
        if (Text* counter = buyCountLabel.Get())
            DOFade(*counter, 0.0f, 0.14);
        if (Text* text = textLabel.Get())
            DOFade(*text, 0.0f, 0.14);
    });
    After(0.32, [this] {
        if (Node* done = doneImage.Get()) {
            done->SetActive(true);
            // The mark is active but has no size yet, so it stays unseen until the next step
            // scales it up.
            done->transform().scale = {0, 0, 1};
        }
    });
    After(0.52, [this] {
        if (Node* done = doneImage.Get()) {
            Handle<Node> d(done);
            DOScale(*done, 1.1f, 0.2, Ease::Linear, [d] {
                if (Node* n = d.Get())
                    DOScale(*n, 1.0f, 0.1);
            });
        }
    });
    After(0.52 + 0.3 + 0.2, [this, continuation = std::move(continuation)] {
        // The button has only been scaled to zero so far; here it is switched off, as
        // showTierState does for a taken tier.
        SetShown(buttonNode.Get(), false);
        if (continuation)
            continuation();
    });
}

void PackCellBase::onStoreUpdate(IEventParam*) {
    refreshLocalizedPrice();
}

void PackCellBase::OnDestroy() {
    _connections.Clear();
    _anim.Clear();
    Component::OnDestroy();
}

}  // namespace tolvaro
