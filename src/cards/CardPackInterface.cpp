/*
 * Puts a card set's picture, read from a PNG in the persistent data folder, on a tile's icon and
 * tints it by lock state. A load looks in the screen's map first and reads the file only on a
 * miss. With or without a picture, the icon ends up tinted.
 */
#include "cards/CardPackInterface.h"

#include "cards/CardManager.h"
#include "data/ResUtil.h"
#include "engine/Log.h"
#include "engine/ui/Widgets.h"
#include "ui/UIUtil.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "CardPackIcons";
}  // namespace

void TintCardPackIcon(Image& iconImage, bool unlock) {
    // Locked gives 100 / 255, about 0.39, in each colour channel; the icon's own alpha is kept.
    const float v = unlock ? 1.0f : 100.0f / 255.0f;
    iconImage.color = Color{v, v, v, iconImage.color.a};
}

std::shared_ptr<Texture> CardPackIcons::LoadSetTexture(int32_t cardPackId) {
    auto file = ResUtil::JoinSafe(ResUtil::PersistDataPath(),
                                  CardManager::GetCardPackImageSubPath(cardPackId), kTag);
    if (!file)
        return nullptr;
    auto bytes = ResUtil::ReadFile(*file);
    if (!bytes)
        return nullptr;
    auto texture = UIUtil::createTexture2D();
    if (!texture->LoadImage(*bytes)) {
        Log::Error(kTag, "LoadSetTexture(): " + file->string() + " is not a PNG picture");
        return nullptr;
    }
    return texture;
}

void CardPackIcons::loadCardPackIcon(Image& iconImage, int32_t cardPackId, bool unlock) {
    if (auto it = cardPackTextureDic.find(cardPackId); it != cardPackTextureDic.end()) {
        refreshCardPackIcon(iconImage, it->second, unlock);
        return;
    }
    // A failed load is not remembered, so the next call for this set tries the file again.
    std::shared_ptr<Texture> texture = LoadSetTexture(cardPackId);
    if (!texture) {
        TintCardPackIcon(iconImage, unlock);
        return;
    }
    refreshCardPackIcon(iconImage, texture, unlock);
    // Stored last, because the move empties the local pointer that the refresh above still needs.
    cardPackTextureDic[cardPackId] = std::move(texture);
}

void CardPackIcons::refreshCardPackIcon(Image& iconImage, const std::shared_ptr<Texture>& texture,
                                        bool unlock) {
    iconImage.picture = Sprite::Whole(texture);
    iconImage.node().transform().size = {static_cast<float>(texture->width()),
                                         static_cast<float>(texture->height())};
    TintCardPackIcon(iconImage, unlock);
}

}  // namespace tolvaro
