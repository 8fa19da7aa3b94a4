/*
 * Fills one row of the tier list and times its animations on top of the shared flip cell. Texts
 * and limits come from the event by the cell's tier index, while scrolling is left to the list
 * popup. Animation steps are separate timers all started together, so each delay is the sum of the
 * steps before it.
 */
#include "store/MultiTiersPackCellController.h"

#include <utility>

#include "core/LocaleManager.h"
#include "engine/Tween.h"
#include "engine/ui/NodeTweens.h"
#include "store/MultiTiersPackActivity.h"
#include "store/MultiTiersPackIntroduceController.h"

namespace tolvaro {

void MultiTiersPackCellController::setProductData(PackIntroducePopupBase& popup,
                                                  std::shared_ptr<Product> product, int32_t index) {
    FlipPackCellBase::setProductData(popup, std::move(product), index);
    if (Text* t = textLabel.Get())
        t->text = LocaleManager::L("common_available2");
}

void MultiTiersPackCellController::refreshUI() {
    // The reward strip grows with the product: three items make it 3 * 140 = 420 wide.
    if (Node* rewards = rewardNode.Get(); rewards && _product)
        rewards->transform().size = {
            static_cast<float>(kRewardItemWidth * static_cast<int>(_product->items.size())), 150};
    FlipPackCellBase::refreshUI();
}

void MultiTiersPackCellController::refreshBuyLabel() {
    MultiTiersPackActivity* event = activity();
    Text* counter = buyCountLabel.Get();
    if (!event || !counter)
        return;
    const int32_t limit = event->getBuyLimit(_index);
    counter->text =
        std::to_string(limit - event->getBuyCount(_index)) + "/" + std::to_string(limit);
}

std::optional<std::string> MultiTiersPackCellController::lockedSprite() const {
    MultiTiersPackActivity* event = activity();
    if (!event)
        return std::nullopt;
    const std::string name = event->getActivityName() + "_";
    // Index 3 first tries the sprite ending in _4 and then falls back to _2; index 4 tries _5 and
    // then _3.
    if (auto own = event->getSpriteByName(name + std::to_string(_index + 1)))
        return own;
    return event->getSpriteByName(name + (_index % 2 == 0 ? "3" : "2"));
}

void MultiTiersPackCellController::afterUnlockPause(std::function<void()> done) {
    auto* list = dynamic_cast<MultiTiersPackIntroduceController*>(controller());
    if (!list || list->isCurrentIndexShow()) {
        done();
        return;
    }
    // The unlock sequence waits half a second for the list to slide; when the current tier is
    // already in place, or there is no list, it goes on at once.
    list->scrollToCurrent(true);
    After(0.5, std::move(done));
}

void MultiTiersPackCellController::showFinishAnim(std::function<void()> continuation) {
    if (!_flip) {
        FlipPackCellBase::showFinishAnim(std::move(continuation));
        return;
    }
    turnIntoPiece();
    // Once turned, the piece widens for 0.2 s, narrows back for 0.1 s and rests for 0.2 s before
    // the continuation runs. Changing one duration means changing the later delays too.
    After(kTurnedSeconds, [this] { ScaleX(node(), 1.2f, 0.2); });
    After(kTurnedSeconds + 0.2, [this] { ScaleX(node(), 1.0f, 0.1); });
    After(kTurnedSeconds + 0.3 + 0.2, [continuation = std::move(continuation)] {
        if (continuation)
            continuation();
    });
}

void MultiTiersPackCellController::showGatherAnim(std::function<void()> continuation) {
    const Vector3 origin = node().transform().position;
    // The shift draws the cells towards the second one: index 0 gets -40, index 1 gets 0 and index
    // 2 gets 40. Index 2 thus moves to +5, then +85, then back to its starting height.
    const float d = 40.0f * static_cast<float>(_index - 1);
    auto at = [origin](float dy) { return Vector3{origin.x, origin.y + dy, origin.z}; };
    After(0.15, [this, at, d] {
        DOScale(node(), 0.9f, 0.35);
        DOLocalMove(node(), at(d - 35), 0.35, Ease::InOutSine);
    });
    After(0.15 + 0.35 + 0.1,
          [this, at, d] { DOLocalMove(node(), at(d + 45), 0.2, Ease::InOutSine); });
    After(0.15 + 0.35 + 0.1 + 0.2, [this, at] {
        DOScale(node(), 1.0f, 0.35);
        DOLocalMove(node(), at(0), 0.35, Ease::InOutSine);
    });
    After(0.15 + 0.35 + 0.1 + 0.2 + 0.35, [this, continuation = std::move(continuation)] {
        if (continuation)
            continuation();
        // The cell stays visible until the continuation has run.
        node().SetActive(false);
    });
}

}  // namespace tolvaro
