/*
 * Fills the side menu and turns a tapped entry into the screen it leads to. Init binds the
 * template's nodes and sends the table's buttons to onClickEntry; Open resets the choice and
 * refreshes badges, name and avatar. A tap stores its code in _action and closes the menu, and
 * HideOver then posts RunAction with that code. Input is blocked through SetForbid from the start
 * of Show to ShowOver and from Hide to HideOver, with OnDestroy as the last release.
 */
#include "hud/QKMenuController.h"

#include "core/DeviceHelper.h"
#include "core/LogManager.h"
#include "core/SceneSwitcher.h"
#include "data/ConfigManager.h"
#include "engine/Node.h"
#include "engine/Timer.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "island/QKIslandMessageController.h"
#include "island/map/QKMapController.h"
#include "profile/HProfileManager.h"
#include "rewards/DailyWheelManager.h"
#include "rewards/QKDailyBonusController.h"
#include "rewards/QKSettingController.h"
#include "social/FacebookManager.h"
#include "social/GiftsManager.h"
#include "social/QKFriendController.h"
#include "social/QKGiftsController.h"
#include "social/QKInviteController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

// A handle that resolves to no node is skipped, so a template without the part needs no check at
// the call.
void SetActive(const Handle<Node>& node, bool active) {
    if (Node* n = node.Get())
        n->SetActive(active);
}

// The label is written even when the dot is hidden: 3 shows the dot with "3", 0 hides it and
// leaves "0" in the text.
void ShowCount(const Handle<Node>& dot, const Handle<Text>& label, int n) {
    SetActive(dot, n > 0);
    if (Text* t = label.Get())
        t->text = std::to_string(n);
}

}  // namespace

QKMenuController* QKMenuController::createAndPopup() {
    return UIManager::Instance().OpenPopup<QKMenuController>();
}

void QKMenuController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    dailyWheelEntry = bind.Find("Entries/DailyWheelButton");
    dailyBonusEntry = bind.Find("Entries/DailyBonusButton");
    connectNode = bind.Find("ConnectNode");
    closeButton = bind.Find("CloseButton");
    giftsRedPoint = bind.Find("Entries/GiftsButton/RedPoint");
    giftsCount = bind.Get<Text>("Entries/GiftsButton/RedPoint/Num");
    friendsRedPoint = bind.Find("Entries/FriendsButton/RedPoint");
    friendsCount = bind.Get<Text>("Entries/FriendsButton/RedPoint/Num");
    nameLabel = bind.Get<Text>("Head/Name");
    avatar = bind.Get<Image>("Head/Avatar");
    auto listen = [&](const std::string& path, std::function<void(QKMenuController&)> onClick) {
        BindClick(bind.Get<Button>(path), this, onClick);
    };
    const std::pair<const char*, int> entries[] = {
        {"Entries/MapButton", Map},
        {"Entries/GiftsButton", Gifts},
        {"Entries/FriendsButton", Friends},
        {"Entries/InviteButton", Invite},
        {"Entries/SettingButton", Setting},
        {"Entries/DailyWheelButton", DailyWheel},
        {"Entries/DailyBonusButton", DailyBonus},
    };
    for (const auto& [path, action] : entries) {
        // The handler keeps its own copy of the code, since the table and the loop variables are
        // gone by the time of a tap.
        const int code = action;
        listen(path, [code](QKMenuController& m) { m.onClickEntry(code); });
    }
    listen("Entries/IslandNewsButton", [](QKMenuController& m) { m.onClickIslandNews(); });
    listen("ConnectNode/ConnectButton", [](QKMenuController& m) { m.onClickConnect(); });
    listen("CloseButton", [](QKMenuController& m) { m.Close(); });
}

