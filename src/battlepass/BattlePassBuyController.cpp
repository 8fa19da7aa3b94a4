/*
 * Builds the pass offer screen and the item entries it lists. Open ties the screen to the store
 * and the event bus, then calls refreshUI to fill it from the event's record. From then on a timer
 * redraws the time left, store updates redraw the price, and a purchase ends the screen by one of
 * two roads: the grant message or a refreshed record. Both roads share _passOwned, so whichever
 * comes second does not close the screen again.
 */
#include "battlepass/BattlePassBuyController.h"

#include <utility>

#include "battlepass/BattlePassActivity.h"
#include "battlepass/BattlePassIntroduceController.h"
#include "battlepass/BattlePassSummary.h"
#include "battlepass/BattlePassUiParts.h"
#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "core/Util.h"
#include "data/ResManager.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/ActivityManager.h"
#include "net/messages/StoreMessages.h"
#include "store/StoreManager.h"
#include "ui/UIManager.h"
#include "ui/UIUtil.h"

namespace tolvaro {

using namespace battlepass;

namespace {

constexpr const char* kTag = "BattlePassBuyController";

// Gives null when there is no activity manager or when the id belongs to an activity of another
// type, so callers test the result. It takes the id as an argument and so needs no live screen.
BattlePassActivity* PassOf(int32_t id) {
    if (!ActivityManager::HasInstance())
        return nullptr;
    return dynamic_cast<BattlePassActivity*>(ActivityManager::Instance().getActivity(id));
}

}  // namespace

// ---- summary item ----

BattlePassCommonItemController* BattlePassCommonItemController::createRewardItem(
    Node& parent, const Item& item, int32_t activityId, bool needShow, bool showOrigin) {
    // A missing template is logged and gives null, and refreshUI then leaves that entry out and
    // goes on with the rest.
    TemplatePtr tmpl =
        ResManager::Instance().LoadScenePrefab("ActivityCommon", "BattlePassCommonItem");
    if (!tmpl) {
        Log::Error(kTag, "createRewardItem(): no ActivityCommon/BattlePassCommonItem template");
        return nullptr;
    }
    Node& n = ScreenTemplate::Instantiate(*tmpl, &parent);
    n.transform().scale = {1, 1, 1};
    auto& controller = n.AddComponent<BattlePassCommonItemController>();
    controller.setActivity(activityId);
    controller.setItem(item, needShow, showOrigin);
    return &controller;
}

// Replaces whatever the entry held: type, count, picture and label are all set anew and _itemList
// is cut back to this one item. RewardImage and RewardLabel are each optional in the template.
void BattlePassCommonItemController::setItem(const Item& item, bool needShow, bool showOriginItem) {
    _itemType = item.itemType;
    _itemCount = item.itemCount;
    Image* image = Part<Image>(node(), "RewardImage");
    if (image)
        image->node().transform().position = {};
    float scale = 1;
    std::string sprite;
    const auto own = [&item] {
        std::optional<ItemSpriteRef> ref = UIUtil::getItemSprite(item.itemType, false, item.itemId);
        return ref ? ref->sprite : std::string();
    };
    // The order of the tests matters: showOriginItem comes before the two event icons, so with it
    // set a Box shows its own sprite at 0.75 scale, and without it the box icon at full scale.
    // ItemType::None leaves the sprite name empty and sets the image height to 30.
    if (item.itemType == ItemType::None) {
        if (image)
            image->node().transform().size.y = 30;
    } else if (showOriginItem) {
        sprite = own();
        scale = item.itemType == ItemType::Box ? 0.75f : 1.f;
    } else if (item.itemType == ItemType::ItemToActivity) {
        sprite = "battle_pass_activity_item_icon";
    } else if (item.itemType == ItemType::Box) {
        sprite = "battle_pass_box_icon";
    } else {
        sprite = own();
    }
    _itemList = {item};
    if (image) {
        image->sprite = sprite;
        image->node().transform().scale = {scale, scale, 1};
    }
    if (Text* label = Part<Text>(node(), "RewardLabel")) {
        const UIColorValue c = UIUtil::getItemColor(item.itemType);
        label->color = {c.R(), c.G(), c.B(), c.A()};
    }
    setRewardLabel(needShow, showOriginItem, item.itemId);
}

// needShow and itemId count only when showOriginItem is set. Otherwise the label is the plain
// formatted count, which is what the purchase screen gets, since it passes true and false for the
// two flags.
void BattlePassCommonItemController::setRewardLabel(bool needShow, bool showOriginItem,
                                                    int32_t itemId) {
    SetText(node(), "RewardLabel",
            showOriginItem ? UIUtil::getItemCountValue(_itemType, _itemCount, itemId, needShow)
                           : Util::formatNumber(_itemCount));
}

// Merges another item into this entry. Boxes and event items add one per call whatever their own
// itemCount, other types add their amount: a Box entry at 2 given a Box with itemCount 5 shows 3,
// while a Coin entry at 100 given 50 shows 150. The type of newItem is not compared, so the caller
// must pass a matching one.
void BattlePassCommonItemController::addItem(const Item& newItem) {
    _itemList.push_back(newItem);
    _itemCount += (_itemType == ItemType::Box || _itemType == ItemType::ItemToActivity)
                      ? 1
                      : newItem.itemCount;
    SetText(node(), "RewardLabel", Util::formatNumber(_itemCount));
}

void BattlePassCommonItemController::disableClick() {
    SetShown(node(), "Button", false);
}

// ---- the screen ----

BattlePassActivity* BattlePassBuyController::Activity() const {
    return PassOf(_activityId);
}

BattlePassBuyController* BattlePassBuyController::createAndPopup(
    int32_t activityId, BattlePassIntroduceController* controller) {
    return UIManager::Instance().OpenPopup<BattlePassBuyController>(
        Args{activityId, Handle<BattlePassIntroduceController>(controller)});
}

void BattlePassBuyController::Open(const Args& args) {
    UIPopupBase::Open(args);
    // From the first moment: a grant that comes while the screen is up is the screen's to show.
    if (StoreManager::HasInstance())
        _listeners.Add(StoreManager::Instance().PresentBattlePassGrants());
    _activityId = ArgAt<int32_t>(args, 0).value_or(0);
    _controller = ArgAt<Handle<BattlePassIntroduceController>>(args, 1).value_or(
        Handle<BattlePassIntroduceController>());
    // The grant connection above is already held at this point; on this early exit OnDestroy is
    // what releases it, like the others.
    if (!Activity()) {
        Log::Error(kTag, "Open(): battle pass " + std::to_string(_activityId) + " is not known");
        delayClose();
        return;
    }
    OnPress(node(), "BuyButton", OwnerClick(this, &BattlePassBuyController::onBuy));
    OnPress(node(), "CloseButton", OwnerClick(this, &BattlePassBuyController::onClose));
    EventManager& bus = EventManager::Instance();
    _listeners.Add(bus.AddListener(EventManager::Keys::OnStoreUpdate, this,
                                   &BattlePassBuyController::onStoreUpdate));
    _listeners.Add(bus.AddListener(EventManager::Keys::S2CProtoEvent, this,
                                   &BattlePassBuyController::onS2CProtoEvent));
    _listeners.Add(bus.AddListener(EventManager::Keys::RefreshBattlePassRedDot, this,
                                   &BattlePassBuyController::onRefreshPass));
    refreshUI();
}

void BattlePassBuyController::refreshTime() {
    if (BattlePassActivity* activity = Activity())
        SetText(node(), "TimeLabel",
                LocaleManager::LFormat("event_time_left", activity->getLeftTimeInStr()));
}

// Entries are added under RewardNode without removing earlier ones, so this fills a fresh screen
// and is not a general redraw. For later changes there are refreshTime and refreshLocalizedPrice.
void BattlePassBuyController::refreshUI() {
    BattlePassActivity* activity = Activity();
    if (!activity)
        return;
    Handle<BattlePassBuyController> self(this);
    _timer = Timer::Repeat(interval, [self] {
        if (self)
            self->refreshTime();
    });
    // Fills the time label straight away instead of waiting for the timer's next tick.
    refreshTime();
    const BattlePassSummary summary =
        BattlePassSummary::Build(activity->getFreeItems(), activity->getPassItems());
    // Keeps just the first summary.shown items: with 12 in the summary and shown at 8, the last 4
    // get no entry. shown must not exceed the number of items, or the range runs past the end.
    _rewardItems.assign(summary.items.begin(),
                        summary.items.begin() + static_cast<long>(summary.shown));
    columns = summary.columns;
    if (Node* parent = node().Find("RewardNode"))
        for (const Item& item : _rewardItems)
            if (BattlePassCommonItemController* entry =
                    BattlePassCommonItemController::createRewardItem(*parent, item, _activityId,
                                                                     true, false))
                entry->node().transform().scale = {0.9f, 0.9f, 1};
    refreshLocalizedPrice();
    if (Image* title = Part<Image>(node(), "TitleImage"))
        title->sprite = activity->getSpriteByName("battle_pass_title2").value_or("");
    if (Image* tip = Part<Image>(node(), "TipImage"))
        tip->sprite = activity->getSpriteByName("battle_pass_box").value_or("");
}

// Leaves the label as it is while the store or the product is not there yet; onStoreUpdate calls
// it again when the store changes. The product's own priceText stands in when the store has no
// localized price.
void BattlePassBuyController::refreshLocalizedPrice() {
    if (!StoreManager::HasInstance())
        return;
    const Product* product = StoreManager::Instance().getBattlePassProduct();
    if (!product)
        return;
    SetText(node(), "BuyButton/PriceLabel",
            StoreManager::Instance().localizedPrice(product->id).value_or(product->priceText));
}

void BattlePassBuyController::onStoreUpdate(IEventParam*) {
    refreshLocalizedPrice();
}

// The param is not read, so onBuy can call this with nullptr. The flag is set before the main
// screen is told and before Close, so a refresh raised by either of them stops at the first test.
void BattlePassBuyController::onRefreshPass(IEventParam*) {
    BattlePassActivity* activity = Activity();
    if (_passOwned || !activity || !activity->isPassActive())
        return;
    _passOwned = true;
    if (BattlePassIntroduceController* main = _controller.Get())
        main->onActivePassOver();
    Close();
}

// Asks the event's record first, as the pass may have become active without this screen noticing;
// the screen then goes through the same closing steps as for a refresh. Without a product the
// press has no effect.
void BattlePassBuyController::onBuy() {
    if (BattlePassActivity* activity = Activity(); activity && activity->isPassActive()) {
        Log::Warning(kTag, "onBuy(): the pass of event " + std::to_string(_activityId) +
                               " is owned already; not bought again");
        onRefreshPass(nullptr);
        return;
    }
    if (_passOwned || !StoreManager::HasInstance())
        return;
    if (const Product* product = StoreManager::Instance().getBattlePassProduct())
        StoreManager::Instance().buyProduct(*product);
}

// Sees every server message on the bus and drops all but a purchase grant whose product is of the
// BattlePass type. The product is looked up by the grant's id, so a grant for an unknown product
// is dropped too.
void BattlePassBuyController::onS2CProtoEvent(IEventParam* param) {
    auto* p = dynamic_cast<s2cProtoParam*>(param);
    auto grant = p ? std::dynamic_pointer_cast<QKS2CPurchaseGrant>(p->QKS2CProto) : nullptr;
    if (!grant || !StoreManager::HasInstance())
        return;
    const Product* product = StoreManager::Instance().getProductById(grant->productId);
    if (!product || product->productType != Product::SubStoreType::BattlePass)
        return;
    // The new records go in before the main screen is told, so that it works from the updated
    // event. A grant without a list skips just this step.
    if (grant->activityList)
        ActivityManager::Instance().updateActivitys(*grant->activityList);
    if (BattlePassIntroduceController* main = _controller.Get())
        main->onActivePassOver();
    // Copied before Close, because the lines after it no longer use the screen's members;
    // PassOf(id) stands in for Activity() below for the same reason.
    const int32_t id = _activityId;
    // Setting the flag ahead of the refresh event below makes this screen's own onRefreshPass
    // return at once. If a refresh has already closed the screen, Close is not repeated.
    if (!std::exchange(_passOwned, true))
        Close();
    EventManager::Instance().TriggerEvent(EventManager::Keys::RefreshBattlePassRedDot);
    if (BattlePassActivity* activity = PassOf(id))
        LogManager::logPassPay(id, activity->getTotalCollectCount());
}

void BattlePassBuyController::onClose() {
    Close();
}

// Connections and timer are dropped before the base class tears down, so neither can call into a
// half-destroyed screen.
void BattlePassBuyController::OnDestroy() {
    _listeners = ScopedConnections();
    _timer.Cancel();
    UIPopupBase::OnDestroy();
}

}  // namespace tolvaro
