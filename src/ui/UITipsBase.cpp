/*
 * Opens and closes a tip, with an invisible button for closing it by tap when that was asked for.
 * With an Animator, the close animation's event leads to HideOver; without one, Close calls it
 * directly, and it destroys the tip.
 */
#include "ui/UITipsBase.h"

#include "engine/Node.h"
#include "engine/Timer.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Widgets.h"
#include "ui/UIManager.h"

namespace tolvaro {

// Only stores the settings. Open reads them once to decide on the button, so call this before
// Open.
void UITipsBase::activeTapToClose(float closeTime, bool tapAnyWhere) {
    canCloseTime = closeTime;
    tapToClose = true;
    tapAnyWhereToClose = tapAnyWhere;
}

void UITipsBase::Open(const Args&) {
    UIBase::Open({});
    if (tapToClose)
        addFullScreenCloseButton();
    popupAnimator = Handle<Animator>(GetComponent<Animator>());
    if (popupAnimator)
        popupAnimator->SetTrigger("open");
    else
        ShowOver();
}

void UITipsBase::ShowOver() {
    if (popupAnimator)
        popupAnimator->ResetTrigger("open");
}

void UITipsBase::Close() {
    if (popupAnimator)
        popupAnimator->SetTrigger("close");
    else
        HideOver();
}

void UITipsBase::HideOver() {
    if (popupAnimator)
        popupAnimator->ResetTrigger("close");
    DestroySelf();
}

// The wait holds back taps only; a direct call to Close is not delayed.
void UITipsBase::onClickClose() {
    if (canClose)
        Close();
}

void UITipsBase::addFullScreenCloseButton() {
    Node& button = Node::Create("closeButton", &node());
    button.AddComponent<RectTransform>();
    Handle<UITipsBase> self(this);
    BindClick(button.AddComponent<Button>(), this, &UITipsBase::onClickClose);
    button.AddComponent<Image>().color = Color{0, 0, 0, 0};
    button.transform().scale = {1, 1, 1};
    Vector2 screen = UIManager::UIScreenSize();
    button.transform().size = {screen.x * 2, screen.y * 2};
    // As first sibling the button lies behind the content, which then takes its own taps;
    // otherwise it stays last, over everything.
    if (!tapAnyWhereToClose)
        button.SetAsFirstSibling();
    // With 2, taps are ignored for two seconds. With 0, canClose is left as it was.
    if (canCloseTime > 0) {
        canClose = false;
        Timer::Post(canCloseTime, [self] {
            if (self)
                self->canClose = true;
        });
    }
}

void UITipsBase::OnAnimationEvent(std::string_view eventName) {
    if (eventName == "ShowOver")
        ShowOver();
    else if (eventName == "HideOver")
        HideOver();
}

}  // namespace tolvaro
