/*
 * The default methods only log and drop the callbacks they are given, so no button action runs
 * until a real implementation is installed. Set() replaces the one shared instance, and Current()
 * looks it up on each call, falling back to the logging object when the slot is empty.
 */
#include "net/NetUi.h"

#include <string>

#include "engine/Log.h"

namespace tolvaro {
namespace {

// A function-local static is built on first use, so the slot does not depend on the order of
// static initialisation.
std::shared_ptr<NetUi>& Installed() {
    static std::shared_ptr<NetUi> ui;
    return ui;
}

}  // namespace

void NetUi::ShowNetWaiting() {
    Log::Debug("NetUi", "ShowNetWaiting()");
}

void NetUi::HideNetWaiting() {
    Log::Debug("NetUi", "HideNetWaiting()");
}

void NetUi::ShowNotice(int errorCode, std::function<void()>, int countdownSeconds) {
    Log::Info("NetUi", "ShowNotice(): code=" + std::to_string(errorCode) +
                           ", countdown=" + std::to_string(countdownSeconds));
}

void NetUi::ShowNoticeText(const std::string& text, std::function<void()>, int countdownSeconds) {
    Log::Info("NetUi",
              "ShowNoticeText(): " + text + ", countdown=" + std::to_string(countdownSeconds));
}

void NetUi::ShowNetNotice(int errorCode, std::function<void()>, bool needClose) {
    Log::Info("NetUi", "ShowNetNotice(): code=" + std::to_string(errorCode) +
                           ", needClose=" + (needClose ? "true" : "false"));
}

void NetUi::ShowUpdateVersion() {
    Log::Info("NetUi", "ShowUpdateVersion()");
}

NetUi& NetUi::Current() {
    static NetUi fallback;
    auto& ui = Installed();
    return ui ? *ui : fallback;
}

void NetUi::Set(std::shared_ptr<NetUi> ui) {
    Installed() = std::move(ui);
}

}  // namespace tolvaro
