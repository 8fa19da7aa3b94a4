#pragma once

#include <cstdint>

#include "core/LRUCache.h"
#include "engine/Component.h"
#include "engine/Texture.h"

namespace tolvaro {

// The card pictures a screen with many cards shares between its card widgets, so each file is
// decoded once per screen. It keeps at most `kCapacity` pictures and forgets the least recently
// used first; a forgotten picture's texture is freed once no widget shows it any more, and
// everything the pool holds goes with the screen.
class CardTexturePool : public Component {
  public:
    static constexpr int kCapacity = 36;

    SpritePtr getCardSprite(int32_t cardId);
    // Replaces what is stored for the card.
    void setSprite(int32_t cardId, SpritePtr sprite);
    // Forgets every picture.
    void clearPool() { cardSpriteDic = LRUCache<int32_t, SpritePtr>(kCapacity); }
    int Count() const { return cardSpriteDic.Count(); }

  private:
    LRUCache<int32_t, SpritePtr> cardSpriteDic{kCapacity};
};

}  // namespace tolvaro
