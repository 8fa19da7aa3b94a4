/*
 * Passes dialogs, app queries, notifications and screen captures on to the platform singletons. A
 * dialog that must stay open has a button handler that calls the showing function again, with its
 * own copies of the texts and callbacks. Screen captures wait in an engine hook for the end of the
 * frame.
 */
#include "core/Util.h"

#include <memory>

#include "engine/DeviceInfo.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "sdk/AlertDialog.h"
#include "sdk/LocalNotifications.h"
#include "sdk/PlatformApps.h"
#include "sdk/ScreenCapture.h"

namespace tolvaro {

using sdk::AlertDialog;

void Util::ShowSystemDialog(const std::string& title, const std::string& message,
                            const std::string& btnTitle, std::function<void()> btnCallback) {
    // Captures copies because the handler runs on a later frame, when the caller's strings may be
    // gone. Each new showing builds a fresh handler from these copies.
    auto onClick = [title, message, btnTitle, btnCallback]() {
        // Comes before the callback, so the next dialog is already requested whatever
        // `btnCallback` goes on to do.
        ShowSystemDialog(title, message, btnTitle, btnCallback);
        if (btnCallback)
            btnCallback();
    };
    AlertDialog::Instance().Show(title, message,
                                 {{btnTitle, AlertDialog::BUTTON_POSITIVE, std::move(onClick)}});
}

void Util::showSystemGdpr(const std::string& title, const std::string& message,
                          const std::string& linkTitle, const std::string& agreeTitle,
                          const std::string& linkUrl, std::function<void()> agreeCallback) {
    // The parameters are references, but [=] copies the strings they refer to, so the link can be
    // pressed again and again.
    auto onLink = [=]() {
        showSystemGdpr(title, message, linkTitle, agreeTitle, linkUrl, agreeCallback);
        sdk::PlatformApps::Instance().OpenURL(linkUrl);
    };
    // Does not show the dialog again, which is what lets consent end the loop kept up by `onLink`.
    auto onAgree = [agreeCallback]() {
        if (agreeCallback)
            agreeCallback();
    };
    AlertDialog::Instance().Show(title, message,
                                 {{linkTitle, AlertDialog::BUTTON_NEUTRAL, std::move(onLink)},
                                  {agreeTitle, AlertDialog::BUTTON_POSITIVE, std::move(onAgree)}});
}

bool Util::androidInstalledApp(std::string_view appName) {
    for (const std::string& packageName : sdk::PlatformApps::Instance().InstalledPackages())
        if (packageName == appName)
            return true;
    return false;
}

void Util::scheduleLocalNotification(int, int notifySeconds, const std::string& title,
                                     const std::string& content) {
    sdk::LocalNotifications::Instance().Schedule(title, content, notifySeconds, "AndroidChannel");
}

void Util::unscheduleAllLocalNotification() {
    sdk::LocalNotifications::Instance().CancelAll();
}

// AddHook returns the id only after the lambda has been made, so both share a heap cell that is
// filled in afterwards. Through it the hook can find its own id when it runs.
void Util::ScreenCapture(Rect rect, const std::string& fileName, std::function<void()> callBack) {
    // The pixels are complete only once the frame has been drawn.
    auto hook = std::make_shared<Engine::HookId>(0);
    *hook = Engine::Instance().AddHook(Engine::Phase::EndOfFrame, [=]() {
        // Makes the hook run once; left in place, it would take a picture at the end of every
        // frame.
        Engine::Instance().RemoveHook(*hook);
        sdk::ScreenCapture::Instance().Capture(rect.x, rect.y, rect.width, rect.height, fileName);
        Log::Info("Util", "截取了一张图片: " + fileName);
        if (callBack)
            callBack();
    });
}

void Util::ScreenShotTex(const std::string& fileName, std::function<void()> callBack) {
    const DeviceFacts& facts = DeviceInfo::Get();
    ScreenCapture(
        Rect{0, 0, static_cast<float>(facts.screenWidth), static_cast<float>(facts.screenHeight)},
        fileName, std::move(callBack));
}

}  // namespace tolvaro
