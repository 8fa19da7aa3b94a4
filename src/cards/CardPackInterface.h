#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/Texture.h"

namespace tolvaro {

class Image;

// What a list of set tiles asks of the screen that owns it: the set's picture on a tile.
class CardPackInterface {
  public:
    virtual ~CardPackInterface() = default;
    virtual void loadCardPackIcon(Image& iconImage, int32_t cardPackId, bool unlock) = 0;
};

// The set pictures of one album screen: each decoded once and kept while the screen lives.
// A set whose picture is not in the cache leaves the tile's icon as the template has it.
class CardPackIcons {
  public:
    void loadCardPackIcon(Image& iconImage, int32_t cardPackId, bool unlock);
    static void refreshCardPackIcon(Image& iconImage, const std::shared_ptr<Texture>& texture,
                                    bool unlock);
    // The picture of a set from the cache; null (logged when unreadable) without one.
    static std::shared_ptr<Texture> LoadSetTexture(int32_t cardPackId);
    // Forgets every picture; they are freed once no tile shows them.
    void Clear() { cardPackTextureDic.clear(); }
    size_t Count() const { return cardPackTextureDic.size(); }

  private:
    std::map<int32_t, std::shared_ptr<Texture>> cardPackTextureDic;
};

// The tint of a tile's icon: white when unlocked, grey (100, 100, 100) when locked.
void TintCardPackIcon(Image& iconImage, bool unlock);

}  // namespace tolvaro
