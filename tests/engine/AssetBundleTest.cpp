/*
 * Writes small bundles into a temporary folder, loads them through AssetBundle and checks lookups,
 * unloading and failures. A file that cannot be loaded must give a null bundle and an error text,
 * not an exception. The last test reads from the packaged folder instead, so it depends on the
 * build having filled it.
 */
#include "engine/AssetBundle.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/PackagedFolder.h"
#include "support/BundleWriter.h"
#include "support/TempDataDir.h"

namespace tolvaro {
namespace {

using testing::CorruptFile;
using testing::TempDataDir;
using testing::WriteBundle;

TEST(AssetBundle, ReadsEntriesByNameOrStemIgnoringCase) {
    TempDataDir dir;
    auto path = dir.Path() / "UI" / "card.bdl";
    // The font entry starts with a zero byte, so its length of 6 is given; built from the bare
    // literal, the string would end up empty.
    WriteBundle(path, {{"CardPopup.json", R"({"name":"CardPopup"})"},
                       {"Killarney-7.ttf", std::string("\0\1font", 6)}});
    std::string error;
    auto bundle = AssetBundle::LoadFromFile(path, &error);
    ASSERT_NE(bundle, nullptr) << error;
    EXPECT_EQ(bundle->ReadText("CardPopup"), R"({"name":"CardPopup"})");
    EXPECT_EQ(bundle->ReadText("cardpopup.JSON"), R"({"name":"CardPopup"})");
    EXPECT_EQ(bundle->ReadBytes("Killarney-7.ttf")->size(), 6u);
    // A stem has to match whole: "Card" is merely the beginning of "CardPopup".
    EXPECT_FALSE(bundle->Contains("Card"));
    EXPECT_FALSE(bundle->ReadBytes("Missing").has_value());

    bundle->Unload(true);
    EXPECT_FALSE(bundle->IsLoaded());
    EXPECT_TRUE(bundle->ObjectsUnloaded());
    EXPECT_FALSE(bundle->Contains("CardPopup"));
}

TEST(AssetBundle, MissingCorruptAndForeignFilesAreReportedNotThrown) {
    TempDataDir dir;
    auto broken = dir.Path() / "broken.bdl";
    std::string big(64 * 1024, 'x');
    // 7919 % 26 is 15, so the text runs a, p, e, t and so on, and passes through all 26 letters
    // before it repeats.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>('a' + (i * 7919) % 26);
    WriteBundle(broken, {{"a.json", big}, {"b.json", big}});
    CorruptFile(broken);
    auto text = dir.Path() / "text.bdl";
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // load.
    std::ofstream(text) << "not a zip";
    auto empty = dir.Path() / "empty.bdl";
    std::ofstream{empty};

    for (const auto& path : {dir.Path() / "missing.bdl", broken, text, empty, dir.Path()}) {
        std::string error;
        EXPECT_EQ(AssetBundle::LoadFromFile(path, &error), nullptr) << path;
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    }
}

TEST(AssetBundle, SizesClaimedByABrokenHeaderAreNotTrusted) {
    TempDataDir dir;
    auto path = dir.Path() / "huge.bdl";
    WriteBundle(path, {{"Popup.json", R"({"name":"Popup"})"}});
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Both headers of the one entry claim almost 4 GiB of content.
    auto patch = [&](std::string_view signature, size_t offset) {
        auto at = bytes.find(signature);
        ASSERT_NE(at, std::string::npos);
        // Stored little-endian, the bytes F0 FF FF FF read as 0xFFFFFFF0, 16 bytes short of 4 GiB.
        for (int i = 0; i < 4; ++i)
            bytes[at + offset + i] = static_cast<char>(i == 0 ? 0xF0 : 0xFF);
    };
    // In a zip the uncompressed size sits 22 bytes into the local file header and 24 bytes into
    // the central directory entry.
    patch(std::string_view("PK\3\4", 4), 22);
    patch(std::string_view("PK\1\2", 4), 24);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

    std::string error;
    EXPECT_EQ(AssetBundle::LoadFromFile(path, &error), nullptr);
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
}

TEST(AssetBundle, BuildPacksResFoldersIntoPackagedBundles) {
    auto bundle = AssetBundle::LoadFromFile(PackagedFolder() / "UI" / "common.bdl");
    ASSERT_NE(bundle, nullptr);
    EXPECT_TRUE(bundle->Contains("PopupMask"));
}

}  // namespace
}  // namespace tolvaro
