#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class ActivityBase;

// The pattern every small event's introduce popup follows: opened for one event from the
// template at the event's introduce path, it shows the time left to the event's end every
// second ("Finished" once over, the popup staying open), its fixed texts and a little content
// of its own, and one main button; the close button closes. Members name their parts by node
// path: "TimeLabel", "Button" (with "Button/Label"), "CloseButton" and their own labels.
class ActivityIntroducePopup : public UIPopupBase {
  public:
    int32_t _activityId = 0;
    int32_t interval = 1;
    Handle<Text> timeLabel;

    // Registers `path` as the template of T and opens it for the event; nothing for an empty
    // path.
    template <class T>
    static T* Open(const std::string& path, int32_t activityId) {
        if (path.empty())
            return nullptr;
        UIPathHelper::setUIPath(T::ClassName, path);
        return UIManager::Instance().OpenPopup<T>(Args{std::any(activityId)});
    }

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void refreshTime();
    // The event the popup was opened for, while the registry still has it.
    ActivityBase* activity() const;

  protected:
    virtual void initLocale() {}
    virtual void fillContent() {}
    virtual void onClick() { Close(); }
    void onClose() { Close(); }
    // The text or node at `path` under the popup; null when the template has none.
    Text* Label(std::string_view path) const;
    Node* Part(std::string_view path) const;
    void SetText(std::string_view path, std::string text) const;

  private:
    TimerHandle _timer;
};

}  // namespace tolvaro
