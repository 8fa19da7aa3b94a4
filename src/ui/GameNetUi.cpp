/*
 * Answers the connection code's UI calls with the game's own widgets. Install places an instance
 * in NetUi, which is how those calls arrive. The waiting overlay is a node under the UI root that
 * showing and hiding both look up through Overlay, while notices pass a text and a callback to a
 * dialog controller.
 */
#include "ui/GameNetUi.h"

#include "engine/Node.h"
#include "engine/ui/Widgets.h"
#include "net/NetErrorCode.h"
#include "ui/NetWaitingController.h"
#include "ui/NoticeController.h"
#include "ui/QKNetNoticeController.h"
#include "ui/UIManager.h"

namespace tolvaro {

void GameNetUi::Install() {
    NetUi::Set(std::make_shared<GameNetUi>());
}

NetWaitingController& GameNetUi::Overlay() {
    Node& root = UIManager::Instance().node();
    // Found by name on each call, so the name here must match the one given to Create below, or
    // every call would build another overlay.
    if (Node* existing = root.Find("NetWaiting")) {
        if (auto* waiting = existing->GetComponent<NetWaitingController>())
            return *waiting;
    }
    // A full-screen dim layer that takes every touch while it shows, with the spinning circle.
    Node& overlay = Node::Create("NetWaiting", &root);
    overlay.transform().size = {4000, 4000};
    overlay.AddComponent<RectTransform>();
    overlay.AddComponent<Image>().color = Color{0, 0, 0, 0.3f};
    Node& circle = Node::Create("Circle", &overlay);
    circle.transform().size = {96, 96};
    circle.AddComponent<RectTransform>();
    auto& circleImage = circle.AddComponent<Image>();
    circleImage.sprite = "net_waiting_circle";
    // Leaves touches to the dim image behind the circle.
    circleImage.raycastTarget = false;
    overlay.SetActive(false);
    auto& waiting = overlay.AddComponent<NetWaitingController>();
    waiting.circle = &circle;
    return waiting;
}

void GameNetUi::ShowNetWaiting() {
    NetWaitingController& overlay = Overlay();
    // Repeated on every show, since siblings added after the overlay was built would otherwise
    // come after it.
    overlay.node().SetAsLastSibling();
    overlay.Show();
}

void GameNetUi::HideNetWaiting() {
    Overlay().Hide();
}

void GameNetUi::ShowNotice(int errorCode, std::function<void()> onYes, int countdownSeconds) {
    // A countdown of 10 goes on as 10; zero and negative values all become -1.
    NoticeController::Show("", NetErrorCode::getDescription(errorCode), std::move(onYes),
                           countdownSeconds > 0 ? countdownSeconds : -1);
}

void GameNetUi::ShowNoticeText(const std::string& text, std::function<void()> onYes,
                               int countdownSeconds) {
    NoticeController::Show("", text, std::move(onYes),
                           countdownSeconds > 0 ? countdownSeconds : -1);
}

void GameNetUi::ShowNetNotice(int errorCode, std::function<void()> onYes, bool needClose) {
    QKNetNoticeController::Show(NetErrorCode::getDescription(errorCode), std::move(onYes),
                                needClose);
}

}  // namespace tolvaro
