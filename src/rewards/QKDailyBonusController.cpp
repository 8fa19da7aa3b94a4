/*
 * Runs the daily bonus calendar from the server's state to the presentation of the rewards. One
 * createAndPopup requests the state and hands it to the other, which opens the popup; Open then
 * fills the day cells and milestone boxes. A collect click starts a chain: daily claim,
 * MarkFlight, a milestone claim if one is due, BoxAnimation, PresentRewards. claimStatus guards
 * this chain against further clicks and stale replies, rewardList and _cardPackRewards gather what
 * was granted, and _presented tells OnDestroy whether the rewards still have to be booked.
 */
#include "rewards/QKDailyBonusController.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "core/TimeUtil.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/ScreenTemplate.h"
#include "model/GameUtil.h"
#include "net/NetErrorCode.h"
#include "net/NetRequestProcessor.h"
#include "net/messages/DailyMessages.h"
#include "profile/HProfileManager.h"
#include "rewards/DailyBonusClaims.h"
#include "rewards/QKDailyBonusItemController.h"
#include "rewards/QKDailyBonusTipController.h"
#include "rewards/QKQKDailyBonusGiftBoxPopController.h"
#include "ui/EffectManager.h"
#include "ui/NoticeController.h"
#include "ui/QKRewardTipController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "QKDailyBonusController";
constexpr double kRequestTimeout = 10.0;
// The mark's flight from today's cell to the bar: appear, pause, fly, pause, fill.
constexpr double kMarkAppear = 0.3, kMarkPause = 0.15, kMarkFly = 1.5, kFillPause = 0.25,
                 kFillTime = 0.2;
constexpr double kBoxFade = 0.4, kBoxHide = 0.5;

// The processor of the opener's state request; one at a time.
std::unique_ptr<NetRequestProcessor>& Opener() {
    static std::unique_ptr<NetRequestProcessor> opener;
    return opener;
}

// Does nothing when no request is held, so callers needn't check first.
void ReleaseOpener() {
    if (auto& opener = Opener()) {
        opener->Release();
        opener.reset();
    }
}

TipLayout::Point PointOf(const Node& node, float yOffset = 0) {
    const Vector3 p = WorldPosition(node);
    return {p.x, p.y + yOffset, p.z};
}

}  // namespace

void QKDailyBonusController::createAndPopup() {
    auto request = std::make_shared<QKC2SGetDailyBonus>();
    request->islandId = HProfileManager::HasInstance() ? HProfileManager::Instance().IslandId() : 0;
    // A repeated call gives up the request still pending, which keeps the rule of one at a time.
    ReleaseOpener();
    Opener() = NetRequestProcessor::Create(
        request,
        [](const std::string&) {
            Log::Error(kTag, "createAndPopup(): the daily bonus state timed out");
            // Posted and not called directly: the processor holds this callback, and releasing it
            // here would destroy the function while it runs.
            Timer::Post(0, ReleaseOpener);
        },
        "QKS2CGetDailyBonus",
        [](const NetManager::S2CPtr& reply) {
            Timer::Post(0, ReleaseOpener);
            // A reply of another type casts to null and is logged as error -1; no popup opens
            // then.
            auto state = std::dynamic_pointer_cast<QKS2CGetDailyBonus>(reply);
            if (!state || !state->Succeed()) {
                Log::Error(kTag, "createAndPopup(): error code=" +
                                     std::to_string(state ? state->getErrorCode() : -1));
                return;
            }
            createAndPopup(state->dayCount, state->dailyBonusList, state->expireTime,
                           state->accumulativeDayCount, state->accumulativeClaimed,
                           state->accumulativeBonusDic, nullptr, state->todayClaimed);
        },
        WaitingOverlay::AfterDelay, kRequestTimeout);
    // Started only once Opener() holds it, so that ReleaseOpener can find it whenever the reply or
    // the timeout comes.
    Opener()->Process();
}

QKDailyBonusController* QKDailyBonusController::createAndPopup(
    int32_t dayCount, std::vector<std::vector<Item>> dailyBonusList, int64_t expireTime,
    int32_t accumulativeDayCount, int32_t accumulativeClaimed, BonusDic accumulativeBonusDic,
    Callback callback, int32_t todayClaimed) {
    // Open reads these by index and type, so the order here and the numbers there must change
    // together.
    return UIManager::Instance().OpenPopup<QKDailyBonusController>(Args{
        dayCount, std::move(dailyBonusList), expireTime, accumulativeDayCount, accumulativeClaimed,
        std::move(accumulativeBonusDic), std::move(callback), todayClaimed});
}

