#include "ui/RedPointController.h"

#include <string>

#include "engine/Node.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

void RedPointController::Awake() {
    if (!numText)
        numText = node().GetComponentInChildren<Text>(true);
}

void RedPointController::SetNum(int num) {
    if (num <= 0) {
        node().SetActive(false);
        return;
    }
    node().SetActive(true);
    if (Text* text = numText.Get())
        text->text = std::to_string(num);
}

}  // namespace tolvaro
