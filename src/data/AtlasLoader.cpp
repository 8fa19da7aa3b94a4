/*
 * Keeps sprite atlases and the main font in maps keyed by name, behind two singletons that are
 * created on first use. Each constructor loads its fixed content through ResManager, and
 * Instance() then registers the teardown with ServiceOwner. Later lookups read the map first; the
 * box and activity getters go to ResManager on a miss and register what they get. No lock guards
 * the slots or the maps, so callers have to stay on one thread.
 */
#include "data/AtlasLoader.h"

#include <memory>

#include "core/ServiceOwner.h"
#include "data/ResManager.h"
#include "engine/Log.h"

namespace tolvaro {
namespace {

// Plain pointers: the loaders hang under the ServiceOwner, never under static teardown.
AtlasLoader*& AtlasSlot() {
    static AtlasLoader* instance = nullptr;
    // Returned by reference, so that Instance() and DestroySelf() can assign the slot itself.
    return instance;
}
FontLoader*& FontSlot() {
    static FontLoader* instance = nullptr;
    return instance;
}

}  // namespace

AtlasLoader& AtlasLoader::Instance() {
    if (!AtlasSlot()) {
        // The slot is filled only after the constructor returns, so the constructor must not call
        // Instance(): it would start a second loader.
        AtlasSlot() = new AtlasLoader();
        ServiceOwner::Adopt(typeid(AtlasLoader), &AtlasLoader::DestroySelf);
    }
    return *AtlasSlot();
}

bool AtlasLoader::HasInstance() {
    return AtlasSlot() != nullptr;
}

void AtlasLoader::DestroySelf() {
    // The slot is cleared before the object dies at the end of the scope, so HasInstance() is
    // already false while the atlases are released. With an empty slot only the Disown call has an
    // effect.
    std::unique_ptr<AtlasLoader> old(AtlasSlot());
    AtlasSlot() = nullptr;
    ServiceOwner::Disown(typeid(AtlasLoader));
}

AtlasLoader::AtlasLoader() {
    auto bundle = ResManager::Instance().LoadAssetsFromAB(
        "UI/atlas.bdl", "atlas.bdl", ResManager::Deps::Skip, ResManager::Source::Packaged);
    // Field and map entry are set together; a missing bundle or text leaves the field null and the
    // name unregistered.
    auto shared = [&](SpriteAtlasPtr& field, const char* name) {
        if (bundle) {
            if (auto text = bundle->ReadText(std::string(name) + ".spriteatlas"))
                field = SpriteAtlas::Parse(name, *text);
        }
        if (field)
            loadedAtlases[name] = field;
    };
    shared(avatarAtlas, AtlasName::Avatar);
    shared(commonAtlas, AtlasName::Common);
    shared(wildcardAtlas, AtlasName::WildCard);
    shared(cardAtlas, AtlasName::Card);
    shared(equipAtlas, AtlasName::Equip);
    shared(petAtlas, AtlasName::Pet);
    shared(storeUIAtlas, AtlasName::StoreUI);
}

SpriteAtlasPtr AtlasLoader::GetAtlas(const std::string& atlasName) const {
    auto it = loadedAtlases.find(atlasName);
    return it == loadedAtlases.end() ? nullptr : it->second;
}

// Replaces an entry of the same name. A null atlas is stored too, and GetOrLoad then treats the
// key as not loaded.
void AtlasLoader::AddLoadedAtlas(const std::string& atlasName, SpriteAtlasPtr atlas) {
    loadedAtlases[atlasName] = std::move(atlas);
}

// Drops the map entry only; the public field of a shared atlas keeps its pointer.
void AtlasLoader::RemoveLoadedAtlas(const std::string& atlasName) {
    if (loadedAtlases.erase(atlasName) == 0)
        Log::Warning("AppLoader",
                     "[AppLoader]: RemoveLoadedAtlas(): Atlas " + atlasName + " not found!");
}

SpriteAtlasPtr AtlasLoader::GetOrLoad(const std::string& key,
                                      const std::function<SpriteAtlasPtr()>& load) {
    if (auto atlas = GetAtlas(key))
        return atlas;
    auto atlas = load();
    if (atlas)
        loadedAtlases[key] = atlas;
    return atlas;
}

SpriteAtlasPtr AtlasLoader::getRandomBoxAtlas(int boxId) {
    return GetOrLoad("box_" + std::to_string(boxId),
                     [&] { return ResManager::Instance().LoadRandomBoxSpriteAtlas(boxId); });
}

SpriteAtlasPtr AtlasLoader::getActivityAtlas(const std::string& activityName) {
    // The suffixes keep the two atlases of one activity apart in the shared map: "x" gives
    // "x_activity" here and "x_item" below.
    return GetOrLoad(activityName + "_activity",
                     [&] { return ResManager::Instance().LoadActivitySpriteAtlas(activityName); });
}

SpriteAtlasPtr AtlasLoader::getItemToActivityAtlas(const std::string& activityName) {
    return GetOrLoad(activityName + "_item", [&] {
        return ResManager::Instance().LoadItemToActivitySpriteAtlas(activityName);
    });
}

void AtlasLoader::RequestAtlas(const std::string& tag,
                               const std::function<void(SpriteAtlasPtr)>& callback) {
    // While disabled, the request is dropped without calling back.
    if (!_enabled || !callback)
        return;
    if (auto atlas = GetAtlas(tag))
        return callback(atlas);
    // The result is passed on as it comes and is not registered here.
    callback(ResManager::Instance().LoadAtlas(tag, tag));
}

FontLoader& FontLoader::Instance() {
    if (!FontSlot()) {
        FontSlot() = new FontLoader();
        ServiceOwner::Adopt(typeid(FontLoader), &FontLoader::DestroySelf);
    }
    return *FontSlot();
}

void FontLoader::DestroySelf() {
    std::unique_ptr<FontLoader> old(FontSlot());
    FontSlot() = nullptr;
    ServiceOwner::Disown(typeid(FontLoader));
}

// The only place that fills the map: after a failed load MainFont() returns null until the loader
// is destroyed and created again.
FontLoader::FontLoader() {
    if (auto font = ResManager::Instance().LoadFont("font", mainFontName))
        loadedFonts[mainFontName] = font;
}

FontPtr FontLoader::MainFont() const {
    auto it = loadedFonts.find(mainFontName);
    return it == loadedFonts.end() ? nullptr : it->second;
}

}  // namespace tolvaro
