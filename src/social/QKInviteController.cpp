/*
 * Runs the invite popup and the tip that explains its reward. Both invite buttons pass through
 * ShareThen, which puts a share report in front while a battle pass runs and then goes on to
 * either the request dialog or the native share sheet. Replies can arrive after the popup has
 * gone, so callbacks that touch it hold a Handle and test it first. The origin text read in Open
 * is kept because the later log calls need it.
 */
#include "social/QKInviteController.h"

#include "core/LogManager.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "sdk/PlatformApps.h"
#include "social/FacebookManager.h"
#include "social/QKBindFBController.h"
#include "social/SocialRewardManager.h"
#include "social/SocialServices.h"
#include "social/SocialWidgets.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "QKInviteController";

// A missing node, or a node without a Button, is passed over, so a template that lacks one of the
// buttons still opens; that button just has no action.
void OnClickOf(Node* node, std::function<void()> action) {
    if (auto* button = node ? node->GetComponent<Button>() : nullptr)
        button->onClick.AddListener(std::move(action));
}
}  // namespace

QKInviteController* QKInviteController::createAndPopup(const std::string& enterType,
                                                       std::function<void()> callback) {
    return UIManager::Instance().OpenPopup<QKInviteController>({enterType, std::move(callback)});
}

void QKInviteController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    spinLabel = bind.Get<Text>("SpinLabel");
    countLabelFb = bind.Get<Text>("FbButton/Count");
    countLabel = bind.Get<Text>("NativeButton/Count");
    infoNode = bind.Find("InfoNode");
    auto on = [this](void (QKInviteController::*action)()) { return OwnerClick(this, action); };
    OnClickOf(bind.Find("FbButton"), on(&QKInviteController::onClickFBInvite));
    OnClickOf(bind.Find("NativeButton"), on(&QKInviteController::onClickNaitveInvite));
    OnClickOf(bind.Find("InfoButton"), on(&QKInviteController::onClickInfo));
    OnClickOf(bind.Find("CloseButton"), on(&QKInviteController::onClose));
}

void QKInviteController::Open(const Args& args) {
    // Both arguments have a fallback, an empty text and an empty callback, so the popup can open
    // without them. They are stored before the show event is logged, which reads _enterType.
    _enterType = ArgAt<std::string>(args, 0).value_or(std::string());
    _closeCallback = ArgAt<std::function<void()>>(args, 1).value_or(nullptr);
    UIPopupBase::Open(args);
    LogManager::logInviteShow(_enterType);
    // Without a reward count the labels keep the text they already have. With a count of 20 the
    // two button labels read "+20" and spinLabel reads "20".
    if (auto count = social::InviteRewardCount()) {
        const std::string n = std::to_string(*count);
        for (const auto& label : {countLabelFb, countLabel})
            if (Text* t = label.Get())
                t->text = "+" + n;
        if (Text* t = spinLabel.Get())
            t->text = n;
    }
}

void QKInviteController::ShareThen(std::function<void()> action) {
    // The hook itself may be unset, so it is tested before it is called. With no battle pass
    // running the action runs at once, inside the click, and _netFlag is not touched.
    const auto& running = socialServices().battlePassRunning;
    if (!running || !running()) {
        action();
        return;
    }
    // One flag serves both buttons: while a report is under way, a tap on either invite is
    // dropped.
    if (_netFlag)
        return;
    _netFlag = true;
    Handle<QKInviteController> self(this);
    SocialRewardManager::Instance().ReportShare([self, action] {
        if (!self)
            return;
        // The flag is cleared before the action runs, so the buttons work again whatever the
        // action does. If the popup is gone, the action is dropped along with it.
        self->_netFlag = false;
        action();
    });
}

void QKInviteController::onClickFBInvite() {
    Handle<QKInviteController> self(this);
    ShareThen([self] {
        if (self)
            self->FbInvite();
    });
}

void QKInviteController::onClickNaitveInvite() {
    Handle<QKInviteController> self(this);
    ShareThen([self] {
        if (self)
            self->NativeInvite();
    });
}

void QKInviteController::FbInvite() {
    FacebookManager& fb = FacebookManager::Instance();
    // Without a login the bind popup takes this one's place, and no invite is logged as confirmed.
    if (!fb.isFBLogin()) {
        QKBindFBController::createAndPopup(nullptr);
        Close();
        return;
    }
    LogManager::logInviteConfirm(_enterType);
    Handle<QKInviteController> self(this);
    // The origin is copied into the callback so that the end of the invite can be logged even when
    // the popup no longer exists; only the Close needs the popup.
    const std::string from = _enterType;
    fb.inviteFriendsByDialog(kMessage, kTitle,
                             [self, from](const std::string& result, const std::string& ids) {
                                 LogManager::logInviteEnd(from, result, ids);
                                 if (self)
                                     self->Close();
                             });
}

void QKInviteController::NativeInvite() {
    const auto counts = FacebookManager::Instance().getFriendCount();
    LogManager::logNativeShare(_enterType, counts[0], counts[1]);
    // The callback captures nothing of the popup, so the share sheet can still open after the
    // popup is closed. Unlike the dialog invite, this way leaves the popup open.
    SocialRewardManager::Instance().GetInviteLink(
        [](bool success, const std::string& url) {
            if (!success)
                return;
            std::string link = url;
            const auto& settings = SocialRewardManager::DefaultSettings();
            if (settings.mobilePlatform) {
                // The maker's invite page carries the dynamic link without its domain.
                std::string rest = link;
                // The extra 1 drops the slash after the domain: prefix P and link P/abc leave
                // "abc", which is appended to inviteWebPage. A link that does not start with the
                // prefix is appended whole.
                if (rest.starts_with(settings.kDomainUriPrefix + "/"))
                    rest = rest.substr(settings.kDomainUriPrefix.size() + 1);
                link = settings.inviteWebPage + rest;
            }
            Log::Info(kTag, "invite link made");
            sdk::PlatformApps::Instance().ShareText(kShareText + link);
        },
        true);
}

void QKInviteController::onClickInfo() {
    Vector3 position = infoNode ? infoNode->transform().position : Vector3{};
    InviteInfoController::createAndPopup(position);
}

void QKInviteController::onClose() {
    Close();
}

void QKInviteController::OnDestroy() {
    // The member is emptied before the callback runs, so the callback cannot be run a second time
    // through it.
    if (auto callback = std::exchange(_closeCallback, nullptr))
        callback();
    UIPopupBase::OnDestroy();
}

InviteInfoController* InviteInfoController::createAndPopup(Vector3 position) {
    return UIManager::Instance().OpenTips<InviteInfoController>({position});
}

void InviteInfoController::Open(const Args& args) {
    activeTapToClose(0.5f, true);
    UITipsBase::Open(args);
    Vector3 position = ArgAt<Vector3>(args, 0).value_or(Vector3{});
    // The tip sits 20 units above the position it was given: y 100 becomes 120.
    position.y += 0.2f * 100;
    node().transform().position = position;
}

}  // namespace tolvaro
