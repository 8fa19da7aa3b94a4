#include "ui/RedPointController.h"

#include <string>

#include "engine/Node.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

void RedPointController::Awake() {
    BindNum();
}

void RedPointController::BindNum() {
    if (!numText)
        numText = node().GetComponentInChildren<Text>(true);
}

void RedPointController::SetNum(int num) {
    if (num <= 0) {
        node().SetActive(false);
        return;
    }
    node().SetActive(true);
    // Under a hidden holder the badge has not woken yet, and its number would be lost.
    BindNum();
    if (Text* text = numText.Get())
        text->text = std::to_string(num);
}

}  // namespace tolvaro
