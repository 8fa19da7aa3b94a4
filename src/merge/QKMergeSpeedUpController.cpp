/*
 * Runs the popup that shortens or ends one piece's cool-down. Open looks the piece up by its cell
 * and starts a one-second tick, and either button ends in Send, whose answer comes back through
 * onSpeedUpAnswer. netFlag marks a request that is still unanswered: it blocks further clicks and
 * keeps the tick from closing the popup. _waiting tells whether this popup has the waiting overlay
 * up, so that it is hidden once for each time it was shown. Timer, video and request callbacks
 * hold a Handle and test it, because the popup may be gone when they run.
 */
#include "merge/QKMergeSpeedUpController.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "core/TimeUtil.h"
#include "data/AtlasLoader.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "merge/MergeManager.h"
#include "net/LoginManager.h"
#include "net/NetErrorCode.h"
#include "net/NetUi.h"
#include "profile/HProfileManager.h"
#include "store/QKReplenishGemController.h"
#include "store/StoreManager.h"
#include "store/ads/AdManager.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "QKMergeSpeedUpController";
// These two answers show a notice with the code's description before the popup closes; other
// non-zero codes just close it.
constexpr int32_t kRefusedNoGems = 720;
constexpr int32_t kRefusedSpeedUp = 721;

// Null without an ad manager, which callers treat as having no video to offer.
AdSlot* MergeSlot() {
    return AdManager::HasInstance()
               ? AdManager::Instance().getRewardAdSlot(RewardAdType::MERGE_SCENE)
               : nullptr;
}

bool MergeVideoReady() {
    return AdManager::HasInstance() && AdManager::Instance().isRVReady(RewardAdType::MERGE_SCENE);
}

}  // namespace

QKMergeSpeedUpController* QKMergeSpeedUpController::createAndPopup(int32_t row, int32_t col) {
    return UIManager::Instance().OpenPopup<QKMergeSpeedUpController>(Args{row, col});
}

// Adding per - 1 before dividing rounds up: at 60 seconds a gem, 61 seconds give 120 / 60 = 2, 60
// give 119 / 60 = 1 and 0 give 0. Overdue time counts as 0, and the divisor is kept at 1 or more
// so that a zero setting cannot divide by zero.
int32_t QKMergeSpeedUpController::GemPrice(int64_t seconds, int32_t secondPerGems) {
    const int64_t per = std::max(secondPerGems, 1);
    return static_cast<int32_t>((std::max<int64_t>(seconds, 0) + per - 1) / per);
}

// With 1800 seconds off, 1500 left reads as free and 4000 left as "-30min". Part minutes are
// dropped, so 90 seconds off show as "-1min".
std::string QKMergeSpeedUpController::VideoLabel(int64_t seconds, int32_t cdSeconds) {
    if (cdSeconds >= seconds)
        return LocaleManager::L("common_free");
    return "-" + std::to_string(std::max(cdSeconds, 0) / 60) + "min";
}

void QKMergeSpeedUpController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    countdownLabel = bind.Get<Text>("CountdownLabel");
    priceLabel = bind.Get<Text>("GemButton/Price");
    gemButton = bind.Find("GemButton");
    videoButton = bind.Find("VideoButton");
    // A button absent from the template is skipped, leaving the rest of the popup usable.
    auto on = [&](const Handle<Node>& target, void (QKMergeSpeedUpController::*handler)()) {
        if (Node* n = target.Get())
            BindClick(n->GetComponent<Button>(), this, handler);
    };
    on(gemButton, &QKMergeSpeedUpController::onClickGem);
    on(videoButton, &QKMergeSpeedUpController::onClickVideo);
    if (Node* close = bind.Find("CloseButton"))
        BindClick(close->GetComponent<Button>(), this, &QKMergeSpeedUpController::Close);
}

void QKMergeSpeedUpController::Open(const Args& args) {
    UIPopupBase::Open(args);
    AtlasLoader::Instance();  // the common atlas holds the buttons' pictures
    const std::optional<int32_t> r = ArgAt<int32_t>(args, 0), c = ArgAt<int32_t>(args, 1);
    // A missing argument and an empty cell both end as nullopt and share the exit below.
    std::optional<EquipInfo> piece =
        r && c ? MergeManager::Instance().getMapEquipInfo(*r, *c) : std::nullopt;
    if (!piece) {
        Log::Error(kTag, "Open(): no piece on that cell; closing");
        delayClose();
        return;
    }
    row = *r;
    col = *c;
    // A copy taken at opening; countdown, price and request all work from it, not from the cell.
    equipInfo = *piece;
    _isOpen = true;
    LogManager::logEquipSpeedupShow(TimeUtil::getTimeStamp(), equipInfo.itemId);
    refreshTime();
    Handle<QKMergeSpeedUpController> self(this);
    _countdown = Timer::Repeat(1.0, [self] {
        if (self)
            self->refreshTime();
    });
    RefreshButtons();
}

