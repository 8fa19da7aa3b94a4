/*
 * Runs the popup in which a chest flies in, opens on a tap and sends its pieces to the HUD's
 * equipment button on a second tap. _stage carries the control: 0 while the chest arrives, 1 when
 * it can be opened, 2 while it opens and the pieces come out, 3 when they can be collected, 4 once
 * the popup is closing. Taps count in stages 1 and 3. Tweens, timers and the coroutine move the
 * stages on. Closing and the last flight run side by side, and the popup is hidden when both are
 * over.
 */
#include "merge/QKEquipGetPopupController.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/LogManager.h"
#include "data/TableManager.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/ScreenTemplate.h"
#include "merge/EquipChestManager.h"
#include "merge/QKEquipChestController.h"
#include "merge/QKEquipGetItem.h"
#include "ui/AudioManager.h"
#include "ui/GuideStep.h"
#include "ui/GuideUtil.h"
#include "ui/Hud.h"
#include "ui/UIGuider.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "QKEquipGetPopupController";

// Callers use the result as a local position under `from`. From (10, 5) to (30, -5) it gives (20,
// -10, 0); the depth is dropped.
Vector3 Offset(const Node& to, const Node& from) {
    const Vector3 a = WorldPosition(to), b = WorldPosition(from);
    return {a.x - b.x, a.y - b.y, 0};
}

// The HUD's equipment button, when the HUD has one.
Node* EquipButton() {
    const Hud* hud = Hud::Current();
    return hud ? hud->EquipEntranceNode() : nullptr;
}

// The order of the children decides which slot gets which piece. Without a holder the list is
// empty and no piece is shown.
std::vector<Handle<Node>> SlotsOf(Node* holders) {
    std::vector<Handle<Node>> slots;
    if (holders != nullptr)
        for (size_t i = 0; i < holders->childCount(); ++i)
            slots.emplace_back(holders->GetChild(i));
    return slots;
}

}  // namespace

QKEquipGetPopupController* QKEquipGetPopupController::createAndPopup(const Item& chest,
                                                                     Vector3 fromWorldPos,
                                                                     Action closeCallback) {
    return UIManager::Instance().OpenPopup<QKEquipGetPopupController>(
        Args{chest, fromWorldPos, std::move(closeCallback)});
}

bool QKEquipGetPopupController::TutorialDue() {
    return TableManager::isFunctionOpen("equip") &&
           !GuideUtil::IsGuideFinished(GuideStep::EquipEntry);
}

void QKEquipGetPopupController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    bg = bind.Get<Image>("Bg");
    itemHolders4 = bind.Find("ItemHolders4");
    itemHolders8 = bind.Find("ItemHolders8");
    itemHolders12 = bind.Find("ItemHolders12");
    chestHolder = bind.Find("ChestHolder");
    dropTo = bind.Find("DropTo");
    tapToOpenText = bind.Find("TapToOpenText");
    if (Button* button = bind.Get<Button>("Bg")) {
        BindClick(button, this, &QKEquipGetPopupController::OnClick);
    }
}

