/*
 * Runs a multi-tier pack popup from its opening to the animation of the next tier. Open looks up
 * the event, starts the countdown and has the subclass build the cells; a press goes through
 * takeProduct, and a pushed grant and a claim's reply both end in onPurchaseGranted. From there
 * the path is showRewardAnim, reOpen, ShowOver and showNextTier, with a voyage in between for some
 * packs. claimFlag covers the wait for a claim and animFlag the stretch from the grant to the last
 * animation, so a way out of these steps that left its flag set would block closing and buying.
 */
#include "store/PackIntroducePopupBase.h"

#include <utility>

#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/ActivityManager.h"
#include "net/NetErrorCode.h"
#include "net/messages/StoreMessages.h"
#include "store/MultiTiersPackActivity.h"
#include "store/PackCellBase.h"
#include "store/StoreManager.h"
#include "ui/AudioManager.h"
#include "ui/EffectManager.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "PackIntroducePopupBase";
constexpr const char* kRewardReason = "multi_tiers_pack";

}  // namespace

void PackIntroducePopupBase::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    timeLabel = bind.Get<Text>("TimeLabel");
    textLabel = bind.Get<Text>("DescLabel");
    BindClick(bind.Get<Button>("CloseButton"), this, &PackIntroducePopupBase::onClose);
}

void PackIntroducePopupBase::Open(const Args& args) {
    UIPopupBase::Open(args);
    _activityId = ArgAt<int32_t>(args, 0).value_or(0);
    _continuation = ArgAt<std::function<void()>>(args, 1).value_or(nullptr);
    _connections += EventManager::Instance().AddListener(EventManager::Keys::S2CProtoEvent, this,
                                                         &PackIntroducePopupBase::onS2CProtoEvent);
    if (makesVoyageDetour())
        _connections += EventManager::Instance().AddListener(EventManager::Keys::VoyageOver, this,
                                                             &PackIntroducePopupBase::onVoyageOver);
    if (Text* t = textLabel.Get())
        t->text = LocaleManager::L(descKey());
    MultiTiersPackActivity* event = getActivity();
    // The continuation is stored before this check, so a popup that closes at once still runs it
    // when it goes.
    if (!event) {
        Log::Error(kTag, "Open(): event " + std::to_string(_activityId) + " is not a pack");
        delayClose();
        return;
    }
    // The timer holds a Handle instead of `this`, so a tick after the popup is gone does nothing.
    Handle<PackIntroducePopupBase> self(this);
    _timer = Timer::Repeat(interval, [self] {
        if (self)
            self->refreshTime();
    });
    refreshTime();
    const auto* list = products();
    // placeCells dereferences the list unchecked, so an absent or empty one has to stop here,
    // before createProductView.
    if (!list || list->empty()) {
        Log::Error(kTag, "Open(): event " + std::to_string(_activityId) + " has no products");
        delayClose();
        return;
    }
    createProductView();
    LogManager::logActivityShow(event->getActivityName());
}

// Looks the event up afresh on each call, so callers must expect null: the manager may be gone, or
// the event may be of another kind, for which the cast gives null.
MultiTiersPackActivity* PackIntroducePopupBase::getActivity() const {
    if (!ActivityManager::HasInstance())
        return nullptr;
    return dynamic_cast<MultiTiersPackActivity*>(
        ActivityManager::Instance().getActivity(_activityId));
}

const std::vector<std::shared_ptr<Product>>* PackIntroducePopupBase::products() const {
    MultiTiersPackActivity* event = getActivity();
    return event ? event->getProductList() : nullptr;
}

// The child order decides which product a cell gets, as placeCells pairs them by index. A template
// without "Cells" gives an empty list.
std::vector<Handle<Node>> PackIntroducePopupBase::templateCells() {
    std::vector<Handle<Node>> found;
    if (Node* cells = node().Find("Cells"))
        for (size_t i = 0; i < cells->childCount(); ++i)
            found.emplace_back(cells->GetChild(i));
    return found;
}

// Pairs cell i with product i. With five cells and three products, cells 0 to 2 are filled and 3
// and 4 are hidden; products beyond the last cell get none.
void PackIntroducePopupBase::placeCells(const std::vector<Handle<Node>>& cells,
                                        const std::function<PackCellBase&(Node&)>& addCell) {
    const auto& list = *products();
    for (size_t i = 0; i < cells.size(); ++i) {
        Node* cellNode = cells[i].Get();
        if (!cellNode)
            continue;
        if (i >= list.size()) {
            cellNode->SetActive(false);
            continue;
        }
        UIManager::AddButtonClickSound(*cellNode);
        PackCellBase& cell = addCell(*cellNode);
        cell.setProductData(*this, list[i], static_cast<int32_t>(i));
        cell.refreshUI();
        cellControllerList.emplace_back(&cell);
    }
}

