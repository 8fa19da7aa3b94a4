/*
 * Plays the opening of a box as a chain of tweens and routines that is driven by _stage. Open
 * sorts the box's items into plain ones and grid ones. A click at stage 1 drops the chest, and
 * OnChestOpened starts FlyOtherItems, which awaits ShowCount for a card chest and then FlyCards,
 * whose end lets the next click close the popup. Delayed steps hold the popup or a node by Handle
 * and test it again, as it may be gone by then.
 */
#include "rewards/QKBoxGetRewardController.h"

#include <algorithm>
#include <utility>

#include "core/EventManager.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/BoostActivities.h"
#include "model/ItemChangeEventParam.h"
#include "profile/HProfileManager.h"
#include "ui/AudioManager.h"
#include "ui/RewardItemBigController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "QKBoxGetRewardController";
constexpr double kChestFlyIn = 0.3;
constexpr double kChestDrop = 0.33;
constexpr double kChestOpen = 0.5;
constexpr double kFade = 0.3;

// Decides which of the two lists an item joins in Open; types not named here count as plain
// rewards.
bool DealtIntoGrid(ItemType type) {
    return type == ItemType::Card || type == ItemType::Equip || type == ItemType::WildCard;
}

// Grows the node to 1.2 in 0.2 s and settles it at 1 in 0.1 s. Callers that set the scale to 0
// first use it to make a node appear, and their waits of 0.3 s match its length. The handle covers
// a node destroyed between the two tweens.
void Pulse(Node& node) {
    Handle<Node> held(&node);
    DOScale(node, 1.2f, 0.2, Ease::Linear, [held] {
        if (Node* n = held.Get())
            DOScale(*n, 1.0f, 0.1);
    });
}

}  // namespace

QKBoxGetRewardController* QKBoxGetRewardController::createAndpopup(const Item& boxEffectItem,
                                                                   Vector3 boxStartPos,
                                                                   Action callback) {
    return UIManager::Instance().OpenPopup<QKBoxGetRewardController>(
        Args{boxEffectItem, boxStartPos, std::move(callback)});
}

void QKBoxGetRewardController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    bg = bind.Get<Image>("bg");
    contentNode = bind.Find("contentNode");
    otherContentNode = bind.Find("otherContentNode");
    tapText = bind.Get<Text>("tapText");
    chestHolder = bind.Find("chestHolder");
    dropTo = bind.Find("dropTo");
    cardsBoomTitle = bind.Find("cardsBoomTitle");
    cardsBoomLabel = bind.Find("cardsBoomLabel");
    moreCardsNode = bind.Find("moreCardsNode");
    moreCardsLabel = bind.Get<Text>("moreCardsNode/moreCardsLabel");
    // The chest look is optional: a box without one shows its items at once.
    if (Node* look = node().Find("chestHolder/Chest")) {
        // These handles stay empty without a chest, so each use tests them.
        chest = look;
        equipBornHolder = look->Find("equipBornHolder");
        countNode = look->Find("countNode");
        if (Node* label = look->Find("countNode/countLabel"))
            countLabel = label->GetComponent<Text>();
    }
    BindClick(GetComponent<Button>(), this, &QKBoxGetRewardController::OnClick);
}

void QKBoxGetRewardController::Open(const Args& args) {
    UIPopupBase::Open(args);
    // Taken before the box is checked, so that a popup opened without a box still runs its
    // callback when it goes away.
    _closeCallback = ArgAt<Action>(args, 2).value_or(nullptr);
    _boxStartPos = ArgAt<Vector3>(args, 1).value_or(Vector3{});
    const auto box = ArgAt<Item>(args, 0);
    if (!box || !box->items) {
        Log::Error(kTag, "Open(): opened without a box; it closes");
        delayClose();
        return;
    }
    _boxEffectItem = *box;
    // Both lists keep the box's order. A card, a coin and a wild card give two grid items and one
    // plain one. Only a Card makes this a card chest; equipment or wild cards alone skip
    // ShowCount.
    for (const Item& item : *box->items) {
        if (DealtIntoGrid(item.itemType)) {
            _cardOrEquipItems.push_back(item);
            isCardChest = isCardChest || item.itemType == ItemType::Card;
        } else {
            _otherItems.push_back(item);
        }
    }
    for (Node* n : {cardsBoomTitle.Get(), cardsBoomLabel.Get(), moreCardsNode.Get()})
        if (n)
            n->SetActive(false);
    if (Node* look = chest.Get()) {
        // The tween ends at the origin of chestHolder, the chest's parent.
        look->transform().position = _boxStartPos;
        DOLocalMove(*look, Vector3{}, kChestFlyIn);
    }
    AudioManager::Instance().playEffectSound("card_chest_appear");
    if (Image* back = bg.Get())
        back->color = Color{1, 1, 1, 0};
    Log::Info(kTag, "Open(): box " + std::to_string(box->itemId) + " with " +
                        std::to_string(_otherItems.size()) + " plain rewards and " +
                        std::to_string(_cardOrEquipItems.size()) + " cards or equipment");
}

