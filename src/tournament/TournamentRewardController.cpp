/*
 * Runs the gift box popup as a chain of timed steps, each of which starts the next. layout() flies
 * the box in and, after its last timer, lets a tap reach claim(). onClaimGranted() stores the
 * reply and opens the box, spreadRewards() lays out the rewards, and closeAnim() hands them to the
 * reward presentation, whose callback closes the popup. `clickStatus` ties the steps together: it
 * is what turns taps away between them and stops a late step from acting in the wrong state.
 * Delayed steps reach the popup through a handle and do nothing once it is gone.
 */
#include "tournament/TournamentRewardController.h"

#include <array>
#include <utility>

#include "cards/CardItemGain.h"
#include "engine/Log.h"
#include "engine/ui/NodeTweens.h"
#include "events/ActivityBoxController.h"
#include "events/ActivityManager.h"
#include "net/messages/ActivityMessages.h"
#include "profile/HProfileManager.h"
#include "ui/AudioManager.h"
#include "ui/EffectManager.h"
#include "ui/RewardItemBigController.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"
#include "ui/UIUtil.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "TournamentRewardController";
// Lengths in seconds. They serve both as tween times and as the delays before the next step, so
// changing one moves everything after it.
constexpr double kFlyIn = 0.45;
constexpr double kTitleIn = 0.45;
constexpr double kTapIn = 0.3;
constexpr double kOpenOut = 0.65;
constexpr double kSpread = 0.7;
constexpr double kCardTurn = 1.5;
constexpr double kCloseAnim = 0.2;

}  // namespace

TournamentRewardController* TournamentRewardController::createAndPopup(const std::string& path,
                                                                       int32_t activityId,
                                                                       Callback callback,
                                                                       Vector3 fromPos) {
    if (path.empty())
        return nullptr;
    // The path is set under the class name before OpenPopup(), which is given only the type and
    // the arguments.
    UIPathHelper::setUIPath(ClassName, path);
    return UIManager::Instance().OpenPopup<TournamentRewardController>(
        Args{activityId, std::move(callback), fromPos});
}

// The table holds hundredths of a world unit, one row per count, each centred on 0. For count 3
// and index 2 the entry 200 gives 2.0; a count of 0, a count above five or an index outside the
// row gives nullopt.
std::optional<float> TournamentRewardController::RewardOffset(size_t count, size_t index) {
    static const std::array<std::vector<float>, 5> offsets = {
        {{0}, {-120, 120}, {-200, 0, 200}, {-200, -66, 66, 200}, {-200, -100, 0, 100, 200}}};
    if (count == 0 || count > offsets.size() || index >= count)
        return std::nullopt;
    return offsets[count - 1][index] / 100.0f;
}

void TournamentRewardController::Open(const Args& args) {
    if (args.size() < 3) {
        Log::Error(kTag, "Open(): opened without its event, callback and start");
        // Goes to UIPopupBase directly, past ActivitySectionRewardController, because the
        // arguments that the section reward needs are incomplete. The callback, if there is one,
        // is stored before Close() so that it is in place when the popup closes.
        UIPopupBase::Open(args);
        closeCallback = ArgAt<Callback>(args, 1).value_or(nullptr);
        Close();
        return;
    }
    // Stored before the base opens the popup, since layout() starts the flight from this point.
    fromPos = ArgAt<Vector3>(args, 2).value_or(Vector3{});
    ActivitySectionRewardController::Open(args);
}