// Gives null outside the list, so showNextTier can pass a tier index one past the last cell as it
// is.
PackCellBase* PackIntroducePopupBase::cellAt(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= cellControllerList.size())
        return nullptr;
    return cellControllerList[static_cast<size_t>(index)].Get();
}

void PackIntroducePopupBase::refreshTime() {
    MultiTiersPackActivity* event = getActivity();
    if (!timeLabel || !event)
        return;
    timeLabel->text = LocaleManager::LFormat("common_end_time", event->getLeftTimeInStr());
    // Time that runs out during a claim or an animation does not close the popup yet; the timer
    // keeps running, and the first tick with both flags clear does. Cancelling it then keeps later
    // ticks from asking for the close again.
    if (event->getLeftTime() <= 0 && !animFlag && !claimFlag) {
        _timer.Cancel();
        delayClose();
    }
}

void PackIntroducePopupBase::onClose() {
    if (!animFlag && !claimFlag)
        Close();
}

void PackIntroducePopupBase::buyProduct() {
    if (animFlag || claimFlag)
        return;
    MultiTiersPackActivity* event = getActivity();
    Product* product = event ? event->getCurrentProduct() : nullptr;
    if (!product) {
        Close();
        return;
    }
    takeProduct(*product);
}

void PackIntroducePopupBase::takeProduct(const Product& product) {
    if (animFlag || claimFlag)
        return;
    MultiTiersPackActivity* event = getActivity();
    if (!event)
        return;
    // A paid tier sets neither flag here; animFlag follows when its grant arrives.
    if (product.price != 0) {
        // The store waits for the pushed grant and passes it on here while this popup is open.
        StoreManager::Instance().buyProduct(product);
        return;
    }
    // Set before the call, so that a reply handled inside Claim would still clear it; set
    // afterwards, the flag would stay on and block the popup.
    claimFlag = true;
    Handle<PackIntroducePopupBase> self(this);
    StoreManager::Instance().freeTierClaims().Claim(_activityId, event->getTierIndex(), product.id,
                                                    [self](const StateRequest::Result& result) {
                                                        // With the popup gone the answer is false: the grant
                                                        // was not presented here.
                                                        PackIntroducePopupBase* popup = self.Get();
                                                        return popup && popup->onClaimEnded(result);
                                                    });
}

bool PackIntroducePopupBase::onClaimEnded(const StateRequest::Result& result) {
    using Outcome = StateRequest::Outcome;
    // Cleared for every outcome, so that the player can close the popup or try again.
    claimFlag = false;
    switch (result.outcome) {
        case Outcome::Succeeded:
            break;
        case Outcome::Busy:
            return false;  // the claim that timed out may still be answered
        case Outcome::Refused:
            NoticeController::Show("notice", result.Message());
            return false;
        case Outcome::TimedOut:
        case Outcome::NotSent:
        case Outcome::Cut:
            onTimeOut();
            return false;
    }
    auto grant = result.As<QKS2CPurchaseGrant>();
    if (!grant) {
        Log::Error(kTag, "takeProduct(): the claim's reply is not a grant");
        return false;
    }
    onPurchaseGranted(grant);
    return true;
}

void PackIntroducePopupBase::onTimeOut() {
    claimFlag = false;
    NoticeController::Show("", NetErrorCode::getDescription(kTimeoutErrorCode));
}

void PackIntroducePopupBase::onS2CProtoEvent(IEventParam* param) {
    auto* proto = dynamic_cast<s2cProtoParam*>(param);
    if (!proto)
        return;
    if (auto grant = std::dynamic_pointer_cast<QKS2CPurchaseGrant>(proto->QKS2CProto))
        onPurchaseGranted(grant);
}

