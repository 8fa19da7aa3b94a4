#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace tolvaro {

// Assets read out of bundles. Each is an immutable value shared by everyone who loaded it.

// A screen or object template (engine/Template.h); most code only hands it on.
struct Template;
using TemplatePtr = std::shared_ptr<const Template>;

// A sprite atlas: the names of the sprites it holds ({"sprites": ["a", "b"]}).
struct SpriteAtlas {
    std::string name;
    std::set<std::string, std::less<>> sprites;

    bool HasSprite(std::string_view sprite) const { return sprites.contains(sprite); }
    static std::shared_ptr<const SpriteAtlas> Parse(std::string name, std::string_view text);
};
using SpriteAtlasPtr = std::shared_ptr<const SpriteAtlas>;

// A font or a sound: kept as the bytes the bundle holds.
struct BinaryAsset {
    std::string name;
    std::string bytes;
};
using FontPtr = std::shared_ptr<const BinaryAsset>;
using AudioClipPtr = std::shared_ptr<const BinaryAsset>;
// A downloaded picture, kept as its file's bytes (the headless engine draws nothing).
using TexturePtr = std::shared_ptr<const BinaryAsset>;

}  // namespace tolvaro
