#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

// Localises the label it sits on when created: the label shows the text of `key`.
// Templates give the key as {"type": "LocaleText", "key": "common_ok"}.
class LocaleText : public Component, public TemplateComponent {
  public:
    std::string key;

    void Locale();
    void ReadTemplate(const boost::json::object& fields) override;

  protected:
    void Start() override;
};

// The same for a rich-text label.
class LocaleSuperText : public LocaleText {};

}  // namespace tolvaro