// Gives the bar's fill from 0 to 1 for a day count. A milestone day fills exactly day / last day;
// between milestones the fill runs from one day's width past the last box to one day's width
// before the next. With milestones 5, 10 and 20, day 10 gives 0.5. Day 12 runs between 0.55 and
// 0.95 and is 2/10 of the way, so it gives 0.63.
float QKDailyBonusController::MilestonePercent(const BonusDic& milestones, int32_t dayCount) {
    if (milestones.empty() || milestones.rbegin()->first <= 0)
        return 0;
    const float m = static_cast<float>(milestones.rbegin()->first);
    const float d = static_cast<float>(dayCount);
    if (milestones.contains(dayCount))
        return d / m;
    // Before the first milestone the stretch starts at day 0 and fill 0: day 2 of a first
    // milestone 5 out of 20 gives 2/5 of 0.2, which is 0.08.
    float a = 0, b = 0;
    for (const auto& [day, items] : milestones) {
        const float f = static_cast<float>(day);
        if (day >= dayCount) {
            const float c = f / m - 1 / m;
            const float w = (d - a) / (f - a);
            return b + w * (c - b);
        }
        a = f;
        b = f / m + 1 / m;
    }
    // Reached only when the day count is past the last milestone.
    return 1;
}

// Finds the box that shows a claimed day by its rank in the sorted milestones: with 5, 10 and 20,
// day 10 has index 1. An unknown day falls to the end, and both results are capped, so the index
// fits the boxes array.
int QKDailyBonusController::BoxIndexOf(const BonusDic& milestones, int32_t claimedDay) {
    int index = 0;
    for (const auto& [day, items] : milestones) {
        if (day == claimedDay)
            return std::min(index, kBoxCount - 1);
        ++index;
    }
    return std::min(static_cast<int>(milestones.size()), kBoxCount - 1);
}

// Picks the earliest milestone that is reached but not yet claimed. With milestones 5, 10 and 20,
// 5 claimed and a day count of 20, that is 10; 20 is not returned until 10 counts as claimed.
std::optional<int32_t> QKDailyBonusController::NextMilestone(const BonusDic& milestones,
                                                             int32_t claimed, int32_t dayCount) {
    for (const auto& [day, items] : milestones)
        if (claimed < day && day <= dayCount)
            return day;
    return std::nullopt;
}

void QKDailyBonusController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    expireLabel = bind.Get<Text>("ExpireLabel");
    textLabel = bind.Get<Text>("TextLabel");
    lightImage = bind.Get<Image>("Light");
    markImage = bind.Get<Image>("Mark");
    progressImage = bind.Get<Image>("Progress/Fill");
    collectButton = bind.Get<Button>("CollectButton");
    tipButton = bind.Get<Button>("TipButton");
    for (int d = 0; d < MAX_DAY; ++d) {
        const std::string path = "Days/Day" + std::to_string(d + 1);
        Node* cell = bind.Find(path);
        // A day missing from the template leaves its handle empty, and FillCells passes over it.
        if (!cell)
            continue;
        auto& item = cell->AddComponent<QKDailyBonusItemController>();
        item.today = bind.Get<Image>(path + "/Today");
        item.otherDay = bind.Get<Image>(path + "/OtherDay");
        item.dayLabel = bind.Get<Text>(path + "/DayLabel");
        item.shadowSprite = bind.Get<Image>(path + "/Shadow");
        item.rewardLayer = bind.Find(path + "/RewardLayer");
        item.markNode = bind.Find(path + "/MarkNode");
        dayCells[static_cast<size_t>(d)] = &item;
    }
    for (int j = 0; j < kBoxCount; ++j) {
        // Box nodes count from 0, whereas the day nodes above count from 1.
        const std::string path = "Milestones/Box" + std::to_string(j);
        Box& box = boxes[static_cast<size_t>(j)];
        box.root = bind.Find(path);
        box.button = bind.Get<Button>(path);
        box.image = bind.Get<Image>(path);
        box.dayLabel = bind.Get<Text>(path + "/DayLabel");
        box.gotImage = bind.Get<Image>(path + "/Got");
        box.gotBg = bind.Get<Image>(path + "/GotBg");
        box.notGotBg = bind.Get<Image>(path + "/NotGotBg");
        box.marker = bind.Find(path + "/Marker");
    }
    BindClick(collectButton, this, &QKDailyBonusController::onClickCollect);
    BindClick(tipButton, this, &QKDailyBonusController::onClickTip);
    // Each handler captures its own j by value, since the loop variable is gone when the click
    // comes.
    for (int j = 0; j < kBoxCount; ++j)
        BindClick(boxes[static_cast<size_t>(j)].button.Get(), this,
                  [j](QKDailyBonusController& owner) { owner.onClickBox(j); });
}

