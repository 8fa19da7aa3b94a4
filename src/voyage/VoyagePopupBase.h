#pragma once

#include <functional>
#include <utility>

#include "engine/ui/ClickBinding.h"
#include "engine/ui/Widgets.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

// The voyage's popups hand their answer to their callback when they go, whatever closed them,
// exactly once; a guard makes the first tap on one of their buttons the only one that counts.
class VoyagePopupBase : public UIPopupBase {
  public:
    void DestroySelf() override {
        UIPopupBase::DestroySelf();
        runClosed();
    }

  protected:
    void OnDestroy() override {
        runClosed();
        UIPopupBase::OnDestroy();
    }
    // Runs when the popup goes.
    std::function<void()> onClosed;
    bool onceFlag = false;

    // Connects the button at `path` to `action` while the popup lives.
    template <class Self>
    void bindButton(const char* path, void (Self::*action)()) {
        BindClick(node(), path, static_cast<Self*>(this), action);
    }
    void setText(const char* path, const std::string& text) {
        if (Node* n = node().Find(path))
            if (auto* t = n->GetComponent<Text>())
                t->text = text;
    }

  private:
    void runClosed() {
        if (std::function<void()> done = std::exchange(onClosed, nullptr))
            done();
    }
};

}  // namespace tolvaro
