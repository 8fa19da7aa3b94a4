#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tolvaro {
namespace {

namespace fs = std::filesystem;

// The requests whose reply changes the player's state: money, spins, cards, chests, equipment,
// pets, stages, claims and orders. Read-only queries and notices are not listed.
const std::set<std::string> kStateChanging = {
    "Attack",
    "BuildOrFix",
    "BuyChest",
    "BuyEquipChest",
    "ClaimAccumulativeBonus",
    "ClaimActivityRankReward",
    "ClaimActivityReward",
    "ClaimAdReward",
    "ClaimBubbles",
    "ClaimCollectActivityReward",
    "ClaimDailyBonus",
    "ClaimGifts",
    "ClaimIslandRushReward",
    "ClaimMultiTierFree",
    "ClaimPassBonusBank",
    "ClaimPassReward",
    "ClaimQuestFreeItems",
    "ClaimQuestReward",
    "ClaimRewards",
    "EquipMerge",
    "EquipMergeCd",
    "EquipMergeConfirm",
    "ExchangeRandomBuilding",
    "ExchangeWildCard",
    "FeedPet",
    "GetFanpageReward",
    "GrantProduct",
    "HatchPet",
    "JoinActivity",
    "OpenDiceCup",
    "QuestSpin",
    "QuitVoyage",
    "Raid",
    "RecycleCards",
    "RefreshPassQuests",
    "ReviveVoyage",
    "RewardNativeInviter",
    "RunWheel",
    "SendGifts",
    "SkipCdForChest",
    "Spin",
    "UseEquip",
};

// Files that send a state-changing request their own way, each with why.
const std::map<std::string, std::string> kOwnWay = {
    {"island/AttackIslandManager.cpp",
     "the attack's reply is applied inside the target scene's presentation, which the manager "
     "lives and dies with"},
    {"island/RaidIslandManager.cpp", "as the attack"},
    {"merge/MergeManager.cpp",
     "the merge board's queue: one request at a time, each resent with the same sequence number "
     "under a doubling pause and matched by it, pushes included"},
    {"merge/MergeRequests.cpp", "as the merge board's queue"},
    {"slot/HPirateSpinLayer.cpp",
     "the main slot's spin: its outcome is applied inside the reels' presentation, and its "
     "sequence numbers drop a stale or repeated reply, pushes included"},
};

std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A file that builds a state-changing request sends it through the request type, and only
// through it: no processor, no direct send. The network layer builds on both, and the debug
// tools' commands never ship.
TEST(StateRequestOnlyTest, EveryStateChangingRequestGoesThroughTheOneRequestType) {
    const fs::path src = fs::path(TOLVARO_SOURCE_DIR) / "src";
    const std::regex built(R"(QKC2S([A-Za-z0-9_]+)(>|\s+\w+\s*[;{(]))");
    const std::regex otherWay(R"(NetRequestProcessor|NetManager::Instance\(\)\.Request\()");
    std::vector<std::string> offenders;
    std::set<std::string> stillListed;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (entry.path().extension() != ".cpp")
            continue;
        const std::string relative = fs::relative(entry.path(), src).generic_string();
        if (relative.starts_with("net/") || relative.starts_with("debug/"))
            continue;
        const std::string text = Read(entry.path());
        std::set<std::string> changing;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), built);
             it != std::sregex_iterator(); ++it)
            if (kStateChanging.contains((*it)[1].str()))
                changing.insert((*it)[1].str());
        if (changing.empty())
            continue;
        const bool sentOtherwise =
            std::regex_search(text, otherWay) || text.find("StateRequest") == std::string::npos;
        if (!sentOtherwise)
            continue;
        if (kOwnWay.contains(relative)) {
            stillListed.insert(relative);
            continue;
        }
        for (const std::string& name : changing)
            offenders.push_back(relative + ": QKC2S" + name);
    }
    EXPECT_TRUE(offenders.empty()) << [&] {
        std::string list;
        for (const std::string& o : offenders)
            list += "\n  " + o;
        return "sent outside StateRequest:" + list;
    }();
    // A file moved onto the type leaves the list, so the list only shrinks.
    for (const auto& [listed, why] : kOwnWay)
        EXPECT_TRUE(stillListed.contains(listed)) << listed << " no longer needs its exception";
}

}  // namespace
}  // namespace tolvaro