void QKDailyBonusController::Open(const Args& args) {
    // A day past the calendar's end counts as its last day, so today's cell is still found.
    dayCount = std::min(MAX_DAY, ArgAt<int32_t>(args, 0).value_or(1));
    dailyBonusList =
        ArgAt<std::vector<std::vector<Item>>>(args, 1).value_or(std::vector<std::vector<Item>>{});
    expireTime = std::max<int64_t>(0, ArgAt<int64_t>(args, 2).value_or(0));
    accumulativeDayCount = ArgAt<int32_t>(args, 3).value_or(0);
    accumulativeClaimed = ArgAt<int32_t>(args, 4).value_or(0);
    accumulativeBonusDic = ArgAt<BonusDic>(args, 5).value_or(BonusDic{});
    callback = ArgAt<Callback>(args, 6).value_or(nullptr);
    todayClaimed = ArgAt<int32_t>(args, 7).value_or(0);
    UIPopupBase::Open(args);
    if (dailyBonusList.size() < MAX_DAY)
        Log::Error(kTag, "Open(): " + std::to_string(dailyBonusList.size()) +
                             " days of rewards for a calendar of 7; the rest show empty");
    // Milestones are days of the track; one on day 0 or before could never be reached.
    std::erase_if(accumulativeBonusDic, [](const auto& entry) {
        // This also keeps zero out of the divisions by the last milestone day in MilestonePercent
        // and FillMilestones.
        if (entry.first > 0)
            return false;
        Log::Error(kTag, "Open(): milestone day " + std::to_string(entry.first) + " dropped");
        return true;
    });
    RefreshExpire();
    Handle<QKDailyBonusController> self(this);
    // expireTime is in milliseconds, so each one-second tick takes off 1000 and stops at 0. The
    // timer itself runs until OnDestroy cancels it.
    _expireTimer = Timer::Repeat(1.0, [self] {
        if (!self)
            return;
        self->expireTime = std::max<int64_t>(0, self->expireTime - 1000);
        self->RefreshExpire();
    });
    FillCells();
    if (Text* t = textLabel.Get())
        t->text = LocaleManager::L(todayClaimed == 1 ? "dailybonus_tap_close" : "card_chest_tap1");
    if (Image* light = lightImage.Get()) {
        light->node().SetActive(todayClaimed != 1);
        if (todayClaimed != 1 && dayCount == MAX_DAY)
            light->node().transform().scale = {1.2f, 1.2f, 1};
    }
    // Must follow the removal of bad milestones above, as it derives the last day and the box
    // positions from what is left.
    FillMilestones();
}

void QKDailyBonusController::RefreshExpire() {
    if (Text* label = expireLabel.Get())
        label->text = LocaleManager::LFormat(
            "common_expire_in",
            TimeUtil::getLetterTime(static_cast<int32_t>(std::min<int64_t>(
                                        ExpireSecondsLeft(), std::numeric_limits<int32_t>::max())),
                                    true));
}

void QKDailyBonusController::FillCells() {
    for (int d = 1; d <= MAX_DAY; ++d) {
        QKDailyBonusItemController* cell = dayCells[static_cast<size_t>(d - 1)].Get();
        if (!cell)
            continue;
        static const std::vector<Item> kNone;
        // Days count from 1 and the lists from 0, so day 3 reads entry 2. Days beyond the server's
        // list get an empty one, and their cells are still initialised.
        const auto& rewards =
            static_cast<size_t>(d) <= dailyBonusList.size() ? dailyBonusList[d - 1] : kNone;
        cell->Init(d, dayCount, todayClaimed == 1, rewards);
        if (d == dayCount) {
            currentBonusItemController = cell;
            if (Image* light = lightImage.Get())
                light->node().transform().position = cell->node().transform().position;
        }
    }
}

