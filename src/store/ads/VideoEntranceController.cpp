/*
 * Drives a HUD button through a small set of states: the HUD sets Wanted or NotWanted, the ticker
 * turns Wanted into Shown once a video can play, a tap puts it back to Wanted and the day's limit
 * hides it. A paid video leads on to the reward popup. init has to run first, since it finds the
 * badge, connects the listeners and starts the ticker.
 */
#include "store/ads/VideoEntranceController.h"

#include "core/EventManager.h"
#include "core/Util.h"
#include "data/ConfigManager.h"
#include "engine/Node.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Widgets.h"
#include "profile/HProfileManager.h"
#include "store/ads/AdManager.h"
#include "store/ads/QKAdRewardController.h"
#include "ui/HudServices.h"

namespace tolvaro {
namespace {

// Gives 0 while there is no profile manager, which keeps the button hidden for an opening island
// above 0.
int32_t PlayerIsland() {
    return HProfileManager::HasInstance() ? HProfileManager::Instance().IslandId() : 0;
}

// The first item of `type` in the next video's tier of the slot, or null.
std::optional<Item> NextBonus(RewardAdType slotType, ItemType type) {
    const AdSlot* slot = AdManager::Instance().getRewardAdSlot(slotType);
    if (!slot)
        return std::nullopt;
    for (const Item& item : slot->getBonus(false))
        if (item.itemType == type)
            return item;
    return std::nullopt;
}

}  // namespace

void VideoEntranceController::init() {
    // A second run would bind the click again, and one tap would then be handled twice.
    if (isInited)
        return;
    isInited = true;
    badge = node().Find("Badge");
    if (Node* b = badge.Get())
        if (Node* label = b->Find("Label"))
            badgeLabel = Handle<Text>(label->GetComponent<Text>());
    ShowBadge(false);
    _connections += ConnectClick(GetComponent<Button>(), this, &VideoEntranceController::onClick);
    EventManager& events = EventManager::Instance();
    _connections += events.AddListener(EventManager::Keys::LoadAdOver, this,
                                       &VideoEntranceController::onLoadAdOver);
    _connections += events.AddListener(EventManager::Keys::AdReachLimit, this,
                                       &VideoEntranceController::onAdReachLimit);
    showStatus = NotWanted;
    SetButtonShown(false);
    refreshUI();
}

// Looks at once instead of leaving it to the next tick; if no video is ready the status stays
// Wanted and the ticker keeps trying.
void VideoEntranceController::showEntrance() {
    showStatus = Wanted;
    refreshTime();
}

void VideoEntranceController::hideEntrance() {
    showStatus = NotWanted;
    SetButtonShown(false);
}

void VideoEntranceController::refreshUI() {
    refreshTime();
    Handle<VideoEntranceController> self(this);
    // The tick holds a handle and not a bare pointer, so it does nothing once the component is
    // gone.
    _timer = Timer::Repeat(interval, [self] {
        if (self)
            self->refreshTime();
    });
}

void VideoEntranceController::refreshTime() {
    // NotWanted and HiddenForDay stay hidden, and Shown stays as it is until something sets
    // another status.
    if (showStatus != Wanted)
        return;
    // With videos opening on island 5, a player on island 4 fails this test and one on island 5
    // passes it.
    if (!ConfigManager::HasInstance() || PlayerIsland() < ConfigManager::Instance().adOpen() ||
        !AdManager::Instance().isRVReady(Slot())) {
        SetButtonShown(false);
        return;
    }
    showStatus = Shown;
    SetButtonShown(true);
}

bool VideoEntranceController::CanTap() const {
    return hud::CanLeaveSlot(true);
}

bool VideoCoinEntranceController::CanTap() const {
    return VideoEntranceController::CanTap() && !hud::IsIslandBuilding();
}

void VideoEntranceController::onClick() {
    if (!CanTap())
        return;
    const RewardAdType type = Slot();
    // The callback captures the slot type and not the button, so the reward popup opens even when
    // the button is gone by the time the video ends.
    AdManager::Instance().showRewardVideo(
        type,
        [type](bool rewarded) {
            if (rewarded)
                QKAdRewardController::createAndPopup(type, nullptr);
        },
        PlaceName());
    // Whether a video started or not: the ticker shows the button again for the next video.
    ShowBadge(false);
    // Without this reset refreshTime would return early on Shown and the button would stay hidden.
    showStatus = Wanted;
    SetButtonShown(false);
}

void VideoEntranceController::onAdReachLimit(IEventParam* param) {
    auto* ad = dynamic_cast<adParam*>(param);
    // The event is shared by the slots, so one for another slot is ignored here, as is a parameter
    // of another type.
    if (!ad || ad->adType != static_cast<int32_t>(Slot()))
        return;
    showStatus = HiddenForDay;
    SetButtonShown(false);
}

void VideoEntranceController::ShowBadge(bool show) {
    if (Node* b = badge.Get())
        b->SetActive(show);
}

void VideoEntranceController::SetButtonShown(bool shown) {
    node().SetActive(shown);
}

void VideoEntranceController::OnDestroy() {
    _timer.Cancel();
    _connections.Clear();
    Component::OnDestroy();
}

void VideoSpinEntranceController::onLoadAdOver(IEventParam*) {
    const AdSlot* slot = AdManager::Instance().getRewardAdSlot(Slot());
    // The badge belongs to the first video only: once the watch count leaves 0, the next load
    // event hides it.
    if (!slot || slot->getWatchCount() != 0) {
        ShowBadge(false);
        return;
    }
    if (std::optional<Item> spins = NextBonus(Slot(), ItemType::Spins)) {
        ShowBadge(true);
        if (Text* label = badgeLabel.Get())
            label->text = "+" + std::to_string(spins->itemCount);
    }
}

void VideoCoinEntranceController::onLoadAdOver(IEventParam*) {
    if (!AdManager::Instance().getRewardAdSlot(Slot())) {
        ShowBadge(false);
        return;
    }
    // The watch count plays no part here, so the badge returns after each load with the coins of
    // the tier that is next by then.
    if (std::optional<Item> coins = NextBonus(Slot(), ItemType::Coin)) {
        ShowBadge(true);
        if (Text* label = badgeLabel.Get())
            label->text = Util::formatNumber(coins->itemCount);
    }
}

}  // namespace tolvaro