void PackIntroducePopupBase::onPurchaseGranted(const std::shared_ptr<QKS2CPurchaseGrant>& message) {
    MultiTiersPackActivity* event = getActivity();
    Product* product = StoreManager::HasInstance()
                           ? StoreManager::Instance().getProductById(message->productId)
                           : nullptr;
    // This check comes before any flag is set, so a grant that is not for a multi-tier product
    // leaves the popup as it was.
    if (!event || !product || product->productType != Product::SubStoreType::MultiTiers) {
        Log::Warning(kTag, "onPurchaseGranted(): " + message->productId +
                               " is no multi-tier product; left alone");
        return;
    }
    if (!message->Succeed()) {
        NoticeController::Show("notice", message->showErrorMsg());
        return;
    }
    animFlag = true;
    // Read before the records below are applied, as they may move the event on. When tier 1 is
    // taken this keeps 1 while the event goes to 2, and showNextTier compares the two.
    lastTiersIndex = event->getTierIndex();
    if (message->activityList && ActivityManager::HasInstance()) {
        ActivityManager::Instance().updateActivitys(*message->activityList);
        for (const ActivityData& record : *message->activityList)
            if (record.activityId == _activityId) {
                event->updateActivityData(record);
                break;
            }
    }
    hasVoyageTreasure = makesVoyageDetour() && ActivityManager::HasInstance() &&
                        ActivityManager::Instance().grantsVoyageTreasure(message->items);
    FakeHide(false);
    // Deactivated, not closed: the popup lives on, its continuation still unused, until the reward
    // animation ends.
    node().SetActive(false);
    Handle<PackIntroducePopupBase> self(this);
    EffectManager::Instance().showRewardAnim(
        message->items,
        [self] {
            PackIntroducePopupBase* popup = self.Get();
            if (!popup)
                return;
            if (popup->closesAfterGrant()) {
                popup->animFlag = false;
                popup->Close();
            } else {
                popup->reOpen();
            }
        },
        kRewardReason, message->cardPackRewards);
    LogManager::logMultiPackReward(_activityId, lastTiersIndex, product->price);
}

void PackIntroducePopupBase::onVoyageOver(IEventParam*) {
    itemToActivityJoinAndReOpen = true;
    reOpen();
}

// Can run twice for one grant. With a voyage to make, the first run clears the flag, enters the
// voyage and returns with the popup still hidden; onVoyageOver then calls again, and the cleared
// flag lets that run bring the popup back.
void PackIntroducePopupBase::reOpen() {
    if (hasVoyageTreasure && ActivityManager::services().enterVoyage) {
        hasVoyageTreasure = false;
        ActivityManager::services().enterVoyage();
        return;
    }
    hasVoyageTreasure = false;
    if (itemToActivityJoinAndReOpen) {
        itemToActivityJoinAndReOpen = false;
        ShowMask();
    }
    node().SetActive(true);
    AudioManager::Instance().playSound("popup");
    // Without an animator ShowOver is called directly, since the tier animation starts from there.
    if (popupAnimator)
        popupAnimator->SetTrigger("open");
    else
        ShowOver();
}

void PackIntroducePopupBase::ShowOver() {
    UIPopupBase::ShowOver();
    // animFlag tells a return after a grant from a first opening, which has no taken tier to
    // animate.
    if (animFlag)
        showNextTier();
}

void PackIntroducePopupBase::showNextTier() {
    MultiTiersPackActivity* event = getActivity();
    PackCellBase* taken = cellAt(lastTiersIndex);
    if (!event || !taken) {
        animFlag = false;
        return;
    }
    // A taken cell that does not count as finished keeps its place: only its buy label changes,
    // and no next tier is unlocked.
    if (!taken->isFinishCurrent()) {
        taken->refreshBuyLabel();
        animFlag = false;
        return;
    }
    Handle<PackIntroducePopupBase> self(this);
    taken->showFinishAnim([self] {
        PackIntroducePopupBase* popup = self.Get();
        MultiTiersPackActivity* pack = popup ? popup->getActivity() : nullptr;
        if (!pack) {
            if (popup)
                popup->animFlag = false;
            return;
        }
        // With three tiers, taking tier 1 moves the index to 2 and cell 2 unlocks. After tier 2
        // the index is either unchanged or 3, which has no cell, so both give null and lead to
        // showAllTaken.
        PackCellBase* next = pack->getTierIndex() > popup->lastTiersIndex
                                 ? popup->cellAt(pack->getTierIndex())
                                 : nullptr;
        if (next) {
            next->showUnlockAnim([self] {
                if (self)
                    self->animFlag = false;
            });
            return;
        }
        popup->showAllTaken();
    });
}

void PackIntroducePopupBase::DestroySelf() {
    UIPopupBase::DestroySelf();
    runContinuation();
}

// Covers a popup destroyed without DestroySelf; after DestroySelf the continuation is already
// empty and does not run again.
void PackIntroducePopupBase::OnDestroy() {
    _connections.Clear();
    _timer.Cancel();
    runContinuation();
    UIPopupBase::OnDestroy();
}

void PackIntroducePopupBase::runContinuation() {
    // The member is emptied before the call, so a continuation that leads back here finds nothing
    // to run.
    if (std::function<void()> next = std::exchange(_continuation, nullptr))
        next();
}

}  // namespace tolvaro