void QKDailyBonusController::FillMilestones() {
    maxClaimDay = accumulativeBonusDic.empty() ? 0 : accumulativeBonusDic.rbegin()->first;
    if (Image* fill = progressImage.Get())
        fill->fillAmount = MilestonePercent(accumulativeBonusDic, accumulativeDayCount);
    accumulativeDayList.clear();
    // The width of the fill's parent is the length of the track; without it the boxes all land at
    // x = 0.
    const float width = progressImage && progressImage->node().parent()
                            ? progressImage->node().parent()->transform().size.x
                            : 0;
    int j = 0;
    for (const auto& [day, items] : accumulativeBonusDic) {
        if (j >= kBoxCount)
            break;
        Box& box = boxes[static_cast<size_t>(j)];
        // Claims run in day order, so one number is enough: each milestone up to it counts as
        // claimed.
        const bool claimed = day <= accumulativeClaimed;
        if (Text* label = box.dayLabel.Get()) {
            label->text = std::to_string(day);
            label->node().SetActive(!claimed);
        }
        if (Image* i = box.notGotBg.Get())
            i->node().SetActive(!claimed);
        if (Image* i = box.gotImage.Get())
            i->node().SetActive(claimed);
        if (Image* i = box.gotBg.Get())
            i->node().SetActive(claimed);
        if (Image* image = box.image.Get()) {
            const std::string n = std::to_string(j + 1);
            image->sprite = claimed ? "dailybonus_box" + n + "_open" : "dailybonus_box" + n;
        }
        if (Node* root = box.root.Get()) {
            root->SetActive(true);
            // Measures from the middle of the track. With a width of 600 and a last day of 20, day
            // 5 sits at -150, day 10 at 0 and day 20 at 300.
            root->transform().position.x =
                (static_cast<float>(day) / static_cast<float>(maxClaimDay) - 0.5f) * width;
        }
        // Maps a box index back to its day for onClickBox, and holds entries for the filled boxes
        // only.
        accumulativeDayList.push_back(day);
        ++j;
    }
    // Goes on from the j reached above, so the boxes without a milestone are hidden.
    for (; j < kBoxCount; ++j)
        if (Node* root = boxes[static_cast<size_t>(j)].root.Get())
            root->SetActive(false);
}

void QKDailyBonusController::Update() {
    UIPopupBase::Update();
    const double dt = Time::deltaTime();
    if (Image* light = lightImage.Get())
        light->node().transform().rotation.z -= static_cast<float>(3 * dt);
    _timeElapsed += dt;
    // Collect clicks are ignored until the popup has been up for kClickDelay seconds.
    if (_timeElapsed > kClickDelay)
        clickFlag = true;
}

void QKDailyBonusController::onClickCollect() {
    if (!clickFlag)
        return;
    if (todayClaimed == 1) {
        Close();
        return;
    }
    switch (claimStatus) {
        case AccumulativeRetry:
            AccumulativeClaim();
            break;
        case Idle:
            SendDailyClaim();
            break;
        // Requests in flight ignore the click, so a double tap can't claim twice. DailyInFlight
        // also stays set after a successful daily claim, which blocks the button during the mark's
        // animation.
        default:
            break;
    }
}

void QKDailyBonusController::SendDailyClaim() {
    // Set before the request goes out, as OnDailyClaim drops a reply that finds any other status.
    // The callback answers false when the popup is gone, which tells the claims service that no
    // one here took the reply.
    claimStatus = DailyInFlight;
    Handle<QKDailyBonusController> self(this);
    DailyBonusClaims::Instance().ClaimToday(
        [self](const StateRequest::Result& result) { return self && self->OnDailyClaim(result); });
}

// Leaves the status in flight until the player confirms the notice, so no new claim starts behind
// it. statusOnOk then picks what the next collect click sends: Idle repeats the daily claim,
// AccumulativeRetry only the milestone claim.
void QKDailyBonusController::ClaimTimedOut(int statusOnOk) {
    Handle<QKDailyBonusController> self(this);
    NoticeController::Show("Notice", NetErrorCode::getDescription(kTimeoutCode),
                           [self, statusOnOk] {
                               if (self)
                                   self->claimStatus = statusOnOk;
                           });
}

