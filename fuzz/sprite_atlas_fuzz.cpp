// Feeds arbitrary bytes to the sprite atlases the client reads out of bundles: a box's, an
// event's and an event item's atlas in downloaded bundles, an island's icon atlas and the shared
// atlases of the packaged bundle (the first byte picks which one the rest stands for, written
// into a well-formed bundle where the loader looks). What loads must hold exactly the names its
// "sprites" list gives, come back the same from the loader's registry, and answer the item
// picture lookup only with sprites it holds.
// Run: build/fuzz/fuzz/sprite_atlas_fuzz -max_total_time=60 fuzz/corpus/sprite_atlas
#include <zip.h>

#include <boost/json.hpp>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "ScratchDataFolder.h"
#include "data/AtlasLoader.h"
#include "data/ResManager.h"
#include "data/ResUtil.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "ui/UIUtil.h"

using namespace tolvaro;

namespace {

// Where each kind of atlas lives: cache or packaged folder, bundle and entry.
enum class Kind { Box, Activity, ActivityItem, IslandIcons, Shared };
struct Place {
    Kind kind;
    bool cached;
    const char* bundle;
    const char* entry;
};
constexpr Place kPlaces[] = {
    {Kind::Box, true, "Box/box_1.bdl", "box_1.spriteatlas"},
    {Kind::Activity, true, "Activity/tournament.bdl", "activityAtlas.spriteatlas"},
    {Kind::ActivityItem, true, "Extra/tournament_item.bdl", "tournament.spriteatlas"},
    {Kind::IslandIcons, true, "Island/island_1/island_1_slot.bdl", "island_1_icon_atlas"},
    {Kind::Shared, false, "UI/atlas.bdl", "common_atlas.spriteatlas"},
};

std::filesystem::path Root(bool cached) {
    return cached ? ResManager::PersistDataPath() : ResManager::DataPath();
}

// A bundle holding the atlas and a neighbour, as the packing writes them.
void WriteBundle(const Place& place, std::string_view atlas) {
    const auto path = Root(place.cached) / place.bundle;
    std::filesystem::create_directories(path.parent_path());
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        std::abort();
    static constexpr std::string_view kNeighbour = R"({"name":"Neighbour"})";
    const std::pair<const char*, std::string_view> entries[] = {{place.entry, atlas},
                                                                {"Neighbour.json", kNeighbour}};
    for (const auto& [name, bytes] : entries) {
        zip_source_t* src = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (!src || zip_file_add(archive, name, src, ZIP_FL_OVERWRITE) < 0)
            std::abort();
    }
    if (zip_close(archive) != 0)
        std::abort();
}

// The names the text's "sprites" list gives; none when the text is not an atlas at all.
std::optional<std::set<std::string, std::less<>>> Expected(std::string_view text) {
    auto doc = json::Parse(text, "fuzz");
    if (!doc || !doc->is_object())
        return std::nullopt;
    std::set<std::string, std::less<>> names;
    if (const auto* list = doc->get_object().if_contains("sprites"); list && list->is_array())
        for (const auto& sprite : list->get_array())
            if (sprite.is_string())
                names.emplace(sprite.get_string());
    return names;
}

SpriteAtlasPtr Load(Kind kind) {
    AtlasLoader& loader = AtlasLoader::Instance();
    switch (kind) {
        case Kind::Box:
            return loader.getRandomBoxAtlas(1);
        case Kind::Activity:
            return loader.getActivityAtlas("tournament");
        case Kind::ActivityItem:
            return loader.getItemToActivityAtlas("tournament");
        case Kind::IslandIcons:
            return ResManager::Instance().LoadIslandIconAtlas("island_1", "island_1_icon_atlas");
        case Kind::Shared:
            return loader.commonAtlas;
    }
    return nullptr;
}

// A box's picture comes from its atlas only when the atlas holds it, and a big picture of the
// common atlas only when that atlas holds the big one.
void CheckItemPictures(const SpriteAtlasPtr& box, const SpriteAtlasPtr& common) {
    for (ItemType type : {ItemType::Box, ItemType::Coin, ItemType::Spins, ItemType::GiftBox}) {
        for (bool big : {false, true}) {
            const auto ref = UIUtil::getItemSprite(type, big, 1);
            if (!ref || ref->source == ItemSpriteRef::Source::ActivityItem)
                std::abort();
            if (ref->source == ItemSpriteRef::Source::BoxAtlas &&
                (!box || !box->HasSprite(ref->sprite)))
                std::abort();
            if (ref->sprite.ends_with("_big") && (!common || !common->HasSprite(ref->sprite)))
                std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string& dir = fuzzing::ScratchDataFolder("sprite-atlas-fuzz");
    setenv("TOLVARO_DATA_DIR", dir.c_str(), 1);
    setenv("TOLVARO_PACKAGED_DIR", (dir + "/packaged").c_str(), 1);
    Log::SetLevel(LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const Place& place = kPlaces[data[0] % std::size(kPlaces)];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    WriteBundle(place, text);

    const SpriteAtlasPtr atlas = Load(place.kind);
    const auto expected = Expected(text);
    if (!atlas != !expected)
        std::abort();  // an atlas loads exactly when its text is a JSON object
    if (atlas) {
        if (atlas->sprites != *expected)
            std::abort();
        for (const std::string& sprite : *expected)
            if (!atlas->HasSprite(sprite))
                std::abort();
        if (place.kind != Kind::IslandIcons && Load(place.kind) != atlas)
            std::abort();  // the registry hands out what it loaded
    }
    CheckItemPictures(place.kind == Kind::Box ? atlas : nullptr,
                      place.kind == Kind::Shared ? atlas : nullptr);

    AtlasLoader::DestroySelf();
    ResManager::Release();
    Engine::Instance().Reset();
    std::error_code ec;
    std::filesystem::remove_all(Root(place.cached) / place.bundle, ec);
    return 0;
}