// Only stage 0 moves on, so a repeated call can't take a later stage back. Clicks before this
// point are ignored.
void QKBoxGetRewardController::ShowOver() {
    UIPopupBase::ShowOver();
    if (_stage == 0)
        _stage = 1;
}

void QKBoxGetRewardController::OnClick() {
    if (_stage == 3) {
        Close();
        return;
    }
    if (_stage != 1)
        return;
    // Set before anything starts, so that a second tap can't run the sequence twice.
    _stage = 2;
    if (Image* back = bg.Get())
        DOFade(*back, 1.0f, kFade);
    if (Text* tap = tapText.Get())
        tap->node().SetActive(false);
    Node* look = chest.Get();
    if (!look) {
        OnChestOpened();
        return;
    }
    Vector3 to = dropTo ? dropTo->transform().position : Vector3{};
    Handle<QKBoxGetRewardController> self(this);
    DOLocalMove(*look, to, kChestDrop, Ease::Linear, [self] {
        QKBoxGetRewardController* popup = self.Get();
        if (!popup)
            return;
        AudioManager::Instance().playEffectSound("card_chest_open");
        if (Node* c = popup->chest.Get())
            if (auto* animator = c->GetComponent<Animator>())
                animator->SetTrigger("open");
        // The handle is a parameter and not a capture: the lambda object is a temporary that is
        // gone while the coroutine still waits, but by-value parameters live on in the coroutine's
        // own frame.
        popup->StartRoutine([](Handle<QKBoxGetRewardController> owner) -> Routine {
            co_await WaitForSeconds(kChestOpen);
            if (QKBoxGetRewardController* p = owner.Get())
                p->OnChestOpened();
        }(self));
    });
}

void QKBoxGetRewardController::OnChestOpened() {
    if (Image* back = bg.Get())
        DOFade(*back, 1.0f, kFade);
    StartRoutine(FlyOtherItems());
}

// Up to five plain rewards fly out of the chest, grow, wait and vanish.
Routine QKBoxGetRewardController::FlyOtherItems() {
    const int n = std::min<int>(static_cast<int>(_otherItems.size()), IconRow::kMaxIcons);
    if (n > 0 && otherContentNode) {
        const float scale = IconRow::Scale(n);
        const auto& offsets = IconRow::Offsets(n);
        for (int i = 0; i < n; ++i) {
            // An icon that can't be created leaves its slot in the row empty.
            auto* icon = RewardItemBigController::createRewardItem(
                *otherContentNode, _otherItems[static_cast<size_t>(i)]);
            if (!icon)
                continue;
            Node& view = icon->node();
            view.transform().scale = {0, 0, 0};
            Handle<Node> held(&view);
            const float x = offsets[static_cast<size_t>(i)];
            // Each icon runs its own routine, started 0.15 s after the one before it, so the icons
            // overlap in flight. Values are passed as parameters for the same lifetime reason as
            // in OnClick.
            StartRoutine([](Handle<Node> v, int index, float s, float offset) -> Routine {
                co_await WaitForSeconds(index * 0.15);
                AudioManager::Instance().playEffectSound("card_fly");
                if (Node* node = v.Get()) {
                    DOScale(*node, s, 0.5, Ease::InOutSine);
                    DOLocalMove(*node, Vector3{offset, 0, 0}, 0.5, Ease::InOutSine);
                }
                co_await WaitForSeconds(0.5 + 1.0);
                if (Node* node = v.Get())
                    DOScale(*node, s * 1.1f, 0.15);
                co_await WaitForSeconds(0.15);
                if (Node* node = v.Get())
                    DOScale(*node, 0, 0.25);
            }(held, i, scale, x));
        }
        // Lasts until the last icon has vanished: five icons take 4 * 0.15 + 0.5 + 1.0 + 0.15 +
        // 0.25 = 2.5 s. The terms mirror the icon routine's waits, so change both together.
        co_await WaitForSeconds((n - 1) * 0.15 + 0.5 + 1.0 + 0.15 + 0.25);
    }
    const int cards = static_cast<int>(_cardOrEquipItems.size());
    grid = BoxGrid::For(isCardChest, cards);
    _itemTargetScale = grid.cardScale;
    // Without a contentY the content node keeps the height it has.
    if (Node* content = contentNode.Get(); content && grid.contentY)
        content->transform().position.y = *grid.contentY;
    if (isCardChest)
        co_await ShowCount();
    // Awaited even with no cards, because only FlyCards sets stage 3, without which a tap can't
    // close the popup.
    co_await FlyCards();
}

