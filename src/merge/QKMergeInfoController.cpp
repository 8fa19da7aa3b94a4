/*
 * Opens the rules popup through UIManager; Init lets the base set up first, then binds the
 * template's close button to onColse if it is there, so a template without one still initialises.
 */
#include "merge/QKMergeInfoController.h"

#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "ui/UIManager.h"

namespace tolvaro {

QKMergeInfoController* QKMergeInfoController::createAndPopup() {
    return UIManager::Instance().OpenPopup<QKMergeInfoController>();
}

void QKMergeInfoController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    if (Button* button = bind.Get<Button>("CloseButton")) {
        BindClick(button, this, &QKMergeInfoController::onColse);
    }
}

void QKMergeInfoController::onColse() {
    Close();
}

}  // namespace tolvaro
