/*
 * Runs the card album as a popup on top of the shared album code. Open listens for the end of a
 * trade, lays out and fills the album, and enters the card scene; Close leaves that scene, and
 * DestroySelf then decides whether the card group check follows. Two flags carry state between
 * these steps: _scenePushed and ignoreShowCardGroup.
 */
#include "cards/QKCardPackPopupController.h"

#include "cards/CardPanelController.h"
#include "cards/QKCardGroupController.h"
#include "core/DeviceHelper.h"
#include "core/EventManager.h"
#include "core/LogicSceneStack.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/StoreAskParams.h"
#include "ui/GuideUtil.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {
constexpr float kPadEdgeOffset = -100;
constexpr float kPadListScale = 0.77f;
}  // namespace

QKCardPackPopupController* QKCardPackPopupController::createAndPopup() {
    return UIManager::Instance().OpenPopup<QKCardPackPopupController>();
}

void QKCardPackPopupController::Init(const Args& args) {
    UIPopupBase::Init(args);
    BindAlbum(node());
    using Self = QKCardPackPopupController;
    BindClick<Self>(node(), "Chest", this, &Self::onClickChest);
    BindClick<Self>(node(), "InfoButton", this, &Self::OnInfo);
    BindClick<Self>(node(), "StoreButton", this, &Self::OnStore);
    BindClick<Self>(node(), "CloseButton", this, &Self::Close);
}

void QKCardPackPopupController::Open(const Args& args) {
    UIPopupBase::Open(args);
    _connections += EventManager::Instance().AddListener(
        EventManager::Keys::CardTradeOver, this, &QKCardPackPopupController::OnCardTradeOver);
    Init();
    LogicSceneStack::Instance().pushLogicScene(LogicScene::card);
    // Remembers the push so that Close undoes it exactly once.
    _scenePushed = true;
}

// Run once per opening: the list's size and position are changed relative to their current values,
// so a second run would shift them again.
void QKCardPackPopupController::Init() {
    if (ScrollList* list = tableView.Get()) {
        DeviceHelper& device = DeviceHelper::Instance();
        Transform& t = list->node().transform();
        const float top = device.getSafeAreaOffset(1).y;
        // Takes in the strip at the top of the screen. Moving by half the added height keeps the
        // bottom edge in place if the pivot is centred: an offset of 40 adds 40 to the height and
        // 20 to the position. On a tablet the height then changes by 40 - 200 = -160.
        t.size.y += top;
        t.position.y += top / 2;
        if (device.IsPad()) {
            // Both edges come in by the same amount on a tablet, and the list is drawn smaller.
            t.size.y += 2 * kPadEdgeOffset;
            t.scale = {kPadListScale, kPadListScale, 1};
        }
    }
    InitItems();
    checkWildCard();
    checkCardSetBoost();
    RefreshChestRedDot();
    if (!GuideUtil::IsGuideFinished(GuideStep::CardForChestEntrance))
        showRecycleGuide();
}

void QKCardPackPopupController::Close() {
    dropRecycleGuide();
    if (_scenePushed) {
        // Cleared before the pop, so a repeated Close cannot remove a scene that belongs to
        // another screen.
        _scenePushed = false;
        if (LogicSceneStack::HasInstance())
            LogicSceneStack::Instance().popLogicScene();
    }
    UIPopupBase::Close();
}

void QKCardPackPopupController::DestroySelf() {
    // Read before the base call, which may change the answer. Only the call that really destroys
    // the popup goes on to the card group check.
    const bool already = IsDestroyed();
    UIPopupBase::DestroySelf();
    if (already)
        return;
    if (!ignoreShowCardGroup)
        QKCardGroupController::checkPopCardGroup();
}

void QKCardPackPopupController::OnStore() {
    // The store takes this popup's place once it shows.
    OpenStoreCardChestsParam ask;
    ask.replaced = Handle<UIPopupBase>(this);
    EventManager::Instance().TriggerEvent(EventManager::Keys::OpenStoreCardChests, &ask);
}

void QKCardPackPopupController::OnCardTradeOver(IEventParam*) {
    // Has to be set before Close, because DestroySelf reads it to skip the card group check.
    ignoreShowCardGroup = true;
    Close();
}

void QKCardPackPopupController::OnDestroy() {
    // Repeated here for a popup that is destroyed without passing through Close.
    dropRecycleGuide();
    _connections.Clear();
    cardPackTextureDic.Clear();
    UIPopupBase::OnDestroy();
}

}  // namespace tolvaro
