/*
 * Switches between two help pages, with both arrow buttons and the opening going through ShowPage,
 * which keeps the visible page and the buttons in step.
 */
#include "cards/QKCardInfoPopupController.h"

#include <string>

#include "engine/ui/ClickBinding.h"
#include "ui/UIManager.h"

namespace tolvaro {

QKCardInfoPopupController* QKCardInfoPopupController::createAndPopup() {
    return UIManager::Instance().OpenPopup<QKCardInfoPopupController>();
}

void QKCardInfoPopupController::Init(const Args& args) {
    UIPopupBase::Init(args);
    using Self = QKCardInfoPopupController;
    BindClick<Self>(node(), "LeftButton", this, &Self::OnLeft);
    BindClick<Self>(node(), "RightButton", this, &Self::OnRight);
    BindClick<Self>(node(), "CloseButton", this, &Self::Close);
}

void QKCardInfoPopupController::Open(const Args& args) {
    UIPopupBase::Open(args);
    ShowPage(0);
}

void QKCardInfoPopupController::ShowPage(int page) {
    // The page index starts at -1, so the first ShowPage(0) is not taken for a repeat and sets up
    // the nodes.
    if (page == _page || page < 0 || page >= kPages)
        return;
    _page = page;
    static constexpr const char* kButtons[kPages] = {"LeftButton", "RightButton"};
    for (int p = 0; p < kPages; ++p) {
        if (Node* n = node().Find("Page" + std::to_string(p)))
            n->SetActive(p == page);
        // On page 0 the left button is hidden and the right one shown; on page 1 it is the
        // reverse.
        if (Node* b = node().Find(kButtons[p]))
            b->SetActive(p != page);
    }
}

}  // namespace tolvaro