bool QKDailyBonusController::OnDailyClaim(const StateRequest::Result& result) {
    // A late reply, for example after a confirmed timeout, no longer matches and is not taken.
    if (claimStatus != DailyInFlight)
        return false;
    if (!result.reply) {
        ClaimTimedOut(Idle);
        return false;
    }
    auto reply = result.As<QKS2CClaimDailyBonus>();
    if (!reply || !reply->Succeed()) {
        NoticeController::Show("Notice",
                               NetErrorCode::getDescription(reply ? reply->getErrorCode() : -1));
        // rewardList is still empty here, so OnDestroy has nothing to book.
        Close();
        return false;
    }
    rewardList = reply->items;
    _cardPackRewards = reply->cardPackRewards.value_or(std::vector<Reward>{});
    // Both values must be stored before MarkFlight, whose delayed steps use them for the bar's new
    // fill and for the next milestone.
    accumulativeDayCount = reply->accumulativeDayCount;
    accumulativeClaimed = reply->accumulativeClaimed;
    MarkFlight();
    // Only coins and spins are summed for the log; other rewards are left out of it.
    int64_t coins = 0, spins = 0;
    for (const Item& item : rewardList) {
        if (item.itemType == ItemType::Coin)
            coins += item.itemCount;
        else if (item.itemType == ItemType::Spins)
            spins += item.itemCount;
    }
    LogManager::logDailyBonus(dayCount, static_cast<int>(coins), static_cast<int>(spins));
    return true;
}

// Leads from the daily claim to the milestone claim by timers, so the chain goes on even when the
// mark image is missing.
void QKDailyBonusController::MarkFlight() {
    Handle<QKDailyBonusController> self(this);
    if (Image* mark = markImage.Get()) {
        mark->node().SetActive(true);
        mark->node().transform().scale = {2, 2, 1};
        mark->color.a = 0;
        DOFade(*mark, 1, kMarkAppear);
        DOScale(mark->node(), 1, kMarkAppear);
    }
    // The bar starts to fill after 0.3 + 0.15 + 1.5 + 0.25 = 2.2 s, and the milestone claim
    // follows 0.2 s later. Both timers are kept in _timers, so OnDestroy can stop them.
    _timers += Timer::Delay(kMarkAppear + kMarkPause + kMarkFly + kFillPause, [self] {
        if (!self)
            return;
        const float percent =
            MilestonePercent(self->accumulativeBonusDic, self->accumulativeDayCount);
        if (Image* mark = self->markImage.Get())
            mark->node().SetActive(false);
        if (Image* fill = self->progressImage.Get())
            DOFillAmount(*fill, percent, kFillTime);
        self->_timers += Timer::Delay(kFillTime, [self] {
            if (self)
                self->AccumulativeClaim();
        });
    });
}

void QKDailyBonusController::AccumulativeClaim() {
    const auto day = NextMilestone(accumulativeBonusDic, accumulativeClaimed, accumulativeDayCount);
    // With no milestone due the status is left as it is, so the collect button stays blocked until
    // the rewards are presented.
    if (!day) {
        Handle<QKDailyBonusController> self(this);
        _timers += Timer::Delay(kNoMilestoneDelay, [self] {
            if (self)
                self->PresentRewards();
        });
        return;
    }
    claimStatus = AccumulativeInFlight;
    Handle<QKDailyBonusController> self(this);
    DailyBonusClaims::Instance().ClaimMilestone(*day, [self](const StateRequest::Result& result) {
        return self && self->OnAccumulativeClaim(result);
    });
}

bool QKDailyBonusController::OnAccumulativeClaim(const StateRequest::Result& result) {
    if (claimStatus != AccumulativeInFlight)
        return false;
    if (!result.reply) {
        // The daily rewards stay in rewardList during the retry. If the popup goes away first,
        // OnDestroy books them.
        ClaimTimedOut(AccumulativeRetry);
        return false;
    }
    auto reply = result.As<QKS2CClaimAccumulativeBonus>();
    if (!reply || !reply->Succeed()) {
        // Today's rewards were granted already: they are presented (and credited) all the same.
        NoticeController::Show("Notice",
                               NetErrorCode::getDescription(reply ? reply->getErrorCode() : -1));
        PresentRewards();
        return false;
    }
    const std::vector<Item> items = reply->items.value_or(std::vector<Item>{});
    // The merged list is what gets presented at the end, while giftBoxItems keeps the milestone's
    // part alone for the gift box popup.
    rewardList = GameUtil::mergeItems(rewardList, items);
    giftBoxItems = items;
    // The daily claim's card-pack rewards stay: both claims completed their own packs.
    for (const Reward& r : reply->cardPackRewards.value_or(std::vector<Reward>{}))
        _cardPackRewards.push_back(r);
    BoxAnimation(reply->accumulativeClaimed);
    return true;
}