// Times are in milliseconds on the server's clock. The division drops the fraction, so 90500 ms
// give 90, and an overdue piece gives zero or less, which GemPrice and the countdown label clamp.
int64_t QKMergeSpeedUpController::SecondsLeft() const {
    return (equipInfo.upgradeTime - LoginManager::Instance().getServerTime()) / 1000;
}

void QKMergeSpeedUpController::RefreshButtons() {
    const int64_t left = SecondsLeft();
    if (Text* price = priceLabel.Get())
        price->text =
            std::to_string(GemPrice(left, MergeManager::Instance().tunables().secondPerGems));
    const bool video = MergeVideoReady();
    // Set only when a video is ready, so this one pointer decides the gem button's place, the
    // video button's visibility and label, and the log entry.
    AdSlot* slot = video ? MergeSlot() : nullptr;
    if (Node* gems = gemButton.Get())
        gems->transform().position.x = slot ? kGemButtonBesideVideoX : 0;
    if (Node* button = videoButton.Get()) {
        button->SetActive(slot != nullptr);
        if (slot)
            if (Node* label = button->Find("Label"))
                if (auto* text = label->GetComponent<Text>())
                    text->text = VideoLabel(left, slot->getCDTime());
    }
    if (slot)
        AdManager::Instance().logAdButtonShow(RewardAdType::MERGE_SCENE);
}

void QKMergeSpeedUpController::SetVideoButtonEnabled(bool enabled) {
    Node* button = videoButton.Get();
    if (!button)
        return;
    if (auto* b = button->GetComponent<Button>())
        b->interactable = enabled;
    if (auto* image = button->GetComponent<Image>())
        image->sprite = enabled ? "common_button_yellow_little" : "common_button_grey_little";
}

// Closing takes two ticks: the one that finds the time within autoFreeSeconds still writes the
// label and sets _closeNextTick, and the following one closes. With a limit of 5, a tick at 5
// seconds left marks it and the tick after closes.
void QKMergeSpeedUpController::refreshTime() {
    if (_closeNextTick || equipInfo.upgradeTime < 0) {
        _countdown = {};
        // With a request out the popup stays to receive the answer, and onSpeedUpAnswer closes it
        // instead.
        if (!netFlag)
            Close();
        return;
    }
    const int64_t left = SecondsLeft();
    if (Text* label = countdownLabel.Get())
        label->text =
            TimeUtil::getLetterTime(static_cast<int32_t>(std::max<int64_t>(left, 0)), true);
    // The board finishes such a piece by itself.
    if (left <= MergeManager::Instance().tunables().autoFreeSeconds)
        _closeNextTick = true;
}

void QKMergeSpeedUpController::onClickGem() {
    if (netFlag)
        return;
    // Worked out anew at the click, so it can be lower than the label, which RefreshButtons wrote
    // earlier.
    const int32_t price =
        GemPrice(SecondsLeft(), MergeManager::Instance().tunables().secondPerGems);
    HProfileManager& profile = HProfileManager::Instance();
    if (profile.Gems() < price) {
        // Sent to buy gems: the first pack that covers the price, else the largest.
        StoreManager& store = StoreManager::Instance();
        std::shared_ptr<Product> chosen;
        const StoreManager::Products& gems = store.getProducts(ItemType::Gem);
        // Both the first match and the fallback to the last entry rely on packs listed from small
        // to large: for a price of 120, packs of 50, 100 and 300 give the 300 one, and so does a
        // price of 900.
        for (const auto& product : gems) {
            const bool covers = product && !product->items.empty() &&
                                product->items.front().itemType == ItemType::Gem &&
                                product->items.front().itemCount >= price;
            if (covers) {
                chosen = product;
                break;
            }
        }
        if (!chosen && !gems.empty())
            chosen = gems.back();
        if (!chosen) {
            Log::Error(kTag, "onClickGem(): the store offers no gems");
            return;
        }
        // The order context must not outlive this purchase, so it is cleared by the gem popup's
        // callback, or right here when that popup does not open.
        store.cahceOrderContext("order_scene", "merge");
        store.cahceOrderContext("order_param", std::to_string(equipInfo.itemId));
        if (!QKReplenishGemController::createAndPopup(chosen, [] {
                if (StoreManager::HasInstance())
                    StoreManager::Instance().clearOrderContext();
            }))
            store.clearOrderContext();
        return;
    }
    Send(kOpGems, 0, price);
}

