/*
 * Runs the opening of a card chest as a sequence driven by the stage field: 0 while the chest
 * flies in, 1 when it waits for a tap, 2 while it opens and deals, 3 when the popup may be closed
 * and 4 once it is closing. Timers and routines move the stage forward between taps, so a tap at
 * the wrong moment has no effect. The cards come with the chest item; the optional bonus count
 * runs to its end before the first card is dealt. The closing action is run from either way the
 * popup can be torn down, but once at most.
 */
#include "cards/QKCardGetPopupController.h"

#include <algorithm>
#include <utility>

#include "cards/CardItemGain.h"
#include "cards/QKCardChestController.h"
#include "core/EventManager.h"
#include "engine/Time.h"
#include "engine/Timer.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/BoostActivities.h"
#include "model/ItemChangeEventParam.h"
#include "ui/AudioManager.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr double kFlyIn = 0.3;
// Counted from Open, so 0.4 s after the 0.3 s fly-in has ended.
constexpr double kReadyAfter = 0.7;
constexpr double kFade = 0.3;
constexpr double kAfterDeal = 0.7;
// Longer than any card's flip and star flight: five marks 0.1 s apart, then the move.
constexpr double kStarFlightBound = 3;

}  // namespace

QKCardGetPopupController* QKCardGetPopupController::createAndPopup(const Item& chest,
                                                                   const std::string& fromWhere,
                                                                   Vector3 fromPos,
                                                                   Action onClosed) {
    return UIManager::Instance().OpenPopup<QKCardGetPopupController>(
        Args{chest, fromWhere, fromPos, std::move(onClosed)});
}

void QKCardGetPopupController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    bg = bind.Get<Image>("Bg");
    titleReward = bind.Find("TitleReward");
    titleRaid = bind.Find("TitleRaid");
    tapText = bind.Find("TapText");
    cardsBoomTitle = bind.Get<Image>("CardsBoomTitle");
    cardsBoomLabel = bind.Get<Text>("CardsBoomLabel");
    moreCardsNode = bind.Find("MoreCards");
    moreCardsLabel = bind.Get<Text>("MoreCards/Label");
    chestHolder = bind.Find("ChestHolder");
    dropTo = bind.Find("DropTo");
    contentNode = bind.Find("Content");
    starFlyToHolder = bind.Find("StarFlyTo");
    if (Node* n = node().Find("Bg"))
        if (auto* button = n->GetComponent<Button>()) {
            BindClick(button, this, &QKCardGetPopupController::OnClick);
        }
}

void QKCardGetPopupController::Open(const Args& args) {
    UIPopupBase::Open(args);
    chestData = ArgAt<Item>(args, 0);
    fromWhere = ArgAt<std::string>(args, 1).value_or("reward");
    chestStartPos = ArgAt<Vector3>(args, 2).value_or(Vector3{});
    closeCallback = ArgAt<Action>(args, 3).value_or(nullptr);
    // A chest without an item list gives an empty vector; nothing is dealt then, yet the sequence
    // still runs through to stage 3.
    cardDatas = chestData && chestData->items ? *chestData->items : std::vector<Item>{};
    if (Node* n = titleReward.Get())
        n->SetActive(fromWhere == "reward");
    if (Node* n = titleRaid.Get())
        n->SetActive(fromWhere == "raid");
    if (Image* title = cardsBoomTitle.Get())
        title->node().SetActive(false);
    if (Text* label = cardsBoomLabel.Get())
        label->node().SetActive(false);
    if (Node* more = moreCardsNode.Get())
        more->SetActive(false);
    if (Node* holder = chestHolder.Get(); holder && chestData) {
        chest = QKCardChestController::Create(*holder);
        if (QKCardChestController* c = chest.Get()) {
            c->Init(chestData->itemType);
            // Placed at the start position first, then moved to the holder's origin, so the chest
            // seems to come from where it was shown before.
            c->node().transform().position = chestStartPos;
            DOLocalMove(c->node(), Vector3{}, kFlyIn);
        }
    }
    AudioManager::Instance().playEffectSound("card_chest_appear");
    if (Image* back = bg.Get())
        back->color = {1, 1, 1, 0};
    Handle<QKCardGetPopupController> self(this);
    Timer::Post(kReadyAfter, [self] {
        // The stage moves on only from 0, and the handle is tested because the popup may be gone
        // after 0.7 s.
        if (self && self->stage == 0)
            self->stage = 1;
    });
}

