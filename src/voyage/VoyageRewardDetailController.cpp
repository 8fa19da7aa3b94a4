/*
 * Opens a small tip listing items next to a given point and picks the side where it fits. Only one
 * tip exists at a time. Its height follows the number of items, and that height decides whether it
 * stands above or below the point and which way the arrow faces. It closes by tap or, when a long
 * enough time is given, by timer.
 */
#include "voyage/VoyageRewardDetailController.h"

#include <cmath>

#include "engine/ui/Widgets.h"
#include "ui/RewardItemController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr float kTipWidth = 420;
constexpr float kScreenHalfWidth = 320;
constexpr float kScreenTop = 518;

}  // namespace

// Returns null while a tip is open, leaving that one as it is. Open reads these arguments by place
// and type, so the order here and there must match.
VoyageRewardDetailController* VoyageRewardDetailController::createAndPopup(
    const std::vector<Item>& items, Vector3 position, float heightOffset, double closeTime) {
    if (UIManager::Instance().ExistsUI<VoyageRewardDetailController>())
        return nullptr;
    return UIManager::Instance().OpenTips<VoyageRewardDetailController>(
        Args{items, position, heightOffset, closeTime});
}

// Rows of four: five items need two rows, 2 * 90 + 20 = 200.
float VoyageRewardDetailController::TipHeight(int count) {
    if (count <= 4)
        return 110;
    return std::ceil(count / 4.0f) * 90 + 20;
}

void VoyageRewardDetailController::Open(const Args& args) {
    _rewardItems = ArgAt<std::vector<Item>>(args, 0).value_or(std::vector<Item>{});
    const Vector3 from = ArgAt<Vector3>(args, 1).value_or(Vector3{});
    const float heightOffset = ArgAt<float>(args, 2).value_or(0.5f);
    const double closeTime = ArgAt<double>(args, 3).value_or(0);
    UITipsBase::Open(args);
    activeTapToClose(static_cast<float>(kTapDelay), true);
    // A time no longer than the tap delay starts no timer, so the default of 0 leaves closing to
    // the tap.
    if (closeTime > kTapDelay) {
        Handle<VoyageRewardDetailController> self(this);
        _closeTimer = Timer::Delay(closeTime, [self] {
            if (self)
                self->Close();
        });
    }
    Node* root = node().Find("Root");
    if (Node* list = node().Find("Root/RewardNode"))
        for (const Item& item : _rewardItems)
            if (RewardItemController* cell = RewardItemController::createRewardItem(*list, item))
                if (item.itemType == ItemType::Box)
                    cell->node().transform().scale = {0.75f, 0.75f, 1};
    const float h = TipHeight(static_cast<int>(_rewardItems.size()));
    Vector3 at = from;
    Node* arrow = node().Find("Root/Arrow");
    const float x = from.x;
    if (arrow) {
        // The tip is 420 wide, so the arrow moves to a side once the point is 110 or more from the
        // centre; in between it keeps the template's x.
        if (x + kTipWidth / 2 >= kScreenHalfWidth)
            arrow->transform().position.x = 168;
        else if (x - kTipWidth / 2 <= -kScreenHalfWidth)
            arrow->transform().position.x = -168;
    }
    // A one-row tip is 110 high and goes below the point from y 408 up. The arrow then turns over
    // and sits on the tip's top edge at h / 2 = 55; otherwise it sits on the bottom edge.
    if (from.y + h >= kScreenTop) {
        at.y = from.y - heightOffset * 100;
        if (arrow) {
            arrow->transform().rotation.z = 180;
            arrow->transform().position.y = h / 2;
        }
    } else {
        at.y = from.y + heightOffset * 100;
        if (arrow)
            arrow->transform().position.y = -h / 2;
    }
    if (root) {
        root->transform().size = {kTipWidth, h};
        root->transform().position = at;
    }
}

}  // namespace tolvaro
