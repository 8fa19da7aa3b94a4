/*
 * Plays the reveal of a gained card. createCardItemGain puts a copy of the template under a parent
 * and fills it; ShowBack hides the face, and TurnToFront starts the flip, which swaps back for
 * face while the card has no width. For a first copy the flip then sends copies of the visible
 * star marks flying. _turnedOver and _starsInAir record the progress, and FlightOver reads both,
 * so a popup can wait for the end.
 */
#include "cards/CardItemGain.h"

#include "cards/QKCardGetPopupController.h"

#include "data/ResManager.h"
#include "engine/Template.h"
#include "engine/Tween.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/ScreenTemplate.h"
#include "ui/EffectManager.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

// Scales the node's width alone (the flip's squeeze), ending with the node.
void ScaleWidth(Node& node, float to, double duration) {
    // The tween holds a handle instead of the reference: each step looks the node up again, so a
    // node destroyed midway is not touched.
    Handle<Node> target(&node);
    Tween::To(
        &node, node.transform().scale.x, to, duration,
        [target](double v) {
            if (Node* n = target.Get())
                n->transform().scale.x = static_cast<float>(v);
        },
        Ease::Linear, {}, [target] { return static_cast<bool>(target); });
}

}  // namespace

CardItemGain* CardItemGain::createCardItemGain(Node& parent, int32_t cardId) {
    UIManager::Instance();  // registers the UI's widgets the template uses
    TemplatePtr prefab = ResManager::Instance().CardGainPrefab();
    if (!prefab)
        return nullptr;
    Node& card = ScreenTemplate::Instantiate(*prefab, &parent);
    card.transform().scale = {1, 1, 1};
    auto& gain = card.AddComponent<CardItemGain>();
    gain.Init(cardId);
    return &gain;
}

void CardItemGain::Bind() {
    CardItemBig::Bind();
    _starItems = starsObj;
    contentNode = Part("Content");
    flyStarNode = Part("FlyStars");
}

void CardItemGain::Init(int32_t cardId) {
    // The badge that RefreshExtraCount may switch on is hidden again at the end, so its text is
    // filled in but the badge stays off.
    CardItemBase::Init(cardId);
    RefreshExtraCount();
    if (Node* row = _starItems.Get())
        row->transform().scale = {1.5f, 1.5f, 1};
    SetActive(extraQuantityObj, false);
    SetActive(newObj, false);
}

void CardItemGain::ShowBack() {
    EnsureBound();
    SetActive(_starItems, false);
    SetActive(nameText, false);
    SetActive(iconImage, false);
    SetActive(cardBackImage, true);
}

void CardItemGain::TurnToFront() {
    // Cleared before the routine starts, so FlightOver answers false until the flip has run to its
    // end.
    _turnedOver = false;
    StartRoutine(Flip());
}

QKCardGetPopupController* CardItemGain::ParentPopup() {
    // A failed search counts as done too, so the card must already hang under its popup at the
    // first call.
    if (!_parentLooked) {
        _parentLooked = true;
        for (Node* n = node().parent(); n != nullptr; n = n->parent())
            if (auto* popup = n->GetComponent<QKCardGetPopupController>()) {
                _parentCtrl = popup;
                break;
            }
    }
    return _parentCtrl.Get();
}

Routine CardItemGain::Flip() {
    Node& self = node();
    // The starting scale is kept because the flip works back to it: from 1 the card shrinks to
    // about 0.87, its width goes to 0 and back to 0.87, and then it returns to 1. The waits add up
    // to 0.5 s.
    const float s = self.transform().scale.x;
    DOScale(self, s / 1.15f, 0.1);
    co_await WaitForSeconds(0.1);
    ScaleWidth(self, 0, 0.15);
    co_await WaitForSeconds(0.15);
    // The parts change places while the width is 0, so the swap itself isn't seen.
    SetActive(iconImage, true);
    if (getCardId() > 100) {
        SetActive(newObj, IsNew());
        SetActive(_starItems, true);
        SetActive(nameText, true);
    }
    SetActive(cardBackImage, false);
    SetActive(backGoldenFrame, false);
    ScaleWidth(self, s / 1.15f, 0.15);
    co_await WaitForSeconds(0.15);
    DOScale(self, s, 0.1);
    co_await WaitForSeconds(0.1);
    // Awaited before _turnedOver is set, so FlightOver can't turn true between two stars that are
    // still being sent.
    if (IsNew())
        co_await FlyStars();
    _turnedOver = true;
}

// Inside a chest's card-get popup a star copy flies to the popup's star holder and vanishes
// there; anywhere else it rises from its mark and fades out of view.
Routine CardItemGain::FlyStars() {
    _starsSent = 0;
    QKCardGetPopupController* popup = ParentPopup();
    Node* holder = popup ? popup->starFlyToHolder.Get() : flyStarNode.Get();
    if (holder == nullptr)
        co_return;
    const bool toPopup = popup != nullptr;
    const float lift = kStarLiftWorldUnits * EffectManager::kCanvasUnitsPerWorldUnit;
    for (const Handle<QKCardItemStar>& mark : stars) {
        QKCardItemStar* star = mark.Get();
        // The holder goes with its popup, which may close while the stars are on their way.
        holder = toPopup ? (_parentCtrl ? _parentCtrl->starFlyToHolder.Get() : nullptr)
                         : flyStarNode.Get();
        if (holder == nullptr)
            co_return;
        if (star == nullptr || !star->node().activeInHierarchy())
            continue;
        Node& copy = Node::Create("FlyStar", holder);
        if (Node* lit = star->light.Get())
            if (auto* image = lit->GetComponent<Image>())
                copy.AddComponent<Image>().sprite = image->sprite;
        const Vector3 from = WorldPosition(star->node());
        const Vector3 origin = WorldPosition(*holder);
        // The copy hangs under the holder, so it starts at the difference of the two places: a
        // mark at x 300 and a holder at x 100 give x 200.
        copy.transform().position = {from.x - origin.x, from.y - origin.y, 0};
        Vector3 to = copy.transform().position;
        ++_starsSent;
        if (toPopup) {
            // Only the height changes: the copy keeps its x and ends level with the holder.
            to.y = 0;
            // Counted up before the move starts and down on arrival. The callback holds handles,
            // because the card or the copy may be gone by then.
            ++_starsInAir;
            Handle<CardItemGain> self(this);
            Handle<Node> flying(&copy);
            DOLocalMove(copy, to, starFlyDura, Ease::Linear, [self, flying] {
                if (CardItemGain* card = self.Get())
                    --card->_starsInAir;
                if (Node* n = flying.Get())
                    Node::Destroy(*n);
            });
        } else {
            to.y += lift;
            DOLocalMove(copy, to, kStarLiftSeconds);
        }
        co_await WaitForSeconds(kStarGapSeconds);
    }
}

void CardItemGain::setScale(float scale) {
    EnsureBound();
    // Scales the content part and not the node, whose own scale the flip animates.
    if (Node* content = contentNode.Get())
        content->transform().scale = {scale, scale, 1};
}

void CardItemGain::hideFlyStarNode() {
    SetActive(flyStarNode, false);
}

}  // namespace tolvaro