void QKCardGetPopupController::OnClick() {
    if (stage == 3) {
        stage = 4;
        Close();
        return;
    }
    if (stage != 1)
        return;
    // Set before the chest starts to open, so a second tap cannot start another deal.
    stage = 2;
    for (const Handle<Node>& part : {titleReward, titleRaid, tapText})
        if (Node* n = part.Get())
            n->SetActive(false);
    Handle<QKCardGetPopupController> self(this);
    // The continuation is passed to the chest when there is one and called directly otherwise, so
    // the cards are dealt even without a chest view.
    auto deal = [self] {
        if (self)
            self->StartDealing();
    };
    if (QKCardChestController* c = chest.Get())
        c->OpenAndDrop(dropTo ? dropTo->transform().position : Vector3{}, deal);
    else
        deal();
}

CardChestGrid QKCardGetPopupController::Grid() const {
    return CardChestGrid::For(static_cast<int>(cardDatas.size()), itemWidth, itemHeight);
}

// A card that is gone counts as arrived, and with no cards dealt the answer is true at once, so
// neither case holds up the end of the deal.
bool QKCardGetPopupController::StarsArrived() const {
    return std::all_of(dealt.begin(), dealt.end(), [](const Handle<CardItemGain>& card) {
        return !card || card->FlightOver();
    });
}

// Both conditions are needed: the list's size must differ from the chest type's base count and the
// event must be running. A base of 4 with 4 cards shows no bonus even during the event.
bool QKCardGetPopupController::ShowsBoomBonus() const {
    const int base = chestData ? QKCardChestController::BaseCardCount(chestData->itemType) : 0;
    return static_cast<int>(cardDatas.size()) != base && CardsBoomActivity::isCardBoomAvaliable();
}

void QKCardGetPopupController::StartDealing() {
    if (Image* back = bg.Get())
        DOFade(*back, 1.0f, kFade);
    // The handle is a parameter and not a capture: parameters are copied into the coroutine's
    // frame, while captures would die with the temporary lambda at the first suspension. It is
    // tested again before Deal because the popup may have gone during the bonus.
    StartRoutine([](Handle<QKCardGetPopupController> self) -> Routine {
        if (self && self->ShowsBoomBonus())
            co_await self->BoomBonus();
        if (self)
            co_await self->Deal();
    }(Handle<QKCardGetPopupController>(this)));
}

// Plays the bonus in steps that add up to 1.6 s: 0.3 to fade in the title, 0.2 to grow the label,
// 0.4 to settle and hold it, 0.4 to fly it to the chest and 0.3 after the count changes. The waits
// match the tween lengths, so changing one means changing the other.
Routine QKCardGetPopupController::BoomBonus() {
    const int base = chestData ? QKCardChestController::BaseCardCount(chestData->itemType) : 0;
    if (Image* title = cardsBoomTitle.Get()) {
        title->color = {1, 1, 1, 0};
        title->node().SetActive(true);
        DOFade(*title, 1.0f, 0.3);
    }
    if (Text* label = cardsBoomLabel.Get()) {
        label->color.a = 0;
        label->node().SetActive(true);
        DOFade(*label, 1.0f, 0.3);
    }
    // Integer division rounds down: a base of 5 shows "+2". The count set on the chest later comes
    // from the card list itself.
    if (Text* more = moreCardsLabel.Get())
        more->text = "+" + std::to_string(base / 2);
    if (Node* more = moreCardsNode.Get()) {
        more->SetActive(true);
        more->transform().scale = {0, 0, 0};
    }
    co_await WaitForSeconds(0.3);
    AudioManager::Instance().playEffectSound("cards_boom_appear");
    if (Node* more = moreCardsNode.Get())
        DOScale(*more, 1.2f, 0.2);
    co_await WaitForSeconds(0.2);
    if (Node* more = moreCardsNode.Get())
        DOScale(*more, 1.0f, 0.1);
    // 0.1 s for the label to shrink back from 1.2 to 1, then 0.3 s at rest so it can be read.
    co_await WaitForSeconds(0.1 + 0.3);
    AudioManager::Instance().playEffectSound("cards_boom_fly");
    if (Node* more = moreCardsNode.Get()) {
        const QKCardChestController* c = chest.Get();
        const Node* badge = c ? c->countNode.Get() : nullptr;
        DOLocalMove(*more, badge ? badge->transform().position : Vector3{}, 0.4);
        DOScale(*more, 0, 0.4);
    }
    co_await WaitForSeconds(0.4);
    if (QKCardChestController* c = chest.Get()) {
        c->SetCount(static_cast<int32_t>(cardDatas.size()));
        c->PopCount();
    }
    co_await WaitForSeconds(0.3);
}

