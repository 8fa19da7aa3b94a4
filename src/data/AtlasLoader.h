#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/Assets.h"

namespace tolvaro {

// Names of the shared atlases.
struct AtlasName {
    static constexpr const char* Avatar = "avatar_atlas";
    static constexpr const char* WildCard = "wildcard_atlas";
    static constexpr const char* Common = "common_atlas";
    static constexpr const char* Card = "card_atlas";
    static constexpr const char* Equip = "equip_atlas";
    static constexpr const char* Pet = "pet_atlas";
    static constexpr const char* StoreUI = "store_ui_atlas";
};

// Hands out sprite atlases by name: the seven shared atlases (packed in the packaged bundle
// "UI/atlas.bdl" as "<name>.spriteatlas"), atlases of events, boxes and islands loaded on first
// demand, and any atlas the engine asks for while resolving a sprite. A failed load is not
// registered, so the next call tries again.
class AtlasLoader {
  public:
    static AtlasLoader& Instance();
    static bool HasInstance();
    static void DestroySelf();

    SpriteAtlasPtr avatarAtlas, commonAtlas, wildcardAtlas, cardAtlas, equipAtlas, petAtlas,
        storeUIAtlas;

    // Only what is registered; never loads.
    SpriteAtlasPtr GetAtlas(const std::string& atlasName) const;
    void AddLoadedAtlas(const std::string& atlasName, SpriteAtlasPtr atlas);
    void RemoveLoadedAtlas(const std::string& atlasName);
    SpriteAtlasPtr getRandomBoxAtlas(int boxId);
    SpriteAtlasPtr getActivityAtlas(const std::string& activityName);
    SpriteAtlasPtr getItemToActivityAtlas(const std::string& activityName);

    // The engine's request for an atlas that is not loaded; answered only while enabled.
    void RequestAtlas(const std::string& tag, const std::function<void(SpriteAtlasPtr)>& callback);
    void SetEnabled(bool enabled) { _enabled = enabled; }

  private:
    AtlasLoader();
    SpriteAtlasPtr GetOrLoad(const std::string& key, const std::function<SpriteAtlasPtr()>& load);

    std::map<std::string, SpriteAtlasPtr> loadedAtlases;
    bool _enabled = true;
};

// Loads the main font once and keeps it (with its bundle) for the whole run.
class FontLoader {
  public:
    static constexpr const char* mainFontName = "Killarney-7";
    static FontLoader& Instance();
    static void DestroySelf();
    FontPtr MainFont() const;

  private:
    FontLoader();
    std::map<std::string, FontPtr> loadedFonts;
};

}  // namespace tolvaro