void QKMergeSpeedUpController::onClickVideo() {
    if (netFlag)
        return;
    AdSlot* slot = MergeSlot();
    // Readiness may have changed since the button was drawn; refreshing then hides it.
    if (!slot || !MergeVideoReady()) {
        Log::Warning(kTag, "onClickVideo(): no merge video is ready");
        RefreshButtons();
        return;
    }
    SetVideoButtonEnabled(false);
    Handle<QKMergeSpeedUpController> self(this);
    // Copied out of the popup so that the reward can still be sent after the popup is destroyed.
    const int64_t guid = equipInfo.guid;
    const bool shown = AdManager::Instance().showRewardVideo(
        RewardAdType::MERGE_SCENE,
        [self, guid](bool rewarded) {
            if (!rewarded) {
                if (self)
                    self->SetVideoButtonEnabled(true);
                return;
            }
            // Fetched again rather than captured, as the video may end much later; without a slot
            // the request carries 0.
            AdSlot* rewardedSlot = MergeSlot();
            const int32_t cdTime = rewardedSlot ? rewardedSlot->getCDTime() : 0;
            if (self) {
                self->Send(kOpVideo, cdTime, 0);
                return;
            }
            Log::Info(kTag, "the speed-up video ended after its popup closed; it is sent anyway");
            MergeManager::Instance().speedUp(guid, kOpVideo, cdTime, [](int32_t, int32_t) {});
        },
        "merge");
    if (!shown)
        SetVideoButtonEnabled(true);
}

// Flag, overlay and timer are set before speedUp is called, so even an answer given inside that
// call finds them to undo. The price is not part of the request; it is only passed on for the log.
void QKMergeSpeedUpController::Send(int32_t opType, int32_t cdTime, int32_t price) {
    netFlag = true;
    _waiting = true;
    NetUi::Current().ShowNetWaiting();
    Handle<QKMergeSpeedUpController> self(this);
    netTimer = Timer::Delay(kAnswerTimeout, [self] {
        if (self)
            self->handleTimeout();
    });
    MergeManager::Instance().speedUp(equipInfo.guid, opType, cdTime,
                                     [self, opType, price](int32_t errorCode, int32_t tileIndex) {
                                         if (self)
                                             self->onSpeedUpAnswer(errorCode, tileIndex, opType,
                                                                   price);
                                     });
}

void QKMergeSpeedUpController::onSpeedUpAnswer(int32_t errorCode, int32_t tileIndex, int32_t opType,
                                               int32_t price) {
    netFlag = false;
    netTimer = {};
    // After a timeout handleTimeout has already hidden the overlay, and a second hide would be one
    // too many.
    if (_waiting && !timeoutFlag) {
        _waiting = false;
        NetUi::Current().HideNetWaiting();
    }
    if (errorCode == kRefusedNoGems || errorCode == kRefusedSpeedUp) {
        NoticeController::Show("", NetErrorCode::getDescription(errorCode));
    } else if (errorCode == 0) {
        // Lives on the stack, so listeners may use the pointer only during the event.
        mergeSpeedUpParam param;
        param.tileIndex = tileIndex;
        EventManager::Instance().TriggerEvent(EventManager::Keys::MergeSpeedEnd, &param);
        LogManager::logEquipSpeedup(TimeUtil::getTimeStamp(), equipInfo.itemId,
                                    opType == kOpGems ? "gem" : "ad",
                                    opType == kOpGems ? price : 0);
    }
    Close();
}

// Neither cancels nor repeats the request: it swaps the overlay for a notice, whose action waits
// another kAnswerTimeout for the same answer.
void QKMergeSpeedUpController::handleTimeout() {
    if (!netFlag)
        return;
    if (_waiting) {
        _waiting = false;
        NetUi::Current().HideNetWaiting();
    }
    timeoutFlag = true;
    Handle<QKMergeSpeedUpController> self(this);
    auto again = [self] {
        if (!self)
            return;
        self->timeoutFlag = false;
        // The answer may have arrived while the notice was up, leaving nothing to wait for.
        if (!self->netFlag)
            return;
        self->_waiting = true;
        NetUi::Current().ShowNetWaiting();
        self->netTimer = Timer::Delay(kAnswerTimeout, [self] {
            if (self)
                self->handleTimeout();
        });
    };
    // If the notice cannot be shown, waiting resumes at once, since nothing else would restart the
    // timer.
    if (!NoticeController::Show("", NetErrorCode::getDescription(NetErrorCode::TimeOut::TIMEOUT),
                                again))
        again();
}

void QKMergeSpeedUpController::OnDestroy() {
    // The overlay belongs to NetUi and would stay on screen after this popup is gone.
    if (_waiting)
        NetUi::Current().HideNetWaiting();
    _waiting = false;
    _isOpen = false;
    UIPopupBase::OnDestroy();
}

}  // namespace tolvaro