// Deals row by row, starting a card every 0.15 s although a flight lasts 0.5 s, so several are in
// the air at once. Stage 3 is set only after the last landing and the wait for the stars.
Routine QKCardGetPopupController::Deal() {
    co_await WaitForSeconds(flyCardWait);
    const int n = static_cast<int>(cardDatas.size());
    const CardChestGrid grid = Grid();
    bool anyNew = false;
    for (int i = 0; i < grid.row; ++i) {
        const int left = grid.CardsInRow(i, n);
        for (int j = 0; j < left; ++j) {
            // Looked up again for each card, since the node may have gone during the wait before
            // it.
            Node* content = contentNode.Get();
            if (content == nullptr)
                co_return;
            // With 4 columns, row 1 and place 2 give card 6.
            const Item& item = cardDatas[static_cast<size_t>(i * grid.column + j)];
            CardItemGain* card = CardItemGain::createCardItemGain(*content, item.itemId);
            if (card != nullptr) {
                dealt.emplace_back(card);
                anyNew = anyNew || card->IsNew();
                Node& view = card->node();
                const QKCardChestController* c = chest.Get();
                const Node* holder = c ? c->cardHolder.Get() : nullptr;
                // Dealt from the chest's card holder, in the grid's own space.
                if (holder != nullptr) {
                    const Vector3 from = WorldPosition(*holder), origin = WorldPosition(*content);
                    view.transform().position = {from.x - origin.x, from.y - origin.y, 0};
                }
                card->ShowBack();
                view.transform().scale = {0, 0, 0};
                DOScale(view, grid.scale, scaleCardDura, scaleEase);
                // Each row is centred on its own number of cards: 3 cards sit at -1, 0 and 1 cell
                // widths, 2 cards at -0.5 and 0.5. Later rows go downwards.
                DOLocalMove(view,
                            Vector3{static_cast<float>((j - left * 0.5 + 0.5) * grid.cellWidth),
                                    static_cast<float>(-i * grid.cellHeight), 1},
                            flyCardDura, moveEase);
                Handle<CardItemGain> held(card);
                // The turn starts at 0.4 s, just before the card lands at 0.5 s. The callback
                // keeps a handle because the card may be gone by then.
                Timer::Post(flyCardDura - 0.1, [held] {
                    if (CardItemGain* gain = held.Get())
                        gain->TurnToFront();
                });
            }
            AudioManager::Instance().playEffectSound("card_fly");
            co_await WaitForSeconds(flyCardGap);
        }
    }
    co_await WaitForSeconds(kAfterDeal);
    // The stars are counted in once the last of them has reached the holder, and the popup
    // takes no tap before; a flight cut short (a card gone) holds it no longer than the bound.
    const double until = Time::time() + kStarFlightBound;
    co_await WaitUntil([this, until] { return StarsArrived() || Time::time() >= until; });
    // One event covers the whole deal, however many cards were new; without a new card none is
    // sent.
    if (anyNew) {
        ItemChangeEventParam param;
        param.ItemType = ItemType::Star;
        EventManager::Instance().TriggerEvent(EventManager::Keys::ItemChanged, &param);
    }
    stage = 3;
}

void QKCardGetPopupController::DestroySelf() {
    UIPopupBase::DestroySelf();
    RunCloseCallback();
}

// Covers a teardown that did not pass through DestroySelf; after one that did, the action is
// already taken and nothing runs twice.
void QKCardGetPopupController::OnDestroy() {
    RunCloseCallback();
    UIPopupBase::OnDestroy();
}

// The action is moved out before it is called, so a second call, even one made from inside the
// action, finds it empty.
void QKCardGetPopupController::RunCloseCallback() {
    if (Action cb = std::exchange(closeCallback, nullptr))
        cb();
}

}  // namespace tolvaro
