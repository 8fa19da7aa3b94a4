/*
 * Takes a popup from opening to destruction, with or without animations. With an Animator, closing
 * only sets a trigger, and the animation's event comes back through OnAnimationEvent to HideOver;
 * without one, HideOver is called directly. HideOver takes the popup off the open count and
 * destroys it, at once or from a timer.
 */
#include "ui/UIPopupBase.h"

#include <exception>

#include "core/LogManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Timer.h"
#include "ui/AudioManager.h"
#include "ui/UIManager.h"
#include "ui/UIPopupMaskController.h"

namespace tolvaro {

void UIPopupBase::Open(const Args& args) {
    // HideOver reads the same flag to lower the count, so it must not change between the two or
    // the count drifts.
    if (countedAsOpen)
        UIManager::Instance().onOpenPopupUI();
    popupAnimator = Handle<Animator>(GetComponent<Animator>());
    UIBase::Open(args);
    AudioManager::Instance().playSound("popup");
}

void UIPopupBase::Show(const Args&) {
    node().SetActive(true);
    if (popupAnimator && popupAnimFlag)
        popupAnimator->SetTrigger("open");
    else
        ShowOver();
}

void UIPopupBase::ShowOver() {
    if (popupAnimator)
        popupAnimator->ResetTrigger("open");
}

void UIPopupBase::SetMask(UIPopupMaskController* maskCtrl) {
    maskController = Handle<UIPopupMaskController>(maskCtrl);
    if (maskController)
        maskController->Show(backAlpha);
}

void UIPopupBase::Close() {
    UIManager::Instance().OnBeginClosePopup(*this);
    Hide();
}

void UIPopupBase::Hide() {
    if (popupAnimator)
        popupAnimator->SetTrigger("close");
    else
        HideOver();
}

void UIPopupBase::HideOver() {
    if (hideOnce)
        return;
    // Set before anything else, so a second close event can neither lower the count twice nor
    // destroy the popup again.
    hideOnce = true;
    if (popupAnimator)
        popupAnimator->ResetTrigger("close");
    if (countedAsOpen)
        UIManager::Instance().onClosePopupUI();
    if (destroyImmediately) {
        DestroySelf();
        return;
    }
    Handle<UIPopupBase> self(this);
    // Copied now because the node may already be gone when the failure is logged.
    std::string name = node().name();
    Timer::Post(0, [self, name] {
        if (!self)
            return;
        // A failing screen must not stop the frame; its failure is logged with its name.
        try {
            self->DestroySelf();
        } catch (const std::exception& e) {
            Log::Error("UIPopupBase", std::string("UIError : ") + e.what() + " (" + name + ")");
            LogManager::logError("UIError", e.what(), name);
        }
    });
}

// Puts the popup out of view without ending it: it stays in the open count and is not destroyed.
void UIPopupBase::FakeHide(bool hideMask) {
    if (popupAnimator) {
        popupAnimator->SetTrigger("fake_close");
    } else {
        node().transform().scale = {1, 1, 1};
        FakeHideOver();
    }
    if (hideMask)
        HideMask();
}

void UIPopupBase::FakeHideOver() {
    if (popupAnimator)
        popupAnimator->ResetTrigger("fake_close");
}

void UIPopupBase::ShowMask() {
    if (maskController)
        maskController->Show(180);
}

// Passing true keeps the mask's node, so ShowMask can bring it back later.
void UIPopupBase::HideMask() {
    if (maskController)
        maskController->Hide(true);
}

void UIPopupBase::delayClose() {
    Handle<UIPopupBase> self(this);
    Timer::Post(0, [self] {
        if (self)
            self->Close();
    });
}

void UIPopupBase::OnAnimationEvent(std::string_view eventName) {
    if (eventName == "ShowOver")
        ShowOver();
    else if (eventName == "HideOver")
        HideOver();
    else if (eventName == "FakeHideOver")
        FakeHideOver();
}

}  // namespace tolvaro