void TournamentRewardController::layout() {
    clickStatus = 0;
    clickFlag = true;
    for (Node* n : {tapLabel ? &tapLabel->node() : nullptr, titleSprite.Get(), effectLight.Get()})
        if (n)
            n->SetActive(false);
    // The box picture follows the section's index in threes, as the bar's boxes do: index 4 gives
    // 1. Without the event or its data, index 0 is used.
    const ActivityBase* event = ActivityManager::Instance().getActivity(activityId);
    const int32_t r =
        event && event->getActivityData() ? event->getActivityData()->collectRewardIndex : 0;
    if (ActivityBoxController* box = ActivityBoxController::createActivityBox(r % 3)) {
        _box = box;
        // The box becomes a child of the reward node, so the flight and scaling below carry it
        // along.
        if (Node* parent = rewardTransform.Get()) {
            box->node().SetParent(parent);
            box->node().transform().position = {0, -80, 1};
        }
    }
    if (Node* reward = rewardTransform.Get()) {
        const Vector3 v = UIUtil::fixPosByInPad(fromPos, false);
        reward->transform().position = v;
        reward->transform().scale = {0.2f, 0.2f, 0.2f};
        DOScale(*reward, 1, kFlyIn, Ease::InOutSine);
        DOLocalMove(*reward, {0, 0, 1}, kFlyIn, Ease::InOutSine);
    }
    Handle<TournamentRewardController> self(this);
    // Counted from the start, the title appears at 0.45 s, the tap label and the light at 0.9 s,
    // and taps begin to count at 1.2 s. The timers are nested so that each step starts only after
    // the one before it has run.
    _timers += Timer::Delay(kFlyIn, [self] {
        TournamentRewardController* popup = self.Get();
        if (!popup)
            return;
        if (Node* title = popup->titleSprite.Get()) {
            title->SetActive(true);
            title->transform().scale = {0.1f, 0.1f, 0.1f};
            DOScale(*title, 1, 0.35);
        }
        popup->_timers += Timer::Delay(kTitleIn, [self] {
            TournamentRewardController* open = self.Get();
            if (!open)
                return;
            if (Text* tap = open->tapLabel.Get()) {
                tap->node().SetActive(true);
                DOScale(tap->node(), 1, kTapIn);
            }
            if (Node* light = open->effectLight.Get())
                light->SetActive(true);
            open->_timers += Timer::Delay(kTapIn, [self] {
                if (TournamentRewardController* ready = self.Get())
                    if (ready->clickStatus == 0)
                        ready->clickStatus = 1;
            });
        });
    });
}

// Taps in states 0 and 2 fall through and are ignored.
void TournamentRewardController::onClickCollect() {
    if (clickStatus == 1) {
        claim();
        return;
    }
    if (clickStatus == 3) {
        // Back to 0 before the animation starts, so that further taps cannot run closeAnim() a
        // second time and present the rewards twice.
        clickStatus = 0;
        closeAnim();
    }
}

void TournamentRewardController::onClaimGranted(
    const std::shared_ptr<QKS2CClaimActivityReward>& reply) {
    // Set first: it turns taps away while the box opens, and spreadRewards() returns at once in
    // any other state.
    clickStatus = 2;
    // A reply without items leaves an empty list; the box still opens and the popup can still be
    // closed.
    rewardItems = reply->items.value_or(std::vector<Item>{});
    cardPackRewards = reply->cardPackRewards;
    if (Text* tap = tapLabel.Get())
        DOScale(tap->node(), 0, 0.3);
    Handle<TournamentRewardController> self(this);
    _timers += Timer::Delay(0.4, [self] {
        if (TournamentRewardController* popup = self.Get())
            if (Node* title = popup->titleSprite.Get())
                DOScale(*title, 0, 0.35);
    });
    if (Node* light = effectLight.Get())
        light->SetActive(false);
    AudioManager::Instance().playEffectSound("open_giftbox");
    auto spread = [self] {
        if (TournamentRewardController* popup = self.Get())
            popup->spreadRewards();
    };
    // The box calls `spread` through its own animation. Without a box a timer takes over, as
    // otherwise the state would stay at 2 and the popup could not be closed by a tap.
    if (ActivityBoxController* box = _box.Get())
        box->showBoxAnim(spread);
    else
        _timers += Timer::Delay(kOpenOut, spread);
}

