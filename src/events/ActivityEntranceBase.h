#pragma once

#include <boost/json/fwd.hpp>
#include <string>

#include "engine/Timer.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/Widgets.h"
#include "ui/UIBase.h"

namespace tolvaro {

// Base of every event icon on the HUD. Its visibility flag re-stacks the icon column when it
// changes, and an icon that goes away asks the registry for the events that open next.
class ActivityEntranceBase : public UIBase {
  public:
    bool IsIconShow() const { return _isIconShow; }
    void SetIsIconShow(bool show);

    // A tap anywhere on the icon may open its event only while the slot can be left (its
    // auto-spin is stopped) and no building is being built.
    static bool CanOpenFromHud();

  protected:
    // Runs the icon's `onClick` on each press of its template's button.
    template <class T>
    void BindButton(T* self, void (T::*onClick)()) {
        if (Button* button = node().GetComponent<Button>()) {
            BindClick(button, self, onClick);
        }
    }
    // Runs `refresh` now and then every `interval` seconds while the icon lives.
    template <class T>
    [[nodiscard]] TimerHandle StartTicking(T* self, void (T::*refresh)(), int32_t interval) {
        (self->*refresh)();
        Handle<T> icon(self);
        return Timer::Repeat(interval, [icon, refresh] {
            if (T* alive = icon.Get())
                (alive->*refresh)();
        });
    }

  private:
    bool _isIconShow = true;
};

// The parts of an event's icon template: the countdown and the handlers its button runs.
// Template fields: "timeNode" and "timeLabel" (paths below the helper's node, the label's node
// holding a Text), "needShowTime" (false hides the countdown).
class ActivityEntranceHelper : public Component, public TemplateComponent {
  public:
    Handle<Node> timeNode;
    Handle<Text> timeLabel;
    bool needShowTime = true;
    UIEvent<> clickEvent;

    void ReadTemplate(const boost::json::object& fields) override;
    // Finds the countdown's nodes and takes the button's clicks, once; the template's
    // children exist only after its components were made.
    void Bind();
    // Bound to the template's button.
    void onClick() { clickEvent.Invoke(); }

  private:
    std::string _timeNodePath, _timeLabelPath;
    bool _bound = false;
};

}  // namespace tolvaro
