#pragma once

#include "engine/ui/Widgets.h"

namespace tolvaro {

// A button whose click sound is chosen in the template (off unless "clickSound" is true).
class UIButton : public Button {
  public:
    bool clickSound = false;
    void ReadTemplate(const boost::json::object& fields) override {
        Button::ReadTemplate(fields);
        if (const auto* v = fields.if_contains("clickSound"); v && v->is_bool())
            clickSound = v->get_bool();
    }
};

}  // namespace tolvaro
