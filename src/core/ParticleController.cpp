#include "core/ParticleController.h"

#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/ui/Animator.h"

namespace tolvaro {

void ParticleController::Start() {
    ParticleEffect* effect = GetComponent<ParticleEffect>();
    if (effect == nullptr)
        return;
    effect->loop = false;
    // The effect may outlive this component (it can be removed alone).
    Handle<ParticleController> self(this);
    effect->onStopped.AddListener([self]() {
        if (!self)
            return;
        // A copy, so that a handler adding another does not disturb this round.
        auto handlers = self->endCallback;
        for (auto& handler : handlers)
            if (handler)
                handler();
    });
}

}  // namespace tolvaro
