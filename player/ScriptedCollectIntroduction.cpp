/*
 * Opens the candy event's introduction from the HUD, checks that its reward has a picture, tries
 * the items in it and closes it again. The popup can vanish at any wait, so its pointer and nodes
 * are fetched anew after the waits instead of being kept. The boom item is optional and its steps
 * are skipped when it is not active. A failed wait or tap ends the routine where it stands.
 */
#include "player/ScriptedCollectIntroduction.h"

#include <string>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/Widgets.h"
#include "events/CollectActivityIntroduceController.h"
#include "events/RewardsBoomTipController.h"
#include "hud/TopUIController.h"
#include "player/Await.h"
#include "player/SessionView.h"
#include "ui/HudServices.h"
#include "ui/QKRewardTipController.h"
#include "ui/UIManager.h"

namespace tolvaro::player {
namespace {

// The candy event of the login reply.
constexpr int32_t kCandyEvent = 9004;
constexpr int kTapAttempts = 3;
constexpr double kTapAnswerSeconds = 1.5;

// An icon that is missing from the dictionary, already destroyed or hidden gives null alike, so
// callers need one test only.
Node* CandyIcon() {
    TopUIController* hud = Hud();
    if (!hud)
        return nullptr;
    auto it = hud->activityIconDic.find(kCandyEvent);
    Node* icon = it != hud->activityIconDic.end() ? it->second.Get() : nullptr;
    return icon && icon->activeInHierarchy() ? icon : nullptr;
}

CollectActivityIntroduceController* Introduction() {
    return UIManager::Instance().FindUI<CollectActivityIntroduceController>();
}

// Empty stands for a missing node, a node without an image and an image without a sprite, which
// lets the caller check all three at once.
std::string Sprite(const Node* node) {
    const Image* image = node ? node->GetComponent<Image>() : nullptr;
    return image ? image->sprite : std::string();
}

}  // namespace

Routine PlayCollectIntroduction(Part& part) {
    auto iconShown = [&] {
        return CandyIcon() != nullptr && UIManager::Instance().canTouchPanel();
    };
    if (!co_await Until(part, iconShown, kScreenSeconds, "the candy event's icon on the HUD"))
        co_return;
    // The icon opens nothing while the slot is busy, as a player finds out: the reels are
    // waited for, and an unanswered tap is tried again a few times.
    auto slotReady = [&] { return hud::CanLeaveSlot(true) && !hud::IsIslandBuilding(); };
    auto opened = [&] { return Introduction() != nullptr; };
    // A popup that opened during the pause ends the loop before another tap. If nothing answers,
    // taps 1 and 2 are each followed by 1.5 seconds of waiting, while tap 3 goes straight to the
    // longer wait below.
    for (int attempt = 1; attempt <= kTapAttempts && !opened(); ++attempt) {
        if (!co_await Until(part, slotReady, kServerSeconds, "the slot at rest"))
            co_return;
        // Looked up after the wait, since the icon may have left the HUD while the reels were
        // still turning.
        Node* icon = CandyIcon();
        if (!icon) {
            part.GiveUp("the candy event's icon went from the HUD");
            co_return;
        }
        if (!Tap(part, *icon, "the candy event's icon"))
            co_return;
        if (attempt < kTapAttempts)
            co_await WaitForSeconds(kTapAnswerSeconds);
    }
    if (!co_await Until(part, opened, kScreenSeconds, "the candy event's introduction"))
        co_return;
    CollectActivityIntroduceController* intro = Introduction();
    // The path uses the popup's name at run time, so it has to be built while the popup is known
    // to exist.
    const std::string close = "UIRoot/PopupRoot/" + intro->node().name() + "/Button";
    // Its button takes touches once the popup has opened.
    if (!co_await WhenTappable(part, close))
        co_return;
    // The pointer from before the wait may no longer be valid, so the popup is looked up again
    // before its nodes are read.
    intro = Introduction();
    if (!intro) {
        part.GiveUp("the candy event's introduction closed by itself");
        co_return;
    }
    Node* reward = intro->node().Find("RewardIcon");
    if (Sprite(reward).empty()) {
        part.GiveUp("the introduction's reward shows no picture");
        co_return;
    }
    Log::Info(kTag,
              "the candy introduction shows its reward \"" + Sprite(reward) + "\"; " + Purse());
    Node* boom = intro->node().Find("RewardsBoomIcon");
    if (boom && boom->activeInHierarchy()) {
        if (!Tap(part, *boom, "the boom item"))
            co_return;
        auto tipShown = [&] { return UIManager::Instance().ExistsUI<RewardsBoomTipController>(); };
        if (!co_await Until(part, tipShown, kScreenSeconds, "the reward boom's tip"))
            co_return;
        // The tip gets no tap. Waiting for it to appear and then to go keeps the tap on the reward
        // from being made while the tip is still up.
        auto tipGone = [&] { return !UIManager::Instance().ExistsUI<RewardsBoomTipController>(); };
        if (!co_await Until(part, tipGone, kScreenSeconds, "the boom tip closing by itself"))
            co_return;
    }
    // The popup may have gone while the tip showed: the nodes are looked up again.
    intro = Introduction();
    reward = intro ? intro->node().Find("RewardIcon") : nullptr;
    if (!reward) {
        part.GiveUp("the candy event's introduction closed under the boom tip");
        co_return;
    }
    if (!Tap(part, *reward, "the introduction's reward"))
        co_return;
    // The check for a reward tip below is only meaningful once the touch has been handled. Either
    // outcome is accepted and merely logged.
    if (!co_await TouchLanded(part))
        co_return;
    Log::Info(kTag, std::string("the reward's tap ") +
                        (UIManager::Instance().ExistsUI<QKRewardTipController>()
                             ? "shows what it holds"
                             : "shows no tip: its picture says it all"));
    if (!co_await TapWhenReady(part, close))
        co_return;
    auto closed = [&] { return Introduction() == nullptr; };
    co_await Until(part, closed, kScreenSeconds, "the introduction closing");
}

}  // namespace tolvaro::player
