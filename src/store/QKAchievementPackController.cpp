/*
 * Shows one achievement pack for sale and counts down the time it is offered. createAndPopup
 * passes the pack, the seconds left and the callback as popup arguments; Init binds the template's
 * nodes, and Open reads the arguments and fills the nodes through refreshUI. achievementPack is
 * also what offer() returns, so Open sets it before StartSelling. refreshTime closes the popup
 * when the count runs out, and ShowOver may bring up the notice that refreshUI hid.
 */
#include "store/QKAchievementPackController.h"

#include "core/CallOnce.h"
#include "core/LocaleManager.h"
#include "core/TimeUtil.h"
#include "engine/Node.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "store/StoreManager.h"
#include "ui/RewardItemController.h"
#include "ui/UIManager.h"
#include "ui/UIUtil.h"

namespace tolvaro {
namespace {

bool IsChest(ItemType type) {
    // The test goes by the enum's numbers, both ends included: 102 is a chest, 103 is not.
    // Renumbering ItemType would change which goods refreshUI shifts.
    const auto n = static_cast<int32_t>(type);
    return (n >= 100 && n <= 102) || (n >= 200 && n <= 202);
}

}  // namespace

QKAchievementPackController* QKAchievementPackController::createAndPopup(
    const AchievementProduct& pack, int64_t secondsLeft, std::function<void()> callback) {
    // The popup and the fallback below share one wrapped function, so the callback cannot run
    // twice. An empty callback stays null, because the wrapper would hide that there is nothing to
    // call.
    std::function<void()> once = callback ? CallOnce(std::move(callback)) : nullptr;
    auto* popup =
        UIManager::Instance().OpenPopup<QKAchievementPackController>({pack, secondsLeft, once});
    if (!popup && once)
        once();
    return popup;
}

std::string QKAchievementPackController::MultiplierText(int32_t discountPercent) {
    // The division drops the remainder: 250 gives "X3" just as 200 does, and 50 gives "X1".
    return "X" + std::to_string(discountPercent / 100 + 1);
}

void QKAchievementPackController::Init(const Args& args) {
    OfferPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    islandLabel = bind.Get<Text>("Content/Island");
    expireLabel = bind.Get<Text>("Content/Expire");
    multiplierLabel = bind.Get<Text>("Content/Multiplier");
    priceLabel = bind.Get<Text>("Content/BuyButton/Price");
    noticeNode = bind.Find("Content/Notice");
    // Slots are taken in child order, which is the order refreshUI matches them to the goods.
    if (Node* rewards = bind.Find("Content/Rewards"))
        for (size_t i = 0; i < rewards->childCount(); ++i)
            rewardNodes.emplace_back(rewards->GetChild(i));
    BindClick(bind.Get<Button>("Content/BuyButton"), this, &QKAchievementPackController::onBuy);
    BindClick(bind.Get<Button>("Content/CloseButton"), this, &QKAchievementPackController::Close);
}

void QKAchievementPackController::Open(const Args& args) {
    achievementPack = ArgAt<AchievementProduct>(args, 0);
    expireTime = ArgAt<int64_t>(args, 1).value_or(0);
    callback = ArgAt<std::function<void()>>(args, 2).value_or(nullptr);
    // Without a pack the popup still opens through the base class and then closes itself. It must
    // not reach refreshUI, which reads achievementPack without a test.
    if (!achievementPack) {
        OfferPopupBase::Open(args);
        delayClose();
        return;
    }
    StartSelling(false);
    refreshUI();
    // Shown last: its show animation's end may show the last-window notice.
    OfferPopupBase::Open(args);
}

void QKAchievementPackController::refreshTime() {
    if (Text* label = expireLabel.Get())
        label->text =
            LocaleManager::LFormat("common_expire_in", TimeUtil::second2String(expireTime, false));
    // The label shows the count before it is lowered: at 2 it shows 2 and goes on, at 1 it shows 1
    // and closes. Testing for 0 or less, not exactly 0, lets a close held off by isFakeClosed()
    // happen on a later tick.
    if (--expireTime <= 0 && !isFakeClosed()) {
        // The timer is dropped first so that no further tick asks for the close again.
        timer = {};
        delayClose();
    }
}

void QKAchievementPackController::refreshUI() {
    const AchievementProduct& pack = *achievementPack;
    if (Text* label = islandLabel.Get())
        label->text = std::to_string(pack.islandId);
    if (Text* label = multiplierLabel.Get())
        label->text = MultiplierText(pack.discountPercent);
    if (Text* label = priceLabel.Get())
        label->text = pack.priceText;
    // Stops at the shorter list: five goods on four slots show the first four, and spare slots
    // stay as the template has them.
    for (size_t k = 0; k < pack.items.size() && k < rewardNodes.size(); ++k) {
        Node* slot = rewardNodes[k].Get();
        if (!slot)
            continue;
        auto* cell = RewardItemController::createRewardItem(*slot, pack.items[k]);
        if (cell && IsChest(pack.items[k].itemType))
            cell->node().transform().position.y = -10;
    }
    if (Node* notice = noticeNode.Get())
        notice->SetActive(false);
    refreshLocalizedPrice();
}

void QKAchievementPackController::ShowOver() {
    OfferPopupBase::ShowOver();
    Node* notice = noticeNode.Get();
    // The notice stays hidden when no store exists, as only the store knows whether this is the
    // last window.
    if (!notice || !StoreManager::HasInstance() ||
        !StoreManager::Instance().IsLastPopupAchievementPack())
        return;
    notice->SetActive(true);
    UIUtil::popupAnim(*notice);
}

}  // namespace tolvaro
