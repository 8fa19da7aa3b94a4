/*
 * Connects a click on the "SpinButton" child to OnSpin, which runs the OnClickSpin callback;
 * without that child or its Button, nothing is bound.
 */
#include "ui/CustomGuideMaskController.h"

#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

void CustomGuideMaskController::Bind() {
    Node* spin = node().Find("SpinButton");
    Button* button = spin ? spin->GetComponent<Button>() : nullptr;
    if (!button)
        return;
    BindClick(button, this, &CustomGuideMaskController::OnSpin);
}

}  // namespace tolvaro