void QKEquipGetPopupController::Open(const Args& args) {
    UIPopupBase::Open(args);
    // The indexes follow the order in createAndPopup: chest, position, callback. The callback is
    // taken before the chest is checked, so OnDestroy can still run it when there is no chest.
    _closeCallback = ArgAt<Action>(args, 2).value_or(nullptr);
    std::optional<Item> chest = ArgAt<Item>(args, 0);
    if (!chest) {
        Log::Error(kTag, "Open(): no chest to show; closing");
        delayClose();
        return;
    }
    _chestData = *chest;
    _chestFromWorldPos = ArgAt<Vector3>(args, 1).value_or(Vector3{});
    switch (_chestData.itemType) {
        case ItemType::EquipGoldenChest:
            _itemHolders = SlotsOf(itemHolders8.Get());
            _itemTargetScale = item8TargetScale;
            break;
        case ItemType::EquipMagicalChest:
            _itemHolders = SlotsOf(itemHolders12.Get());
            _itemTargetScale = item12TargetScale;
            break;
        default:
            _itemHolders = SlotsOf(itemHolders4.Get());
            _itemTargetScale = item4TargetScale;
            break;
    }
    // The backdrop starts fully transparent and fades in with the first tap.
    if (Image* back = bg.Get())
        back->color = {1, 1, 1, 0};
    if (Node* holder = chestHolder.Get()) {
        _chestCtrl = EquipChestManager::GetEquipChest(_chestData, *holder);
        if (QKEquipChestController* c = _chestCtrl.Get()) {
            const Vector3 holderPos = WorldPosition(*holder);
            // Places the chest so that it appears at the world position it came from; the tween
            // below then brings it to the holder's origin.
            c->node().transform().position = {_chestFromWorldPos.x - holderPos.x,
                                              _chestFromWorldPos.y - holderPos.y, 0};
            // The chest stands once it has flown in, even where the popup has no open animation.
            Handle<QKEquipGetPopupController> self(this);
            // ShowOver may have set stage 1 earlier, and the player may have tapped since. Without
            // the test for 0, the end of this flight would put the popup back to stage 1 and let
            // the chest be opened again.
            DOLocalMove(c->node(), Vector3{}, kChestFlyIn, Ease::Linear, [self] {
                if (self && self->_stage == 0)
                    self->_stage = 1;
            });
        }
    }
    AudioManager::Instance().playEffectSound("card_chest_appear");
    if (!GuideUtil::IsGuideFinished(GuideStep::EquipEntry))
        LogManager::LogNewbie("golden_chest");
}

void QKEquipGetPopupController::ShowOver() {
    UIPopupBase::ShowOver();
    if (_stage == 0)
        _stage = 1;
}

void QKEquipGetPopupController::OnClick() {
    if (_stage == 1) {
        // Moving on at once makes further taps do nothing until PiecesComeOut sets stage 3.
        _stage = 2;
        if (Image* back = bg.Get())
            DOFade(*back, 1.0f, kFade);
        if (Node* text = tapToOpenText.Get())
            text->SetActive(false);
        if (TutorialDue())
            LogManager::LogNewbie("open");
        Handle<QKEquipGetPopupController> self(this);
        auto comeOut = [self] {
            if (self)
                self->StartRoutine(self->PiecesComeOut());
        };
        QKEquipChestController* chest = _chestCtrl.Get();
        // Without a chest or its two anchor nodes there is no drop, but the pieces still come out,
        // so the popup can be finished.
        if (chest && dropTo && chestHolder)
            chest->DropAndOpen(Offset(*dropTo, *chestHolder), comeOut);
        else
            comeOut();
        return;
    }
    if (_stage != 3)
        return;
    _stage = 4;
    // Kept now because SetGuideFinished below makes TutorialDue false, while FinishFlight still
    // needs the answer.
    _tutorialDue = TutorialDue();
    // Held until the pieces reach the button; the next chest's popup waits for the player too.
    UIManager::Instance().ForbidInteract(true);
    Close();
    if (QKEquipChestController* chest = _chestCtrl.Get())
        chest->node().SetActive(false);
    // Runs the callback while the pieces are still flying. RunCloseCallback empties it, so
    // OnDestroy does not run it again.
    RunCloseCallback();
    if (_tutorialDue) {
        GuideUtil::SetGuideFinished(GuideStep::EquipEntry);
        if (Hud* hud = Hud::Current())
            hud->Refresh(nullptr);
        LogManager::LogNewbie("collect");
    }
    FlyToEquipButton();
}

Routine QKEquipGetPopupController::PiecesComeOut() {
    co_await WaitForSeconds(flyItemWait);
    // A chest without a list counts as empty: the loop is skipped and the popup reaches stage 3
    // after the waits.
    const std::vector<Item> contents = _chestData.items ? *_chestData.items : std::vector<Item>{};
    // Contents beyond the slots of this chest kind are credited but not shown.
    const size_t n = std::min(contents.size(), _itemHolders.size());
    for (size_t i = 0; i < n; ++i) {
        Node* slot = _itemHolders[i].Get();
        QKEquipGetItem* item = slot ? QKEquipGetItem::Create(*slot) : nullptr;
        if (item != nullptr) {
            item->Init(contents[i]);
            _items.emplace_back(item);
            Node& view = item->node();
            const QKEquipChestController* chest = _chestCtrl.Get();
            const Node* born = chest ? chest->equipBornHolder.Get() : nullptr;
            // The position is relative to the slot, so the piece starts at the chest's opening and
            // the move to zero ends in its slot. Without that point it grows in place.
            view.transform().position = born ? Offset(*born, *slot) : Vector3{};
            view.transform().scale = {0, 0, 1};
            DOScale(view, _itemTargetScale, scaleItemDura, scaleEase);
            DOLocalMove(view, Vector3{}, flyItemDura, moveEase);
        }
        AudioManager::Instance().playEffectSound("card_fly");
        co_await WaitForSeconds(flyItemGap);
    }
    co_await WaitForSeconds(kAfterPieces);
    _stage = 3;
}

