/*
 * Shows queued messages on a pool of fading bars, and popup messages on one separate bar.
 * ShowMessageBar queues a message and starts ShowNextMessage while fewer than maxShowCount bars
 * are busy. That routine takes the front message, finds or builds a bar, waits until the bar is
 * done and starts its successor if messages remain. The bar runs its own routine and tween, and
 * its _isShow flag tells the notifier when it is free.
 */
#include "ui/MessageNotifer.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/ui/ScreenTemplate.h"

namespace tolvaro {
namespace {

constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};

}  // namespace

void UINotifyMessageBar::Awake() {
    if (!canvasGroup)
        canvasGroup = node().GetComponent<CanvasGroup>();
    if (!infoText) {
        // The search covers the children's subtrees and stops at the first label found, so child
        // order decides which one is used.
        for (size_t i = 0; i < node().childCount() && !infoText; ++i)
            infoText = node().GetChild(i)->GetComponentInChildren<Text>(true);
    }
    Clear();
}

void UINotifyMessageBar::OnDestroy() {
    Tween::Kill(this);
}

void UINotifyMessageBar::ShowMessage(const MessageInfo& messageInfo) {
    // The old routine has to stop first, or its closing Finish would blank the new message.
    Clear();
    _display = StartRoutine(StartShowMessage(messageInfo));
}

void UINotifyMessageBar::Clear() {
    _display.Stop();
    Finish();
}

void UINotifyMessageBar::Fade(float from, float to) {
    Tween::Kill(this);
    // The tween holds a handle, so a canvas group destroyed in mid-fade is skipped.
    Handle<CanvasGroup> group = canvasGroup;
    Tween::To(this, from, to, fadeTime, [group](double v) {
        if (CanvasGroup* g = group.Get())
            g->alpha = static_cast<float>(v);
    });
}

void UINotifyMessageBar::Finish() {
    Tween::Kill(this);
    _isShow = false;
    if (CanvasGroup* group = canvasGroup.Get())
        group->alpha = 0;
    if (Text* text = infoText.Get())
        text->text.clear();
}

Routine UINotifyMessageBar::StartShowMessage(MessageInfo messageInfo) {
    _isShow = true;
    if (CanvasGroup* group = canvasGroup.Get())
        group->alpha = 0;
    if (Text* text = infoText.Get()) {
        text->text = messageInfo.infoStr;
        text->color = messageInfo.color;
    }
    Fade(0, 1);
    // The wait includes the fade-in, so the message's time counts from full visibility: a time of
    // 1 gives 0.5 s in, 1 s full and 0.5 s out, 2 s in all.
    co_await WaitForSeconds(messageInfo.time + fadeTime);
    Fade(1, 0);
    co_await WaitForSeconds(fadeTime);
    Finish();
}

void MessageNotifer::ShowMessageBar(const std::string& messageInfoStr) {
    ShowMessageBar(MessageInfo(messageInfoStr, kBlack, 1));
}

void MessageNotifer::ShowMessageBar(const std::string& messageInfoStr, Color messageInfoColor,
                                    float showTime) {
    ShowMessageBar(MessageInfo(messageInfoStr, messageInfoColor, showTime));
}

void MessageNotifer::ShowMessageBar(std::optional<MessageInfo> messageInfo) {
    if (!messageInfo)
        return;
    messageInfoQueue.push_back(std::move(*messageInfo));
    // With all places taken the message just waits in the queue; a running ShowNextMessage picks
    // it up once its bar is done.
    int busy = 0;
    for (const auto& bar : messageBarPool)
        if (bar && bar->isShow())
            ++busy;
    if (busy < maxShowCount)
        StartRoutine(ShowNextMessage());
}

void MessageNotifer::ShowMessagePopup(const std::string& messageInfoStr) {
    ShowMessagePopup(MessageInfo(messageInfoStr, kWhite, 10));
}

void MessageNotifer::ShowMessagePopup(const std::string& messageInfoStr, Color messageInfoColor,
                                      float showTime) {
    ShowMessagePopup(MessageInfo(messageInfoStr, messageInfoColor, showTime));
}

void MessageNotifer::ShowMessagePopup(std::optional<MessageInfo> messageInfo) {
    if (!messageInfo)
        return;
    if (UINotifyMessageBar* bar = messagePopup.Get())
        bar->ShowMessage(*messageInfo);
}

void MessageNotifer::ClearMessagePopup() {
    if (UINotifyMessageBar* bar = messagePopup.Get())
        bar->Clear();
}

UINotifyMessageBar* MessageNotifer::TakeIdleBar() {
    // Handles of destroyed bars go first, because the loop below dereferences every entry without
    // a check.
    std::erase_if(messageBarPool, [](const Handle<UINotifyMessageBar>& bar) { return !bar; });
    for (const auto& bar : messageBarPool)
        if (!bar->isShow())
            return bar.Get();
    if (!messageBarPrefab || !messageNode)
        return nullptr;
    Node& created = ScreenTemplate::Instantiate(*messageBarPrefab, messageNode.Get());
    UINotifyMessageBar* bar = created.GetComponent<UINotifyMessageBar>();
    if (bar == nullptr)
        bar = &created.AddComponent<UINotifyMessageBar>();
    messageBarPool.emplace_back(bar);
    return bar;
}

Routine MessageNotifer::ShowNextMessage() {
    if (messageInfoQueue.empty())
        co_return;
    // The message leaves the queue before a bar is found, so without a bar it is lost apart from
    // the log line.
    MessageInfo info = std::move(messageInfoQueue.front());
    messageInfoQueue.pop_front();
    UINotifyMessageBar* taken = TakeIdleBar();
    if (taken == nullptr) {
        Log::Warning("MessageNotifer",
                     "ShowMessageBar(): no bar template; dropped \"" + info.infoStr + "\"");
        co_return;
    }
    Handle<UINotifyMessageBar> bar(taken);
    bar->node().SetActive(true);
    // A reused bar still has its old place among the siblings, so it is moved to the front like a
    // new one.
    bar->node().SetAsFirstSibling();
    bar->ShowMessage(info);
    // A destroyed bar counts as done, otherwise this routine would wait forever and its share of
    // the queue would stall.
    auto done = [bar] { return !bar || !bar->isShow(); };  // named: see WaitUntil
    co_await WaitUntil(done);
    if (bar)
        bar->node().SetActive(false);
    co_await WaitForFrames(1);
    if (!messageInfoQueue.empty())
        StartRoutine(ShowNextMessage());
}

}  // namespace tolvaro
