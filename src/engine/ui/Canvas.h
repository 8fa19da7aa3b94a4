#pragma once

#include "engine/Component.h"

namespace tolvaro {

// Where the widgets under it are drawn. A widget under no canvas belongs to the screen's UI,
// which the UI camera draws over the world. A world-space canvas stands among the world's
// objects (labels over a building, which move with it), so every screen-space widget lies over
// it and takes a touch before it, whichever was made first.
class Canvas : public Component {
  public:
    enum class RenderMode { ScreenSpace, WorldSpace };
    RenderMode renderMode = RenderMode::ScreenSpace;
};

}  // namespace tolvaro
