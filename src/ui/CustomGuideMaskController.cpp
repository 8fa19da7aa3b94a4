#include "ui/CustomGuideMaskController.h"

#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

void CustomGuideMaskController::Bind() {
    Node* spin = node().Find("SpinButton");
    Button* button = spin ? spin->GetComponent<Button>() : nullptr;
    if (!button)
        return;
    Handle<CustomGuideMaskController> self(this);
    button->onClick.AddListener([self] {
        if (auto* mask = self.Get())
            mask->OnSpin();
    });
}

}  // namespace tolvaro