void QKMenuController::Open(const Args& args) {
    // onClickEntry refuses taps while a choice is stored, so a menu opened again needs this reset
    // to react at all.
    _action = None;
    UIPopupBase::Open(args);
    SetActive(dailyWheelEntry,
              DailyWheelManager::HasInstance() && DailyWheelManager::Instance().isUnlock());
    // Without a profile manager the island counts as 0, which normally leaves the daily bonus
    // entry hidden.
    const int32_t island =
        HProfileManager::HasInstance() ? HProfileManager::Instance().IslandId() : 0;
    SetActive(dailyBonusEntry, island >= ConfigManager::Instance().dailyBonusOpenIsland());
    ShowCount(giftsRedPoint, giftsCount, GiftsManager::Instance().GiftsCount());
    ShowCount(friendsRedPoint, friendsCount, FacebookManager::Instance().newFriendCount());
    if (HProfileManager::HasInstance() && HProfileManager::Instance().HasProfile()) {
        const HProfile& p = HProfileManager::Instance().Profile();
        if (Text* name = nameLabel.Get())
            name->text = p.name;
        // An account without fbId gets its numbered sprite, so avatarId 3 gives "avatar_3"; the
        // others share "avatar_fb".
        if (Image* a = avatar.Get())
            a->sprite = p.fbId.empty() ? "avatar_" + std::to_string(p.avatarId) : "avatar_fb";
    }
    if (!FacebookManager::Instance().getFbToken().empty()) {
        SetActive(connectNode, false);
        node().transform().size.y = kSignedInHeight;
    }
}

void QKMenuController::Show(const Args& args) {
    SetForbid(true);
    // The pad branch plays its own trigger and skips the base Show, so it has to activate the node
    // itself.
    if (popupAnimator && popupAnimFlag && DeviceHelper::Instance().IsPad()) {
        node().SetActive(true);
        popupAnimator->SetTrigger("open_pad");
        return;
    }
    UIPopupBase::Show(args);
}

void QKMenuController::ShowOver() {
    UIPopupBase::ShowOver();
    SetForbid(false);
}

void QKMenuController::Hide() {
    SetForbid(true);
    if (popupAnimator && DeviceHelper::Instance().IsPad()) {
        popupAnimator->SetTrigger("close_pad");
        return;
    }
    UIPopupBase::Hide();
}

// With hideOnce set the call ends at once, so the chosen action is not posted a second time.
void QKMenuController::HideOver() {
    if (hideOnce)
        return;
    SetForbid(false);
    SetActive(closeButton, false);
    // The posted callback may run after the menu is destroyed, so it captures this copy and calls
    // a static method instead of touching the menu.
    const int action = _action;
    if (action != None) {
        _ran = action;
        // After the menu has gone: the next screen opens over the HUD, not over the menu.
        Timer::Post(0, [action] { RunAction(action); });
    }
    UIPopupBase::HideOver();
}

void QKMenuController::OnDestroy() {
    // A menu that goes mid-animation must not leave input blocked.
    SetForbid(false);
    UIPopupBase::OnDestroy();
}

// Passes on changes only, so each block is matched by one release: after Hide and HideOver, the
// further release in OnDestroy is dropped.
void QKMenuController::SetForbid(bool forbid) {
    if (forbid == _forbidden || !UIManager::HasInstance())
        return;
    _forbidden = forbid;
    UIManager::Instance().ForbidInteract(forbid);
}

// The first tap wins. The code must be stored before Close, because HideOver reads it.
void QKMenuController::onClickEntry(int action) {
    if (_action != None || hideOnce)
        return;
    _action = action;
    Close();
}

// Leaves _action alone, so with no entry chosen HideOver posts nothing after the news has opened.
void QKMenuController::onClickIslandNews() {
    LogManager::logIslandNewsShow("menu");
    QKIslandMessageController::createAndPopup(nullptr);
    Close();
}

void QKMenuController::onClickConnect() {
    FacebookManager::Instance().bindFb(nullptr);
}

void QKMenuController::RunAction(int action) {
    switch (action) {
        case Map:
            QKMapController::createAndPopup(true);
            break;
        case Gifts:
            QKGiftsController::createAndPopup(nullptr);
            break;
        case Friends:
            QKFriendController::createAndPopup();
            break;
        case Invite:
            QKInviteController::createAndPopup("menu", nullptr);
            break;
        case Setting:
            QKSettingController::createAndPopup();
            break;
        case DailyWheel:
            // With the wheel already on display the entry does nothing, since the switch is meant
            // for entering it from elsewhere.
            if (SceneSwitcher* scenes = SceneSwitcher::Current();
                scenes && scenes->getShowSceneName() == "daily_wheel")
                break;
            if (DailyWheelManager::HasInstance())
                DailyWheelManager::Instance().switchDailyWheel();
            break;
        case DailyBonus:
            QKDailyBonusController::createAndPopup();
            break;
        default:
            break;
    }
}

}  // namespace tolvaro
