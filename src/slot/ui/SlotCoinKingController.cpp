/*
 * Shows the raid target's name and coins and, above a bet of 1, a multiplier badge. Refresh writes
 * the texts and then lets the bet decide between showing and hiding the badge; the animated way
 * does the same work while the widget is scaled to nothing. Showing the badge lifts both labels
 * from their base heights, and hiding it puts them back.
 */
#include "slot/ui/SlotCoinKingController.h"

#include "core/LocaleManager.h"
#include "core/Util.h"
#include "engine/Node.h"
#include "engine/Timer.h"
#include "engine/ui/NodeTweens.h"
#include "profile/HProfileManager.h"

namespace tolvaro {
namespace {

Text& AddLabel(Node& parent, const char* name, float y) {
    Node& n = Node::Create(name, &parent);
    n.transform().position.y = y;
    return n.AddComponent<Text>();
}

void PlaceY(Text* text, float y) {
    if (text)
        text->node().transform().position.y = y;
}

}  // namespace

SlotCoinKingController& SlotCoinKingController::Create(Node& parent) {
    Node& root = Node::Create("SlotCoinKing", &parent);
    auto& king = root.AddComponent<SlotCoinKingController>();
    Node& avatar = Node::Create("Avatar", &root);
    king.avatarImage = &avatar.AddComponent<Image>();
    king.avatarImage->raycastTarget = false;
    king.nameText = &AddLabel(root, "Name", nameBetY);
    king.coinText = &AddLabel(root, "Coins", coinBetY);
    Node& badge = Node::Create("BetBadge", &root);
    badge.AddComponent<Image>().raycastTarget = false;
    // Hidden until showBet turns it on; the multiplier label is its child and so appears and
    // disappears with it.
    badge.SetActive(false);
    king.betImage = &badge;
    king.betText = &AddLabel(badge, "Label", 0);
    return king;
}

void SlotCoinKingController::ShowTarget(const std::optional<TargetInfo>& raidTarget) {
    if (!raidTarget)
        return;
    // A target without a player clears the name but still updates the coins.
    if (Text* name = nameText.Get())
        name->text = raidTarget->target ? raidTarget->target->name : std::string();
    if (Text* coins = coinText.Get())
        coins->text = Util::toThreeParts(raidTarget->raidCoins);
}

void SlotCoinKingController::Refresh(const std::optional<TargetInfo>& raidTarget, bool anim) {
    if (!anim) {
        ShowTarget(raidTarget);
        refreshBet();
        return;
    }
    Handle<SlotCoinKingController> self(this);
    // Stops a scaling still under way on this node, so it does not pull against the new shrink.
    Tween::Kill(&node());
    // The target is captured by value, since the caller's object may be gone when the shrink ends.
    // The swap happens at 0.3 s, growth starts at 0.6 s and ends at 0.9 s.
    DOScale(node(), 0, kSwapSeconds, Ease::Linear, [self, raidTarget] {
        SlotCoinKingController* king = self.Get();
        if (!king)
            return;
        king->ShowTarget(raidTarget);
        king->refreshBet();
        Timer::Post(kSwapSeconds, [self] {
            if (SlotCoinKingController* k = self.Get())
                DOScale(k->node(), 1, kSwapSeconds);
        });
    });
}

void SlotCoinKingController::refreshBet() {
    if (HProfileManager::Instance().Bet() <= 1)
        hideBet();
    else
        showBet();
}

void SlotCoinKingController::showBet() {
    const int32_t bet = HProfileManager::Instance().Bet();
    // Checked here as well as in refreshBet because showBet can be called on its own.
    if (bet <= 1) {
        hideBet();
        return;
    }
    if (Text* label = betText.Get())
        label->text = LocaleManager::LFormat("common_winx", bet);
    for (auto [text, y] :
         {std::pair{nameText.Get(), nameBetY}, std::pair{coinText.Get(), coinBetY}}) {
        if (!text)
            continue;
        // Starting from the base height keeps repeated calls from adding up: the name goes from 22
        // to 42 and the coins from -17 to 3 each time, not another 20 higher.
        PlaceY(text, y);
        Vector3 to = text->node().transform().position;
        to.y += diffY;
        DOLocalMove(text->node(), to, kBadgeSeconds);
    }
    if (Node* badge = betImage.Get()) {
        badge->SetActive(true);
        badge->transform().scale = {0, 0, 1};
        DOScale(*badge, 1, kBadgeSeconds);
    }
}

void SlotCoinKingController::hideBet() {
    if (Node* badge = betImage.Get()) {
        Tween::Kill(badge);
        badge->SetActive(false);
    }
    for (auto [text, y] :
         {std::pair{nameText.Get(), nameBetY}, std::pair{coinText.Get(), coinBetY}}) {
        if (!text)
            continue;
        // The move has to stop before the label is put back, or it would carry the label up again.
        Tween::Kill(&text->node());
        PlaceY(text, y);
    }
}

}  // namespace tolvaro