// The card count on the chest; with the cards-boom event it starts at two thirds and the
// bonus flies in to make up the rest.
Routine QKBoxGetRewardController::ShowCount() {
    const int n = static_cast<int>(_cardOrEquipItems.size());
    const bool boom = CardsBoomActivity::isCardBoomAvaliable();
    // Integer division rounds down. With the event on, 9 cards show 6, then "+3", then 9.
    _shownCount = boom ? 2 * n / 3 : n;
    if (Text* label = countLabel.Get())
        label->text = std::to_string(_shownCount);
    if (Node* count = countNode.Get()) {
        count->SetActive(true);
        count->transform().scale = {0, 0, 0};
        Pulse(*count);
    }
    co_await WaitForSeconds(0.3);
    if (!boom)
        co_return;
    if (Text* more = moreCardsLabel.Get())
        more->text = "+" + std::to_string(_shownCount / 2);
    for (Node* n2 : {cardsBoomTitle.Get(), cardsBoomLabel.Get()})
        if (n2)
            n2->SetActive(true);
    if (Node* more = moreCardsNode.Get()) {
        more->SetActive(true);
        more->transform().scale = {0, 0, 0};
        Pulse(*more);
    }
    // The first 0.3 s is the pulse; the second leaves the bonus readable before it shrinks.
    co_await WaitForSeconds(0.3 + 0.3);
    if (Node* more = moreCardsNode.Get())
        DOScale(*more, 0, 0.4);
    co_await WaitForSeconds(0.4);
    // Set from n and not by adding the bonus, so rounding can't leave the final count off.
    _shownCount = n;
    if (Text* label = countLabel.Get())
        label->text = std::to_string(n);
    if (Node* count = countNode.Get())
        Pulse(*count);
    co_await WaitForSeconds(0.3);
}

// Deals the cards and equipment row by row from the chest into the grid.
Routine QKBoxGetRewardController::FlyCards() {
    co_await WaitForSeconds(flyCardWait);
    const int n = static_cast<int>(_cardOrEquipItems.size());
    bool anyNew = false;
    const HProfileManager& pm = HProfileManager::Instance();
    for (int r = 0; r < grid.row && contentNode; ++r) {
        // The last row may be shorter: 7 items in 5 columns give rows of 5 and 2.
        const int k = std::min(grid.column, n - r * grid.column);
        for (int j = 0; j < k; ++j) {
            const Item& item = _cardOrEquipItems[static_cast<size_t>(r * grid.column + j)];
            const bool card =
                item.itemType == ItemType::Card || item.itemType == ItemType::WildCard;
            // The box was credited before this popup, so a count of exactly 1 means that the
            // player had no copy until now.
            if (card && pm.HasProfile() && pm.Profile().cardData &&
                pm.Profile().cardData->GetCardCount(item.itemId) == 1)
                anyNew = true;
            auto* view = RewardItemBigController::createRewardItem(*contentNode, item);
            if (view) {
                Node& v = view->node();
                v.transform().position =
                    equipBornHolder ? equipBornHolder->transform().position : Vector3{};
                v.transform().scale = {0, 0, 0};
                // Only cards shrink to the grid's scale; equipment is shown at full size.
                const float target = card ? _itemTargetScale : 1.0f;
                DOScale(v, target, scaleCardDura);
                // Centres each row on its own count k: three items sit at -1, 0 and 1 item widths,
                // two at -0.5 and 0.5. Further rows go down by itemHeight.
                DOLocalMove(v,
                            Vector3{static_cast<float>((j - k * 0.5 + 0.5) * grid.itemWidth),
                                    static_cast<float>(-(r * grid.itemHeight)), 1},
                            flyCardDura, moveEase);
            }
            AudioManager::Instance().playEffectSound("card_fly");
            co_await WaitForSeconds(flyCardGap);
        }
    }
    // With the default timings the last item needs 0.5 s to land, so the gap plus this wait
    // outlasts it.
    co_await WaitForSeconds(0.7);
    if (anyNew) {
        // One event covers however many new cards were dealt.
        ItemChangeEventParam param;
        param.ItemType = ItemType::Star;
        EventManager::Instance().TriggerEvent(EventManager::Keys::ItemChanged, &param);
    }
    _stage = 3;
}

size_t QKBoxGetRewardController::dealtCount() const {
    return contentNode ? contentNode->childCount() : 0;
}

void QKBoxGetRewardController::FakeHide(bool hideMask) {
    node().transform().scale = {0, 0, 0};
    if (Node* look = chest.Get())
        look->SetActive(false);
    UIPopupBase::FakeHide(hideMask);
}

void QKBoxGetRewardController::Close() {
    UIPopupBase::Close();
    if (Node* look = chest.Get())
        look->SetActive(false);
}

void QKBoxGetRewardController::DestroySelf() {
    UIPopupBase::DestroySelf();
    RunCloseCallback();
}

// Covers a popup destroyed without DestroySelf; after DestroySelf the callback is already spent.
void QKBoxGetRewardController::OnDestroy() {
    RunCloseCallback();
    UIPopupBase::OnDestroy();
}

// The member is emptied before the call, so a second or nested call finds nothing to run.
void QKBoxGetRewardController::RunCloseCallback() {
    if (Action cb = std::exchange(_closeCallback, nullptr))
        cb();
}

}  // namespace tolvaro
