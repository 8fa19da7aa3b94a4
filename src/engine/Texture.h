#pragma once

#include <memory>
#include <string_view>

#include "engine/Node.h"

namespace tolvaro {

// A picture loaded from a file. The headless engine draws nothing, so a texture keeps only its
// size, read from the PNG header; every live texture is counted, so screens can be checked for
// pictures they keep after they are gone. Shared by the sprites cut from it: it lives until the
// last one is dropped. Main thread only.
class Texture {
  public:
    explicit Texture(int width = 1, int height = 1);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }

    // Takes the size of the PNG image in `bytes` (which resizes the texture); false and
    // unchanged for bytes that are not a PNG with a readable header.
    bool LoadImage(std::string_view bytes);

    static int LiveCount();

  private:
    int _width;
    int _height;
};

// A rectangle of a texture with its pivot (0..1 in both directions), as an image shows it.
struct Sprite {
    std::shared_ptr<Texture> texture;
    Vector2 size;
    Vector2 pivot{0.5f, 0.5f};

    // The whole texture, pivot at its centre.
    static std::shared_ptr<const Sprite> Whole(std::shared_ptr<Texture> texture);
};
using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace tolvaro
