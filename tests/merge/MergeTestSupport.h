#pragma once

#include <boost/json.hpp>

#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventManager.h"
#include "core/LocalStorage.h"
#include "data/ConfigManager.h"
#include "data/ResUtil.h"
#include "merge/MergeManager.h"
#include "profile/HProfileManager.h"
#include "support/NetTestSupport.h"
#include "support/TestIsolation.h"
#include "ui/GuideUtil.h"

namespace tolvaro::testing {

// A logged-in player "p1" over the fake connector with the equipment table loaded: guns 1 to
// 10 and shovels 101 to 110, each level's cool-down 60 s times its level.
class MergeTest : public NetTest {
  protected:
    static constexpr const char* kMerge = "logic.logicHandler.equipMerge";
    static constexpr const char* kConfirm = "logic.logicHandler.equipMergeConfirm";
    static constexpr const char* kSpeedUp = "logic.logicHandler.equipMergeCD";
    static constexpr int64_t kLoginTime = 1767225600000;

    void SetUp() override {
        NetTest::SetUp();
        WriteGameConfig();
        LoginWith(R"([])");
    }
    void TearDown() override {
        HProfileManager::services() = {};
        NetTest::TearDown();
    }

    // Logs in with this equipment list ("bagData"), worn gun 1, shovel 101, merge sequence 40.
    void LoginWith(std::string_view bag) {
        connector = &LoginGuest(std::string(R"({"type":"S2CLogin","serverTime":1767225600000,
            "profile":{"_id":"p1","gems":50,"island":{"id":1,"name":"isle1"},
            "equipData":{"attackItem":1,"raidItem":101,"mergeSeq":40},"bagData":)") +
                                std::string(bag) + "}}");
        Step(0);
    }
    // The master configuration the login copies the equipment table and "equipFuncConfig" from.
    static void WriteGameConfig(std::string_view equipFuncConfig = "") {
        std::string general = equipFuncConfig.empty()
                                  ? std::string("{}")
                                  : "{\"equipFuncConfig\":" + std::string(equipFuncConfig) + "}";
        WriteConfig("game_config", "{\"generalConfig\":" + general +
                                       ",\"equip\":" + json::Serialize(EquipTable()) + "}");
    }
    // A configuration document as the login download leaves it in the cache.
    static void WriteConfig(const std::string& name, const std::string& text) {
        ResUtil::SaveFile(
            std::filesystem::path(ResUtil::PersistDataPath()) / "Config" / (name + ".json"), text);
    }
    // A fresh manager after the login, as the login handling makes it.
    MergeManager& Init() {
        MergeManager::Instance().init();
        return MergeManager::Instance();
    }
    static MergeManager& Merge() { return MergeManager::Instance(); }
    // The player is past the board's tutorial steps, which would otherwise lead the drags and
    // taps of a new player.
    static void PastBoardTutorial() {
        for (GuideStep step : kBoardSteps)
            GuideUtil::SetGuideFinished(step);
    }
    static constexpr GuideStep kBoardSteps[] = {
        GuideStep::EquipMerge, GuideStep::EquipCountdown, GuideStep::EquipCountdown2,
        GuideStep::EquipNew,   GuideStep::EquipMerge5,    GuideStep::EquipGoBack};
    static void SetBag(std::string_view bag) {
        std::vector<EquipInfo> list;
        auto v = json::Parse(bag, "test");
        for (const auto& e : v->get_array())
            list.push_back(*EquipInfo::Parse(&e));
        HProfileManager::Instance().setEquipList(list);
    }

    static json::value EquipTable() {
        json::object table;
        for (int line : {0, 100}) {
            for (int lv = 1; lv <= 10; ++lv) {
                json::object e{{"id", line + lv}, {"cd", 60 * lv},
                               {"lv", lv},        {"property", lv * 5},
                               {"starsAdd", lv},  {"type", line ? "raid" : "attack"}};
                if (lv < 10)
                    e["upgradeId"] = line + lv + 1;
                table[std::to_string(line + lv)] = std::move(e);
            }
        }
        return table;
    }

    // The board as rows of item ids, "." for an empty cell; cooling pieces end in "*".
    static std::vector<std::string> Picture() {
        std::vector<std::string> rows;
        const MergeBoard& board = Merge().getMapData();
        for (int32_t r = 0; r < board.rows(); ++r) {
            std::string row;
            for (int32_t c = 0; c < kMergeMapWidth; ++c) {
                const auto& piece = board.At(WeaponTile(r, c));
                row += (c ? " " : "") +
                       (piece ? std::to_string(piece->itemId) + (piece->upgradeTime >= 0 ? "*" : "")
                              : std::string("."));
            }
            rows.push_back(row);
        }
        return rows;
    }
    static void Put(int32_t row, int32_t col, int32_t itemId) {
        Merge().setMapEquipInfo(row, col, EquipInfo(itemId, 1));
    }

    void Answer(const std::string& route, const json::object& reply) {
        const auto* sent = connector->Last(route);
        ASSERT_NE(sent, nullptr) << route << " was not sent";
        connector->Answer(sent->id, reply);
        Step(0);
    }
    size_t Sent(const std::string& route) const {
        size_t n = 0;
        for (const auto& r : connector->requests)
            n += r.route == route ? 1 : 0;
        return n;
    }
    std::vector<int64_t> SentSeqs() const {
        std::vector<int64_t> seqs;
        for (const auto& r : connector->requests)
            if (r.route.starts_with("logic.logicHandler.equipMerge"))
                seqs.push_back(r.body.at("seq").as_int64());
        return seqs;
    }
    // Counts the raises of a bus event, keeping the error code of "MergeError".
    int& Count(std::string_view event) {
        int& n = counts.emplace_back(0);
        TestConnections() +=
            EventManager::Instance().AddListener(std::string(event), [this, &n](IEventParam* p) {
                ++n;
                if (auto* error = dynamic_cast<mergeErrorParam*>(p))
                    lastError = error->errorCode;
            });
        return n;
    }

    FakeNetConnection* connector = nullptr;
    std::deque<int> counts;
    int lastError = 0;
};

}  // namespace tolvaro::testing
