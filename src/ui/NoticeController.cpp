/*
 * Opens a dialog through the UI manager and hands the player's answer to a callback. Show packs
 * its parameters into Args by position, Init binds the template's parts, and Open, which relies on
 * Init's _bound, unpacks the arguments and fills the screen. A positive countdown hides the
 * buttons until it has run out. Both clicks end in Answer, which accepts one answer, runs the
 * matching callback and closes the dialog.
 */
#include "ui/NoticeController.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/LocaleManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr std::string_view kTag = "NoticeController";

}  // namespace

NoticeController* NoticeController::Show(std::string title, std::string content,
                                         Callback yesCallback, int countDown, Callback noCallback) {
    // The order is a contract with Open, which reads by index. The fifth entry is added only for a
    // real callback, since its mere presence makes Open show the No button.
    Args args{title, content, yesCallback, countDown};
    if (noCallback)
        args.emplace_back(noCallback);
    NoticeController* notice = UIManager::Instance().OpenPopup<NoticeController>(args);
    if (notice != nullptr)
        return notice;
    // Nobody can answer a dialog that isn't there: answering for the player would turn a retry
    // into a loop with nothing on screen, so its callbacks never run.
    Log::Error(kTag, "Show(): the notice could not be opened; \"" + content + "\" goes unanswered");
    return nullptr;
}

void NoticeController::Init(const Args& args) {
    UIHighestPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    title = bind.Get<Text>("Title");
    content = bind.Get<Text>("Content");
    btnYes = bind.Get<Button>("OkButton");
    labelYes = bind.Get<Text>("OkButton/Label");
    btnNo = bind.Get<Button>("NoButton");
    labelNo = bind.Get<Text>("NoButton/Label");
    countdownObj = bind.Find("Countdown");
    countdownText = bind.Get<Text>("Countdown/Text");
    _bound = bind.ok();
    BindClick(btnYes, this, &NoticeController::onClickYes);
    BindClick(btnNo, this, &NoticeController::onClickNo);
}

void NoticeController::Open(const Args& args) {
    UIHighestPopupBase::Open(args);
    if (!_bound) {
        // A dialog without its buttons can't be answered either: it closes unanswered.
        Log::Error(kTag, "Open(): the template lacks the dialog's parts; it closes unanswered");
        delayClose();
        return;
    }
    // A shorter list leaves the later fields as they were. An entry that yields no value falls
    // back to empty, or to -1 for the countdown, which means none.
    if (!args.empty())
        titleStr = ResolveTitle(ArgAt<std::string>(args, 0).value_or(std::string()));
    if (args.size() >= 2)
        contentStr = ArgAt<std::string>(args, 1).value_or(std::string());
    if (args.size() >= 3)
        onYesCallback = ArgAt<Callback>(args, 2).value_or(Callback{});
    if (args.size() >= 4)
        _countDown = ArgAt<int>(args, 3).value_or(-1);
    if (args.size() >= 5) {
        _showNo = true;
        onNoCallback = ArgAt<Callback>(args, 4).value_or(Callback{});
    }
    refreshUI();
}

std::string NoticeController::ResolveTitle(std::string_view text) {
    std::string upper(text);
    // Upper case serves the comparison alone: "Notice" and an empty title give the localised
    // heading, while "Retry" comes back as written. The lambda takes unsigned char because toupper
    // is undefined for negative values.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (text.empty() || upper == "NOTICE")
        return LocaleManager::L(EnumTextKey::common_notice);
    return std::string(text);
}

std::string NoticeController::CountdownText(int seconds) {
    char digits[16];
    // Pads to two digits behind a fixed "00:", so 5 becomes 00:05.
    std::snprintf(digits, sizeof digits, "%02d", seconds);
    return "00:" + std::string(digits);
}

void NoticeController::refreshUI() {
    if (Text* t = title.Get())
        t->text = titleStr;
    if (Text* c = content.Get())
        c->text = contentStr;
    if (Button* no = btnNo.Get())
        no->node().SetActive(_showNo);
    // Without a No button, Yes moves to x = 0 and takes the common OK label.
    if (!_showNo) {
        if (Button* yes = btnYes.Get())
            yes->node().transform().position.x = 0;
        if (Text* label = labelYes.Get())
            label->text = LocaleManager::L(EnumTextKey::common_ok);
    }
    RefreshCountdown();
}

void NoticeController::RefreshCountdown() {
    if (IsDestroyed() || node().IsDestroying())
        return;
    if (Node* obj = countdownObj.Get())
        obj->SetActive(_countDown > 0);
    if (_countDown <= 0)
        return;
    // Both buttons stay hidden while the countdown runs, so it can't be answered early;
    // OnCountdownTick brings them back.
    if (Button* yes = btnYes.Get())
        yes->node().SetActive(false);
    if (Button* no = btnNo.Get())
        no->node().SetActive(false);
    if (Text* text = countdownText.Get())
        text->text = CountdownText(_countDown);
    // A timer from an earlier refresh must stop first, or two would count down together.
    _countdownTimer.Cancel();
    Handle<NoticeController> self(this);
    _countdownTimer = Timer::Repeat(1, [self] {
        if (self)
            self->OnCountdownTick();
    });
}

void NoticeController::OnCountdownTick() {
    if (!countdownText) {
        _countdownTimer.Cancel();
        return;
    }
    --_countDown;
    // Zero is still shown for one tick: a countdown of 3 shows 00:03, 00:02, 00:01 and 00:00, and
    // the buttons return on the fourth tick.
    if (_countDown >= 0) {
        countdownText->text = CountdownText(_countDown);
        return;
    }
    _countdownTimer.Cancel();
    if (Button* yes = btnYes.Get())
        yes->node().SetActive(true);
    // Follows _showNo, so a dialog with one button doesn't gain a second after the countdown.
    if (Button* no = btnNo.Get())
        no->node().SetActive(_showNo);
    if (Node* obj = countdownObj.Get())
        obj->SetActive(false);
}

void NoticeController::onClickYes() {
    Answer(onYesCallback);
}

void NoticeController::onClickNo() {
    Answer(onNoCallback);
}

void NoticeController::Answer(Callback callback) {
    // Taps during the close animation would run a retry twice.
    if (_answered)
        return;
    // Set before the callback, so a callback that leads back here is turned away.
    _answered = true;
    Handle<NoticeController> self(this);
    if (callback)
        callback();
    // The callback may have destroyed the dialog, so the handle is tested before any member is
    // touched.
    if (self && !IsDestroyed())
        Close();
}

void NoticeController::OnDestroy() {
    _countdownTimer.Cancel();
    UIHighestPopupBase::OnDestroy();
}

}  // namespace tolvaro
