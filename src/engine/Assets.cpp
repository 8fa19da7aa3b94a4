/*
 * Parses the JSON text of templates and sprite atlases into immutable shared values; text that
 * does not hold a JSON object is logged and gives null.
 */
#include "engine/Assets.h"

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Template.h"

namespace tolvaro {

std::shared_ptr<const Template> Template::Parse(std::string name, std::string_view text) {
    auto doc = json::Parse(text, "Template");
    if (!doc || !doc->is_object()) {
        Log::Error("Template", "Parse(): " + name + " is not a JSON object");
        return nullptr;
    }
    return std::make_shared<const Template>(Template{std::move(name), std::move(*doc)});
}

std::shared_ptr<const SpriteAtlas> SpriteAtlas::Parse(std::string name, std::string_view text) {
    auto doc = json::Parse(text, "SpriteAtlas");
    if (!doc || !doc->is_object()) {
        Log::Error("SpriteAtlas", "Parse(): " + name + " is not a JSON object");
        return nullptr;
    }
    SpriteAtlas atlas{std::move(name), {}};
    if (const auto* list = json::Reader(*doc, "SpriteAtlas").Array("sprites")) {
        for (const auto& sprite : *list) {
            // Entries that are not strings are skipped and the set folds duplicates: ["a", 1, "a"]
            // leaves one sprite. Without a list the atlas is still returned, with no sprites.
            if (sprite.is_string())
                atlas.sprites.emplace(sprite.get_string());
        }
    }
    return std::make_shared<const SpriteAtlas>(std::move(atlas));
}

}  // namespace tolvaro
