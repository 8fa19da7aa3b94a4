/*
 * Stores card sprites by card id; a card not held gives a default-constructed SpritePtr, which
 * callers must expect.
 */
#include "cards/CardTexturePool.h"

namespace tolvaro {

SpritePtr CardTexturePool::getCardSprite(int32_t cardId) {
    SpritePtr sprite;
    cardSpriteDic.TryGet(cardId, sprite);
    return sprite;
}

void CardTexturePool::setSprite(int32_t cardId, SpritePtr sprite) {
    cardSpriteDic.Set(cardId, std::move(sprite));
}

}  // namespace tolvaro