void TournamentRewardController::spreadRewards() {
    if (clickStatus != 2)
        return;
    Node* parent = rewardTransform.Get();
    // With seven rewards, shown is 5: indexes 5 and 6 get no display but stay in rewardItems for
    // closeAnim(). Positions are worked out for the shown count, which therefore always has a row
    // in RewardOffset().
    const size_t shown = std::min(rewardItems.size(), kMaxShownRewards);
    if (rewardItems.size() > kMaxShownRewards)
        Log::Error(kTag, "spreadRewards(): the section of event " + std::to_string(activityId) +
                             " pays " + std::to_string(rewardItems.size()) +
                             " rewards; the row shows the first " +
                             std::to_string(kMaxShownRewards));
    for (size_t i = 0; i < rewardItems.size(); ++i) {
        const Item& item = rewardItems[i];
        Node* display = nullptr;
        if (item.itemType == ItemType::DynamicCard) {
            if (!item.items || item.items->empty()) {
                Log::Error(kTag, "spreadRewards(): a dynamic card of event " +
                                     std::to_string(activityId) + " holds no card");
                // The index still advances, so the skipped card leaves its place in the row empty.
                continue;
            }
            // The card inside joins the album at once; its display turns over once it lands.
            const Item& card = item.items->front();
            // Done outside the display check, so a card is added even when it is past the row or
            // has no parent node to stand on.
            HProfileManager::Instance().AddCard(card.itemId, static_cast<int32_t>(card.itemCount));
            if (parent && i < shown)
                if (CardItemGain* gain = CardItemGain::createCardItemGain(*parent, card.itemId)) {
                    gain->ShowBack();
                    gain->setScale(0.5f);
                    cardItemGain = Handle<CardItemGain>(gain);
                    display = &gain->node();
                }
        } else if (parent && i < shown) {
            if (RewardItemBigController* big =
                    RewardItemBigController::createRewardItem(*parent, item)) {
                big->disableClick();
                display = &big->node();
            }
        }
        // Nothing to place: the reward is past the row, the parent is gone or the display was not
        // created.
        if (!display)
            continue;
        display->transform().position = {0, 0, 0};
        display->transform().scale = {0, 0, 0};
        DOScale(*display, 0.7f, kSpread, Ease::InOutSine);
        DOLocalMove(*display, {RewardOffset(shown, i).value_or(0.0f), 0.3f, 1}, kSpread,
                    Ease::InOutSine);
    }
    AudioManager::Instance().playEffectSound("giftbox_reward");
    Handle<TournamentRewardController> self(this);
    // Waits until the rewards have landed. With no card to turn, the popup can be closed after 0.7
    // s; with one, only 1.5 s later, at 2.2 s, so the player sees its front first.
    _timers += Timer::Delay(kSpread, [self] {
        TournamentRewardController* popup = self.Get();
        if (!popup || popup->clickStatus != 2)
            return;
        CardItemGain* card = popup->cardItemGain.Get();
        if (!card) {
            popup->clickStatus = 3;
            return;
        }
        card->TurnToFront();
        popup->_timers += Timer::Delay(kCardTurn, [self] {
            if (TournamentRewardController* open = self.Get())
                if (open->clickStatus == 2)
                    open->clickStatus = 3;
        });
    });
}

void TournamentRewardController::closeAnim() {
    if (CardItemGain* card = cardItemGain.Get())
        card->hideFlyStarNode();
    AudioManager::Instance().playEffectSound("act_reward_close");
    if (ActivityBoxController* box = _box.Get())
        box->closeBoxAnim();
    if (Node* reward = rewardTransform.Get())
        DOScale(*reward, 0, kCloseAnim);
    Handle<TournamentRewardController> self(this);
    // Waits for the box to shrink away before the presentation starts.
    _timers += Timer::Delay(kCloseAnim, [self] {
        TournamentRewardController* popup = self.Get();
        if (!popup)
            return;
        // Looked up again because the event may have ended while the popup was open; the
        // presentation then gets an empty name.
        const ActivityBase* event = ActivityManager::Instance().getActivity(popup->activityId);
        std::vector<Item> items;
        // Dynamic cards are left out because spreadRewards() has already added them to the
        // profile; the remaining items are presented here.
        for (const Item& item : popup->rewardItems)
            if (item.itemType != ItemType::DynamicCard)
                items.push_back(item);
        EffectManager::Instance().showRewardAnim(
            items,
            [self] {
                // Closing is left to the presentation's callback, so the popup is not closed from
                // here directly.
                if (TournamentRewardController* open = self.Get())
                    open->Close();
            },
            event ? event->getActivityName() : std::string(), popup->cardPackRewards, false);
    });
}

// The box is closed before the base cleans up; the handle check covers a box that was never
// created or is already gone.
void TournamentRewardController::OnDestroy() {
    if (ActivityBoxController* box = _box.Get())
        box->Close();
    ActivitySectionRewardController::OnDestroy();
}

}  // namespace tolvaro
