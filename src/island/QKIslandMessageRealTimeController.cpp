#include "island/QKIslandMessageRealTimeController.h"

#include <utility>

#include "core/CallOnce.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/ScreenTemplate.h"
#include "island/IslandMessageText.h"
#include "social/SocialWidgets.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "QKIslandMessageRealTimeController";
}

QKIslandMessageRealTimeController* QKIslandMessageRealTimeController::createAndOpen(
    const IslandMessage& msg, std::function<void()> closeAction) {
    // Once, whether the banner runs it or never opens: the message queue waits for it.
    std::function<void()> once = CallOnce(std::move(closeAction));
    auto* banner =
        UIManager::Instance().OpenPanel<QKIslandMessageRealTimeController>(Args{msg, once});
    if (!banner) {
        Log::Error(kTag, "createAndOpen(): the banner could not be opened");
        once();
    }
    return banner;
}

void QKIslandMessageRealTimeController::Init(const Args& args) {
    UIPanelBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    avatarImage = bind.Get<Image>("Avatar");
    nameText = bind.Get<Text>("Name");
    infoText = bind.Get<Text>("Info");
    _animator = GetComponent<Animator>();
}

void QKIslandMessageRealTimeController::Open(const Args& args) {
    UIPanelBase::Open(args);
    isOpen = true;
    _hiding = false;
    if (auto msg = ArgAt<IslandMessage>(args, 0)) {
        Fill(*msg);
        closeAction = ArgAt<std::function<void()>>(args, 1).value_or(nullptr);
    }
    node().SetActive(true);
    Handle<QKIslandMessageRealTimeController> self(this);
    timer = Timer::Delay(kShowSeconds, [self] {
        if (self && self->isOpen)
            self->StartHide();
    });
    if (Animator* animator = _animator.Get())
        animator->SetTrigger("show");
}

void QKIslandMessageRealTimeController::Fill(const IslandMessage& msg) {
    const std::string name = IslandMessagePlayerName(msg);
    const std::string text = IslandMessageText(msg);
    // Two labels on top of each other: the first shows the name with the rest of the line
    // invisible, the second the message with the name invisible, so each part has its own
    // style while the line keeps its layout.
    if (Text* t = nameText.Get())
        t->text = name + " <color=#FFFFFF00>" + text + "</color>";
    if (Text* t = infoText.Get())
        t->text = "<color=#FFFFFF00>" + name + "</color> " + text;
    if (msg.player)
        social::ShowAvatar(avatarImage, {}, *msg.player);
    Log::Info(kTag, "Open(): " + (msg.player ? msg.player->name : std::string()) + " " + text);
}

void QKIslandMessageRealTimeController::StartHide() {
    if (_hiding)
        return;
    _hiding = true;
    Animator* animator = _animator.Get();
    if (animator && animator->HasClip("hide"))
        animator->SetTrigger("hide");
    else
        HideOver();
}

void QKIslandMessageRealTimeController::OnAnimationEvent(std::string_view eventName) {
    if (eventName == "HideOver")
        HideOver();
}

void QKIslandMessageRealTimeController::HideOver() {
    if (!isOpen)
        return;
    isOpen = false;
    Close();
    RunCloseAction();
}

void QKIslandMessageRealTimeController::RunCloseAction() {
    if (auto action = std::exchange(closeAction, nullptr))
        action();
}

void QKIslandMessageRealTimeController::OnDestroy() {
    isOpen = false;
    timer.Cancel();
    // The next message waits for this one however the banner went away.
    RunCloseAction();
    UIPanelBase::OnDestroy();
}

}  // namespace tolvaro
