/*
 * Shows the tutorial dialog and routes a tap on its mask to a stored action. Init binds the
 * template's nodes and leaves the dialog hidden; Show raises the guide flag, stores the action and
 * fills in the text; OnOK closes the dialog, runs the action and lowers the flag.
 */
#include "ui/GuideDialogController.h"

#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "ui/GuideMask.h"
#include "ui/UIGuider.h"

namespace tolvaro {

void GuideDialogController::Init(const Args& args) {
    UIGuideBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    if (auto* image = bind.Get<Image>("Mask"))
        mask = Handle<Image>(image);
    if (auto* button = bind.Get<Button>("Mask")) {
        BindClick(button, this, &GuideDialogController::OnOK);
    }
    contentObj = Handle<Node>(bind.Find("Content"));
    if (auto* text = bind.Get<Text>("Content/Text"))
        contentText = Handle<Text>(text);
    Init();
}

void GuideDialogController::Init() {
    Hide();
}

void GuideDialogController::Hide() {
    node().SetActive(false);
}

void GuideDialogController::Show(const std::string& content, Vector2 pos, bool, bool withoutMask,
                                 std::function<void()> onOk) {
    UIGuider::SetGuideFlag(true);
    _onOK = std::move(onOk);
    node().SetActive(true);
    if (Node* box = contentObj.Get())
        box->transform().position = {pos.x, pos.y, 0};
    if (Text* text = contentText.Get())
        text->text = content;
    if (Image* image = mask.Get()) {
        image->color = Color{0, 0, 0, withoutMask ? 0.0f : GuideMaskBase::kMaskAlpha};
        // Only the action decides whether the mask is active; `withoutMask` changes just its
        // alpha.
        image->node().SetActive(static_cast<bool>(_onOK));
    }
}

void GuideDialogController::OnOK() {
    Hide();
    // The action is moved out before it runs, so a Show called from inside it can store a new one.
    auto onOk = std::move(_onOK);
    _onOK = nullptr;
    if (onOk)
        onOk();
    UIGuider::SetGuideFlag(false);
}

}  // namespace tolvaro