void QKDailyBonusController::BoxAnimation(int32_t claimedDay) {
    // From here on onClickBox treats this milestone as claimed and shows no tip for it.
    accumulativeClaimed = claimedDay;
    const int index = BoxIndexOf(accumulativeBonusDic, claimedDay);
    Box& box = boxes[static_cast<size_t>(index)];
    if (Text* label = box.dayLabel.Get())
        DOFade(*label, 0, kBoxFade);
    for (const Handle<Image>& shown : {box.gotImage, box.gotBg})
        if (Image* i = shown.Get()) {
            i->node().SetActive(true);
            i->color.a = 0;
            DOFade(*i, 1, kBoxFade);
        }
    if (Image* i = box.notGotBg.Get())
        DOFade(*i, 0, kBoxFade);
    Handle<QKDailyBonusController> self(this);
    // Waits 0.4 s for the fades and 0.5 s more. The index is captured and the box looked up again,
    // so nothing refers to it before the popup is known to be alive.
    _timers += Timer::Delay(kBoxFade + kBoxHide, [self, index] {
        if (!self)
            return;
        Box& b = self->boxes[static_cast<size_t>(index)];
        TipLayout::Point from;
        if (Node* root = b.root.Get()) {
            // The position is read before the box is hidden, and is handed to the gift box popup
            // below.
            from = PointOf(*root);
            root->SetActive(false);
        }
        // The last box goes straight to the rewards; the others show their gift box popup first.
        if (index == kBoxCount - 1) {
            self->PresentRewards();
            return;
        }
        // The calendar is hidden but stays alive, because the gift box popup's callback needs it
        // to go on to the rewards.
        self->FakeHide(true);
        QKQKDailyBonusGiftBoxPopController::createAndPopup(
            self->giftBoxItems, index,
            [self] {
                if (self)
                    self->PresentRewards();
            },
            from);
    });
}

// Several paths of the chain end here, and the flag lets only the first through, so the rewards
// are shown once. Setting it also stops OnDestroy from booking them again.
void QKDailyBonusController::PresentRewards() {
    if (_presented)
        return;
    _presented = true;
    // Hidden and not closed, since the animation's callback closes the popup when it is done.
    FakeHide(true);
    Handle<QKDailyBonusController> self(this);
    // Stays empty when there are no card packs, so no empty list is passed on.
    std::optional<std::vector<Reward>> cardPacks;
    if (!_cardPackRewards.empty())
        cardPacks = _cardPackRewards;
    EffectManager::Instance().showRewardAnim(
        rewardList,
        [self] {
            if (self)
                self->Close();
        },
        "daily", cardPacks, false);
}

void QKDailyBonusController::onClickTip() {
    if (claimStatus == DailyInFlight || claimStatus == AccumulativeInFlight)
        return;
    if (Button* tip = tipButton.Get())
        QKDailyBonusTipController::createAndPopup(PointOf(tip->node(), 0.35f));
}

void QKDailyBonusController::onClickBox(int index) {
    // The size test also rejects boxes without a milestone, as accumulativeDayList has entries for
    // the filled ones only.
    if (claimStatus == DailyInFlight || claimStatus == AccumulativeInFlight || index < 0 ||
        static_cast<size_t>(index) >= accumulativeDayList.size())
        return;
    const int32_t day = accumulativeDayList[static_cast<size_t>(index)];
    if (day <= accumulativeClaimed)
        return;
    const auto it = accumulativeBonusDic.find(day);
    Image* image = boxes[static_cast<size_t>(index)].image.Get();
    if (it == accumulativeBonusDic.end() || !image)
        return;
    QKRewardTipController::createAndPopup(it->second, PointOf(image->node()), 0.5f);
}

// Stops the timers first, so that no delayed step of the claim chain starts during the teardown.
// Booking comes before the callback, so the rewards are handed over by the time the opener goes
// on.
void QKDailyBonusController::OnDestroy() {
    _expireTimer.Cancel();
    _timers.Clear();
    // Granted but gone before its presentation: the claims service books it.
    if (!_presented && !rewardList.empty())
        DailyBonusClaims::BookQuietly(rewardList);
    // The queue goes on however the popup went away.
    if (auto cb = std::move(callback))
        cb();
    UIPopupBase::OnDestroy();
}

}  // namespace tolvaro