void QKEquipGetPopupController::FlyToEquipButton() {
    if (Image* back = bg.Get())
        DOFade(*back, 0.0f, kFade);
    Node* button = EquipButton();
    std::vector<Node*> views;
    for (const Handle<QKEquipGetItem>& item : _items)
        if (QKEquipGetItem* view = item.Get())
            views.push_back(&view->node());
    if (views.empty()) {
        FinishFlight();
        return;
    }
    // The tweens share this count. With 3 pieces the first two ends leave 2 and 1, and the third
    // brings it to 0 and finishes the flight.
    auto left = std::make_shared<size_t>(views.size());
    Handle<QKEquipGetPopupController> self(this);
    for (Node* view : views) {
        // Without the HUD's button the target is the piece's own position, so it shrinks where it
        // is and the flight still ends.
        const Vector3 target = button && view->parent() ? Offset(*button, *view->parent())
                                                        : view->transform().position;
        DOScale(*view, kFlownScale, kFlyToButton, Ease::OutCubic);
        DOLocalMove(*view, target, kFlyToButton, Ease::OutCubic, [self, left] {
            if (--*left == 0 && self)
                self->FinishFlight();
        });
    }
}

void QKEquipGetPopupController::FinishFlight() {
    // Guards the release of the input lock, so that it is given back once.
    if (_flightOver)
        return;
    _flightOver = true;
    UIManager::Instance().ForbidInteract(false);
    // Read before the base HideOver, which may end the popup. ContinueTutorial uses no member of
    // the popup either.
    const bool tutorial = _tutorialDue;
    if (_hideOverWaiting)
        UIPopupBase::HideOver();
    if (tutorial)
        ContinueTutorial();
}

void QKEquipGetPopupController::ContinueTutorial() {
    // The steps are chained: the first dialog's callback opens the second and puts the circle on
    // the button. Without a button the guide is hidden, so the player is not left with a dialog
    // that leads nowhere.
    UIGuider::Instance().GuideDialog(GuideDialogId::EquipGetChest, false, [] {
        UIGuider& guider = UIGuider::Instance();
        guider.GuideDialog(GuideDialogId::EquipEntry, true, nullptr);
        Node* button = EquipButton();
        if (button == nullptr) {
            guider.Hide();
            return;
        }
        guider.GuideCircle(*button,
                           [] {
                               UIGuider::Instance().Hide();
                               // The button is looked up again because the HUD may have changed
                               // since the circle was shown.
                               if (Node* entrance = EquipButton())
                                   if (auto* press = entrance->GetComponent<Button>())
                                       press->Press();
                               LogManager::LogNewbie("equip_entry");
                           },
                           {.showHand = true});
    });
}

void QKEquipGetPopupController::HideOver() {
    // The popup stays, closed, until its pieces have reached the button.
    if (_stage == 4 && !_flightOver) {
        // FinishFlight sees this flag and makes the postponed call to the base HideOver.
        _hideOverWaiting = true;
        return;
    }
    UIPopupBase::HideOver();
}

void QKEquipGetPopupController::OnDestroy() {
    // If the popup is destroyed during the flight, FinishFlight will not come, so the lock taken
    // in OnClick is released here. At shutdown the UIManager may already be gone.
    if (_stage == 4 && !_flightOver && UIManager::HasInstance())
        UIManager::Instance().ForbidInteract(false);
    // Setting this keeps a late call of FinishFlight from releasing the lock a second time.
    _flightOver = true;
    // A popup destroyed without the second tap still tells its opener that it has ended.
    RunCloseCallback();
    UIPopupBase::OnDestroy();
}

void QKEquipGetPopupController::RunCloseCallback() {
    if (Action cb = std::exchange(_closeCallback, nullptr))
        cb();
}

}  // namespace tolvaro
