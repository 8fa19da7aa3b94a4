/*
 * Shows the event's rules in a template chosen at run time, with localized texts and one button
 * that closes the popup.
 */
#include "voyage/VoyageInfoController.h"

#include "core/LocaleManager.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"

namespace tolvaro {

// An empty path returns null and drops the callback without running it. The path must be
// registered under ClassName before OpenPopup, which takes no path of its own.
VoyageInfoController* VoyageInfoController::createAndPopup(const std::string& path,
                                                           std::function<void()> callback) {
    if (path.empty())
        return nullptr;
    UIPathHelper::setUIPath(ClassName, path);
    return UIManager::Instance().OpenPopup<VoyageInfoController>(Args{std::move(callback)});
}

void VoyageInfoController::Init(const Args& args) {
    VoyagePopupBase::Init(args);
    bindButton("Button", &VoyageInfoController::onClickButton);
}

void VoyageInfoController::Open(const Args& args) {
    // A missing argument leaves onClosed empty, and closing then calls nothing.
    onClosed = ArgAt<std::function<void()>>(args, 0).value_or(nullptr);
    VoyagePopupBase::Open(args);
    setText("TipsLabel1", LocaleManager::L("vot_info_desc_choose"));
    setText("TipsLabel2", LocaleManager::L("vot_info_desc_mind"));
    setText("TipsLabel3", LocaleManager::L("vot_info_desc_reward"));
    setText("Button/Label", LocaleManager::L("common_got_it"));
}

void VoyageInfoController::onClickButton() {
    if (onceFlag)
        return;
    onceFlag = true;
    Close();
}

}  // namespace tolvaro
