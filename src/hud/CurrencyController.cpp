/*
 * Shows the player's coin balance and opens the store on a tap. Awake() finds the parts and
 * listens for item changes; each coin change goes through RefreshCoin(), which reads the balance
 * afresh from the profile and either writes it at once or counts up or down to it. Missing parts
 * are tolerated, so the counter works without its text or "+" image.
 */
#include "hud/CurrencyController.h"

#include <cmath>

#include "core/EventManager.h"
#include "core/SceneLeaveGuard.h"
#include "core/Util.h"
#include "engine/Node.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Widgets.h"
#include "hud/HudFeatures.h"
#include "model/ItemChangeEventParam.h"
#include "profile/HProfileManager.h"
#include "store/StoreController.h"
#include "ui/GuideUtil.h"
#include "ui/UIGuider.h"

namespace tolvaro {

void CurrencyController::Awake() {
    CoinImageHolder = node().Find("CoinImage");
    if (Node* more = node().Find("More"))
        moreImage = more->GetComponent<Image>();
    if (Node* num = node().Find("Num"))
        numText = num->GetComponent<Text>();
    BindClick(node().GetComponent<Button>(), this, &CurrencyController::OnClick);
    _connections += EventManager::Instance().AddListener(EventManager::Keys::ItemChanged, this,
                                                         &CurrencyController::OnItemChanged);
    RefreshCoin(false);
}

void CurrencyController::OnDestroy() {
    _tweener.Kill();
    _connections.Clear();
}

void CurrencyController::OnItemChanged(IEventParam* param) {
    auto* change = dynamic_cast<ItemChangeEventParam*>(param);
    if (change && change->ItemType == ItemType::Coin)
        RefreshCoin(true);
}

void CurrencyController::RefreshCoin(bool animate) {
    // Ends a running count first, so that two tweens do not write the text in turn.
    _tweener.Kill(true);
    const int64_t coins = HProfileManager::HasInstance() ? HProfileManager::Instance().Coins() : 0;
    if (!animate) {
        _currCoinNum = coins;
        _RefreshCoin(_currCoinNum);
        return;
    }
    const int64_t old = _currCoinNum;
    // Takes the new value at once: going from 100 to 250, currCoinNum() is already 250 while the
    // text passes 175 halfway.
    _currCoinNum = coins;
    if (old == _currCoinNum)
        return;
    _tweener = Tween::To(
        this, static_cast<double>(old), static_cast<double>(_currCoinNum), ANIM_DURATION,
        [this](double v) { _RefreshCoin(static_cast<int64_t>(std::llround(v))); }, Ease::Linear,
        [this] { _RefreshCoin(_currCoinNum); });
}

void CurrencyController::_RefreshCoin(int64_t num) {
    if (numText)
        numText->text = Util::toThreeParts(num);
}

void CurrencyController::OnClick() {
    if (!_canClick)
        return;
    // Tested after _canClick because it passes stopAuto as true to the slot; a disabled counter
    // must not get that far.
    if (hud::SlotHolds(true))
        return;
    if (!GuideUtil::IsGuideFinished(GuideStep::Spin))
        return;
    if (hud::IslandBuilding())
        return;
    if (!SceneLeaveGuard::CanLeaveCurrent())
        return;
    UIGuider::Instance().Hide();
    StoreController::createAndPopup(StoreController::kOpenAtTop, nullptr, nullptr);
}

void CurrencyController::SetCanClick(bool canClick) {
    _canClick = canClick;
    if (moreImage)
        moreImage->node().SetActive(canClick);
}

}  // namespace tolvaro
