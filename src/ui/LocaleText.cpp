#include "ui/LocaleText.h"

#include "core/LocaleManager.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace tolvaro {

void LocaleText::Start() {
    Locale();
}

void LocaleText::Locale() {
    Text* label = node().GetComponent<Text>();
    if (label == nullptr) {
        Log::Error("LocaleText", "Locale(): node \"" + node().name() + "\" has no text label");
        return;
    }
    label->text = LocaleManager::L(key);
}

void LocaleText::ReadTemplate(const boost::json::object& fields) {
    key = json::Reader(fields, "LocaleText").String("key");
    // Built from a template: show the text at once when the label is already there; Start
    // catches a label listed after this component.
    if (node().GetComponent<Text>() != nullptr)
        Locale();
}

}  // namespace tolvaro
