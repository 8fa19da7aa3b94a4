// The merge board's part of the equipment tutorial: the first merge of three pieces (step 202),
// the new equipment's bonus in the header (204), the merge of five (205) and the way back from
// the board (207). The pieces' countdown steps (203, 206) are in WeaponItemController.cpp.
// Each step counts as finished the first time it is looked at, so a player who leaves the board
// in the middle of one is not led through it again.
#include <initializer_list>
#include <utility>

#include "core/LogManager.h"
#include "merge/MergeManager.h"
#include "merge/QKMergeMainController.h"
#include "merge/WeaponItemController.h"
#include "ui/GuideUtil.h"
#include "ui/UIGuider.h"

namespace tolvaro {
namespace {

// The cells of the guided merges.
constexpr int32_t kMergeFrom = 0, kMergeArrowTo = 1, kMergeLast = 2;
constexpr int32_t kMerge5First = 3, kMerge5From = 7;
constexpr float kMerge5ArrowScale = 0.5f;

// Looks at a step: true when it was not finished, which it is from now on.
bool LookAt(GuideStep step) {
    if (GuideUtil::IsGuideFinished(step))
        return false;
    GuideUtil::SetGuideFinished(step);
    return true;
}

}  // namespace

bool QKMergeMainController::GuideRunning() const {
    if (_guidingMerge || _guidingMerge5 || _guidingNewEquip || _guidingGoBack)
        return true;
    for (const auto& [index, handle] : weaponDic)
        if (const WeaponItemController* view = handle.Get(); view && view->CountdownGuideRunning())
            return true;
    return false;
}

bool QKMergeMainController::GuideAllowsDrag(int32_t cell) const {
    if (_guidingMerge)
        return cell == kMergeFrom;
    if (_guidingMerge5)
        return cell == kMerge5From;
    return true;
}

int32_t QKMergeMainController::GuidedDropCell(int32_t cell) const {
    if (_guidingMerge && (cell < kMergeFrom || cell > kMergeLast))
        return -1;
    if (_guidingMerge5 && (cell < kMerge5First || cell > kMerge5From))
        return -1;
    return cell;
}

Node* QKMergeMainController::CellNode(int32_t index) const {
    auto it = gridItemLDic.find(index);
    return it == gridItemLDic.end() ? nullptr : it->second.Get();
}

Node* QKMergeMainController::PlaceGuideTarget(int32_t first, int32_t last) {
    Node* target = guideTarget.Get();
    if (!target)
        return nullptr;
    const WeaponTile a = WeaponTile::FromIndex(first), b = WeaponTile::FromIndex(last);
    // The rows of both cells, across every column in between (the five-piece cells wrap
    // into the next row).
    const int32_t left = a.row == b.row ? a.col : 0;
    const int32_t right = a.row == b.row ? b.col : kMergeMapWidth - 1;
    const Vector3 topLeft = CellPosition(WeaponTile(a.row, left).index);
    const Vector3 bottomRight = CellPosition(WeaponTile(b.row, right).index);
    target->transform().position = {(topLeft.x + bottomRight.x) / 2,
                                    (topLeft.y + bottomRight.y) / 2, 0};
    target->transform().size = {bottomRight.x - topLeft.x + 90, topLeft.y - bottomRight.y + 90};
    return target;
}

void QKMergeMainController::checkMergeGuide() {
    if (GuideRunning() || !LookAt(GuideStep::EquipMerge))
        return;
    const std::vector<WeaponTile> group = MergeManager::Instance().getAccessNeighbor(
        WeaponTile::FromIndex(kMergeFrom), WeaponTile::FromIndex(kMergeLast));
    Node* target = PlaceGuideTarget(kMergeFrom, kMergeLast);
    Node* from = CellNode(kMergeFrom);
    Node* to = CellNode(kMergeArrowTo);
    if (group.size() != 3 || !target || !from || !to)
        return;
    _guidingMerge = true;
    UIGuider& guider = UIGuider::Instance();
    guider.GuideRectDrag(*target, this, false, WeaponItemController::kDragTag);
    if (GuideArrowController* arrow = guider.GetOrCreateArrowGuide())
        arrow->ShowDrag(*from, *to, 1, true);
    guider.GuideDialog(GuideDialogId::EquipMerge, true, nullptr);
}

void QKMergeMainController::checkMerge5Guide() {
    if (GuideRunning() || !LookAt(GuideStep::EquipMerge5))
        return;
    const MergeBoard& board = MergeManager::Instance().getMapData();
    const std::optional<EquipInfo>& first = board.At(WeaponTile::FromIndex(kMerge5First));
    // Five identical pieces that are done cooling: the drag from cell 7 merges them all.
    bool five = first.has_value();
    for (int32_t cell = kMerge5First; five && cell <= kMerge5From; ++cell) {
        const std::optional<EquipInfo>& piece = board.At(WeaponTile::FromIndex(cell));
        five = piece && piece->itemId == first->itemId && ViewAt(cell) && !ViewAt(cell)->Cooling();
    }
    Node* target = PlaceGuideTarget(kMerge5First, kMerge5From);
    Node* from = CellNode(kMerge5From);
    Node* to = CellNode(kMerge5First);
    if (!five || !target || !from || !to)
        return;
    _guidingMerge5 = true;
    UIGuider& guider = UIGuider::Instance();
    guider.GuideRectDrag(*target, this, true, WeaponItemController::kDragTag);
    if (GuideArrowController* arrow = guider.GetOrCreateArrowGuide())
        arrow->ShowDrag(*from, *to, kMerge5ArrowScale, true);
    guider.GuideDialog(GuideDialogId::EquipMerge5, true, nullptr);
}

void QKMergeMainController::checkNewEquipGuide() {
    UIGuider& guider = UIGuider::Instance();
    Handle<QKMergeMainController> self(this);
    if (LookAt(GuideStep::EquipNew)) {
        Text* bonus = bonusLabel.Get();
        if (!bonus)
            return;
        _guidingNewEquip = true;
        // The frame only shows the new bonus; the dialog's OK goes on.
        guider.GuideRect(bonus->node(), nullptr, {.touchToHide = false});
        guider.GuideDialog(GuideDialogId::EquipNew, true, [self] {
            UIGuider::Instance().Hide();
            if (!self)
                return;
            self->_guidingNewEquip = false;
            self->checkMerge5Guide();
        });
        return;
    }
    if (!LookAt(GuideStep::EquipGoBack) || !closeButton)
        return;
    _guidingGoBack = true;
    guider.GuideRect(*closeButton.Get(),
                     [self] {
                         UIGuider::Instance().Hide();
                         LogManager::LogNewbie("exit");
                         if (!self)
                             return;
                         self->_guidingGoBack = false;
                         self->onClose();
                     },
                     {.showHand = true});
    guider.GuideDialog(GuideDialogId::EquipGoBack, true, nullptr);
}

void QKMergeMainController::EndMergeGuides() {
    if (std::exchange(_guidingMerge, false)) {
        UIGuider::Instance().Hide();
        LogManager::LogNewbie("merge3");
    }
    if (std::exchange(_guidingMerge5, false)) {
        UIGuider::Instance().Hide();
        LogManager::LogNewbie("merge5");
    }
}

void QKMergeMainController::StopGuides() {
    bool shown = false;
    for (bool* step : {&_guidingMerge, &_guidingMerge5, &_guidingNewEquip, &_guidingGoBack})
        shown = std::exchange(*step, false) || shown;
    if (shown && UIGuider::HasInstance())
        UIGuider::Instance().Hide();
    for (const auto& [index, handle] : weaponDic)
        if (WeaponItemController* view = handle.Get())
            view->EndCountdownGuide();
}

}  // namespace tolvaro
