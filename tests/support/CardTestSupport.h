#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cards/CardManager.h"
#include "core/LocaleManager.h"
#include "data/AtlasLoader.h"
#include "data/ConfigManager.h"
#include "data/ResManager.h"
#include "data/ResUtil.h"
#include "data/TableManager.h"
#include "engine/Texture.h"
#include "profile/HProfileManager.h"
#include "support/NetTestSupport.h"
#include "ui/AudioManager.h"
#include "ui/EffectManager.h"
#include "ui/UIManager.h"

namespace tolvaro::testing {

// A PNG file's bytes as far as the header: signature and IHDR with the given size.
inline std::string PngHeader(uint32_t width, uint32_t height) {
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    auto be32 = [&bytes](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<char>((v >> shift) & 0xff));
    };
    be32(13);
    bytes += "IHDR";
    be32(width);
    be32(height);
    bytes += std::string("\x08\x02\x00\x00\x00", 5);
    be32(0);  // the checksum is not read
    return bytes;
}

// The card album with the client's own UI manager, templates, tables and reward presentation;
// only the connection is fake. Tables and card pictures are written into the fresh cache.
class CardTest : public NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        ReleaseCards();
        LocaleManager::Instance().Init();
        TableManager::ResetLocaleTexts();
    }
    void TearDown() override {
        UIManager::DestroySelf();
        EffectManager::DestroySelf();
        EffectManager::services() = {};
        Step(0);
        ReleaseCards();
        AtlasLoader::DestroySelf();
        AudioManager::Release();
        LocaleManager::Release();
        ResManager::Release();
        NetTest::TearDown();
    }
    static void ReleaseCards() {
        CardManager::Release();
        HProfileManager::Release();
        ConfigManager::Release();
        TableManager::ReleaseForTests();
    }

    static void WriteCache(const std::string& relative, const std::string& bytes) {
        ResUtil::SaveFile(std::filesystem::path(ResUtil::PersistDataPath()) / relative, bytes);
    }
    static void WriteTable(const std::string& name, const std::string& json) {
        WriteCache("Config/" + name + ".json", json);
    }
    // Sets 1..n of nine cards each (set s holds s01..s09; card s09 is golden, 3 stars; the
    // others 1 star), set s opening on island s, colours in turn.
    static void WriteSets(int n) {
        static const std::array<const char*, 4> colours{"rose", "blue", "purple", "green"};
        std::string cards = "[", packs = "[";
        for (int s = 1; s <= n; ++s) {
            std::string ids;
            for (int k = 1; k <= 9; ++k) {
                const int id = s * 100 + k;
                const bool golden = k == 9;
                cards += std::string(cards.size() > 1 ? "," : "") +
                         "{\"id\":" + std::to_string(id) + ",\"name\":\"c" + std::to_string(id) +
                         "\",\"unlockIslandId\":" + std::to_string(s) +
                         ",\"starLevel\":" + (golden ? "3" : "1") +
                         ",\"grade\":" + (golden ? "5" : "1") + "}";
                ids += (k > 1 ? "," : "") + std::to_string(id);
            }
            packs += std::string(packs.size() > 1 ? "," : "") + "{\"id\":" + std::to_string(s) +
                     ",\"name\":\"Set " + std::to_string(s) +
                     "\",\"unlockIslandId\":" + std::to_string(s) + ",\"color\":\"" +
                     colours[(s - 1) % 4] + "\",\"cards\":[" + ids +
                     "],\"rewards\":[{\"itemType\":2,\"itemCount\":100}]}";
        }
        WriteTable("cards_en", cards + "]");
        WriteTable("cardpacks_en", packs + "]");
    }
    static void WriteCardPicture(int32_t cardId) {
        WriteCache(CardManager::GetCardImageSubPath(cardId), PngHeader(150, 210));
    }
    static void WriteSetPicture(int32_t setId) {
        WriteCache(CardManager::GetCardPackImageSubPath(setId), PngHeader(160, 120));
    }
    // A player on `island` owning these cards (id, count).
    static void LoadPlayer(int32_t island, const std::vector<std::pair<int32_t, int32_t>>& cards) {
        HProfile p;
        p._id = "p1";
        p.island = tolvaro::Island{island, "isle", 0, std::vector<int32_t>{0, 0, 0, 0, 0}};
        CardData data;
        for (auto [id, count] : cards)
            data.UpdateCard(id, count);
        p.cardData = data;
        HProfileManager::Instance().SetProfile(p, 10);
    }
    static HProfileManager& PM() { return HProfileManager::Instance(); }
    static CardManager& Cards() { return CardManager::Instance(); }
};

}  // namespace tolvaro::testing
