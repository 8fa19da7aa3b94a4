#pragma once

#include "core/SingletonPersistent.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

// Moves a UI node near the top (direction 1) or bottom edge clear of the screen's unsafe strip,
// once, when created.
class SafeAreaAdapter : public Component, public TemplateComponent {
  public:
    int direction = 1;
    void ReadTemplate(const boost::json::object& fields) override;

  protected:
    void Start() override;
};

// Shrinks a UI node on tablets, when it starts.
class PadAdapter : public Component, public TemplateComponent {
  public:
    float PadScale = 0.77f;
    void ReadTemplate(const boost::json::object& fields) override;

  protected:
    void Start() override;
};

// An invisible area that only catches touches: a text graphic with no text.
class Touchable : public Text {
  public:
    Touchable() { raycastTarget = true; }
    void ReadTemplate(const boost::json::object& fields) override;
};

// The parent of the player scene's panels, sized to the screen in design units.
class UIPanelManager : public SingletonPersistent<UIPanelManager> {
  public:
    Handle<Node> _panelNode;

  protected:
    void Awake() override;
};

}  // namespace tolvaro
